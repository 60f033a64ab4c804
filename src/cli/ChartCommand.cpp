#include "ChartBuilders.h"
#include "ChartViewer.h"
#include "CliContext.h"
#include "budget/ChartData.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "data/WBQDoc.h"

#include <QChart>
#include <QFileInfo>
#include <cstdio>

namespace wbq::cli {

// wbq-cli chart FILE --kind pie|bar|trend --out PATH.png|.jpg|.gif [--width W --height H]
//        [selection options of vouchers]
int runChart(CliContext& ctx, const QStringList& args) {
    // --kind names the chart here; the vouchers are chosen by the other
    // selection options, read by a parser of their own
    QCommandLineParser parser;
    for (const char* o : {"kind", "out", "width", "height", "node", "group", "search", "account"})
        parser.addOption({QString::fromLatin1(o), QString::fromLatin1(o), QStringLiteral("WERT")});
    const QString usage = QStringLiteral(
        "wbq-cli chart FILE --kind pie|bar|trend --out PFAD.png|.jpg|.gif [--width B --height H] "
        "[--node ...] [--group NAME] [--search TEXT] [--account NUMMER]");
    if (!parseArguments(parser, args, 1, usage))
        return UsageError;
    QStringList selectionArgs{args.first(), parser.positionalArguments().at(0)};
    for (const char* o : {"node", "group", "search", "account"})
        if (parser.isSet(QString::fromLatin1(o)))
            selectionArgs << QStringLiteral("--%1").arg(QString::fromLatin1(o))
                          << parser.value(QString::fromLatin1(o));
    QCommandLineParser selectionParser;
    AddSelectionOptions(selectionParser);
    selectionParser.parse(selectionArgs);
    const QStringList kinds{"pie", "bar", "trend"};
    const qsizetype kind = kinds.indexOf(parser.value(QStringLiteral("kind")));
    bool wOk = true, hOk = true;
    const int width = parser.isSet(QStringLiteral("width"))
                          ? parser.value(QStringLiteral("width")).toInt(&wOk)
                          : 1000;
    const int height = parser.isSet(QStringLiteral("height"))
                           ? parser.value(QStringLiteral("height")).toInt(&hOk)
                           : 560;
    QString out = parser.value(QStringLiteral("out"));
    // the name as given, with its picture ending: a name without one is
    // refused like another ending (the file is never written under a name
    // the user did not give)
    if (kind < 0 || out.isEmpty() || !charts::IsPictureName(out) || !wOk || !hOk || width < 100 ||
        width > 8000 || height < 100 || height > 8000 || !SelectionOptionsValid(selectionParser)) {
        ctx.fail(QStringLiteral("Aufruf: %1").arg(usage));
        return UsageError;
    }
    return runOnDocument(ctx, parser.positionalArguments().at(0), [&](CWBQDoc& doc) {
        charts::CChartViewer viewer;
        viewer.resize(width, height);
        Database& db = *doc.connection();
        if (kind == 2) {
            charts::ShowGroupTrend(viewer, LoadGroupTrend(db, ctx.clock));
        } else {
            const CliSelection selection = SelectionFromOptions(ctx, db, selectionParser);
            const QString title =
                QStringLiteral("%1 (%2)").arg(doc.clientName(), selection.caption);
            if (kind == 0)
                charts::ShowKindPie(
                    viewer, title,
                    LoadKindExpenses(db, selection.vouchers, selection.accountId, true));
            else
                charts::ShowKindBars(
                    viewer, title,
                    LoadKindExpenses(db, selection.vouchers, selection.accountId, false));
        }
        const QString error = viewer.save(out, doc.path());
        if (!error.isEmpty()) {
            ctx.prompter.error(error);
            return int(Failure);
        }
        std::printf("%s\n", qPrintable(out));
        return int(Success);
    });
}

} // namespace wbq::cli
