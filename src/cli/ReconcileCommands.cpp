/*
 * Offers three commands on a single account: setting its opening balance and limit, comparing the
 * bank's balances with the program's own, and forecasting its balance. Each checks its options,
 * opens the data file and resolves --account through namedAccount, where a negative id ends the
 * command with Failure. The calculations are left to Reconcile and ForecastAccount. Both reporting
 * commands gather their complete output in one byte array and write it at the end, with amounts
 * formatted by centsField.
 */
#include "CliContext.h"
#include "data/Amount.h"
#include "data/Conversions.h"
#include "data/UndoHistory.h"
#include "masterdata/AccountStart.h"
#include "masterdata/Accounts.h"
#include "reconcile/Reconciliation.h"
#include "standing/Forecast.h"

#include <cstdio>

namespace wbq::cli {

namespace {

// Amounts in the tab-separated outputs: sign and decimal point.
QString centsField(qint64 cents) {
    // Converts whole cents to a figure with two decimals and no grouping: 123456 becomes 1234.56
    // and -50 becomes -0.50.
    return QString::asprintf("%.2f", double(cents) / 100.0);
}

// The account named by --account, or a German message and nothing.
qint64 namedAccount(CliContext& ctx, Database& db, const QCommandLineParser& parser) {
    // The message is already issued here, so callers only test for a negative id and return
    // Failure without reporting again.
    const qint64 id = FindAccount(db, parser.value(QStringLiteral("account")));
    if (id < 0)
        ctx.fail(QStringLiteral("Konto %1 nicht vorhanden !!!")
                     .arg(parser.value(QStringLiteral("account"))));
    return id;
}

} // namespace

// wbq-cli set-opening FILE --account NUMBER [--opening AMOUNT --opening-date DD.MM.YYYY |
//        --no-opening] [--limit AMOUNT | --no-limit]
int runSetOpening(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    for (const char* o : {"account", "opening", "opening-date", "limit"})
        parser.addOption({QString::fromLatin1(o), QString::fromLatin1(o), QStringLiteral("WERT")});
    parser.addOption({QStringLiteral("no-opening"), QStringLiteral("ohne Anfangsbestand")});
    parser.addOption({QStringLiteral("no-limit"), QStringLiteral("ohne Dispositionsrahmen")});
    const QString usage = QStringLiteral(
        "wbq-cli set-opening FILE --account NUMMER [--opening BETRAG --opening-date TT.MM.JJJJ | "
        "--no-opening] [--limit BETRAG | --no-limit]");
    // --account has to be tested separately, since the parser accepts a command line without it.
    // The test runs only after successful parsing.
    if (!parseArguments(parser, args, 1, usage) || !parser.isSet(QStringLiteral("account"))) {
        ctx.fail(QStringLiteral("Aufruf: %1").arg(usage));
        return UsageError;
    }
    return runOnDataFile(ctx, parser.positionalArguments().at(0), [&](Database& db) {
        const qint64 account = namedAccount(ctx, db, parser);
        if (account < 0)
            return int(Failure);
        // what is not named stays as it is
        AccountStart start = LoadAccountStart(db, account);
        // The stored values are loaded first and the switches clear parts of them. Typed values
        // are applied further down, so a typed opening or limit wins over the switch that clears
        // it. Resetting the day alone removes the opening, as the day marks whether there is one.
        if (parser.isSet(QStringLiteral("no-opening")))
            start.openingDay.reset();
        if (parser.isSet(QStringLiteral("no-limit")))
            start.limitCents.reset();
        AccountStartInput in;
        in.today = ctx.clock.today();
        in.openingText = parser.value(QStringLiteral("opening"));
        in.openingDayText = parser.value(QStringLiteral("opening-date"));
        in.limitText = parser.value(QStringLiteral("limit"));
        // Typed input is read into a separate object, not over the stored start. Otherwise an
        // option that was left out could wipe the value already in the file.
        AccountStart typed;
        if (const auto refusal = ReadAccountStart(in, &typed)) {
            ctx.prompter.warning(refusal->message);
            return int(Failure);
        }
        // Day and amount are taken over as a pair, so a new amount never ends up with the old day.
        // With only --limit given, the stored opening stays as loaded.
        if (typed.openingDay) {
            start.openingDay = typed.openingDay;
            start.openingCents = typed.openingCents;
        }
        if (typed.limitCents)
            start.limitCents = typed.limitCents;
        // The undo step is opened after the last possible refusal and before the write, and it
        // lives until the lambda returns. Rejected input therefore creates no undo entry.
        UndoStep step(db, QStringLiteral("Anfangsbestand gespeichert"));
        StoreAccountStart(db, account, start);
        return int(Success);
    });
}

// wbq-cli reconcile FILE --account NUMBER
int runReconcile(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("account"), QStringLiteral("Konto"), QStringLiteral("NUMMER")});
    const QString usage = QStringLiteral("wbq-cli reconcile FILE --account NUMMER");
    if (!parseArguments(parser, args, 1, usage) || !parser.isSet(QStringLiteral("account"))) {
        ctx.fail(QStringLiteral("Aufruf: %1").arg(usage));
        return UsageError;
    }
    return runOnDataFile(ctx, parser.positionalArguments().at(0), [&](Database& db) {
        const qint64 account = namedAccount(ctx, db, parser);
        if (account < 0)
            return int(Failure);
        // Each day gives one row: date, bank balance, program balance and difference. Where the
        // program has no balance for the day, the last two fields stay empty instead of showing
        // 0.00, which would read as a real amount.
        const Reconciliation r = Reconcile(db, account);
        QByteArray out;
        for (const ReconcileDay& d : r.days)
            out += TsvRecord({d.day.toString(QStringLiteral("dd.MM.yyyy")), centsField(d.bankCents),
                              d.programCents ? centsField(*d.programCents) : QString(),
                              d.programCents ? centsField(d.differenceCents()) : QString()});
        // The empty case has to be tested first, so that an account without bank balances is not
        // reported as agreeing. After that a negative firstDifference means no deviation, and any
        // other value is an index into r.days.
        if (r.days.isEmpty())
            out += "keine Kontostände der Bank\n";
        else if (r.firstDifference < 0)
            out += "übereinstimmend\n";
        else
            out +=
                TsvRecord({QStringLiteral("erster Unterschied"),
                           r.days[r.firstDifference].day.toString(QStringLiteral("dd.MM.yyyy"))});
        std::fputs(out.constData(), stdout);
        return int(Success);
    });
}

// wbq-cli forecast FILE --account NUMBER [--months N]
int runForecast(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("account"), QStringLiteral("Konto"), QStringLiteral("NUMMER")});
    parser.addOption({QStringLiteral("months"), QStringLiteral("Monate"), QStringLiteral("N")});
    const QString usage = QStringLiteral("wbq-cli forecast FILE --account NUMMER [--months N]");
    // Starts as true because toInt sets it only when --months is given; the default of 12 must
    // pass the check below.
    bool monthsOk = true;
    if (!parseArguments(parser, args, 1, usage) || !parser.isSet(QStringLiteral("account"))) {
        ctx.fail(QStringLiteral("Aufruf: %1").arg(usage));
        return UsageError;
    }
    const int n = parser.isSet(QStringLiteral("months"))
                      ? parser.value(QStringLiteral("months")).toInt(&monthsOk)
                      : 12;
    // The limits are inclusive: 1 and 120 pass, while 0, 121 and text such as "abc" are turned
    // away before the file is opened.
    if (!monthsOk || n < 1 || n > 120) {
        ctx.fail(QStringLiteral("Bitte für --months eine Zahl von 1 bis 120 angeben !!!"));
        return UsageError;
    }
    return runOnDataFile(ctx, parser.positionalArguments().at(0), [&](Database& db) {
        const qint64 account = namedAccount(ctx, db, parser);
        if (account < 0)
            return int(Failure);
        // The date is fetched once and used for both the calculation and the first row, so the two
        // cannot differ when the run crosses midnight.
        const QDate today = ctx.clock.today();
        const AccountForecast f = ForecastAccount(db, account, today, n);
        QByteArray out = TsvRecord({today.toString(QStringLiteral("dd.MM.yyyy")),
                                    centsField(f.startCents), QStringLiteral("Stand heute")});
        // Each forecast day lists its balance and the orders behind it, joined into one field.
        for (const ForecastDay& d : f.days)
            out += TsvRecord({d.day.toString(QStringLiteral("dd.MM.yyyy")),
                              centsField(d.balanceCents), d.orders.join(QStringLiteral(", "))});
        // The closing row appears only if the balance falls below the threshold. It gives the
        // first such day and the threshold itself, not the balance reached.
        if (f.firstBelow)
            out += TsvRecord({QStringLiteral("unterschreitet"),
                              f.firstBelow->toString(QStringLiteral("dd.MM.yyyy")),
                              centsField(f.thresholdCents)});
        std::fputs(out.constData(), stdout);
        return int(Success);
    });
}

} // namespace wbq::cli
