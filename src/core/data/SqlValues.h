#pragma once

#include <QString>
#include <QVariant>

namespace wbq {

class Database;
class Prompter;

// Single-value queries. They do not report errors: a DbError goes to the caller.
// An empty 'from' or 'where' leaves that piece out; values for '?' in them go in params.

// "SELECT what FROM from WHERE where": the first column of the first row, null when no row.
QVariant GetSqlValue(Database& db, const QString& what, const QString& from, const QString& where,
                     const QVariantList& params = {});
// "SELECT MAX(column) FROM table WHERE where": null when no row.
QVariant GetSqlMax(Database& db, const QString& column, const QString& table, const QString& where,
                   const QVariantList& params = {});
// "SELECT COUNT(column) FROM table WHERE where": 0 when no row.
long GetSqlCount(Database& db, const QString& column, const QString& table, const QString& where,
                 const QVariantList& params = {});

// Whether the file has the table (a file of an older version may lack it).
bool HasTable(Database& db, const QString& name);

// Usage counts before deleting. These report a database error themselves
// ("COM-Fehler") and then return 0.
long CountAccountVouchers(Database& db, Prompter& prompter, int accountId);
// Vouchers of the kind; only when there are none, the standing orders of the kind.
long CountKindUsage(Database& db, Prompter& prompter, int kindId);

// Row counts; these pass errors on.
long CountGroups(Database& db);
long CountKinds(Database& db);
long CountAccounts(Database& db);

} // namespace wbq
