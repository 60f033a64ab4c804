#include "Balance.h"

#include "data/Amount.h"
#include "data/Database.h"
#include "masterdata/Accounts.h"

namespace wbq {

Balance ComputeBalance(Database& db, int accountId) {
    // One pass, summed in whole cents so that the figures are exact.
    const QString cents = CentsSql(QStringLiteral("AMOUNT"));
    const QString sql =
        QStringLiteral("SELECT total(iif(INCOME=1, %1, 0)), total(iif(INCOME=0, %1, 0)) "
                       "FROM VOUCHER")
            .arg(cents);
    Statement st = accountId < 1
                       ? db.ExecSql(sql)
                       : db.ExecSql(sql + QStringLiteral(" WHERE ACCOUNT_ID=?"), {accountId});
    Balance b;
    if (!st.eof()) {
        const qint64 in = qint64(st.value(0).toDouble());
        const qint64 out = qint64(st.value(1).toDouble());
        b.income = CentsToAmount(in);
        b.expense = CentsToAmount(out);
        b.balance = CentsToAmount(in - out);
    }
    return b;
}

QList<AccountChoice> AccountChoices(Database& db) {
    QList<AccountChoice> list;
    for (Statement st = db.ExecSql(AccountLabelQuery()); !st.eof(); st.moveNext())
        list << AccountChoice{st.value(0).toInt(), st.value(1).toString()};
    return list;
}

} // namespace wbq
