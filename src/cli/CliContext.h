#pragma once

#include "CliHooks.h"
#include "CliPrompter.h"
#include "app/AppCore.h"
#include "app/Clock.h"
#include "data/Database.h"
#include "navigation/VoucherQuery.h"

#include <QCommandLineParser>
#include <QStringList>
#include <functional>

namespace wbq {
struct ListPages;
struct VoucherListResult;
struct ImportRow;
class CWBQDoc;
class Database;
} // namespace wbq

namespace wbq::cli {

// Exit codes of wbq-cli.
enum ExitCode { Success = 0, Failure = 1, UsageError = 2 };

// What every subcommand works with.
struct CliContext {
    SystemClock clock;
    AppCore app;
    CliPrompter prompter;
    StdinLines input;
    CliHooks hooks;

    explicit CliContext(const QString& programPath)
        : app(programPath, clock), hooks(input, prompter) {}

    // Prints a German message on standard error.
    void fail(const QString& message);
};

// Parses a subcommand's arguments (positionalCount -1: any number, checked by the
// caller); on a usage error prints it and returns false.
// 'args' start with the subcommand's name.
bool parseArguments(QCommandLineParser& parser, const QStringList& args, int positionalCount,
                    const QString& usage);

// Opens a data file through the opening sequence (password: first line of
// standard input); false after the program's message was printed.
bool openDataFile(CliContext& ctx, CWBQDoc& doc, const QString& path);

// Opens the data file, runs 'work' on its connection and closes it again. A
// database error prints its message; the result is 'work's exit code, or
// Failure when the file could not be opened or the work failed.
int runOnDataFile(CliContext& ctx, const QString& path, const std::function<int(Database&)>& work);
// The same with the open document; also reports a file held elsewhere, a
// file error and a German refusal (std::invalid_argument).
int runOnDocument(CliContext& ctx, const QString& path, const std::function<int(CWBQDoc&)>& work);

// Creates a new data file at path (never replacing one): opens it through
// the opening sequence with the first logon (the given hooks, else the
// context's), runs 'fill' on the open document and moves the file into place.
// One record of tab-separated output, ending in a line break. Backslash,
// tab, carriage return and line break inside a field are written as \\,
// \t, \r and \n, so that every record stays one line whatever a stored
// text holds.
QByteArray TsvRecord(const QStringList& fields);
// The same for one field of UTF-8 text, appended to 'out' with the tab that
// follows it, or the line break after the last.
void AppendTsvField(QByteArray& out, QByteArrayView utf8, bool last = false);

int createDataFile(CliContext& ctx, const QString& path, const std::function<bool(CWBQDoc&)>& fill,
                   DocumentHooks* hooks = nullptr);

// The list options shared by vouchers, export and print: --node, --kind,
// --group, --search, --account.
struct CliSelection {
    QString caption;
    VoucherQuery vouchers;
    qint64 accountId = 0; // 0: every account
    SqlQuery query() const { return vouchers.sql(accountId); }
};
void AddSelectionOptions(QCommandLineParser& parser);
bool SelectionOptionsValid(const QCommandLineParser& parser);
// The selection the options name (throws std::invalid_argument with the
// German message for an unknown kind, group or account; DbError).
CliSelection SelectionFromOptions(CliContext& ctx, Database& db, const QCommandLineParser& parser);

int runNew(CliContext& ctx, const QStringList& args);
int runInfo(CliContext& ctx, const QStringList& args);
int runPasswd(CliContext& ctx, const QStringList& args);
int runDemo(CliContext& ctx, const QStringList& args);
int runList(CliContext& ctx, const QStringList& args);
int runAddAccount(CliContext& ctx, const QStringList& args);
int runAddKind(CliContext& ctx, const QStringList& args);
int runAssign(CliContext& ctx, const QStringList& args);
int runBook(CliContext& ctx, const QStringList& args);
int runTransfer(CliContext& ctx, const QStringList& args);
int runVouchers(CliContext& ctx, const QStringList& args);
int runPostDue(CliContext& ctx, const QStringList& args);
int runAddStandingOrder(CliContext& ctx, const QStringList& args);
int listStandingOrders(CliContext& ctx, const QString& path);
int runExport(CliContext& ctx, const QStringList& args);
int runCompact(CliContext& ctx, const QStringList& args);
int runBackup(CliContext& ctx, const QStringList& args);
int runSudoku(CliContext& ctx, const QStringList& args);
int runCalendar(CliContext& ctx, const QStringList& args);
int runImportCsv(CliContext& ctx, const QStringList& args);
int runImportWbq(CliContext& ctx, const QStringList& args);
int runImportStatement(CliContext& ctx, const QStringList& args);
int runSetOpening(CliContext& ctx, const QStringList& args);
int runReconcile(CliContext& ctx, const QStringList& args);
int runForecast(CliContext& ctx, const QStringList& args);
// Gives the rows without kind whose amount goes the kind's way the kind of
// that name (--kind); false with the program's message when there is none.
bool AssignKindByName(CliContext& ctx, Database& db, const QString& name, QList<ImportRow>& rows);
int runRules(CliContext& ctx, const QStringList& args);
int runMove(CliContext& ctx, const QStringList& args);
int runBudgets(CliContext& ctx, const QStringList& args);
int runBudgetStatus(CliContext& ctx, const QStringList& args);
int runHistory(CliContext& ctx, const QStringList& args);
int runPivot(CliContext& ctx, const QStringList& args);
int runAttach(CliContext& ctx, const QStringList& args);
int runDocuments(CliContext& ctx, const QStringList& args);
int runDocument(CliContext& ctx, const QStringList& args);
int runDetach(CliContext& ctx, const QStringList& args);
int runExportDocuments(CliContext& ctx, const QStringList& args);
int runTaxLines(CliContext& ctx, const QStringList& args);
int runSetTax(CliContext& ctx, const QStringList& args);
int runLabour(CliContext& ctx, const QStringList& args);
int runTax(CliContext& ctx, const QStringList& args);
int runChart(CliContext& ctx, const QStringList& args);
// The print page of a voucher list, as the program's print window shows it.
QString PrintPageFor(CliContext& ctx, const CWBQDoc& doc, const QString& caption,
                     const VoucherListResult& list);
// The same list as it is painted onto sheets (PDF).
ListPages ListPagesFor(CliContext& ctx, const CWBQDoc& doc, const QString& caption,
                       const VoucherListResult& list);
int runPrint(CliContext& ctx, const QStringList& args);

} // namespace wbq::cli
