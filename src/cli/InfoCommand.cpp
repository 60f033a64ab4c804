/*
 * Opens one data file and reports on it in "key: value" lines: version, client, backup mark, row
 * counts for a fixed set of tables and, with --verify, the outcome of three checks. Prompt answer
 * and client name are handed over before the document is opened, because opening is where they can
 * matter. The lines are gathered while the connection is open and printed after it is closed, so a
 * database error leaves standard output empty. With --verify the command can change the file,
 * since it restores or rebuilds what it finds wrong.
 */
#include "CliContext.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "data/Schema.h"
#include "data/SqlValues.h"
#include "data/WBQDoc.h"
#include "frame/Balance.h"
#include "navigation/SearchIndex.h"

#include <cstdio>

namespace wbq::cli {

// wbq-cli info FILE [--accept-backup] [--client NAME] [--verify]
int runInfo(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("accept-backup"), QStringLiteral("eine Sicherungskopie dennoch öffnen")});
    parser.addOption({QStringLiteral("client"), QStringLiteral("Mandant bei der ersten Anmeldung"),
                      QStringLiteral("NAME")});
    parser.addOption({QStringLiteral("verify"),
                      QStringLiteral("die laufenden Summen gegen alle Belege prüfen")});
    if (!parseArguments(
            parser, args, 1,
            QStringLiteral("wbq-cli info FILE [--accept-backup] [--client NAME] [--verify]")))
        return UsageError;
    // The answer is filed under the exact text of the question, so this string has to stay
    // identical to the one the prompt uses.
    if (parser.isSet(QStringLiteral("accept-backup")))
        ctx.prompter.answer(QStringLiteral("Datenbasis dennoch öffnen?"), PromptAnswer::Yes);
    // Without --client the parser gives an empty string, and that is what the hooks receive.
    ctx.hooks.setClientName(parser.value(QStringLiteral("client")));

    CWBQDoc doc(ctx.app, ctx.prompter, ctx.hooks);
    if (!doc.OpenDataFile(parser.positionalArguments().at(0)))
        return Failure;

    struct Table {
        const char* key;
        const char* table;
    };
    // The order here is the order of the output. The counts carry no condition, so KIND rows with
    // an ID of 0 or less are counted too, although "list FILE kinds" leaves them out.
    static const Table tables[] = {
        {"accounts", "ACCOUNTS"},    {"kinds", "KIND"}, {"stdkinds", "STDKIND"},
        {"vouchers", "VOUCHER"},     {"groups", "GRP"}, {"budgets", "BUDGET"},
        {"standing_orders", "CRON"},
    };
    QStringList lines;
    lines << QStringLiteral("version: %1").arg(doc.version())
          << QStringLiteral("client: %1").arg(doc.clientName())
          << QStringLiteral("backup: %1").arg(doc.backupMark());
    try {
        for (const Table& t : tables)
            lines << QStringLiteral("%1: %2")
                         .arg(QLatin1String(t.key))
                         .arg(GetSqlCount(*doc.connection(), QStringLiteral("*"),
                                          QLatin1String(t.table), {}));
        // the indexes and triggers first (a missing trigger lets the totals
        // fall behind), then the running totals and the text index against a
        // pass over every voucher, each built anew when they disagree
        if (parser.isSet(QStringLiteral("verify"))) {
            const QStringList restored = schema::RestoreIndexesAndTriggers(*doc.connection());
            lines << QStringLiteral("schema: %1")
                         .arg(restored.isEmpty() ? QStringLiteral("ok")
                                                 : QStringLiteral("restored %1")
                                                       .arg(restored.join(QStringLiteral(", "))));
            lines << QStringLiteral("totals: %1")
                         .arg(VerifyVoucherTotals(*doc.connection()) ? QStringLiteral("ok")
                                                                     : QStringLiteral("rebuilt"));
            lines << QStringLiteral("search: %1")
                         .arg(VerifySearchIndex(*doc.connection()) ? QStringLiteral("ok")
                                                                   : QStringLiteral("rebuilt"));
        }
    } catch (const DbError& e) {
        // The document is closed on this path as well, before the error is reported; the lines
        // gathered so far are dropped.
        doc.OnCloseDocument(std::nullopt);
        WBQ_REPORT_COM_ERROR(ctx.prompter, ctx.app.log(), e);
        return Failure;
    }
    doc.OnCloseDocument(std::nullopt);
    for (const QString& line : lines)
        std::printf("%s\n", line.toUtf8().constData());
    return Success;
}

} // namespace wbq::cli
