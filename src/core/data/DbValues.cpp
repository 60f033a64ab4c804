#include "DbValues.h"

namespace wbq {

QString toDbDateTime(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString toDbDateTime(const QDate& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1String(" 00:00:00");
}

QDateTime parseDbDateTime(const QString& text) {
    if (text.size() == 10) {
        const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    QDateTime dt = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    return dt;
}

bool isDateTimeType(const QString& declaredType) {
    return declaredType.compare(QLatin1String("DATETIME"), Qt::CaseInsensitive) == 0;
}

} // namespace wbq
