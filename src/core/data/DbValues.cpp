#include "DbValues.h"

namespace wbq {

QString toDbDateTime(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString toDbDateTime(const QDate& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1String(" 00:00:00");
}

namespace {

char16_t at(const QString& text, qsizetype i) {
    return text.at(i).unicode();
}

char16_t at(QByteArrayView text, qsizetype i) {
    return uchar(text[i]);
}

// Reads 'count' digits at 'pos'; -1 when one is missing.
template <typename Text> int digits(const Text& text, int pos, int count) {
    int value = 0;
    for (int i = pos; i < pos + count; ++i) {
        const char16_t c = at(text, i);
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" (a 'T' is accepted in place of the
// blank): the day, and the time when there is one (midnight without).
// Read by hand: this runs for every date of every listed row.
template <typename Text>
bool readStored(const Text& text, qsizetype size, QDate& date, QTime& time) {
    if (size < 10 || at(text, 4) != u'-' || at(text, 7) != u'-')
        return false;
    const int year = digits(text, 0, 4); // -1 would be a valid year (1 BC)
    date = year > 0 ? QDate(year, digits(text, 5, 2), digits(text, 8, 2)) : QDate();
    if (!date.isValid())
        return false;
    if (size == 10) {
        time = QTime(0, 0);
        return true;
    }
    if (size < 19 || (at(text, 10) != u' ' && at(text, 10) != u'T') || at(text, 13) != u':' ||
        at(text, 16) != u':')
        return false;
    time = QTime(digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2));
    return time.isValid();
}

} // namespace

QDateTime parseDbDateTime(const QString& text) {
    QDate date;
    QTime time;
    return readStored(text, text.size(), date, time) ? QDateTime(date, time) : QDateTime();
}

QDateTime storedWallClock(QByteArrayView text) {
    QDate date;
    QTime time;
    return readStored(text, text.size(), date, time) ? QDateTime(date, time, Qt::UTC) : QDateTime();
}

QDate storedDay(QByteArrayView text) {
    QDate date;
    QTime time;
    return readStored(text, text.size(), date, time) ? date : QDate();
}

bool isDateTimeType(const QString& declaredType) {
    return declaredType.compare(QLatin1String("DATETIME"), Qt::CaseInsensitive) == 0;
}

} // namespace wbq
