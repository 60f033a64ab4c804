/*
 * Carries an account's opening balance and overdraft limit between typed text, the AccountStart
 * struct and the account's row in ACCSTART. ReadAccountStart only parses and refuses,
 * StoreAccountStart only writes; the undo step around the write is the caller's, as in
 * SetOpeningBalance. Amounts are whole cents in memory and are converted on the way into and out
 * of the table.
 */
#include "AccountStart.h"

#include "data/Amount.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/SqlValues.h"
#include "data/UndoHistory.h"

namespace wbq {

AccountStart LoadAccountStart(Database& db, qint64 account) {
    // Without the table an account has neither opening balance nor limit; the query below would
    // fail.
    if (!HasTable(db, QStringLiteral("ACCSTART")))
        return {};
    return db.rememberedOr<AccountStart>(
        QStringLiteral("AccountStart/%1").arg(account), [&db, account] {
            AccountStart start;
            Statement st = db.ExecSql(QStringLiteral("SELECT OPENDAY, %1, iif(CREDITLIMIT IS "
                                                     "NULL, NULL, %2) FROM ACCSTART WHERE "
                                                     "ACCOUNT_ID=?")
                                          .arg(CentsSql(QStringLiteral("OPENING")),
                                               CentsSql(QStringLiteral("CREDITLIMIT"))),
                                      {account});
            if (st.eof())
                return start;
            const QDate day = st.value(0).toDateTime().date();
            // The opening amount counts only together with a valid day, so a row that holds just a
            // limit leaves both opening fields at their defaults.
            if (day.isValid()) {
                start.openingDay = day;
                start.openingCents = qint64(st.value(1).toDouble());
            }
            if (!st.value(2).isNull() && st.value(2).isValid())
                start.limitCents = qint64(st.value(2).toDouble());
            return start;
        });
}

std::optional<Refusal> ReadAccountStart(const AccountStartInput& in, AccountStart* start) {
    // Filled apart and copied to *start only at the end, so that a refusal leaves the caller's
    // value untouched.
    AccountStart read;
    const QString amount = in.openingText.trimmed();
    const QString day = in.openingDayText.trimmed();
    // Filling one of the two fields demands both: a readable amount without a day passes the first
    // check and is refused at the day field.
    if (!amount.isEmpty() || !day.isEmpty()) {
        const auto cents = ReadAmountCents(amount);
        if (!cents)
            return Refusal{QStringLiteral("Anfangsbestand: %1").arg(InvalidAmountMessage()),
                           AccountOpening};
        const auto date = ReadDate(day, in.today);
        if (!date)
            return Refusal{day.isEmpty()
                               ? QStringLiteral("Bitte den Tag des Anfangsbestands angeben !!!")
                               : InvalidDateMessage(),
                           AccountOpeningDay};
        read.openingDay = *date;
        read.openingCents = *cents;
    }
    const QString limit = in.limitText.trimmed();
    if (!limit.isEmpty()) {
        const auto cents = ReadAmountCents(limit);
        if (!cents)
            return Refusal{QStringLiteral("Dispositionsrahmen: %1").arg(InvalidAmountMessage()),
                           AccountLimit};
        if (*cents < 0)
            return Refusal{QStringLiteral("Der Dispositionsrahmen ist ein Betrag ohne Vorzeichen "
                                          "(z. B. 1.000,00) !!!"),
                           AccountLimit};
        read.limitCents = *cents;
    }
    *start = read;
    return std::nullopt;
}

void StoreAccountStart(Database& db, qint64 account, const AccountStart& start) {
    // The limit is tested for presence, not for zero: a limit of 0 keeps the row.
    if (!start.hasOpening() && !start.limitCents)
        db.ExecSql(QStringLiteral("DELETE FROM ACCSTART WHERE ACCOUNT_ID=?"), {account});
    else
        db.ExecSql(
            QStringLiteral("INSERT OR REPLACE INTO ACCSTART (ACCOUNT_ID, OPENDAY, OPENING, "
                           "CREDITLIMIT) VALUES (?, ?, ?, ?)"),
            {account,
             start.openingDay ? QVariant(QDateTime(*start.openingDay, QTime(0, 0))) : QVariant(),
             start.openingDay ? QVariant(CentsToAmount(start.openingCents)) : QVariant(),
             start.limitCents ? QVariant(CentsToAmount(*start.limitCents)) : QVariant()});
}

void SetOpeningBalance(Database& db, qint64 account, const QDate& day, qint64 cents) {
    // Storing replaces the whole row, so the limit has to be loaded first or it would be lost.
    AccountStart start = LoadAccountStart(db, account);
    start.openingDay = day;
    start.openingCents = cents;
    UndoStep step(db, QStringLiteral("Anfangsbestand übernommen"));
    StoreAccountStart(db, account, start);
}

} // namespace wbq
