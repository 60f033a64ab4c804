/*
 * Copies vouchers from a second data file into an open one. The arguments are checked first; then,
 * inside runOnDocument, the source is opened, a kind name is resolved to its id, the rows of the
 * wanted period are read, and DataFileImporter writes them into the open document. A refusal by
 * the source is caught here and ends as a warning with exit code Failure, while other exceptions
 * pass on to runOnDocument.
 */
#include "CliContext.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "data/SqlFunctions.h"
#include "data/SqlValues.h"
#include "data/TextUtil.h"
#include "data/WBQDoc.h"
#include "exchange/DataFileImport.h"

#include <cstdio>

namespace wbq::cli {

namespace {

// An option left out yields an empty text here, so the usage check asks isSet first and the
// reading step has a fallback date.
std::optional<QDate> readDay(const CliContext& ctx, const QCommandLineParser& parser,
                             const char* name) {
    return ReadDate(parser.value(QString::fromLatin1(name)), ctx.clock.now().date());
}

} // namespace

// wbq-cli import-wbq FILE --source PATH [--from DD.MM.YYYY] [--to DD.MM.YYYY] [--kind NAME]
//        [--duplicates]; the open file's password on the first line of standard input,
//        the source's on the second
int runImportWbq(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    for (const char* o : {"source", "from", "to", "kind"})
        parser.addOption({QString::fromLatin1(o), QString::fromLatin1(o), QStringLiteral("WERT")});
    parser.addOption({QStringLiteral("duplicates"), QStringLiteral("Duplikate importieren")});
    const QString usage =
        QStringLiteral("wbq-cli import-wbq FILE --source PFAD [--from TT.MM.JJJJ] "
                       "[--to TT.MM.JJJJ] [--kind NAME] [--duplicates]");
    if (!parseArguments(parser, args, 1, usage))
        return UsageError;
    // A date is bad only when it was given and cannot be read; leaving it out is no error.
    const bool badFrom = parser.isSet(QStringLiteral("from")) && !readDay(ctx, parser, "from");
    const bool badTo = parser.isSet(QStringLiteral("to")) && !readDay(ctx, parser, "to");
    if (parser.value(QStringLiteral("source")).isEmpty() || badFrom || badTo) {
        ctx.fail(QStringLiteral("Aufruf: %1").arg(usage));
        return UsageError;
    }
    return runOnDocument(ctx, parser.positionalArguments().at(0), [&](CWBQDoc& doc) {
        try {
            auto source = ImportSource::open(parser.value(QStringLiteral("source")), ctx.app.log(),
                                             ctx.clock, doc.version(), ctx.input.line(1));
            qint64 kindId = 0;
            if (parser.isSet(QStringLiteral("kind"))) {
                // Both names are compared in upper case, so "miete" finds "Miete".
                const QString name = GermanUpper(parser.value(QStringLiteral("kind")));
                for (const SourceKind& k : source->kinds())
                    if (GermanUpper(k.name) == name)
                        kindId = k.id;
                // An unknown name has to stop here: passed on, 0 would look the same as a call
                // without --kind.
                if (kindId == 0)
                    throw ImportSourceRefused(QStringLiteral("Belegart nicht vorhanden !!!"),
                                              QStringLiteral("Achtung"));
            }
            // With --from 01.03.2024 alone, the period runs from that day to the source's last
            // date.
            auto read =
                source->read(readDay(ctx, parser, "from").value_or(source->firstDate()),
                             readDay(ctx, parser, "to").value_or(source->lastDate()), kindId);
            // The count read goes to standard error, so standard output holds only the import's
            // results.
            std::fprintf(
                stderr, "%s\n",
                qPrintable(
                    QStringLiteral(" %1 eingelesen").arg(VoucherCountText(read.rows.size()))));
            if (read.rows.isEmpty()) {
                ctx.prompter.information(QStringLiteral("Keine Belege vorhanden..."));
            } else {
                // There is no step here for choosing single rows, so every row read is marked.
                for (SourceVoucher& v : read.rows)
                    v.marked = true;
                DataFileImporter importer(*doc.connection(), ctx.clock);
                // The source stays owned by this block and must live until the import returns, as
                // it is handed over by plain pointer.
                const auto result = importer.import(
                    read.rows, parser.isSet(QStringLiteral("duplicates")), source.get());
                std::printf("%s\n", qPrintable(QStringLiteral(" %1 importiert, (%2 Duplikate)")
                                                   .arg(VoucherCountText(result.imported))
                                                   .arg(result.duplicates)));
                // An empty text means there is nothing to report. The warning leaves the exit code
                // at Success.
                if (const QString message = DataFileImporter::OtherDirectionMessage(result);
                    !message.isEmpty())
                    ctx.prompter.warning(message);
                if (result.documents > 0)
                    std::printf(
                        "%s\n",
                        qPrintable(
                            QStringLiteral(" %1 Dokument(e) übernommen").arg(result.documents)));
                if (const QString message = DataFileImporter::DocumentsMessage(result);
                    !message.isEmpty())
                    ctx.prompter.warning(message);
            }
        } catch (const ImportSourceRefused& e) {
            ctx.prompter.warning(e.message(), e.title());
            return int(Failure);
        }
        return int(Success);
    });
}

} // namespace wbq::cli
