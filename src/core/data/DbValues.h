#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace wbq {

// How dates and times are stored: local time as ISO text "YYYY-MM-DD HH:MM:SS".
QString toDbDateTime(const QDateTime& value);
QString toDbDateTime(const QDate& value);
QDateTime parseDbDateTime(const QString& text);
// The day of a stored date text (UTF-8 as SQLite gives it), read without a
// QDateTime: invalid exactly when parseDbDateTime() would give no date.
QDate storedDay(QByteArrayView text);
// The same with the time of day: the stored wall-clock time as a QDateTime
// in UTC, so that no time zone is asked per value (only its date and time
// are meant); invalid when parseDbDateTime() gives none.
QDateTime storedWallClock(QByteArrayView text);
bool isDateTimeType(const QString& declaredType);

} // namespace wbq
