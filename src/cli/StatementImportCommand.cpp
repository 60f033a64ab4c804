/*
 * Reads a bank statement file and either previews its rows or books them. The statement is parsed
 * into one StatementImport, which the later steps change in place: transfers are switched off if
 * asked, then the rules are applied, then a kind named on the command line. Everything that can
 * stop the command comes before the first write to the database. Both ways end with a comparison
 * of the bank's movements and the program's. Records go to stdout, progress and warnings to
 * stderr, so the output can be piped.
 */
#include "CliContext.h"
#include "app/InputFile.h"
#include "data/Amount.h"
#include "data/Conversions.h"
#include "data/SqlValues.h"
#include "data/TextUtil.h"
#include "exchange/ImportRules.h"
#include "exchange/StatementImport.h"
#include "masterdata/AccountStart.h"
#include "masterdata/Accounts.h"
#include "reconcile/BankBalances.h"

#include <QFile>
#include <cstdio>

namespace wbq::cli {

namespace {

// The words form the last column of the dry-run output, so changing one changes what readers of
// that output see.
const char* stateName(ImportRow::State state) {
    // Without a default branch the compiler can warn when a new state is added but not named here.
    switch (state) {
    case ImportRow::State::New:
        return "neu";
    case ImportRow::State::Present:
        return "vorhanden";
    case ImportRow::State::Pending:
        return "vorgemerkt";
    case ImportRow::State::Unreadable:
        return "unlesbar";
    case ImportRow::State::Duplicate:
        return "doppelt";
    }
    return "";
}

} // namespace

// wbq-cli import-statement FILE --statement PATH [--account NUMBER] [--kind NAME]
//        [--dry-run] [--pending] [--no-transfers] [--take-opening]
int runImportStatement(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    for (const char* o : {"statement", "account", "kind"})
        parser.addOption({QString::fromLatin1(o), QString::fromLatin1(o), QStringLiteral("WERT")});
    parser.addOption({QStringLiteral("dry-run"), QStringLiteral("nur lesen")});
    parser.addOption({QStringLiteral("pending"), QStringLiteral("vorgemerkte Umsätze zeigen")});
    parser.addOption({QStringLiteral("take-opening"),
                      QStringLiteral("Anfangssaldo des ersten Auszugs als Anfangsbestand")});
    parser.addOption({QStringLiteral("no-transfers"),
                      QStringLiteral("Umsätze mit eigenen Konten nicht als Kontentransfer")});
    const QString usage = QStringLiteral("wbq-cli import-statement FILE --statement PFAD "
                                         "[--account NUMMER] [--kind NAME] [--dry-run] [--pending] "
                                         "[--no-transfers] [--take-opening]");
    if (!parseArguments(parser, args, 1, usage))
        return UsageError;
    // The parser treats --statement as optional, so its absence is caught here; an empty path
    // counts as absent.
    if (parser.value(QStringLiteral("statement")).isEmpty()) {
        ctx.fail(QStringLiteral("Aufruf: %1").arg(usage));
        return UsageError;
    }
    // The statement is read before the data file is opened, so a wrong path ends the command
    // without touching the database. Input is limited to MaxStatementBytes.
    const InputFile file =
        ReadInputFile(parser.value(QStringLiteral("statement")), MaxStatementBytes);
    // Failure and not UsageError: the command line was well formed, only the file could not be
    // read.
    if (!file.error.isEmpty()) {
        ctx.fail(file.error);
        return Failure;
    }
    // Refers into file, which has to outlive the lambda below.
    const QByteArray& bytes = file.bytes;
    return runOnDataFile(ctx, parser.positionalArguments().at(0), [&](Database& db) {
        // -1 tells ReadStatementImport that no account was given. An account that was given but is
        // unknown must therefore stop here; passed on, it would look the same as leaving out
        // --account.
        qint64 account = -1;
        if (parser.isSet(QStringLiteral("account"))) {
            account = FindAccount(db, parser.value(QStringLiteral("account")));
            if (account < 0) {
                ctx.prompter.warning(QStringLiteral("Konto nicht vorhanden !!!"));
                return int(Failure);
            }
        }
        StatementImport import =
            ReadStatementImport(db, bytes, ctx.app.options().currency, account, ctx.clock.today());
        if (!import.error.isEmpty()) {
            ctx.fail(import.error);
            return int(Failure);
        }
        // Warnings are shown but do not stop the import.
        for (const QString& w : import.warnings)
            std::fprintf(stderr, "Warnung: %s\n", qPrintable(w));
        // accounts runs parallel to statements, and a value below 1 means no account was found.
        // One such statement stops the whole file, in a dry run too: with two statements and only
        // the second unmatched, neither is booked.
        for (int i = 0; i < import.statements.size(); ++i)
            if (import.accounts[i] < 1) {
                ctx.fail(QStringLiteral("%1: das Konto ist im Programm nicht vorhanden; "
                                        "bitte mit --account angeben.")
                             .arg(StatementName(import.statements[i])));
                return int(Failure);
            }
        // Done before the rules are applied, so they already see the rows with the transfer
        // switched off.
        if (parser.isSet(QStringLiteral("no-transfers")))
            for (int r = 0; r < import.rows.size(); ++r)
                SetRowTransfer(import, r, false);
        const QList<ImportRule> rules = LoadImportRules(db);
        const int byRule = ApplyStatementRules(rules, import);
        // Comes after the rules and is not part of the count in byRule. It also runs for a dry
        // run, so the preview shows the kind names a booking would start from.
        if (parser.isSet(QStringLiteral("kind")) &&
            !AssignKindByName(ctx, db, parser.value(QStringLiteral("kind")), import.rows))
            return int(Failure);
        std::fprintf(stderr, "%s\n",
                     qPrintable(QStringLiteral("%1 Umsätze aus %2 Kontoauszügen (%3) eingelesen "
                                               "(%4 durch Regeln zugeordnet)")
                                    .arg(import.rows.size())
                                    .arg(import.statements.size())
                                    .arg(import.format)
                                    .arg(byRule)));
        const bool dryRun = parser.isSet(QStringLiteral("dry-run"));
        if (dryRun) {
            QByteArray out;
            // Pending rows are left out unless --pending is set. Rows in any other state are
            // printed, unreadable and duplicate ones included.
            for (const ImportRow& row : import.rows) {
                if (row.state == ImportRow::State::Pending &&
                    !parser.isSet(QStringLiteral("pending")))
                    continue;
                // date and cents may be empty and then show as "?"; -1250 cents become "-12.50".
                // The remark is cut by the length of the payee, which expects it to begin with
                // that name: payee "Stadtwerke" and remark "Stadtwerke Abschlag Mai" leave
                // "Abschlag Mai". A remark no longer than the payee leaves an empty field.
                out += TsvRecord({row.date ? row.date->toString(QStringLiteral("dd.MM.yyyy"))
                                           : QStringLiteral("?"),
                                  row.cents ? QString::asprintf("%.2f", double(*row.cents) / 100.0)
                                            : QStringLiteral("?"),
                                  row.payee, row.remark.mid(row.payee.size()).trimmed(),
                                  row.kindName, QString::fromLatin1(stateName(row.state))});
            }
            std::fputs(out.constData(), stdout);
        } else {
            // the first import of an account: its statement's opening balance
            if (parser.isSet(QStringLiteral("take-opening")))
                for (const OpeningOffer& offer : OpeningOffers(db, import)) {
                    // The offers are fetched and stored before BookStatementImport runs, while the
                    // database does not yet hold the vouchers of this import. In a dry run this
                    // branch is not reached, so --take-opening changes nothing there.
                    SetOpeningBalance(db, offer.account, offer.day, offer.cents);
                    std::fprintf(
                        stderr, "%s\n",
                        qPrintable(QStringLiteral("Anfangsbestand am %1: %2")
                                       .arg(offer.day.toString(QStringLiteral("dd.MM.yyyy")),
                                            FormatCurrency(CentsToAmount(offer.cents)))));
                }
            // imported and rows are reported side by side because not every row has to become a
            // voucher.
            const ImportBookResult booked = BookStatementImport(db, ctx.clock, import);
            ctx.prompter.information(QStringLiteral("%1 von %2 importiert...")
                                         .arg(VoucherCountText(booked.imported))
                                         .arg(booked.rows),
                                     QStringLiteral("Informationen"));
        }
        // the bank's movement beside the program's, after booking
        QByteArray out;
        // A dry run gets here too, with nothing booked, so the program's side is then the state
        // before the import. The fixed first field tells these records apart from the preview
        // rows, which start with a date or "?".
        for (const StatementMovement& m : CompareMovements(db, import))
            out += TsvRecord({QStringLiteral("Umsätze"),
                              GetSqlValue(db, QStringLiteral("KTNR"), QStringLiteral("ACCOUNTS"),
                                          QStringLiteral("ID=?"), {m.accountId})
                                  .toString(),
                              m.first.toString(QStringLiteral("dd.MM.yyyy")),
                              m.last.toString(QStringLiteral("dd.MM.yyyy")),
                              QString::asprintf("%.2f", double(m.bankCents) / 100.0),
                              QString::asprintf("%.2f", double(m.programCents) / 100.0),
                              m.agrees() ? QStringLiteral("ok") : QStringLiteral("Differenz")});
        std::fputs(out.constData(), stdout);
        // A "Differenz" in the comparison does not change the exit code.
        return int(Success);
    });
}

} // namespace wbq::cli
