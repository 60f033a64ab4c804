/*
 * Builds small SELECT statements from text pieces and returns the first column of the first row.
 * The general getters all run through firstValue; the counting helpers below them add fixed tables
 * and conditions, and the two usage counts also turn a DbError into a report and 0.
 */
#include "SqlValues.h"

#include "Conversions.h"
#include "Database.h"
#include "DbError.h"
#include "ErrorReport.h"

namespace wbq {

namespace {

QString wherePiece(const QString& where) {
    return where.isEmpty() ? QString() : QLatin1String("WHERE ") + where;
}

// Reads at most one row. No row gives an invalid QVariant, which differs from a row whose value is
// NULL only in how it came about.
QVariant firstValue(Database& db, const QString& sql, const QVariantList& params) {
    Statement st = db.ExecSql(sql, params);
    return st.eof() ? QVariant() : st.value(0);
}

} // namespace

QVariant GetSqlValue(Database& db, const QString& what, const QString& from, const QString& where,
                     const QVariantList& params) {
    const QString fromPiece = from.isEmpty() ? QString() : QLatin1String("FROM ") + from;
    // The pieces enter the SQL as they are, so values belong in params. The arg call with several
    // arguments replaces all places in one pass: a '%1' inside a LIKE pattern in 'where' is left
    // alone.
    return firstValue(db, QStringLiteral("SELECT %1 %2 %3").arg(what, fromPiece, wherePiece(where)),
                      params);
}

QVariant GetSqlMax(Database& db, const QString& column, const QString& table, const QString& where,
                   const QVariantList& params) {
    return firstValue(
        db, QStringLiteral("SELECT MAX(%1) FROM %2 %3").arg(column, table, wherePiece(where)),
        params);
}

// COUNT of a column skips rows where it is NULL; pass "*" to count every row.
long GetSqlCount(Database& db, const QString& column, const QString& table, const QString& where,
                 const QVariantList& params) {
    const QVariant v = firstValue(
        db, QStringLiteral("SELECT COUNT(%1) FROM %2 %3").arg(column, table, wherePiece(where)),
        params);
    return VariantToString(v).toLong();
}

// A result of 0 can mean no vouchers or a failed query; only the report tells them apart.
long CountAccountVouchers(Database& db, Prompter& prompter, int accountId) {
    try {
        return GetSqlCount(db, QStringLiteral("ID"), QStringLiteral("VOUCHER"),
                           QStringLiteral("ACCOUNT_ID=?"), {accountId});
    } catch (const DbError& e) {
        WBQ_REPORT_COM_ERROR(prompter, db.log(), e);
        return 0;
    }
}

long CountKindUsage(Database& db, Prompter& prompter, int kindId) {
    try {
        const long vouchers = GetSqlCount(db, QStringLiteral("ID"), QStringLiteral("VOUCHER"),
                                          QStringLiteral("KIND_ID=?"), {kindId});
        // The two counts are not added: 3 vouchers and 2 rows in CRON give 3, while no vouchers
        // and 2 rows give 2.
        if (vouchers > 0)
            return vouchers;
        return GetSqlCount(db, QStringLiteral("ID"), QStringLiteral("CRON"),
                           QStringLiteral("KIND_ID=?"), {kindId});
    } catch (const DbError& e) {
        WBQ_REPORT_COM_ERROR(prompter, db.log(), e);
        return 0;
    }
}

// The empty condition drops the WHERE piece, so the whole table is counted.
long CountGroups(Database& db) {
    return GetSqlCount(db, QStringLiteral("ID"), QStringLiteral("GRP"), {});
}

long CountKinds(Database& db) {
    return GetSqlCount(db, QStringLiteral("ID"), QStringLiteral("KIND"), {});
}

// The key carries the table name, so each table has its own remembered answer. Views do not count
// as tables here.
bool HasTable(Database& db, const QString& name) {
    return db.rememberedOr<bool>(QStringLiteral("HasTable/") + name, [&db, &name] {
        return GetSqlCount(db, QStringLiteral("*"), QStringLiteral("sqlite_master"),
                           QStringLiteral("type='table' AND name=?"), {name}) > 0;
    });
}

long CountAccounts(Database& db) {
    return GetSqlCount(db, QStringLiteral("ID"), QStringLiteral("ACCOUNTS"), {});
}

} // namespace wbq
