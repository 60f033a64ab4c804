/*
 * Checks, stores, deletes and looks up accounts, and supplies the SQL for the lists that show
 * them. SaveAccount normalizes a copy of the input, turns it down at the first rule it breaks, and
 * only then opens an undo step and writes. Cash boxes share the ACCOUNTS table with bank accounts
 * and are told apart solely by the text in BLZ. The opening balance and limit go through
 * AccountStart's functions and are stored under the account's ID.
 */
#include "Accounts.h"

#include "BankCodes.h"
#include "data/Conversions.h"
#include "data/SqlValues.h"
#include "data/TextRules.h"
#include "data/UndoHistory.h"

namespace wbq {

namespace {

QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

QString CashBankCode() {
    return QStringLiteral("Barkasse");
}

bool IsCashAccount(const QString& bankCode) {
    return bankCode.trimmed().compare(CashBankCode(), Qt::CaseInsensitive) == 0;
}

QString BankCodeOfGermanIban(const QString& number) {
    const QString n = NormalizeAccountNumber(number);
    // The length and prefix single out German IBANs; the check digits are tested too, so a
    // mistyped IBAN yields no bank code.
    if (n.size() != 22 || !n.startsWith(QLatin1String("DE")) || !LooksLikeIban(n) ||
        !IbanCheckDigitsValid(n))
        return {};
    // The code follows the country letters and check digits: DE89370400440532013000 gives
    // 37040044.
    return n.mid(4, 8);
}

SaveResult SaveAccount(Database& db, const AccountInput& input) {
    AccountInput in = input;
    // Either sign is enough: the cash flag, or a bank code typed as "barkasse" in any case. This
    // branch skips the number and bank code checks, which a name such as "Geldbörse" would fail.
    if (in.cash || IsCashAccount(in.bankCode)) {
        // a cash box has a name ("Kasse", "Geldbörse") and no bank
        in.number = in.number.trimmed();
        if (auto message = CheckName(in.number, NumberLength,
                                     QStringLiteral("Bitte zuerst eine Kontonummer angeben !!!"),
                                     QStringLiteral("Die Kontonummer")))
            return {Refusal{*message, AccountNumber}};
        in.bankCode = CashBankCode();
    } else {
        // an IBAN is stored without its spaces and may be longer than a number
        in.number = NormalizeAccountNumber(in.number);
        // The permitted length depends on the form, so the number must already be normalized: an
        // IBAN typed with spaces or in lower case would not be recognized here.
        if (auto message =
                CheckName(in.number, LooksLikeIban(in.number) ? IbanLength : NumberLength,
                          QStringLiteral("Bitte zuerst eine Kontonummer angeben !!!"),
                          QStringLiteral("Die Kontonummer")))
            return {Refusal{*message, AccountNumber}};
        if (auto message = CheckAccountNumber(in.number))
            return {Refusal{*message, AccountNumber}};
        in.bankCode = NormalizeBankCode(in.bankCode);
        // a German IBAN holds its bank code: not asked for
        if (in.bankCode.isEmpty())
            in.bankCode = BankCodeOfGermanIban(in.number);
        if (auto message = CheckName(in.bankCode, NumberLength,
                                     QStringLiteral("Bitte zuerst eine Bankleitzahl angeben !!!"),
                                     QStringLiteral("Die Bankleitzahl")))
            return {Refusal{*message, AccountBankCode}};
        if (auto message = CheckBankCode(in.bankCode))
            return {Refusal{*message, AccountBankCode}};
    }
    if (auto message = CheckRemark(in.remark, true))
        return {Refusal{*message}};
    // Typed start values are read before anything is written, so a refusal on them leaves the
    // account row unchanged too.
    AccountStart start;
    if (in.start)
        if (auto refusal = ReadAccountStart(*in.start, &start))
            return {refusal};
    // An existing account leaves its own row out of the count; otherwise saving it with an
    // unchanged number would be refused as a duplicate.
    const long same = in.id < 0 ? GetSqlCount(db, QStringLiteral("ID"), QStringLiteral("ACCOUNTS"),
                                              QStringLiteral("UCASE(KTNR)=UCASE(?)"), {in.number})
                                : GetSqlCount(db, QStringLiteral("ID"), QStringLiteral("ACCOUNTS"),
                                              QStringLiteral("UCASE(KTNR)=UCASE(?) AND NOT ID=?"),
                                              {in.number, in.id});
    if (same > 0)
        return {Refusal{QStringLiteral("Kontonummer bereits vorhanden !!!"), AccountNumber}};

    const FieldValues fields{{QStringLiteral("KTNR"), in.number},
                             {QStringLiteral("BLZ"), in.bankCode},
                             {QStringLiteral("REM"), textOrNull(in.remark)}};
    // Opened after the last refusal, so a rejected input creates no step. Being declared before
    // the transaction, the step also outlives it.
    UndoStep step(db, QStringLiteral("Konto '%1' gespeichert").arg(in.number));
    Transaction tx(db);
    qint64 id = in.id;
    // The new row's ID is needed below, as ACCSTART is keyed by it; -1 must not reach
    // StoreAccountStart.
    if (id < 0)
        id = db.appendRow(QStringLiteral("ACCOUNTS"), fields);
    else
        db.ExecSql(QStringLiteral("UPDATE ACCOUNTS SET KTNR=?, BLZ=?, REM=? WHERE ID=?"),
                   {in.number, in.bankCode, textOrNull(in.remark), id});
    // Start fields that are present but empty remove the stored values, while a missing start
    // leaves them alone. The write lies before the commit, together with that of the account row.
    if (in.start)
        StoreAccountStart(db, id, start);
    tx.commit();
    return {std::nullopt, id};
}

std::optional<Refusal> CheckAccountDeletable(Database& db, qint64 id) {
    const QVariantList param{id};
    // The uses are summed over all three tables, so a single standing order is enough to refuse
    // even when there are no vouchers.
    const long uses = GetSqlCount(db, QStringLiteral("ID"), QStringLiteral("VOUCHER"),
                                  QStringLiteral("ACCOUNT_ID=?"), param) +
                      GetSqlCount(db, QStringLiteral("ID"), QStringLiteral("CRON"),
                                  QStringLiteral("ACCOUNT_ID=?"), param) +
                      GetSqlCount(db, QStringLiteral("*"), QStringLiteral("IMP"),
                                  QStringLiteral("ACCOUNT_ID=?"), param);
    if (uses > 0)
        return Refusal{
            QStringLiteral("Konto wird bereits verwendet und kann nicht gelöscht werden !!!")};
    return std::nullopt;
}

std::optional<Refusal> DeleteAccount(Database& db, qint64 id) {
    if (auto refusal = CheckAccountDeletable(db, id))
        return refusal;
    // The number for the step's name has to be read before the DELETE, which removes the row it
    // comes from.
    UndoStep step(db, QStringLiteral("Konto '%1' gelöscht")
                          .arg(VariantToString(GetSqlValue(db, QStringLiteral("KTNR"),
                                                           QStringLiteral("ACCOUNTS"),
                                                           QStringLiteral("ID=?"), {id}))));
    db.ExecSql(QStringLiteral("DELETE FROM ACCOUNTS WHERE ID=?"), {id});
    return std::nullopt;
}

qint64 FindAccount(Database& db, const QString& number) {
    // Spaces are dropped on both sides, which also finds cash boxes: "Meine Kasse" is normalized
    // to "MEINEKASSE" and the stored name is compared in the same form.
    const QVariant id = GetSqlValue(db, QStringLiteral("ID"), QStringLiteral("ACCOUNTS"),
                                    QStringLiteral("UCASE(replace(KTNR,' ',''))=UCASE(?)"),
                                    {NormalizeAccountNumber(number)});
    return id.isValid() ? id.toLongLong() : -1;
}

SqlQuery AccountListQuery() {
    return {QStringLiteral(
                "SELECT ACCOUNT_TEXT(KTNR) AS KontoNr, BLZ, REM AS Bemerkung, ID FROM ACCOUNTS "
                "ORDER BY KTNR COLLATE GERMAN"),
            {}};
}

// The coalesce calls matter because in SQL joining text with NULL gives NULL, which would blank
// the whole entry.
SqlQuery AccountChoiceQuery() {
    return {
        QStringLiteral("SELECT ID, coalesce(ACCOUNT_TEXT(KTNR),'') || ' / ' || coalesce(BLZ,'') "
                       "FROM ACCOUNTS "
                       "ORDER BY KTNR COLLATE GERMAN, BLZ COLLATE GERMAN"),
        {}};
}

SqlQuery AccountLabelQuery() {
    return {QStringLiteral(
                "SELECT ID, coalesce(ACCOUNT_TEXT(KTNR),'') || ' (' || coalesce(BLZ,'') || ')' "
                "AS KONTO "
                "FROM ACCOUNTS ORDER BY KTNR COLLATE GERMAN, BLZ COLLATE GERMAN"),
            {}};
}

// Same statement as in AccountListQuery but kept separately, so a change to one does not reach the
// other.
SqlQuery AccountPickerQuery() {
    return {QStringLiteral(
                "SELECT ACCOUNT_TEXT(KTNR) AS KontoNr, BLZ, REM AS Bemerkung, ID FROM ACCOUNTS "
                "ORDER BY KTNR COLLATE GERMAN"),
            {}};
}

} // namespace wbq
