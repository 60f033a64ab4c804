#include "Balance.h"

#include "data/Database.h"
#include "masterdata/Accounts.h"

namespace wbq {

Balance ComputeBalance(Database& db, int accountId) {
    Statement st =
        accountId < 1
            ? db.ExecSql(QStringLiteral(
                  "SELECT (SELECT SUM(AMOUNT) FROM VOUCHER WHERE INCOME=1) AS SUMIN, "
                  "(SELECT SUM(AMOUNT) FROM VOUCHER WHERE INCOME=0) AS SUMOUT, "
                  "SUM(iif(VOUCHER.INCOME=0, VOUCHER.AMOUNT*-1, VOUCHER.AMOUNT)) AS BILANZ "
                  "FROM VOUCHER"))
            : db.ExecSql(
                  QStringLiteral("SELECT (SELECT SUM(AMOUNT) FROM VOUCHER WHERE INCOME=1 AND "
                                 "ACCOUNT_ID=?1) AS SUMIN, "
                                 "(SELECT SUM(AMOUNT) FROM VOUCHER WHERE INCOME=0 AND "
                                 "ACCOUNT_ID=?1) AS SUMOUT, "
                                 "SUM(iif(VOUCHER.INCOME=0, VOUCHER.AMOUNT*-1, VOUCHER.AMOUNT)) "
                                 "AS BILANZ FROM VOUCHER WHERE ACCOUNT_ID=?1"),
                  {accountId});
    Balance b;
    if (!st.eof()) {
        b.income = st.value(0).toDouble();
        b.expense = st.value(1).toDouble();
        b.balance = st.value(2).toDouble();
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
