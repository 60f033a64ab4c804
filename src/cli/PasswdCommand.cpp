#include "CliContext.h"
#include "data/WBQDoc.h"

namespace wbq::cli {

// wbq-cli passwd FILE   (old and new password: first two lines of standard input)
int runPasswd(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    if (!parseArguments(parser, args, 1, QStringLiteral("wbq-cli passwd FILE")))
        return UsageError;
    const QString oldPassword = ctx.input.line(0);
    ctx.hooks.setPasswordLines(0, 1);

    CWBQDoc doc(ctx.app, ctx.prompter, ctx.hooks);
    if (!doc.OpenDataFile(parser.positionalArguments().at(0)))
        return Failure;
    // The old password is checked even when opening did not ask for it.
    if (!doc.CheckPassword(oldPassword)) {
        ctx.prompter.error(QStringLiteral("Passwort ungültig !!!"));
        doc.OnCloseDocument(std::nullopt);
        return Failure;
    }
    const bool changed = doc.ChangePassword();
    doc.OnCloseDocument(std::nullopt);
    return changed ? Success : Failure;
}

} // namespace wbq::cli
