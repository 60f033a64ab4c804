/*
 * Books the lines of a bank statement file into one account of a data file. The import settings
 * come from detection or from what is stored for the account, and single options then override
 * them. The statement is parsed with these settings, stored rules assign kinds, --kind fills in
 * what the rules left open, and the rows are booked or, in a dry run, just printed. This order
 * matters, as each step works on the rows the previous one left. Usage errors and an unreadable
 * statement are found before the data file is opened.
 */
#include "CliContext.h"
#include "app/InputFile.h"
#include "data/SqlValues.h"
#include "data/TextUtil.h"
#include "exchange/BankStatement.h"
#include "exchange/CsvImport.h"
#include "exchange/ImportDetection.h"
#include "exchange/ImportRules.h"
#include "masterdata/Accounts.h"

#include <QFile>
#include <cstdio>

namespace wbq::cli {

namespace {

// An absent option keeps the value already in the settings and counts as valid. A failed
// conversion does overwrite it: "12x" returns false and leaves 0 behind, so the caller must not go
// on with the settings after a false result.
bool readColumn(const QCommandLineParser& parser, const char* name, int& value) {
    if (!parser.isSet(QString::fromLatin1(name)))
        return true;
    bool ok = false;
    value = parser.value(QString::fromLatin1(name)).toInt(&ok);
    return ok && value >= 0 && value <= 999;
}

} // namespace

// Gives the named kind to the rows that have none yet and whose amount runs in the kind's
// direction. Returns false after a warning when the name is unknown, in which case no row has been
// touched.
bool AssignKindByName(CliContext& ctx, Database& db, const QString& name, QList<ImportRow>& rows) {
    // The comparison ignores case, and the ID>0 condition keeps entries with other IDs from being
    // chosen by name.
    const QVariant id = GetSqlValue(db, QStringLiteral("ID"), QStringLiteral("KIND"),
                                    QStringLiteral("ID>0 AND UCASE(KNAME)=UCASE(?)"), {name});
    if (!id.isValid()) {
        ctx.prompter.warning(QStringLiteral("Belegart nicht vorhanden !!!"));
        return false;
    }
    const int income = GetSqlValue(db, QStringLiteral("INCOME"), QStringLiteral("KIND"),
                                   QStringLiteral("ID=?"), {id})
                           .toInt();
    // The name is read back from the table so that the rows carry its stored spelling and not the
    // one typed on the command line.
    const QString kindName = GetSqlValue(db, QStringLiteral("KNAME"), QStringLiteral("KIND"),
                                         QStringLiteral("ID=?"), {id})
                                 .toString();
    for (ImportRow& row : rows) {
        // a rule gave it its kind, or its amount goes the other way
        if (row.kindId > 0 || row.asTransfer || !row.cents || (*row.cents > 0) != (income == 1))
            continue;
        row.kindId = id.toLongLong();
        row.kindName = kindName;
        row.income = income;
    }
    return true;
}

// wbq-cli import-csv FILE --account NUMBER --csv PATH [--separator ...] [--quote ...]
//        [--skip N] [--date-col N] [--amount-col N] [--rem1 N] [--rem2 N] [--save-settings]
//        [--kind NAME] [--duplicate yes|no] [--dry-run]
int runImportCsv(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    for (const char* o : {"account", "csv", "separator", "quote", "skip", "date-col", "amount-col",
                          "rem1", "rem2", "sign-col", "credit-col", "kind", "duplicate"})
        parser.addOption({QString::fromLatin1(o), QString::fromLatin1(o), QStringLiteral("WERT")});
    parser.addOption({QStringLiteral("save-settings"), QStringLiteral("Einstellungen speichern")});
    parser.addOption({QStringLiteral("dry-run"), QStringLiteral("nur lesen")});
    parser.addOption({QStringLiteral("detect"), QStringLiteral("Einstellungen erkennen")});
    const QString usage = QStringLiteral(
        "wbq-cli import-csv FILE --account NUMMER --csv PFAD [--separator "
        "semicolon|comma|tab|pipe] [--quote double|single|none] [--skip N] [--date-col N] "
        "[--amount-col N] [--rem1 N] [--rem2 N] [--sign-col N] [--credit-col N] "
        "[--save-settings] [--kind NAME] "
        "[--duplicate yes|no] [--dry-run] [--detect]");
    if (!parseArguments(parser, args, 1, usage))
        return UsageError;
    const QStringList separators{"semicolon", "comma", "tab", "pipe"};
    const QStringList quotes{"double", "single", "none"};
    const QString duplicate = parser.value(QStringLiteral("duplicate"));
    // An absent separator is accepted, since the stored or detected one then applies. The lookup
    // further down relies on this check to find a valid index.
    const bool badSeparator = parser.isSet(QStringLiteral("separator")) &&
                              !separators.contains(parser.value(QStringLiteral("separator")));
    const bool badQuote = parser.isSet(QStringLiteral("quote")) &&
                          !quotes.contains(parser.value(QStringLiteral("quote")));
    // --duplicate may be left out, which later counts as "no"; any value but the two words is
    // refused.
    if (parser.value(QStringLiteral("account")).isEmpty() ||
        parser.value(QStringLiteral("csv")).isEmpty() || badSeparator || badQuote ||
        (!duplicate.isEmpty() && duplicate != QLatin1String("yes") &&
         duplicate != QLatin1String("no"))) {
        ctx.fail(QStringLiteral("Aufruf: %1").arg(usage));
        return UsageError;
    }
    if (parser.isSet(QStringLiteral("dry-run")) && parser.isSet(QStringLiteral("save-settings"))) {
        // a dry run changes nothing, the settings included
        ctx.fail(QStringLiteral("--dry-run und --save-settings schließen einander aus."));
        return UsageError;
    }
    // Read before the data file is opened, with an upper limit on the size, so a wrong path ends
    // the command without touching the database.
    const InputFile statement =
        ReadInputFile(parser.value(QStringLiteral("csv")), MaxStatementBytes);
    if (!statement.error.isEmpty()) {
        ctx.fail(statement.error);
        return Failure;
    }
    // Refers into 'statement', which has to live as long as the work function below uses it.
    const QByteArray& bytes = statement.bytes;
    return runOnDataFile(ctx, parser.positionalArguments().at(0), [&](Database& db) {
        const qint64 account = FindAccount(db, parser.value(QStringLiteral("account")));
        if (account < 0) {
            ctx.prompter.warning(QStringLiteral("Konto nicht vorhanden !!!"));
            return int(Failure);
        }
        // the account's stored settings, then what the options say
        ImportSettings s = parser.isSet(QStringLiteral("detect"))
                               ? DetectImportSettings(bytes)
                               : LoadImportSettings(db, account).value_or(ImportSettings{});
        // The characters are in the order of 'separators', so "comma" has index 1 and picks the
        // comma.
        if (parser.isSet(QStringLiteral("separator")))
            s.separator = QStringLiteral(";,\t|").at(
                separators.indexOf(parser.value(QStringLiteral("separator"))));
        if (parser.isSet(QStringLiteral("quote"))) {
            const qsizetype q = quotes.indexOf(parser.value(QStringLiteral("quote")));
            // A null character stands for no quoting at all.
            s.quote = q == 0 ? QLatin1Char('"') : q == 1 ? QLatin1Char('\'') : QChar();
        }
        // The chain stops at the first bad option. Values already taken over do no harm, because
        // 's' is a local copy and is dropped on return.
        if (!readColumn(parser, "skip", s.skipLines) ||
            !readColumn(parser, "date-col", s.dateColumn) ||
            !readColumn(parser, "amount-col", s.amountColumn) ||
            !readColumn(parser, "rem1", s.remark1) || !readColumn(parser, "rem2", s.remark2) ||
            !readColumn(parser, "sign-col", s.signColumn) ||
            !readColumn(parser, "credit-col", s.creditColumn)) {
            ctx.fail(QStringLiteral("Spalten und Zeilen erwarten Zahlen von 0 bis 999."));
            return int(UsageError);
        }
        // Columns count from 1, and 0 means none. An explicit 0 therefore passes readColumn() but
        // is refused here for the two columns that no import can do without.
        if (s.dateColumn < 1 || s.amountColumn < 1) {
            ctx.prompter.warning(
                QStringLiteral("Bitte Spalten für Buchungsdatum und Betrag angeben !!!"));
            return int(Failure);
        }
        // Printed after the overrides, so it shows the settings really used and not the bare
        // result of the detection. When both a sign column and a credit column are set, the sign
        // column is the one named.
        if (parser.isSet(QStringLiteral("detect")))
            std::fprintf(
                stderr, "%s\n",
                qPrintable(
                    QStringLiteral("Erkannt: Trennzeichen '%1', Feldbegrenzer '%2', "
                                   "%3 Zeilen überspringen, Datum %4, Betrag %5, "
                                   "Bemerkung %6 und %7%8")
                        .arg(s.separator == QLatin1Char('\t') ? QStringLiteral("\\t")
                                                              : QString(s.separator),
                             s.quote.isNull() ? QString() : QString(s.quote))
                        .arg(s.skipLines)
                        .arg(s.dateColumn)
                        .arg(s.amountColumn)
                        .arg(s.remark1)
                        .arg(s.remark2)
                        .arg(s.signColumn > 0 ? QStringLiteral(", Soll/Haben %1").arg(s.signColumn)
                             : s.creditColumn > 0 ? QStringLiteral(", Haben %1").arg(s.creditColumn)
                                                  : QString())));
        // The options are already merged in, so a later import for this account can do without
        // them.
        if (parser.isSet(QStringLiteral("save-settings")))
            SaveImportSettings(db, account, s);
        ImportReadResult read = ReadStatement(bytes, s);
        // The rules run before --kind on purpose: AssignKindByName() skips rows that already have
        // a kind, so a specific rule wins over the general option.
        const int byRule = ApplyImportRules(LoadImportRules(db), account, read.rows);
        if (parser.isSet(QStringLiteral("kind")) &&
            !AssignKindByName(ctx, db, parser.value(QStringLiteral("kind")), read.rows))
            return int(Failure);
        // Progress and left-out lines go to standard error, which keeps the dry run's records on
        // standard output free of other text.
        std::fprintf(stderr, "%s\n",
                     qPrintable(QStringLiteral("%1 eingelesen... (%2 Zeilen ausgelassen, "
                                               "%3 durch Regeln zugeordnet)")
                                    .arg(VoucherCountText(read.rows.size()))
                                    .arg(read.leftOut.size())
                                    .arg(byRule)));
        // every line left out, with its reason
        for (const LeftOutLine& l : read.leftOut)
            std::fprintf(stderr, "%s\n",
                         qPrintable(QStringLiteral("Zeile %1 ausgelassen (%2): %3")
                                        .arg(l.line)
                                        .arg(l.reason, l.text)));
        // Ends before BookImport(), so nothing is booked and no question about duplicates is
        // asked.
        if (parser.isSet(QStringLiteral("dry-run"))) {
            QByteArray out;
            // A date or amount that could not be read appears as its original text behind a "?",
            // which lets the user find the row. Readable amounts are turned from cents into a
            // decimal number: 1250 becomes 12.50.
            for (const ImportRow& row : read.rows)
                out += TsvRecord({row.date ? row.date->toString(QStringLiteral("dd.MM.yyyy"))
                                           : QStringLiteral("?") + row.dateText,
                                  row.cents ? QString::asprintf("%.2f", double(*row.cents) / 100.0)
                                            : QStringLiteral("?") + row.amountText,
                                  row.remark, row.kindName});
            std::fputs(out.constData(), stdout);
            return int(Success);
        }
        // BookImport() puts its question through this callback. The --duplicate option sets just
        // the default answer, so without it the answer is No unless a prompter rule matches the
        // question.
        const ImportBookResult booked =
            BookImport(db, ctx.clock, account, read.rows, [&](const QString& question) {
                return ctx.prompter.show({QStringLiteral("Achtung"), question, PromptIcon::Question,
                                          PromptButtons::YesNo,
                                          duplicate == QLatin1String("yes") ? PromptAnswer::Yes
                                                                            : PromptAnswer::No}) ==
                       PromptAnswer::Yes;
            });
        ctx.prompter.information(QStringLiteral("%1 von %2 importiert...")
                                     .arg(VoucherCountText(booked.imported))
                                     .arg(booked.rows),
                                 QStringLiteral("Informationen"));
        return int(Success);
    });
}

} // namespace wbq::cli
