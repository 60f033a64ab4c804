/*
 * Attaches documents to vouchers, lists them, writes them out, detaches them and packs them into a
 * ZIP file. Each command checks its options before the data file is opened, then does its database
 * work in a lambda run by runOnDocument, whose result is the exit code. Wrong arguments give
 * UsageError, while a well-formed request that finds nothing to detach or pack gives Failure. Ids
 * and lists go to standard output for other programs to read, and messages go through the
 * prompter.
 */
#include "CliContext.h"
#include "DocumentIntake.h"
#include "data/WBQDoc.h"
#include "documents/DocumentPackage.h"
#include "documents/Documents.h"

#include <QStringList>
#include <cstdio>

namespace wbq::cli {

namespace {

// Writes by length and without a format string, so a percent sign or NUL byte in the text goes out
// unchanged.
void print(const QByteArray& text) {
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
}

// The number of option 'name'; 0 after the usage message when it is none.
qint64 idOption(CliContext& ctx, const QCommandLineParser& parser, const char* name,
                const QString& usage) {
    // A missing option has an empty value, which toLongLong refuses, so it ends in the usage
    // message like "abc", "0" or "-3". As no accepted id is 0, the callers can take 0 as the sign
    // of failure.
    bool ok = false;
    const qint64 id = parser.value(QString::fromLatin1(name)).toLongLong(&ok);
    if (!ok || id <= 0) {
        ctx.fail(QStringLiteral("Aufruf: %1").arg(usage));
        return 0;
    }
    return id;
}

// The ids 3, 7 and 12 become "3,7,12"; an empty list gives an empty text, so the record keeps its
// number of fields.
QString joinedIds(const QList<qint64>& ids) {
    QStringList texts;
    for (const qint64 id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

} // namespace

// wbq-cli attach FILE --voucher ID --document PATH: prints the document's id
int runAttach(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("voucher"), QStringLiteral("Beleg"), QStringLiteral("ID")});
    parser.addOption(
        {QStringLiteral("document"), QStringLiteral("Dokument"), QStringLiteral("PFAD")});
    const QString usage = QStringLiteral("wbq-cli attach FILE --voucher ID --document PFAD");
    if (!parseArguments(parser, args, 1, usage))
        return UsageError;
    // idOption has already printed the usage message when it returns 0, so the caller only passes
    // on the exit code.
    const qint64 voucher = idOption(ctx, parser, "voucher", usage);
    if (voucher == 0)
        return UsageError;
    if (parser.value(QStringLiteral("document")).isEmpty()) {
        ctx.fail(QStringLiteral("Aufruf: %1").arg(usage));
        return UsageError;
    }
    // the document is read and checked before the data file is opened
    const auto read = ReadDocumentFile(parser.value(QStringLiteral("document")));
    // The result holds either a refusal or the document read. Returning here is what lets std::get
    // further down take the document without a check of its own. The arguments were well formed,
    // so the code is Failure and not UsageError.
    if (const auto* refusal = std::get_if<Refusal>(&read)) {
        ctx.prompter.warning(refusal->message);
        return Failure;
    }
    return runOnDocument(ctx, parser.positionalArguments().at(0), [&](CWBQDoc& doc) {
        const qint64 id =
            AttachDocument(*doc.connection(), {voucher}, std::get<DocumentIntake>(read));
        // The id stands alone on its line, so a script can pass it on as --id of document or
        // --document of detach.
        print(QByteArray::number(id) + '\n');
        return int(Success);
    });
}

// wbq-cli documents FILE [--voucher ID]: id, SHA-256, name, type, size, vouchers
int runDocuments(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("voucher"), QStringLiteral("Beleg"), QStringLiteral("ID")});
    const QString usage = QStringLiteral("wbq-cli documents FILE [--voucher ID]");
    if (!parseArguments(parser, args, 1, usage))
        return UsageError;
    // Stays 0 when --voucher is left out and goes to ListDocuments as it is; a valid option can
    // never produce this value.
    qint64 voucher = 0;
    // The isSet test must come first: idOption would otherwise treat the missing, optional
    // --voucher as an error and print the usage message.
    if (parser.isSet(QStringLiteral("voucher")) &&
        (voucher = idOption(ctx, parser, "voucher", usage)) == 0)
        return UsageError;
    return runOnDocument(ctx, parser.positionalArguments().at(0), [&](CWBQDoc& doc) {
        // The records are collected before any is printed, so an exception while listing leaves
        // standard output empty instead of cut off.
        QByteArray out;
        // TsvRecord escapes the fields, so a document name with a tab or line break in it still
        // takes up one field on one line.
        for (const DocumentInfo& d : ListDocuments(*doc.connection(), voucher))
            out += TsvRecord({QString::number(d.id), QString::fromLatin1(d.sha256.toHex()), d.name,
                              d.type, QString::number(d.size), joinedIds(d.vouchers)});
        print(out);
        return int(Success);
    });
}

// wbq-cli document FILE --id N --out PATH: the bytes exactly as added
int runDocument(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("id"), QStringLiteral("Dokument"), QStringLiteral("N")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Ausgabe"), QStringLiteral("PFAD")});
    const QString usage = QStringLiteral("wbq-cli document FILE --id N --out PFAD");
    if (!parseArguments(parser, args, 1, usage))
        return UsageError;
    const qint64 id = idOption(ctx, parser, "id", usage);
    if (id == 0)
        return UsageError;
    if (parser.value(QStringLiteral("out")).isEmpty()) {
        ctx.fail(QStringLiteral("Aufruf: %1").arg(usage));
        return UsageError;
    }
    return runOnDocument(ctx, parser.positionalArguments().at(0), [&](CWBQDoc& doc) {
        // Success follows whenever this call returns; an error that leaves it as an exception is
        // reported by runOnDocument, which then gives Failure.
        WriteDocumentFile(*doc.connection(), id, parser.value(QStringLiteral("out")));
        return int(Success);
    });
}

// wbq-cli detach FILE --voucher ID --document N
int runDetach(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("voucher"), QStringLiteral("Beleg"), QStringLiteral("ID")});
    parser.addOption({QStringLiteral("document"), QStringLiteral("Dokument"), QStringLiteral("N")});
    const QString usage = QStringLiteral("wbq-cli detach FILE --voucher ID --document N");
    if (!parseArguments(parser, args, 1, usage))
        return UsageError;
    const qint64 voucher = idOption(ctx, parser, "voucher", usage);
    if (voucher == 0)
        return UsageError;
    // Read only after the voucher's number was accepted, so two bad numbers still print the usage
    // message once.
    const qint64 document = idOption(ctx, parser, "document", usage);
    if (document == 0)
        return UsageError;
    return runOnDocument(ctx, parser.positionalArguments().at(0), [&](CWBQDoc& doc) {
        // A false result means this voucher does not have this document; the message names both
        // numbers and the command fails.
        if (!DetachDocument(*doc.connection(), voucher, document)) {
            ctx.prompter.warning(
                QStringLiteral("Der Beleg %1 hat kein Dokument %2.").arg(voucher).arg(document));
            return int(Failure);
        }
        return int(Success);
    });
}

// wbq-cli export-documents FILE --out PATH.zip [selection options]
int runExportDocuments(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    AddSelectionOptions(parser);
    parser.addOption({QStringLiteral("out"), QStringLiteral("Ausgabe"), QStringLiteral("PFAD")});
    const QString usage = QStringLiteral(
        "wbq-cli export-documents FILE --out PFAD.zip [--node ...] [--kind NAME|--group NAME] "
        "[--search TEXT] [--account NUMMER]");
    if (!parseArguments(parser, args, 1, usage))
        return UsageError;
    const QString out = parser.value(QStringLiteral("out"));
    // A missing --out is an empty text and fails the same test as a wrong ending. Case does not
    // matter, so "Belege.ZIP" passes.
    if (!out.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) ||
        !SelectionOptionsValid(parser)) {
        ctx.fail(QStringLiteral("Aufruf: %1").arg(usage));
        return UsageError;
    }
    // Whether any selection option was given has to be known separately, because
    // SelectionFromOptions without options gives the Top 100 list and not the whole file.
    bool selected = false;
    for (const char* o : {"node", "kind", "group", "search", "account"})
        selected = selected || parser.isSet(QString::fromLatin1(o));
    return runOnDocument(ctx, parser.positionalArguments().at(0), [&](CWBQDoc& doc) {
        Database& db = *doc.connection();
        // Names are looked up in the open database; an unknown kind, group or account throws here,
        // before the package is written.
        const SqlQuery query = selected
                                   ? SelectionFromOptions(ctx, db, parser).query()
                                   : SqlQuery{QStringLiteral("SELECT * FROM SEL_VOUCHER01"), {}};
        const PackageResult result = WriteDocumentPackage(db, query, out, doc.clientName());
        // Known only after the package call, since the count comes from its result. Scripts can
        // tell this case by the exit code Failure.
        if (result.documents == 0) {
            ctx.prompter.information(QStringLiteral("Die gewählten Belege haben keine Dokumente."),
                                     QStringLiteral("Achtung"));
            return int(Failure);
        }
        ctx.prompter.information(QStringLiteral("%1 Dokument(e) von %2 Beleg(en) im Paket.")
                                     .arg(result.documents)
                                     .arg(result.vouchers));
        return int(Success);
    });
}

} // namespace wbq::cli
