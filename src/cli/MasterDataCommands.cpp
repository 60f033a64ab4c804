/*
 * Lists and adds master data: accounts, kinds, groups and the assignment of kinds to groups. Each
 * command checks its command line first and opens the file only when that holds up; the database
 * work then runs in a lambda given to withDocument, which turns a refusal into a warning and exit
 * code Failure. Results are carried out of the lambda in captured variables and printed only when
 * the exit code is Success. Standing orders take another route, through listStandingOrders.
 */
#include "CliContext.h"
#include "data/Conversions.h"
#include "data/DbError.h"
#include "data/SqlValues.h"
#include "data/WBQDoc.h"
#include "masterdata/Accounts.h"
#include "masterdata/Groups.h"
#include "masterdata/Kinds.h"

#include <cstdio>

namespace wbq::cli {

namespace {

void printRow(const QStringList& fields) {
    std::fputs(TsvRecord(fields).constData(), stdout);
}

// Runs 'work' on the opened data file; a refusal prints the program's
// message and gives exit code 1.
int withDocument(CliContext& ctx, const QString& path,
                 const std::function<std::optional<Refusal>(Database&)>& work) {
    return runOnDataFile(ctx, path, [&](Database& db) {
        // An empty optional means the work was done. A refusal is an expected outcome, such as an
        // unknown name, and is shown as a warning rather than thrown.
        if (const auto refusal = work(db)) {
            ctx.prompter.warning(refusal->message);
            return int(Failure);
        }
        return int(Success);
    });
}

} // namespace

// wbq-cli list FILE accounts|kinds|groups
int runList(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    const QString usage = QStringLiteral("wbq-cli list FILE accounts|kinds|groups|standing-orders");
    if (!parseArguments(parser, args, 2, usage))
        return UsageError;
    // Index 1 exists because parseArguments was asked for two positional arguments, the file and
    // the list name.
    const QString what = parser.positionalArguments().at(1);
    if (what == QLatin1String("standing-orders"))
        return listStandingOrders(ctx, parser.positionalArguments().at(0));
    // Checked before the file is opened, so a mistyped list name costs no opening. The last branch
    // in the lambda relies on this: whatever is neither "accounts" nor "kinds" is taken to be
    // "groups".
    if (what != QLatin1String("accounts") && what != QLatin1String("kinds") &&
        what != QLatin1String("groups")) {
        ctx.fail(QStringLiteral("Unbekannte Liste: %1\nAufruf: %2").arg(what, usage));
        return UsageError;
    }
    // Filled inside the lambda and printed afterwards, so a run that fails halfway prints no
    // partial list.
    QList<QStringList> rows;
    const int rc = withDocument(ctx, parser.positionalArguments().at(0), [&](Database& db) {
        if (what == QLatin1String("accounts")) {
            // Column 3 of the query is printed first, ahead of columns 0 to 2. The numbers depend
            // on the column order in AccountListQuery and must follow any change there.
            for (Statement st = db.ExecSql(AccountListQuery()); !st.eof(); st.moveNext())
                rows << QStringList{VariantToString(st.value(3)), VariantToString(st.value(0)),
                                    VariantToString(st.value(1)), VariantToString(st.value(2))};
        } else if (what == QLatin1String("kinds")) {
            // Rows with an ID of 0 or less are left out. INCOME counts as "Einnahme" only when it
            // is 1; 0 and NULL both read as "Ausgabe".
            for (Statement st = db.ExecSql(
                     QStringLiteral("SELECT ID, KNAME, INCOME, SYMBL, REM FROM KIND WHERE ID>0 "
                                    "ORDER BY KNAME COLLATE GERMAN"));
                 !st.eof(); st.moveNext())
                rows << QStringList{VariantToString(st.value(0)), VariantToString(st.value(1)),
                                    st.value(2).toInt() == 1 ? QStringLiteral("Einnahme")
                                                             : QStringLiteral("Ausgabe"),
                                    QString::number(st.value(3).toInt()),
                                    VariantToString(st.value(4))};
        } else {
            for (Statement st = db.ExecSql(GroupListQuery()); !st.eof(); st.moveNext()) {
                QStringList kinds;
                // A second query runs for each group while the outer one is still open. Column 2
                // of the outer row is the group's ID, and the kind names end up in one field, such
                // as "A, B".
                for (Statement k = db.ExecSql(AssignedKindsQuery(st.value(2).toLongLong()));
                     !k.eof(); k.moveNext())
                    kinds << VariantToString(k.value(0));
                rows << QStringList{VariantToString(st.value(2)), VariantToString(st.value(0)),
                                    VariantToString(st.value(1)), kinds.join(QLatin1String(", "))};
            }
        }
        // Reading has nothing to refuse, so the empty value reports success, also for a list
        // without rows.
        return std::optional<Refusal>();
    });
    if (rc == Success)
        for (const QStringList& row : rows)
            printRow(row);
    return rc;
}

// wbq-cli add-account FILE --number N --bank-code B [--remark R]
int runAddAccount(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("number"), QStringLiteral("Kontonummer"), QStringLiteral("N")});
    parser.addOption(
        {QStringLiteral("bank-code"), QStringLiteral("Bankleitzahl"), QStringLiteral("B")});
    parser.addOption({QStringLiteral("remark"), QStringLiteral("Bemerkung"), QStringLiteral("R")});
    parser.addOption({QStringLiteral("cash"), QStringLiteral("Barkasse (ohne Bankleitzahl)")});
    for (const char* o : {"opening", "opening-date", "limit"})
        parser.addOption({QString::fromLatin1(o), QString::fromLatin1(o), QStringLiteral("WERT")});
    if (!parseArguments(parser, args, 1,
                        QStringLiteral("wbq-cli add-account FILE --number N [--bank-code B|--cash] "
                                       "[--remark R] [--opening BETRAG --opening-date TT.MM.JJJJ] "
                                       "[--limit BETRAG]")))
        return UsageError;
    // The leading -1 stands for a record that has no ID yet, as in runAssign, where it goes with a
    // group that was not found. Amounts and the opening date are passed on as typed, and an option
    // left out arrives as an empty string.
    const AccountInput input{-1,
                             parser.value(QStringLiteral("number")),
                             parser.value(QStringLiteral("bank-code")),
                             parser.value(QStringLiteral("remark")),
                             parser.isSet(QStringLiteral("cash")),
                             AccountStartInput{parser.value(QStringLiteral("opening")),
                                               parser.value(QStringLiteral("opening-date")),
                                               parser.value(QStringLiteral("limit")),
                                               ctx.clock.today()}};
    // Declared outside the lambda because the printed row needs them after the file work has
    // ended.
    qint64 id = -1;
    QString bankCode;
    const int rc = withDocument(ctx, parser.positionalArguments().at(0), [&](Database& db) {
        const SaveResult r = SaveAccount(db, input);
        id = r.id;
        // The bank code is read back from the stored row instead of echoing the option, so the
        // output shows what ACCOUNTS holds, also with --cash, where no code need be typed. An
        // invalid result becomes an empty field.
        if (!r.refusal)
            bankCode = GetSqlValue(db, QStringLiteral("BLZ"), QStringLiteral("ACCOUNTS"),
                                   QStringLiteral("ID=?"), {id})
                           .toString();
        return r.refusal;
    });
    if (rc == Success)
        printRow({QString::number(id), input.number, bankCode, input.remark});
    return rc;
}

// wbq-cli add-kind FILE --name N --expense|--income [--symbol ID] [--remark R]
int runAddKind(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("name"), QStringLiteral("Name"), QStringLiteral("N")});
    parser.addOption({QStringLiteral("expense"), QStringLiteral("Ausgaben")});
    parser.addOption({QStringLiteral("income"), QStringLiteral("Einnahmen")});
    parser.addOption({QStringLiteral("symbol"), QStringLiteral("Symbol"), QStringLiteral("ID")});
    parser.addOption({QStringLiteral("remark"), QStringLiteral("Bemerkung"), QStringLiteral("R")});
    parser.addOption(
        {QStringLiteral("tax"), QStringLiteral("Steuerzeile"), QStringLiteral("CODE")});
    const QString usage = QStringLiteral("wbq-cli add-kind FILE --name N --expense|--income "
                                         "[--symbol ID] [--remark R] [--tax CODE]");
    if (!parseArguments(parser, args, 1, usage))
        return UsageError;
    const bool expense = parser.isSet(QStringLiteral("expense"));
    const bool income = parser.isSet(QStringLiteral("income"));
    if (expense && income) {
        ctx.fail(
            QStringLiteral("Bitte nur --expense oder --income angeben.\nAufruf: %1").arg(usage));
        return UsageError;
    }
    // Income is 1 for --income, 0 for --expense and -1 when neither was given. The -1 is not
    // refused here but goes on to SaveKind. The symbol starts at 0, which is also the value
    // without --symbol.
    KindInput input{-1,
                    parser.value(QStringLiteral("name")),
                    income ? 1 : (expense ? 0 : -1),
                    parser.value(QStringLiteral("remark")),
                    0,
                    parser.value(QStringLiteral("tax"))};
    if (parser.isSet(QStringLiteral("symbol"))) {
        bool ok = false;
        // A text that is no number yields 0, which the range test would accept, so ok has to be
        // tested as well. Of the numbers, 0, 1000 and 1301 pass, while 999 and 1302 are refused.
        input.symbol = parser.value(QStringLiteral("symbol")).toInt(&ok);
        if (!ok || (input.symbol != 0 && (input.symbol < 1000 || input.symbol > 1301))) {
            ctx.fail(QStringLiteral("Das Symbol muss 0 oder eine Nummer von 1000 bis 1301 sein."));
            return UsageError;
        }
    }
    qint64 id = -1;
    const int rc = withDocument(ctx, parser.positionalArguments().at(0), [&](Database& db) {
        // Asked before saving: if this refuses, SaveKind is not called and id keeps its -1, which
        // is not printed because the exit code is then Failure.
        if (auto refusal = CheckKindsAvailable(db))
            return refusal;
        const SaveResult r = SaveKind(db, input);
        id = r.id;
        return r.refusal;
    });
    if (rc == Success)
        printRow({QString::number(id), input.name,
                  input.income == 1 ? QStringLiteral("Einnahme") : QStringLiteral("Ausgabe"),
                  QString::number(input.symbol), input.remark});
    return rc;
}

// wbq-cli assign FILE --group G --kind K
int runAssign(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("group"), QStringLiteral("Beleggruppe"), QStringLiteral("G")});
    parser.addOption({QStringLiteral("kind"), QStringLiteral("Belegart"), QStringLiteral("K")});
    if (!parseArguments(parser, args, 1, QStringLiteral("wbq-cli assign FILE --group G --kind K")))
        return UsageError;
    const QString groupName = parser.value(QStringLiteral("group"));
    const QString kindName = parser.value(QStringLiteral("kind"));
    return withDocument(
        ctx, parser.positionalArguments().at(0), [&](Database& db) -> std::optional<Refusal> {
            // The kind is looked up before the group, so a mistyped kind does not leave a newly
            // created group behind. The comparison ignores case, and kinds with an ID of 0 or less
            // are not found.
            const QVariant kind =
                GetSqlValue(db, QStringLiteral("ID"), QStringLiteral("KIND"),
                            QStringLiteral("ID>0 AND UCASE(KNAME)=UCASE(?)"), {kindName});
            if (!kind.isValid())
                return Refusal{QStringLiteral("Belegart '%1' nicht vorhanden !!!").arg(kindName)};
            // Spans both the creation of the group and the assignment. The commit comes after the
            // two, so a refusal from SaveGroup returns without committing.
            Transaction tx(db);
            qint64 group = FindGroup(db, groupName);
            // A negative result means there is no such group; it is then created with an empty
            // last field, and its new ID is used from here on.
            if (group < 0) {
                const SaveResult r = SaveGroup(db, {-1, groupName, {}});
                if (r.refusal)
                    return r.refusal;
                group = r.id;
            }
            // The pair is added only if it is not there yet, so running the same command twice
            // succeeds both times and leaves one row for the pair.
            if (GetSqlCount(db, QStringLiteral("*"), QStringLiteral("GRP2KIND"),
                            QStringLiteral("GRP_ID=? AND KIND_ID=?"), {group, kind}) == 0)
                AssignKinds(db, group, {kind.toLongLong()});
            tx.commit();
            return std::nullopt;
        });
}

} // namespace wbq::cli
