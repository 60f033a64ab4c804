#include "Balance.h"

#include "data/Amount.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <QMap>
#include <QPair>
#include "masterdata/Accounts.h"

namespace wbq {

namespace {

// One pass, summed in whole cents so that the figures are exact.
QString passSql() {
    return QStringLiteral("SELECT total(iif(INCOME=1, %1, 0)), total(iif(INCOME=0, %1, 0)) "
                          "FROM VOUCHER")
        .arg(CentsSql(QStringLiteral("AMOUNT")));
}

// The same figures from the running totals.
QString keptSql() {
    return QStringLiteral("SELECT total(iif(INCOME=1, CENTS, 0)), total(iif(INCOME=0, CENTS, 0)) "
                          "FROM VOUCHER_TOTALS");
}

bool hasTotals(Database& db) {
    return db.rememberedOr<bool>(QStringLiteral("HasVoucherTotals"), [&db] {
        return !db.ExecSql(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND "
                                          "name='VOUCHER_TOTALS'"))
                    .eof();
    });
}

VoucherTotals readTotals(Statement st) {
    VoucherTotals t;
    if (!st.eof()) {
        t.incomeCents = qint64(st.value(0).toDouble());
        t.expenseCents = qint64(st.value(1).toDouble());
    }
    return t;
}

// Per account and direction: the sum and the count.
QMap<QPair<qint64, int>, QPair<qint64, qint64>> groups(Statement st) {
    QMap<QPair<qint64, int>, QPair<qint64, qint64>> map;
    for (; !st.eof(); st.moveNext())
        if (st.value(3).toLongLong() != 0 || st.value(2).toLongLong() != 0)
            map.insert({st.value(0).toLongLong(), st.value(1).toInt()},
                       {qint64(st.value(2).toDouble()), st.value(3).toLongLong()});
    return map;
}

} // namespace

VoucherTotals AllVoucherTotals(Database& db) {
    return db.rememberedOr<VoucherTotals>(QStringLiteral("VoucherTotals"), [&db] {
        return readTotals(db.ExecSql(hasTotals(db) ? keptSql() : passSql()));
    });
}

Balance ComputeBalance(Database& db, int accountId) {
    VoucherTotals t;
    if (accountId < 1)
        t = AllVoucherTotals(db);
    else if (hasTotals(db))
        t = readTotals(db.ExecSql(keptSql() + QStringLiteral(" WHERE ACCOUNT_ID=?"), {accountId}));
    else
        t = readTotals(db.ExecSql(passSql() + QStringLiteral(" WHERE ACCOUNT_ID=?"), {accountId}));
    Balance b;
    b.income = CentsToAmount(t.incomeCents);
    b.expense = CentsToAmount(t.expenseCents);
    b.balance = CentsToAmount(t.incomeCents - t.expenseCents);
    return b;
}

bool VerifyVoucherTotals(Database& db) {
    const auto pass = groups(db.ExecSql(
        QStringLiteral("SELECT coalesce(ACCOUNT_ID, 0), coalesce(INCOME, -1), total(%1), "
                       "COUNT(*) FROM VOUCHER GROUP BY 1, 2")
            .arg(CentsSql(QStringLiteral("AMOUNT")))));
    const bool present = hasTotals(db);
    if (present &&
        groups(db.ExecSql(QStringLiteral(
            "SELECT ACCOUNT_ID, INCOME, CENTS, VOUCHERS FROM VOUCHER_TOTALS"))) == pass)
        return true;
    Transaction tx(db);
    for (const QString& s : schema::dropTotalsStatements() + schema::totalsStatements())
        db.ExecSql(s);
    db.ExecSql(schema::rebuildTotalsStatement());
    tx.commit();
    db.forgetRemembered(); // what was read from the wrong totals
    return false;
}

QList<AccountChoice> AccountChoices(Database& db) {
    QList<AccountChoice> list;
    for (Statement st = db.ExecSql(AccountLabelQuery()); !st.eof(); st.moveNext())
        list << AccountChoice{st.value(0).toInt(), st.value(1).toString()};
    return list;
}

} // namespace wbq
