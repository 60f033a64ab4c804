#include "CliContext.h"

#include "data/DbError.h"
#include "data/WBQDoc.h"

#include <cstdio>

namespace wbq::cli {

void CliContext::fail(const QString& message) {
    std::fprintf(stderr, "Fehler: %s\n", message.toLocal8Bit().constData());
}

bool openDataFile(CliContext&, CWBQDoc& doc, const QString& path) {
    return doc.OpenDataFile(path);
}

int runOnDataFile(CliContext& ctx, const QString& path, const std::function<int(Database&)>& work) {
    CWBQDoc doc(ctx.app, ctx.prompter, ctx.hooks);
    if (!openDataFile(ctx, doc, path))
        return Failure;
    int rc = Failure;
    try {
        rc = work(*doc.connection());
    } catch (const DbError& e) {
        ctx.fail(e.description());
    }
    doc.OnCloseDocument(std::nullopt);
    return rc;
}

bool parseArguments(QCommandLineParser& parser, const QStringList& args, int positionalCount,
                    const QString& usage) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    if (!parser.parse(args)) {
        std::fprintf(stderr, "%s\nAufruf: %s\n", qPrintable(parser.errorText()), qPrintable(usage));
        return false;
    }
    if (parser.positionalArguments().size() != positionalCount) {
        std::fprintf(stderr, "Aufruf: %s\n", qPrintable(usage));
        return false;
    }
    return true;
}

} // namespace wbq::cli
