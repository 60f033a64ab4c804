#include "CliContext.h"
#include "data/DbError.h"
#include "data/WBQDoc.h"
#include "demo/DemoData.h"

#include <QFile>
#include <QFileInfo>

namespace wbq::cli {

namespace {

bool readNumber(const QCommandLineParser& parser, const QString& name, int min, int& value,
                CliContext& ctx) {
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    value = parser.value(name).toInt(&ok);
    if (!ok || value < min) {
        ctx.fail(QStringLiteral("--%1 erwartet eine Zahl ab %2.").arg(name).arg(min));
        return false;
    }
    return true;
}

} // namespace

// wbq-cli demo FILE [--vouchers N] [--years Y] [--seed S]
int runDemo(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("vouchers"), QStringLiteral("Anzahl Belege"), QStringLiteral("N")});
    parser.addOption(
        {QStringLiteral("years"), QStringLiteral("Anzahl Jahre"), QStringLiteral("Y")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("Startwert"), QStringLiteral("S")});
    const QString usage = QStringLiteral("wbq-cli demo FILE [--vouchers N] [--years Y] [--seed S]");
    if (!parseArguments(parser, args, 1, usage))
        return UsageError;
    DemoOptions options;
    int seed = int(options.seed);
    if (!readNumber(parser, QStringLiteral("vouchers"), 0, options.vouchers, ctx) ||
        !readNumber(parser, QStringLiteral("years"), 1, options.years, ctx) ||
        !readNumber(parser, QStringLiteral("seed"), 0, seed, ctx))
        return UsageError;
    options.seed = unsigned(seed);

    const QString path = parser.positionalArguments().at(0);
    if (QFileInfo::exists(path)) {
        ctx.fail(QStringLiteral("Die Datei \"%1\" existiert bereits !!!").arg(path));
        return Failure;
    }

    // The demo file is always "Demo" / "demo"; standard input is not read.
    class DemoHooks final : public DocumentHooks {
    public:
        std::optional<LogonInput> logon(const LogonRequest&) override {
            return LogonInput{QStringLiteral("Demo"), QStringLiteral("demo")};
        }
    } hooks;

    CWBQDoc doc(ctx.app, ctx.prompter, hooks);
    if (!doc.CreateDataFile(path))
        return Failure;
    bool ok = doc.OpenDataFile(path);
    if (ok) {
        try {
            WriteDemoData(*doc.connection(), ctx.clock, options);
        } catch (const DbError& e) {
            ctx.fail(e.description());
            ok = false;
        }
        doc.OnCloseDocument(std::nullopt);
    }
    if (!ok) {
        QFile::remove(path);
        return Failure;
    }
    return Success;
}

} // namespace wbq::cli
