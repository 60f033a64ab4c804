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
    ctx.hooks.setClientName(client);
    // The file appears complete, with its client and password, or not at all.
    return createDataFile(ctx, path, [](CWBQDoc&) { return true; });
}

} // namespace wbq::cli
