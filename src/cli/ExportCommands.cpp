/*
 * Exports vouchers to a file in one of several formats and prints voucher lists as PDF or HTML.
 * Both commands check their options first and then go through withSelection, which opens the
 * document and resolves the selection options against its database. Without such options the
 * export covers the whole file, while print falls back to the Top 100 list. The two page builders
 * turn the same loaded list into sheets or into an HTML page, so their columns have to agree.
 */
#include "CliContext.h"
#include "ListPages.h"
#include "PdfOutput.h"
#include "data/Amount.h"
#include "data/Conversions.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "data/TextUtil.h"
#include "data/WBQDoc.h"
#include "exchange/Export.h"
#include "exchange/PrintPage.h"
#include "vouchers/VoucherList.h"

#include <QCoreApplication>
#include <cstdio>

namespace wbq::cli {

namespace {

// A new selection option has to be added to this list too; otherwise a call using it alone would
// count as having no selection.
bool anySelection(const QCommandLineParser& parser) {
    for (const char* o : {"node", "kind", "group", "search", "account"})
        if (parser.isSet(QString::fromLatin1(o)))
            return true;
    return false;
}

// Opens the file, runs 'work' with the selection of the options (or none)
// and closes the file again.
int withSelection(CliContext& ctx, const QCommandLineParser& parser,
                  const std::function<int(CWBQDoc&, const std::optional<CliSelection>&)>& work) {
    // The selection can be resolved only once the document is open, as kind, group and account
    // names are looked up in its database. An empty optional tells 'work' that no option was given
    // and leaves the choice of default to it.
    return runOnDocument(ctx, parser.positionalArguments().at(0), [&](CWBQDoc& doc) {
        std::optional<CliSelection> selection;
        if (anySelection(parser))
            selection = SelectionFromOptions(ctx, *doc.connection(), parser);
        return work(doc, selection);
    });
}

} // namespace

// wbq-cli export FILE --format excel|csv|xml|html|xlsx --out PATH [--no-names]
//        [--separator semicolon|comma|tab|pipe] [selection options]
int runExport(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    AddSelectionOptions(parser);
    for (const char* o : {"format", "out", "separator"})
        parser.addOption({QString::fromLatin1(o), QString::fromLatin1(o), QStringLiteral("WERT")});
    parser.addOption({QStringLiteral("no-names"), QStringLiteral("ohne Spaltennamen")});
    const QString usage = QStringLiteral(
        "wbq-cli export FILE --format excel|csv|xml|html|xlsx --out PFAD [--no-names] "
        "[--separator semicolon|comma|tab|pipe] [--node ...] [--kind NAME|--group NAME] "
        "[--search TEXT] [--account NUMMER]");
    if (!parseArguments(parser, args, 1, usage))
        return UsageError;
    ExportOptions options;
    // The position in this list is cast to ExportFormat below, so the order must match the enum:
    // "xml" is found at 2 and becomes the value 2. A missing or unknown format gives -1 and is
    // refused.
    const QStringList formats{"excel", "csv", "xml", "html", "xlsx"};
    const qsizetype format = formats.indexOf(parser.value(QStringLiteral("format")));
    const QStringList separators{"semicolon", "comma", "tab", "pipe"};
    const QString separatorName = parser.value(QStringLiteral("separator"));
    // No --separator means index 0, the semicolon; an unknown name gives -1 and is refused.
    const qsizetype separator = separatorName.isEmpty() ? 0 : separators.indexOf(separatorName);
    const QString out = parser.value(QStringLiteral("out"));
    if (format < 0 || separator < 0 || out.isEmpty() || !SelectionOptionsValid(parser)) {
        ctx.fail(QStringLiteral("Aufruf: %1").arg(usage));
        return UsageError;
    }
    options.format = ExportFormat(format);
    options.columnNames = !parser.isSet(QStringLiteral("no-names"));
    // The characters stand in the same order as the names in 'separators': "tab" has index 2 and
    // picks the tab. The check above keeps the index within 0 to 3.
    options.separator = QStringLiteral(";,\t|").at(separator);
    return withSelection(ctx, parser, [&](CWBQDoc& doc, const std::optional<CliSelection>& sel) {
        // The client name is known only now that the document is open, so it is filled in here and
        // not with the other options.
        options.clientName = doc.clientName();
        const int count = ExportVouchers(*doc.connection(),
                                         sel ? sel->query() : WholeFileExportQuery(), out, options);
        // An export without vouchers counts as Failure, so a script can tell it from a written
        // list.
        if (count == 0) {
            ctx.prompter.information(QStringLiteral("Keine Belege zum Export gefunden !!!"),
                                     QStringLiteral("Achtung"));
            return int(Failure);
        }
        ctx.prompter.information(QStringLiteral("%1 exportiert !!!").arg(VoucherCountText(count)));
        return int(Success);
    });
}

// wbq-cli print FILE --out PATH.html|PATH.pdf [selection options]
int runPrint(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    AddSelectionOptions(parser);
    parser.addOption({QStringLiteral("out"), QStringLiteral("out"), QStringLiteral("PFAD")});
    const QString usage = QStringLiteral(
        "wbq-cli print FILE --out PFAD.html|PFAD.pdf [--node ...] [--kind NAME|--group NAME] "
        "[--search TEXT] [--account NUMMER]");
    if (!parseArguments(parser, args, 1, usage))
        return UsageError;
    const QString out = parser.value(QStringLiteral("out"));
    const bool pdf = out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    // The ending alone chooses the output format, in any case of letters: "liste.PDF" is painted
    // as PDF. Another ending or a missing --out is a usage error.
    if ((!pdf && !out.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)) ||
        !SelectionOptionsValid(parser)) {
        ctx.fail(QStringLiteral("Aufruf: %1").arg(usage));
        return UsageError;
    }
    return withSelection(ctx, parser, [&](CWBQDoc& doc, const std::optional<CliSelection>& sel) {
        // without options: the list as a document window opens, the Top 100
        const CliSelection selection =
            sel ? *sel : SelectionFromOptions(ctx, *doc.connection(), parser);
        // Takes the program's own showKind setting, for which there is no command-line option.
        const VoucherListResult list = LoadVoucherRows(
            *doc.connection(), selection.vouchers, selection.accountId, ctx.app.options().showKind);
        // the PDF painted row by row; the HTML page from the print template
        const QString error =
            pdf ? WriteListPdf(ListPagesFor(ctx, doc, selection.caption, list), out, doc.path())
                : WriteHtmlPage(PrintPageFor(ctx, doc, selection.caption, list), out, doc.path());
        // Both writers return their error as text. Thrown as FileError, it takes the same way
        // through runOnDocument as other file errors and ends as Failure.
        if (!error.isEmpty())
            throw FileError(error);
        return int(Success);
    });
}

// Headings and flags are matched by position: six of each, with the fourth flag, the only true
// one, belonging to the amount. A new column needs an entry in both lists and a matching field in
// the rows from PrintRowsOf.
ListPages ListPagesFor(CliContext& ctx, const CWBQDoc& doc, const QString& caption,
                       const VoucherListResult& list) {
    const QString currency = ctx.app.options().currency;
    // The values are given by position, so their order must follow that of ListPages; several
    // neighbours are plain texts, and the compiler would not notice a swap.
    return {doc.clientName(),
            caption,
            ctx.clock.now().toString(QStringLiteral("dd.MM.yyyy hh:mm")),
            {QStringLiteral("E/A"), QStringLiteral("Datum"), QStringLiteral("Belegart"),
             QStringLiteral("Betrag (%1)").arg(currency), QStringLiteral("Konto"),
             QStringLiteral("Bemerkung")},
            {false, false, false, true, false, false},
            currency,
            FormatCurrency(list.sum),
            PrintRowsOf(list)};
}

// Builds the page in two steps: first the table of rows with the sum, then the page around it with
// caption, client name and time. Headings and flags repeat those of ListPagesFor and must be
// changed together with them, or PDF and HTML would show different columns.
QString PrintPageFor(CliContext& ctx, const CWBQDoc& doc, const QString& caption,
                     const VoucherListResult& list) {
    const PrintRows rows = PrintRowsOf(list);
    const QString table = VoucherListPrintHtml(
        {QStringLiteral("E/A"), QStringLiteral("Datum"), QStringLiteral("Belegart"),
         QStringLiteral("Betrag (%1)").arg(ctx.app.options().currency), QStringLiteral("Konto"),
         QStringLiteral("Bemerkung")},
        {false, false, false, true, false, false}, ctx.app.options().currency,
        FormatCurrency(list.sum), rows);
    const auto page = MakePrintPage({caption, table, doc.clientName(), ctx.clock.now(),
                                     QCoreApplication::applicationFilePath()});
    // Without the template there is no page to return, so the caller gets an exception instead of
    // an empty text that could be written out as a page.
    if (!page)
        throw FileError(QStringLiteral("Die Druckvorlage fehlt."));
    return *page;
}

} // namespace wbq::cli
