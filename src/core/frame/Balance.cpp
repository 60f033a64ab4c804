/*
 * Works out income, expense and balance in cents and keeps the stored totals behind them right.
 * The figures come either from the running-totals tables or from a pass over VOUCHER, as
 * HasRunningTotals() decides; the paired queries return the same two columns, so readTotals()
 * serves both. Some results are remembered by the Database under a name, which is why
 * VerifyVoucherTotals() must make it forget them after a rebuild. AccountChoices() is independent
 * of this and lists the accounts.
 */
#include "Balance.h"

#include "data/Amount.h"
#include "data/Database.h"
#include "data/Schema.h"

#include "masterdata/AccountStart.h"
#include "masterdata/Accounts.h"
#include "reconcile/Reconciliation.h"
#include <QMap>
#include <QPair>

namespace wbq {

namespace {

// One pass, summed in whole cents so that the figures are exact.
QString passSql() {
    // total() gives 0.0 over no rows where sum() would give NULL. A voucher whose INCOME is NULL
    // matches neither iif and adds to neither column. Callers append their own WHERE, so none may
    // stand here.
    return QStringLiteral("SELECT total(iif(INCOME=1, %1, 0)), total(iif(INCOME=0, %1, 0)) "
                          "FROM VOUCHER")
        .arg(CentsSql(QStringLiteral("AMOUNT")));
}

// Over all accounts a transfer between two of them is neither income nor
// expense: its two halves (the internal kinds -1 and -2) are left out.
QString allPassSql() {
    // Without coalesce() a voucher with a NULL KIND_ID would drop out, because NULL NOT IN (...)
    // is not true.
    return passSql() + QStringLiteral(" WHERE coalesce(KIND_ID, 0) NOT IN (-1, -2)");
}

// Needs VOUCHER_MONTHS, since VOUCHER_TOTALS is grouped by account and direction and cannot tell
// transfers apart. Vouchers without a kind are kept there under KIND_ID 0, so no coalesce() is
// needed.
QString allKeptSql() {
    return QStringLiteral("SELECT total(iif(INCOME=1, CENTS, 0)), total(iif(INCOME=0, CENTS, 0)) "
                          "FROM VOUCHER_MONTHS WHERE KIND_ID NOT IN (-1, -2)");
}

// The same figures from the running totals.
QString keptSql() {
    return QStringLiteral("SELECT total(iif(INCOME=1, CENTS, 0)), total(iif(INCOME=0, CENTS, 0)) "
                          "FROM VOUCHER_TOTALS");
}

bool hasTotals(Database& db) {
    return HasRunningTotals(db);
}

VoucherTotals readTotals(Statement st) {
    VoucherTotals t;
    if (!st.eof()) {
        // total() yields a floating-point value; whole cents are exact in a double up to 2^53.
        t.incomeCents = qint64(st.value(0).toDouble());
        t.expenseCents = qint64(st.value(1).toDouble());
    }
    return t;
}

// Per key (the columns before the last two): the sum and the count; a key
// whose vouchers are all gone counts as absent.
QMap<QString, QPair<qint64, qint64>> groups(Statement st) {
    QMap<QString, QPair<qint64, qint64>> map;
    // A row 3, 1, 12500, 4 becomes the key "3|1" with 12500 cents in 4 vouchers.
    const int keys = st.columnCount() - 2;
    for (; !st.eof(); st.moveNext()) {
        const qint64 cents = qint64(st.value(keys).toDouble());
        const qint64 count = st.value(keys + 1).toLongLong();
        // GROUP BY yields no row for an emptied key, so a zero row left in the kept tables is no
        // difference. A count of 0 with cents remaining is kept and does show up as one.
        if (cents == 0 && count == 0)
            continue;
        QStringList key;
        for (int c = 0; c < keys; ++c)
            key << st.value(c).toString();
        map.insert(key.join(QLatin1Char('|')), {cents, count});
    }
    return map;
}

} // namespace

VoucherTotals AllVoucherTotals(Database& db) {
    return db.rememberedOr<VoucherTotals>(QStringLiteral("VoucherTotals"), [&db] {
        return readTotals(db.ExecSql(hasTotals(db) ? allKeptSql() : allPassSql()));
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
    // Subtracted in whole cents, before the conversion to double. With an opening balance this
    // value is replaced below, and balance need not equal income minus expense any more.
    b.balance = CentsToAmount(t.incomeCents - t.expenseCents);
    // an account with an opening balance counts from it
    if (accountId > 0 && LoadAccountStart(db, accountId).hasOpening())
        b.balance = CentsToAmount(AccountBalanceCents(db, accountId));
    return b;
}

bool HasRunningTotals(Database& db) {
    return db.rememberedOr<bool>(QStringLiteral("HasVoucherTotals"), [&db] {
        // Both tables must exist; a file with just one of them counts as having none.
        return db.ExecSql(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' "
                                         "AND name IN ('VOUCHER_TOTALS', 'VOUCHER_MONTHS')"))
                   .value(0)
                   .toInt() == 2;
    });
}

bool VerifyVoucherTotals(Database& db) {
    const QString cents = CentsSql(QStringLiteral("AMOUNT"));
    // hasTotals() comes first because the queries below would fail on a missing table. The VOUCHER
    // side turns NULLs into 0 and -1, the keys the kept tables use for them; otherwise equal
    // totals would compare as different.
    const bool right =
        hasTotals(db) &&
        groups(db.ExecSql(QStringLiteral("SELECT ACCOUNT_ID, INCOME, CENTS, VOUCHERS FROM "
                                         "VOUCHER_TOTALS"))) ==
            groups(db.ExecSql(QStringLiteral("SELECT coalesce(ACCOUNT_ID, 0), "
                                             "coalesce(INCOME, -1), total(%1), COUNT(*) FROM "
                                             "VOUCHER GROUP BY 1, 2")
                                  .arg(cents))) &&
        groups(db.ExecSql(QStringLiteral("SELECT MONTH, KIND_ID, INCOME, CENTS, VOUCHERS FROM "
                                         "VOUCHER_MONTHS"))) ==
            groups(db.ExecSql(QStringLiteral("SELECT %2, coalesce(KIND_ID, 0), "
                                             "coalesce(INCOME, -1), total(%1), COUNT(*) FROM "
                                             "VOUCHER GROUP BY 1, 2, 3")
                                  .arg(cents, schema::monthKeySql(QStringLiteral("VOUCHER")))));
    if (right)
        return true;
    Transaction tx(db);
    // The order matters: whatever is left of the old tables is dropped before they are set up and
    // filled again.
    for (const QString& s : schema::dropTotalsStatements() + schema::totalsStatements() +
                                schema::rebuildTotalsStatements())
        db.ExecSql(s);
    tx.commit();
    // This includes a remembered "no totals" from HasRunningTotals(), which would otherwise keep
    // sending readers to the pass over VOUCHER.
    db.forgetRemembered(); // what was read from the wrong totals
    return false;
}

QList<AccountChoice> AccountChoices(Database& db) {
    QList<AccountChoice> list;
    // Relies on AccountLabelQuery() giving the id in column 0 and the label in column 1; the list
    // keeps the query's order.
    for (Statement st = db.ExecSql(AccountLabelQuery()); !st.eof(); st.moveNext())
        list << AccountChoice{st.value(0).toInt(), st.value(1).toString()};
    return list;
}

} // namespace wbq
