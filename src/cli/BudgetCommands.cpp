/*
 * Runs the budget subcommands: maintaining budgets, the status bars, the monthly history and the
 * pivot table. Each one checks its arguments first and returns UsageError before the data file is
 * opened; the real work is a lambda handed to runOnDataFile, whose return value becomes the exit
 * code. Tables are collected in a byte array and printed in one go at the end, so a database error
 * halfway through leaves no partial table on standard output.
 */
#include "CliContext.h"
#include "app/AppCore.h"
#include "budget/BudgetStatus.h"
#include "budget/Budgets.h"
#include "budget/History.h"
#include "budget/Pivot.h"
#include "data/DateText.h"
#include "data/SqlValues.h"

#include <cstdio>

namespace wbq::cli {

namespace {

void print(const QByteArray& text) {
    std::fputs(text.constData(), stdout);
}

// A missing value becomes an empty field, which keeps it distinct from a real zero, written as
// "0.00".
QString number(std::optional<double> v) {
    return v ? QString::asprintf("%.2f", *v) : QString();
}

} // namespace

// wbq-cli budgets FILE list|add --group G --code SC --from D --to D --amount A|copy ID|delete ID
int runBudgets(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    for (const char* o : {"group", "code", "from", "to", "amount"})
        parser.addOption({QString::fromLatin1(o), QString::fromLatin1(o), QStringLiteral("WERT")});
    const QString usage = QStringLiteral(
        "wbq-cli budgets FILE list|add --group G --code SC --from TT.MM.JJJJ --to TT.MM.JJJJ "
        "--amount BETRAG|copy ID|delete ID");
    // The count of positional arguments differs by action (two for list and add, three for copy
    // and delete), so -1 leaves that check to the conditions below.
    if (!parseArguments(parser, args, -1, usage))
        return UsageError;
    const QStringList pos = parser.positionalArguments();
    const QString action = pos.value(1);
    // With no third argument, value(2) yields an empty string; the conversion then fails and idOk
    // stays false.
    bool idOk = false;
    const qint64 id = pos.value(2).toLongLong(&idOk);
    const QDate today = ctx.clock.now().date();
    // A date that can't be read becomes an invalid QDate. That only matters for add, which tests
    // both dates with isValid().
    const QDate from = ReadDate(parser.value(QStringLiteral("from")), today).value_or(QDate());
    const QDate to = ReadDate(parser.value(QStringLiteral("to")), today).value_or(QDate());
    const bool add = action == QLatin1String("add") && pos.size() == 2 &&
                     parser.isSet(QStringLiteral("group")) &&
                     parser.isSet(QStringLiteral("code")) && from.isValid() && to.isValid() &&
                     parser.isSet(QStringLiteral("amount"));
    const bool withId = (action == QLatin1String("copy") || action == QLatin1String("delete")) &&
                        pos.size() == 3 && idOk && id > 0;
    // Each accepted form has at least two positional arguments, so pos.at(0) below is always in
    // range. A call with no action fails here too, since value(1) is then empty and matches
    // nothing.
    if (!add && !withId && !(action == QLatin1String("list") && pos.size() == 2)) {
        ctx.fail(QStringLiteral("Aufruf: %1").arg(usage));
        return UsageError;
    }
    return runOnDataFile(ctx, pos.at(0), [&](Database& db) {
        if (action == QLatin1String("list")) {
            QByteArray out;
            // Column 5 of the query is printed first, followed by columns 0 to 4. A change to the
            // column order of BudgetListQuery has to be followed here.
            for (Statement st = db.ExecSql(BudgetListQuery()); !st.eof(); st.moveNext())
                out += TsvRecord({st.value(5).toString(), st.value(0).toString(),
                                  st.value(1).toString(), st.value(2).toString(),
                                  st.value(3).toString(), st.value(4).toString()});
            print(out);
            return int(Success);
        }
        // Copy and delete share this check, so an unknown ID ends with a message and Failure
        // before anything is changed.
        if (withId && !LoadBudget(db, id)) {
            ctx.prompter.warning(QStringLiteral("Budget nicht vorhanden !!!"));
            return int(Failure);
        }
        if (action == QLatin1String("delete")) {
            DeleteBudget(db, id);
            return int(Success);
        }
        // Only copy and add get this far. Both leave their outcome in 'saved', so that the refusal
        // and the new ID are handled once below.
        SaveResult saved;
        if (action == QLatin1String("copy")) {
            saved = CopyBudgetNextYear(db, id);
        } else {
            // The group is found by name regardless of case, with the name bound as a parameter so
            // that quotes in it can't disturb the SQL. If no group matches, the result is invalid
            // and -1 is passed to SaveBudget as the group.
            const QVariant group = GetSqlValue(db, QStringLiteral("ID"), QStringLiteral("GRP"),
                                               QStringLiteral("UCASE(GNAME)=UCASE(?)"),
                                               {parser.value(QStringLiteral("group"))});
            saved = SaveBudget(db, {-1, group.isValid() ? group.toLongLong() : -1,
                                    parser.value(QStringLiteral("code")), from, to,
                                    parser.value(QStringLiteral("amount"))});
        }
        // A refusal is a normal result rather than an exception: its message is shown and no ID is
        // printed.
        if (saved.refusal) {
            ctx.prompter.warning(saved.refusal->message);
            return int(Failure);
        }
        // The ID is the sole output of copy and add, so a calling script can pass it straight to a
        // later command.
        std::printf("%lld\n", static_cast<long long>(saved.id));
        return int(Success);
    });
}

// wbq-cli budget-status FILE: the budget pane's bars, the balance last
int runBudgetStatus(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    if (!parseArguments(parser, args, 1, QStringLiteral("wbq-cli budget-status FILE")))
        return UsageError;
    return runOnDataFile(ctx, parser.positionalArguments().at(0), [&](Database& db) {
        QByteArray out;
        for (const BudgetBar& bar : LoadBudgetBars(db))
            out += TsvRecord(
                {bar.label,
                 bar.hasValue ? QString::asprintf(bar.id > 0 ? "%.1f" : "%.0f", bar.percent)
                              : QString(),
                 bar.hasValue ? BudgetColourName(bar.colour) : QString(), bar.tooltip});
        print(out);
        return int(Success);
    });
}

// wbq-cli history FILE [--budget ID] [--cumulative] [--diff] [--current-year]
int runHistory(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("budget"), QStringLiteral("Budget"), QStringLiteral("ID")});
    parser.addOption({QStringLiteral("cumulative"), QStringLiteral("kumuliert")});
    parser.addOption({QStringLiteral("diff"), QStringLiteral("Differenzen")});
    parser.addOption({QStringLiteral("current-year"), QStringLiteral("aktuelles Jahr")});
    const QString usage = QStringLiteral(
        "wbq-cli history FILE [--budget ID] [--cumulative] [--diff] [--current-year]");
    if (!parseArguments(parser, args, 1, usage))
        return UsageError;
    // Starts as true so that leaving out --budget is valid; only text that is no whole number,
    // such as "abc", turns it false.
    bool ok = true;
    const qint64 budget = parser.isSet(QStringLiteral("budget"))
                              ? parser.value(QStringLiteral("budget")).toLongLong(&ok)
                              : -1;
    if (!ok) {
        ctx.fail(QStringLiteral("Aufruf: %1").arg(usage));
        return UsageError;
    }
    return runOnDataFile(ctx, parser.positionalArguments().at(0), [&](Database& db) {
        // The -1 used when --budget is absent skips this lookup and goes on to LoadHistory
        // unchanged.
        if (budget > 0 && !LoadBudget(db, budget)) {
            ctx.prompter.warning(QStringLiteral("Budget nicht vorhanden !!!"));
            return int(Failure);
        }
        // The two flags are passed by position, cumulative before current year; swapping them
        // would still compile.
        const History h = LoadHistory(db, ctx.clock, budget,
                                      {parser.isSet(QStringLiteral("cumulative")),
                                       parser.isSet(QStringLiteral("current-year"))});
        QByteArray out = h.title.toUtf8() + '\n';
        // With --diff a record shrinks from four fields (label, both values, difference) to two
        // (label, difference).
        const bool diff = parser.isSet(QStringLiteral("diff"));
        for (const HistoryMonth& m : h.months)
            out += diff ? TsvRecord({m.label, number(m.difference())})
                        : TsvRecord({m.label, number(m.a), number(m.b), number(m.difference())});
        print(out);
        return int(Success);
    });
}

// wbq-cli pivot FILE: the monthly sums per budget code, tab-separated
int runPivot(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    if (!parseArguments(parser, args, 1, QStringLiteral("wbq-cli pivot FILE")))
        return UsageError;
    return runOnDataFile(ctx, parser.positionalArguments().at(0), [&](Database& db) {
        const PivotTable t = LoadPivotTable(db);
        QByteArray out = TsvRecord(t.columns);
        // Row r of 'values' belongs to month r, so 'values' must hold at least as many rows as
        // 'months'. The month goes in the first field, ahead of that row's sums.
        for (qsizetype r = 0; r < t.months.size(); ++r) {
            QStringList row{t.months[r]};
            for (const double v : t.values[r])
                row << QString::asprintf("%.2f", v);
            out += TsvRecord(row);
        }
        print(out);
        return int(Success);
    });
}

} // namespace wbq::cli
