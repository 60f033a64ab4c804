/*
 * Turns typed dates into QDate values and QDate values into display text. Reading splits the text
 * at separators and checks each piece for digits. It then cuts a single run of digits by its
 * length, or takes the pieces as day, month and year. Parts left out come from the caller's today,
 * so no clock is read here. Whatever names no real day ends as nullopt.
 */
#include "DateText.h"

#include <QStringList>

namespace wbq {

namespace {

bool allDigits(const QString& s) {
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A year as typed: four digits as they are, two in the century that puts it
// no more than ten years after today, one or three digits are no year.
int readYear(const QString& text, const QDate& today) {
    if (text.size() == 4)
        return text.toInt();
    if (text.size() != 2)
        return 0;
    // With today in 2025, "35" gives 2035 and stays, while "36" gives 2036, which is past 2035,
    // and becomes 1936.
    const int yy = text.toInt();
    const int century = today.year() / 100 * 100;
    int year = century + yy;
    if (year > today.year() + 10)
        year -= 100;
    return year;
}

} // namespace

std::optional<QDate> ReadDate(const QString& text, const QDate& today) {
    QString t = text.trimmed();
    QStringList parts;
    QString part;
    for (const QChar c : t) {
        if (c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('-') ||
            c == QLatin1Char('/') || c.isSpace()) {
            parts << part;
            part.clear();
        } else {
            part += c;
        }
    }
    parts << part;
    // "5.11." ends with its separator
    if (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast();
    // An empty piece fails allDigits, so empty input and doubled separators are refused. The limit
    // of four digits also keeps toInt from overflowing; a lone piece has its length checked in the
    // switch.
    for (const QString& p : parts)
        if (!allDigits(p) || (parts.size() > 1 && p.size() > 4))
            return std::nullopt;
    int day = 0, month = today.month(), year = today.year();
    if (parts.size() == 1) {
        const QString& d = parts.first();
        switch (d.size()) {
        case 1:
        case 2:
            day = d.toInt();
            break;
        case 4: // ddMM
        case 6: // ddMMyy
        case 8: // ddMMyyyy
            day = d.left(2).toInt();
            month = d.mid(2, 2).toInt();
            if (d.size() > 4)
                year = readYear(d.mid(4), today);
            break;
        default:
            return std::nullopt;
        }
    } else if (parts.size() == 2 || parts.size() == 3) {
        // The day comes first, so "2025-11-05" is refused here.
        if (parts[0].size() > 2 || parts[1].size() > 2)
            return std::nullopt;
        day = parts[0].toInt();
        month = parts[1].toInt();
        if (parts.size() == 3) {
            year = readYear(parts[2], today);
            if (year == 0)
                return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    // QDate does the calendar check: day 0, month 13 or 31.04. give an invalid date.
    const QDate date(year, month, day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QString InvalidDateMessage() {
    return QStringLiteral("Datum ungültig (z. B. 05.11.2025 oder 5.11.25) !!!");
}

QString DateText(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

} // namespace wbq
