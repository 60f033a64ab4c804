/*
 * Provides the frame the subcommands run in: parsing arguments, opening and closing the data file,
 * turning exceptions into messages and exit codes, and building tab-separated output.
 * runOnDataFile goes through runOnDocument, so both handle errors alike. createDataFile follows
 * the same pattern on a temporary file.
 */
#include "CliContext.h"
#include "data/ErrorReport.h"

#include "data/DbError.h"
#include "data/Schema.h"
#include "data/WBQDoc.h"

#include <algorithm>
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
    // Stays Failure when 'work' throws, so the handlers below only have to report.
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
    // Reached after a normal return and after each exception handled above, so the document is
    // closed in both cases.
    doc.OnCloseDocument(std::nullopt);
    return rc;
}

int runOnDataFile(CliContext& ctx, const QString& path, const std::function<int(Database&)>& work) {
    // The connection belongs to the open document, so 'work' must not keep the reference after it
    // returns.
    return runOnDocument(ctx, path, [&work](CWBQDoc& doc) { return work(*doc.connection()); });
}

void AppendTsvField(QByteArray& out, QByteArrayView utf8, bool last) {
    const auto special = [](char c) { return c == '\\' || c == '\t' || c == '\n' || c == '\r'; };
    // Most fields need no escaping and are appended in one piece; the loop below runs only when a
    // special character is present.
    if (std::none_of(utf8.begin(), utf8.end(), special)) {
        out += utf8;
        out += last ? '\n' : '\t';
        return;
    }
    for (const char c : utf8) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    out += last ? '\n' : '\t';
}

QByteArray TsvRecord(const QStringList& fields) {
    QByteArray out;
    for (qsizetype i = 0; i < fields.size(); ++i)
        AppendTsvField(out, fields.at(i).toUtf8(), i + 1 == fields.size());
    // Without fields there is no last one to bring the line break, so it is added here.
    if (fields.isEmpty())
        out += '\n';
    return out;
}

int createDataFile(CliContext& ctx, const QString& path, const std::function<bool(CWBQDoc&)>& fill,
                   DocumentHooks* hooks) {
    // no ".sik" copy of the temporary file
    const bool sik = ctx.app.options().sik;
    // The options belong to the shared AppCore, so the old value is put back at the end, whether
    // creation succeeded or a handled error occurred.
    ctx.app.options().sik = false;
    bool ok = false;
    try {
        ok = CreateNewDataFile(path, ctx.app.log(), ctx.clock, [&](const QString& temp) {
            CWBQDoc doc(ctx.app, ctx.prompter, hooks ? *hooks : ctx.hooks);
            if (!doc.OpenDataFile(temp))
                return false;
            bool filled = false;
            // Caught inside the callback so that the document is still closed before control
            // returns to CreateNewDataFile; 'filled' stays false and reports the failure.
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
    // Makes "-month" mean "--month" instead of a cluster of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // parse() only reports errors, whereas process() would end the program itself and bypass the
    // UsageError exit code.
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
