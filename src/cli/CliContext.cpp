#include "CliContext.h"
#include "data/ErrorReport.h"

#include "data/DbError.h"
#include "data/Schema.h"
#include "data/WBQDoc.h"

#include <cstdio>

namespace wbq::cli {

void CliContext::fail(const QString& message) {
    std::fprintf(stderr, "Fehler: %s\n", message.toLocal8Bit().constData());
}

bool openDataFile(CliContext&, CWBQDoc& doc, const QString& path) {
    return doc.OpenDataFile(path);
}

int runOnDocument(CliContext& ctx, const QString& path, const std::function<int(CWBQDoc&)>& work) {
    CWBQDoc doc(ctx.app, ctx.prompter, ctx.hooks);
    if (!openDataFile(ctx, doc, path))
        return Failure;
    int rc = Failure;
    try {
        rc = work(doc);
    } catch (const DataFileInUseError& e) {
        ctx.prompter.error(e.description());
    } catch (const DbError& e) {
        WBQ_REPORT_COM_ERROR(ctx.prompter, ctx.app.log(), e);
    } catch (const FileError& e) {
        WBQ_REPORT_FILE_ERROR(ctx.prompter, ctx.app.log(), e);
    } catch (const std::invalid_argument& e) {
        ctx.prompter.warning(QString::fromUtf8(e.what()));
    }
    doc.OnCloseDocument(std::nullopt);
    return rc;
}

int runOnDataFile(CliContext& ctx, const QString& path, const std::function<int(Database&)>& work) {
    return runOnDocument(ctx, path, [&work](CWBQDoc& doc) { return work(*doc.connection()); });
}

QByteArray TsvRecord(const QStringList& fields) {
    QStringList escaped;
    escaped.reserve(fields.size());
    for (const QString& f : fields) {
        if (!f.contains(QLatin1Char('\\')) && !f.contains(QLatin1Char('\t')) &&
            !f.contains(QLatin1Char('\n')) && !f.contains(QLatin1Char('\r'))) {
            escaped << f;
            continue;
        }
        QString e;
        e.reserve(f.size() + 8);
        for (const QChar c : f) {
            if (c == QLatin1Char('\\'))
                e += QLatin1String("\\\\");
            else if (c == QLatin1Char('\t'))
                e += QLatin1String("\\t");
            else if (c == QLatin1Char('\n'))
                e += QLatin1String("\\n");
            else if (c == QLatin1Char('\r'))
                e += QLatin1String("\\r");
            else
                e += c;
        }
        escaped << e;
    }
    return escaped.join(QLatin1Char('\t')).toUtf8() + '\n';
}

int createDataFile(CliContext& ctx, const QString& path, const std::function<bool(CWBQDoc&)>& fill,
                   DocumentHooks* hooks) {
    // no ".sik" copy of the temporary file
    const bool sik = ctx.app.options().sik;
    ctx.app.options().sik = false;
    bool ok = false;
    try {
        ok = CreateNewDataFile(path, ctx.app.log(), ctx.clock, [&](const QString& temp) {
            CWBQDoc doc(ctx.app, ctx.prompter, hooks ? *hooks : ctx.hooks);
            if (!doc.OpenDataFile(temp))
                return false;
            bool filled = false;
            try {
                filled = fill(doc);
            } catch (const DbError& e) {
                WBQ_REPORT_COM_ERROR(ctx.prompter, ctx.app.log(), e);
            }
            doc.OnCloseDocument(std::nullopt);
            return filled;
        });
    } catch (const FileError& e) {
        ctx.fail(e.message());
    } catch (const DbError& e) {
        WBQ_REPORT_COM_ERROR(ctx.prompter, ctx.app.log(), e);
    }
    ctx.app.options().sik = sik;
    return ok ? Success : Failure;
}

bool parseArguments(QCommandLineParser& parser, const QStringList& args, int positionalCount,
                    const QString& usage) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    if (!parser.parse(args)) {
        std::fprintf(stderr, "%s\nAufruf: %s\n", qPrintable(parser.errorText()), qPrintable(usage));
        return false;
    }
    if (positionalCount >= 0 && parser.positionalArguments().size() != positionalCount) {
        std::fprintf(stderr, "Aufruf: %s\n", qPrintable(usage));
        return false;
    }
    return true;
}

} // namespace wbq::cli
