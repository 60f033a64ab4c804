/*
 * Prints one month of the calendar as tab-separated records. The month is checked before the file
 * is opened, and an account number is resolved to its ID before the weeks are loaded. Each week
 * then yields a header record with the week number and seven days, its rows of amounts and, with
 * --sums, a closing record of daily totals.
 */
#include "CliContext.h"
#include "calendar/CalendarMonth.h"
#include "masterdata/Accounts.h"

#include <QRegularExpression>
#include <cstdio>

namespace wbq::cli {

// wbq-cli calendar FILE --month YYYY.MM [--account NUMBER] [--sums]
// The grid's rows as the calendar shows them, eight cells a row.
int runCalendar(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("month"), QStringLiteral("Monat"), QStringLiteral("JJJJ.MM")});
    parser.addOption(
        {QStringLiteral("account"), QStringLiteral("Konto"), QStringLiteral("NUMMER")});
    parser.addOption({QStringLiteral("sums"), QStringLiteral("Summenzeilen")});
    const QString usage =
        QStringLiteral("wbq-cli calendar FILE --month JJJJ.MM [--account NUMMER] [--sums]");
    if (!parseArguments(parser, args, 1, usage))
        return UsageError;
    // The month needs two digits from 01 to 12, so "2024.3" and "2024.13" are both refused, and
    // the QDate built below is always valid.
    static const QRegularExpression shape(QStringLiteral("^(\\d{4})\\.(0[1-9]|1[0-2])$"));
    const auto m = shape.match(parser.value(QStringLiteral("month")));
    if (!m.hasMatch() || m.captured(1).toInt() < 1900) {
        ctx.fail(QStringLiteral("Aufruf: %1").arg(usage));
        return UsageError;
    }
    const QDate month(m.captured(1).toInt(), m.captured(2).toInt(), 1);
    const bool sums = parser.isSet(QStringLiteral("sums"));
    return runOnDataFile(ctx, parser.positionalArguments().at(0), [&](Database& db) {
        // Stays 0 without --account; a negative result from FindAccount means there is no such
        // account.
        qint64 account = 0;
        if (parser.isSet(QStringLiteral("account"))) {
            account = FindAccount(db, parser.value(QStringLiteral("account")));
            if (account < 0) {
                ctx.prompter.warning(QStringLiteral("Konto nicht vorhanden !!!"));
                return int(Failure);
            }
        }
        // The title goes to standard error, so redirected standard output holds only records.
        std::fprintf(stderr, "%s\n", qPrintable(CalendarTitle(month)));
        QByteArray out;
        for (const CalendarWeek& week : LoadCalendarMonth(db, month, account)) {
            // Padded to two digits: week 5 becomes "05".
            QStringList row{QStringLiteral("%1").arg(week.weekNumber, 2, 10, QLatin1Char('0'))};
            for (int d = 0; d < 7; ++d)
                row << CalendarDayHeader(week.monday.addDays(d));
            out += TsvRecord(row);
            for (const auto& cells : week.rows) {
                // The empty first field keeps the amounts under their days, since the week number
                // stands only in the header record.
                QStringList line{QString()};
                // A negative ID marks a cell without an entry; it is printed empty instead of as
                // an amount.
                for (const CalendarCell& c : cells)
                    line << (c.id < 0 ? QString() : CalendarAmountText(c.amount));
                out += TsvRecord(line);
            }
            if (sums) {
                QStringList line{QStringLiteral("Sum")};
                // The sums are whole hundredths: 123456 stands for 1234.56.
                for (qint64 s : week.sums)
                    line << CalendarAmountText(double(s) / 100.0);
                out += TsvRecord(line);
            }
        }
        std::fputs(out.constData(), stdout);
        return int(Success);
    });
}

} // namespace wbq::cli
