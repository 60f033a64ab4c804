#include "Balance.h"

#include "data/Amount.h"
#include "data/Database.h"
#include "masterdata/Accounts.h"

namespace wbq {

namespace {

// One pass, summed in whole cents so that the figures are exact.
QString totalsSql() {
    return QStringLiteral("SELECT total(iif(INCOME=1, %1, 0)), total(iif(INCOME=0, %1, 0)) "
                          "FROM VOUCHER")
        .arg(CentsSql(QStringLiteral("AMOUNT")));
}

VoucherTotals readTotals(Statement& st) {
    VoucherTotals t;
    if (!st.eof()) {
        t.incomeCents = qint64(st.value(0).toDouble());
        t.expenseCents = qint64(st.value(1).toDouble());
    }
    return t;
}

} // namespace

VoucherTotals AllVoucherTotals(Database& db) {
    return db.rememberedOr<VoucherTotals>(QStringLiteral("VoucherTotals"), [&db] {
        Statement st = db.ExecSql(totalsSql());
        return readTotals(st);
    });
}

Balance ComputeBalance(Database& db, int accountId) {
    VoucherTotals t;
    if (accountId < 1) {
        t = AllVoucherTotals(db);
    } else {
        Statement st = db.ExecSql(totalsSql() + QStringLiteral(" WHERE ACCOUNT_ID=?"), {accountId});
        t = readTotals(st);
    }
    Balance b;
    b.income = CentsToAmount(t.incomeCents);
    b.expense = CentsToAmount(t.expenseCents);
    b.balance = CentsToAmount(t.incomeCents - t.expenseCents);
    return b;
}

QList<AccountChoice> AccountChoices(Database& db) {
    QList<AccountChoice> list;
    for (Statement st = db.ExecSql(AccountLabelQuery()); !st.eof(); st.moveNext())
        list << AccountChoice{st.value(0).toInt(), st.value(1).toString()};
    return list;
}

} // namespace wbq
