#include "DbValues.h"

namespace wbq {

QString toDbDateTime(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString toDbDateTime(const QDate& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1String(" 00:00:00");
}

namespace {

// Reads 'count' digits at 'pos'; -1 when one is missing.
int digits(const QString& text, int pos, int count) {
    int value = 0;
    for (int i = pos; i < pos + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

QDateTime parseDbDateTime(const QString& text) {
    // "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" (a 'T' is accepted in place of the blank).
    // Read by hand: this runs for every date of every listed row.
    if (text.size() < 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return {};
    const QDate date(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
    if (!date.isValid())
        return {};
    if (text.size() == 10)
        return QDateTime(date, QTime(0, 0));
    if (text.size() < 19 || (text.at(10) != u' ' && text.at(10) != u'T') || text.at(13) != u':' ||
        text.at(16) != u':')
        return {};
    const QTime time(digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2));
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

bool isDateTimeType(const QString& declaredType) {
    return declaredType.compare(QLatin1String("DATETIME"), Qt::CaseInsensitive) == 0;
}

} // namespace wbq
