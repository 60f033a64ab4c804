#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace wbq {

// Every amount of the program stays below 100.000.000,00 €.
inline constexpr qint64 AmountLimitCents = 10'000'000'000LL;

// The message for a text that is no amount.
QString InvalidAmountMessage(); // "Betrag ungültig !!!"

// Reads an amount as a person or a bank writes it, in whole cents:
//   an optional sign, digits with optional thousands points in groups of
//   three (or apostrophes, as Swiss banks write "11'373.94"), an optional decimal comma with at most two digits, or a decimal
//   point with exactly two digits ("328.00", as some exports write), and an
//   optional "€" or "EUR" before or after the number.
// "1.234,56" -> 123456, "-10,7" -> -1070, "-1.450" -> -145000, "1.000,0" ->
// 100000. Anything else ("1,234.56", "12abc", "12,345", "") and any amount of
// 100.000.000,00 € or more gives nullopt.
std::optional<qint64> ReadAmountCents(const QString& text);

// The same, as a double of whole cents (the value stored in the file).
std::optional<double> ParseAmountText(const QString& text);

// A stored amount in whole cents (the file holds doubles).
qint64 AmountToCents(double amount);
// The SQL expression for a stored amount column in whole cents (0 for a
// value beyond the limit), so that sums in SQL are exact.
QString CentsSql(const QString& column);
inline double CentsToAmount(qint64 cents) { return double(cents) / 100.0; }

} // namespace wbq
