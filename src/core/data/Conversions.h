#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <optional>

namespace wbq {

// A value read from the database as text:
//   null                 ""
//   integers             "%d" (or the given printf format)
//   floating point       "%6.6lf", that is 12.5 -> "12.500000" (or the given format)
//   date/time            "%d.%m.%Y %H:%M:%S" (or the given strftime format)
//   text                 the text itself
//   bool                 "TRUE" / "FALSE"
//   anything else        the name of its type
QString VariantToString(const QVariant& value, const QString& format = {});

// The text just above every stored time of 'day' ("2024-03-05~"): the upper
// bound of "BUDAT<?" for a day, which stays in range for 31.12.9999.
QString DayEndKey(const QDate& day);

// The locale for amounts: the system locale when it speaks German, else de_DE.
QLocale moneyLocale();

// 1234.5 -> "1.234,50 €" (separators and symbol of moneyLocale()).
QString FormatCurrency(double amount);
// -125000 cents -> "−1.250,00": an amount in German notation without the
// currency symbol, as the import grids show the bank's amounts.
QString GermanCentsText(qint64 cents);
// "1.234,50 €", "1234,5", "-12,30" -> the amount, rounded to 1/10000 like a
// currency value; nullopt when the text is no amount.
std::optional<double> ParseCurrency(const QString& text);

// Amounts enter the program rounded to whole cents.
double RoundCents(double amount);

} // namespace wbq
