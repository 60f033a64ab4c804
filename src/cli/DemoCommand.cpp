#include "CliContext.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "data/WBQDoc.h"
#include "demo/DemoData.h"

#include <QFile>
#include <QFileInfo>
#include <limits>

namespace wbq::cli {

namespace {

bool readNumber(const QCommandLineParser& parser, const QString& name, int min, int max, int& value,
                CliContext& ctx) {
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    value = parser.value(name).toInt(&ok);
    if (!ok || value < min || value > max) {
        ctx.fail(
            QStringLiteral("--%1 erwartet eine Zahl von %2 bis %3.").arg(name).arg(min).arg(max));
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
    // bounded so that the demo ends and its dates stay within 1900 to 9999
    if (!readNumber(parser, QStringLiteral("vouchers"), 0, 10'000'000, options.vouchers, ctx) ||
        !readNumber(parser, QStringLiteral("years"), 1, 100, options.years, ctx) ||
        !readNumber(parser, QStringLiteral("seed"), 0, std::numeric_limits<int>::max(), seed, ctx))
        return UsageError;
    options.seed = unsigned(seed);

    const QString path = parser.positionalArguments().at(0);

    // The demo file is always "Demo" / "demo"; standard input is not read.
    class DemoHooks final : public DocumentHooks {
    public:
        std::optional<LogonInput> logon(const LogonRequest&) override {
            return LogonInput{QStringLiteral("Demo"), QStringLiteral("demo")};
        }
    } hooks;

    // A demo killed half-way leaves only its own temporary file behind.
    return createDataFile(
        ctx, path,
        [&](CWBQDoc& doc) {
            WriteDemoData(*doc.connection(), ctx.clock, options);
            return true;
        },
        &hooks);
}

} // namespace wbq::cli
