#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace wbq {

// The one reader of dates as people type them, for every date field of the
// program and for wbq-cli: day, month and year separated by ".", ",", "-",
// "/" or a blank ("5.11.2025", "05.11.25", "5-11-25", "5.11." and "5.11" in
// the year of 'today', "5" in the month of 'today'), or digits only
// ("05112025", "051125", "0511"). A two-digit year is in the century that
// puts it no more than ten years after 'today'. nullopt for a text that
// names no day (also 30.02., 3-digit years, letters).
std::optional<QDate> ReadDate(const QString& text, const QDate& today);

// "Datum ungültig …": the message for a date field whose text names no day.
QString InvalidDateMessage();

// The form dates are shown and typed in: "05.11.2025".
QString DateText(const QDate& date);

} // namespace wbq
