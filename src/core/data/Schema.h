#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace wbq {

class Clock;
class Database;
class Log;

namespace schema {

// The schema version that this program writes and reads.
constexpr int CurrentVersion = 21;
// SQLite application_id of a data file ("WBQ!").
constexpr int ApplicationId = 0x57425121;

// "CREATE VIEW <name> AS ..." for one of the saved queries.
QString createViewStatement(const QString& name);
// All saved query names in creation order.
QStringList viewNames();
// The statements that create the import layout table and its key.
QStringList impTableStatements();
// The statements that create the table of assignment rules for imports.
QStringList ruleTableStatements();
// The statements that create the table of the banks' references of
// imported vouchers (IMPREF) with the trigger that removes a voucher's rows.
QStringList referenceTableStatements();
// The statements that create the bank's balances per account and day
// (BANKBAL) and the accounts' opening balances and overdraft limits
// (ACCSTART), with the triggers that remove an account's rows.
QStringList bankBalanceStatements();
// The statements that create the bank's rows per account and day (BANKROW)
// with the trigger that removes an account's rows, and the index of the
// bank's references by the day that confirmed them.
QStringList bankRowStatements();
// The statements that create the vouchers' tax details (VOUCHERTAX: labour
// share, left out of the summary) with the trigger that removes a voucher's row.
QStringList voucherTaxStatements();
// The statements that create the text index of the vouchers' remarks
// (VOUCHER_SEARCH, trigrams) and the triggers that keep it with every change
// of VOUCHER, in the same transaction.
QStringList searchIndexStatements();
// The statements that create the household's receipts (DOCUMENT, their
// bytes in DOCUMENTDATA, the links VOUCHERDOC) with the triggers that remove
// a voucher's links and a document without links.
QStringList documentStatements();
// The index of the remarks of one and two characters, which have no
// trigram: a search for one or two characters reads them beside the text
// index.
QString shortRemarkIndexStatement();
// Builds the text index anew from every voucher.
QString rebuildSearchIndexStatement();
// The statements that create the running totals of the vouchers (table
// VOUCHER_TOTALS: per account and direction the sum in cents and the count;
// VOUCHER_MONTHS: the same per booking month, kind and direction) and the
// triggers that keep them with every change of VOUCHER, in the same
// transaction, whoever makes it.
QStringList totalsStatements();
// Drops the running totals and their triggers (before building them anew).
QStringList dropTotalsStatements();
// Fill both tables anew from a pass over every voucher.
QStringList rebuildTotalsStatements();
// Checks the indexes and triggers of the file's tables against those this
// version makes, and makes anew what is missing or differs (a file changed
// by another tool): without a trigger the running totals or the banks'
// references would silently fall behind. Returns the names made anew, in one
// transaction. Throws DbError.
QStringList RestoreIndexesAndTriggers(Database& db);
// The key of a voucher's booking month in VOUCHER_MONTHS ("2024-05"), for
// the voucher row named 'row' ("NEW", "OLD", "VOUCHER").
QString monthKeySql(const QString& row);
// The standard kinds: name and whether it is an income kind.
struct StdKind {
    const char* name;
    int income;
};
const QList<StdKind>& standardKinds();

// Writes tables, indexes, views and starting rows of a new data file into an
// empty database (inside one transaction).
void writeTemplate(Database& db);

} // namespace schema

// Creates a new data file at path with the current schema and starting rows.
// The file is built beside the target and moved into place only when
// complete, so a failure never leaves a half-written file. A file at path
// that another connection holds is not replaced (DataFileInUseError).
// Throws DbError or FileError.
void CreateDataFile(const QString& path, Log& log, const Clock& clock);

// Creates a new data file that appears at path complete or not at all, and
// never replaces a file there: the template is written under a unique
// temporary name beside the target, 'fill' works on that file (first logon,
// demo data, ...), and only when it returns true is the file moved into
// place — refused when a file of that name exists by then. On any failure
// only the own temporary file is removed. Returns false when 'fill' failed;
// throws FileError when the name is taken or the file cannot be made, and
// DbError.
bool CreateNewDataFile(const QString& path, Log& log, const Clock& clock,
                       const std::function<bool(const QString& tempPath)>& fill);

} // namespace wbq
