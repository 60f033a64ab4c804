#include "CliContext.h"
#include "data/WBQDoc.h"

#include <QFileInfo>

namespace wbq::cli {

// wbq-cli new FILE --client NAME   (password: first line of standard input)
int runNew(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("client"), QStringLiteral("Mandant"), QStringLiteral("NAME")});
    if (!parseArguments(parser, args, 1, QStringLiteral("wbq-cli new FILE --client NAME")))
        return UsageError;
    const QString path = parser.positionalArguments().at(0);
    const QString client = parser.value(QStringLiteral("client"));
    if (client.isEmpty()) {
        ctx.fail(QStringLiteral("Bitte Mandant und Passwort angeben !!!"));
        return UsageError;
    }
    if (QFileInfo::exists(path)) {
        ctx.fail(QStringLiteral("Die Datei \"%1\" existiert bereits !!!").arg(path));
        return Failure;
    }

    ctx.hooks.setClientName(client);
    CWBQDoc doc(ctx.app, ctx.prompter, ctx.hooks);
    if (!doc.CreateDataFile(path))
        return Failure;
    if (!doc.OpenDataFile(path)) {
        // The file was made by this call only: take it away again.
        QFile::remove(path);
        return Failure;
    }
    doc.OnCloseDocument(std::nullopt);
    return Success;
}

} // namespace wbq::cli
