/*
 * Covers tax on the command line: listing the catalogue of a year, linking a kind to a tax line,
 * setting the labour share of a voucher, and printing or writing the yearly summary. Arguments are
 * checked before a file is opened, and mistakes there give UsageError, whereas a refusal or failed
 * output gives Failure. The two commands that change data share one ending, refusedOrDone. The
 * catalogue needs no data file at all, and the summary needs the whole document because client
 * name and path go into its output.
 */
#include "CliContext.h"
#include "TaxOutput.h"
#include "app/AppOptions.h"
#include "data/WBQDoc.h"
#include "documents/DocumentPackage.h"
#include "masterdata/Kinds.h"
#include "tax/TaxLines.h"
#include "tax/TaxSummary.h"
#include "vouchers/Booking.h"

#include <QCoreApplication>
#include <cstdio>

namespace wbq::cli {

namespace {

void print(const QByteArray& text) {
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
}

// The tax year of --year: four digits; 0 after the message.
int taxYear(CliContext& ctx, const QString& text) {
    bool ok = false;
    const int year = text.toInt(&ok);
    // Length and lower bound work together: "02009" is too long, and "+200" has four characters
    // but parses to 200 and fails the bound. No accepted year can be 0, which leaves that value
    // free to signal an error.
    if (!ok || text.size() != 4 || year < 1900) {
        ctx.fail(QStringLiteral("Steuerjahr ungültig: %1 (JJJJ erwartet)").arg(text));
        return 0;
    }
    return year;
}

// Turns the outcome of a change into an exit code. It belongs inside the runOnDataFile lambda,
// whose result becomes the command's own.
int refusedOrDone(CliContext& ctx, const std::optional<Refusal>& refusal) {
    if (!refusal)
        return int(Success);
    ctx.prompter.warning(refusal->message);
    return int(Failure);
}

} // namespace

// wbq-cli tax-lines [--year YYYY]: the catalogue of a tax year
int runTaxLines(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("year"), QStringLiteral("Steuerjahr"), QStringLiteral("JJJJ")});
    if (!parseArguments(parser, args, 0, QStringLiteral("wbq-cli tax-lines [--year JJJJ]")))
        return UsageError;
    // Without --year the current year is taken from the context's clock and skips the check in
    // taxYear. An empty --year counts as given and is refused.
    const int year = parser.isSet(QStringLiteral("year"))
                         ? taxYear(ctx, parser.value(QStringLiteral("year")))
                         : ctx.clock.now().date().year();
    if (year == 0)
        return UsageError;
    const TaxCatalogue catalogue = LoadTaxCatalogue(year);
    // A well-formed year without tax lines is no usage error, hence Failure and a warning instead
    // of the usage text.
    if (catalogue.lines.isEmpty()) {
        ctx.prompter.warning(
            QStringLiteral("Für das Steuerjahr %1 kennt das Programm keine Steuerzeilen.")
                .arg(year));
        return int(Failure);
    }
    QByteArray out;
    for (const TaxLine& l : catalogue.lines)
        out += TsvRecord({l.code, l.section, l.name});
    print(out);
    return int(Success);
}

// wbq-cli set-tax FILE --kind NAME --tax CODE|none
int runSetTax(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("kind"), QStringLiteral("Belegart"), QStringLiteral("NAME")});
    parser.addOption(
        {QStringLiteral("tax"), QStringLiteral("Steuerzeile"), QStringLiteral("CODE")});
    const QString usage = QStringLiteral("wbq-cli set-tax FILE --kind NAME --tax CODE|none");
    if (!parseArguments(parser, args, 1, usage))
        return UsageError;
    // Tests only that both options are present. Their values, "none" included, go unchanged to
    // SetKindTaxLine.
    if (!parser.isSet(QStringLiteral("kind")) || !parser.isSet(QStringLiteral("tax"))) {
        ctx.fail(QStringLiteral("Aufruf: %1").arg(usage));
        return UsageError;
    }
    return runOnDataFile(ctx, parser.positionalArguments().at(0), [&](Database& db) {
        return refusedOrDone(ctx, SetKindTaxLine(db, parser.value(QStringLiteral("kind")),
                                                 parser.value(QStringLiteral("tax"))));
    });
}

// wbq-cli labour FILE --voucher ID --amount TEXT
int runLabour(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("voucher"), QStringLiteral("Beleg"), QStringLiteral("ID")});
    parser.addOption({QStringLiteral("amount"), QStringLiteral("Arbeitskostenanteil"),
                      QStringLiteral("BETRAG")});
    const QString usage = QStringLiteral("wbq-cli labour FILE --voucher ID --amount BETRAG");
    if (!parseArguments(parser, args, 1, usage))
        return UsageError;
    bool ok = false;
    const qint64 id = parser.value(QStringLiteral("voucher")).toLongLong(&ok);
    // A missing --voucher needs no test of its own: its empty value does not parse, so ok is
    // false. The amount stays text and is left to SetLabourShare.
    if (!ok || !parser.isSet(QStringLiteral("amount"))) {
        ctx.fail(QStringLiteral("Aufruf: %1").arg(usage));
        return UsageError;
    }
    return runOnDataFile(ctx, parser.positionalArguments().at(0), [&](Database& db) {
        return refusedOrDone(ctx, SetLabourShare(db, id, parser.value(QStringLiteral("amount"))));
    });
}

// wbq-cli tax FILE --year YYYY [--out PATH.pdf|.xlsx|.zip]
int runTax(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("year"), QStringLiteral("Steuerjahr"), QStringLiteral("JJJJ")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Ausgabe"), QStringLiteral("PFAD")});
    const QString usage =
        QStringLiteral("wbq-cli tax FILE --year JJJJ [--out PFAD.pdf|PFAD.xlsx|PFAD.zip]");
    if (!parseArguments(parser, args, 1, usage))
        return UsageError;
    if (!parser.isSet(QStringLiteral("year"))) {
        ctx.fail(QStringLiteral("Aufruf: %1").arg(usage));
        return UsageError;
    }
    const int year = taxYear(ctx, parser.value(QStringLiteral("year")));
    if (year == 0)
        return UsageError;
    const QString out = parser.value(QStringLiteral("out"));
    // Tested whenever --out was given, even with an empty value, because further down an empty
    // path means printing to standard output.
    if (parser.isSet(QStringLiteral("out")) && !IsTaxOutputPath(out)) {
        ctx.fail(QStringLiteral("Die Steuerübersicht wird als .pdf, .xlsx oder .zip "
                                "geschrieben.\nAufruf: %1")
                     .arg(usage));
        return UsageError;
    }
    return runOnDocument(ctx, parser.positionalArguments().at(0), [&](CWBQDoc& doc) {
        const TaxSummary summary = LoadTaxSummary(*doc.connection(), year);
        // Without --out the summary goes out as tab-separated records, gathered first and written
        // in one go.
        if (out.isEmpty()) {
            QByteArray text;
            for (const QStringList& r : TaxSummaryRecords(summary))
                text += TsvRecord(r);
            print(text);
            return int(Success);
        }
        // Success is an empty string, anything else is the message to show. The package members
        // are passed as a function, so the vouchers' documents are collected only if it is called.
        // It holds references to doc and summary and must not be kept beyond this call.
        const QString error = WriteTaxSummary(
            summary,
            {doc.clientName(), ctx.clock.now(), QCoreApplication::applicationFilePath(),
             ctx.app.options().currency},
            out, doc.path(), [&] {
                return PackageMembers(*doc.connection(), VouchersByIdQuery(summary.vouchers),
                                      doc.clientName(), QStringLiteral("Belege"));
            });
        if (!error.isEmpty()) {
            ctx.prompter.error(error);
            return int(Failure);
        }
        return int(Success);
    });
}

} // namespace wbq::cli
