/*
 * Implements the two subcommands that take a data file by its path and do not open it as a
 * document: one compacts it, the other makes a backup copy. Both check their arguments first and
 * then run the work inside reportingFailures(), which turns the known exceptions into a message
 * and an exit code.
 */
#include "CliContext.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "frame/Compaction.h"

#include <cstdio>

namespace wbq::cli {

namespace {

// Exceptions of other types pass through to the caller. The in-use case has its own handler, which
// shows its description and does not go through the error report macros.
int reportingFailures(CliContext& ctx, const std::function<void()>& work) {
    try {
        work();
        return Success;
    } catch (const DataFileInUseError& e) {
        ctx.prompter.error(e.description());
    } catch (const DbError& e) {
        WBQ_REPORT_COM_ERROR(ctx.prompter, ctx.app.log(), e);
    } catch (const FileError& e) {
        WBQ_REPORT_FILE_ERROR(ctx.prompter, ctx.app.log(), e);
    }
    return Failure;
}

} // namespace

// wbq-cli compact FILE
int runCompact(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    if (!parseArguments(parser, args, 1, QStringLiteral("wbq-cli compact FILE")))
        return UsageError;
    return reportingFailures(ctx, [&] {
        CompactDataFile(parser.positionalArguments().at(0), ctx.app.log(), ctx.clock);
        ctx.prompter.information(QStringLiteral("Datenbasis reorganisiert..."));
    });
}

// wbq-cli backup FILE [--anonymise]
int runBackup(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("anonymise"), QStringLiteral("anonymisieren")});
    if (!parseArguments(parser, args, 1, QStringLiteral("wbq-cli backup FILE [--anonymise]")))
        return UsageError;
    const bool anonymise = parser.isSet(QStringLiteral("anonymise"));
    return reportingFailures(ctx, [&] {
        const QString copy = MakeBackupCopy(
            parser.positionalArguments().at(0), BackupFolder(), ctx.app.log(), ctx.clock, [&] {
                // --anonymise merely sets the default answer of this question; a prompter rule
                // matching its text would take precedence.
                return ctx.prompter.show(
                           {QStringLiteral("Eingabe"),
                            QStringLiteral("Sicherungskopie für Debugging anonymisieren?\n"
                                           "(Kontonummern und alle textlichen Angabe "
                                           "werden anonymisiert)"),
                            PromptIcon::Question, PromptButtons::YesNo,
                            anonymise ? PromptAnswer::Yes : PromptAnswer::No}) == PromptAnswer::Yes;
            });
        // The path goes alone to standard output, so a script can capture it apart from the
        // messages.
        std::printf("%s\n", copy.toUtf8().constData());
        ctx.prompter.information(QStringLiteral("Sicherungskopie erstellt...\n%1").arg(copy));
    });
}

} // namespace wbq::cli
