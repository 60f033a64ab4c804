#include "StatementImport.h"

#include "app/Clock.h"
#include "data/Amount.h"
#include "data/Conversions.h"
#include "data/Database.h"
#include "data/DbValues.h"
#include "data/SqlValues.h"
#include "data/TextRules.h"
#include "data/UndoHistory.h"
#include "masterdata/Accounts.h"
#include "reconcile/BankBalances.h"
#include "reconcile/BankRows.h"
#include "vouchers/Booking.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace wbq {

namespace {

// The program's account of a number and bank code, -1 when there is none;
// the number with or without its leading zeros ("0006853030" is 6853030).
qint64 accountWithBankCode(Database& db, const QString& number, const QString& bankCode) {
    for (Statement st = db.ExecSql(
             QStringLiteral("SELECT ID, coalesce(BLZ, '') FROM ACCOUNTS WHERE "
                            "ltrim(replace(KTNR, ' ', ''), '0')=ltrim(?, '0') ORDER BY ID"),
             {QString(number).remove(QLatin1Char(' '))});
         !st.eof(); st.moveNext()) {
        const QString stored = st.value(1).toString().remove(QLatin1Char(' '));
        if (bankCode.isEmpty() || stored.isEmpty() || stored == bankCode)
            return st.value(0).toLongLong();
    }
    return -1;
}

// The German IBAN of a bank code and account number ("DE" and the check
// digits of the 18-digit basic account number); empty for anything else.
QString germanIban(const QString& bankCode, const QString& number) {
    const QString n = QString(number).remove(QLatin1Char(' '));
    if (bankCode.size() != 8 || n.isEmpty() || n.size() > 10)
        return {};
    for (const QChar c : bankCode + n)
        if (!c.isDigit())
            return {};
    const QString bban = bankCode + n.rightJustified(10, QLatin1Char('0'));
    int rest = 0;
    for (const QChar c : bban + QStringLiteral("131400")) // "DE00"
        rest = (rest * 10 + c.digitValue()) % 97;
    return QStringLiteral("DE%1%2").arg(98 - rest, 2, 10, QLatin1Char('0')).arg(bban);
}

// The program's account of an IBAN: kept under it, chosen for it before,
// or (a German IBAN) kept under its bank code and account number.
qint64 accountOfIban(Database& db, const QString& iban) {
    const qint64 id = FindAccount(db, iban);
    if (id > 0)
        return id;
    const QVariant chosen = GetSqlValue(db, QStringLiteral("ACCOUNT_ID"), QStringLiteral("ACCIBAN"),
                                        QStringLiteral("IBAN=?"), {iban});
    if (chosen.isValid())
        return chosen.toLongLong();
    if (iban.size() == 22 && iban.startsWith(QLatin1String("DE"))) {
        QString number = iban.mid(12);
        while (number.size() > 1 && number.startsWith(QLatin1Char('0')))
            number.remove(0, 1);
        return accountWithBankCode(db, number, iban.mid(4, 8));
    }
    return -1;
}

qint64 findAccount(Database& db, const BankStatement& s) {
    if (!s.iban.isEmpty()) {
        const qint64 id = accountOfIban(db, s.iban);
        if (id > 0)
            return id;
    }
    if (!s.accountNumber.isEmpty()) {
        const qint64 id = accountWithBankCode(db, s.accountNumber, s.bankCode);
        if (id > 0)
            return id;
        // an account kept under its IBAN, the statement giving bank code and number
        const QString iban = germanIban(s.bankCode, s.accountNumber);
        if (!iban.isEmpty())
            return FindAccount(db, iban);
    }
    return -1;
}

// The household's account that a row's counterparty account is: by its
// IBAN, or by account number and German bank code (never by a number alone,
// which any bank may give out).
qint64 counterpartyAccount(Database& db, const ImportRow& row) {
    static const QRegularExpression ibanForm(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}$"));
    if (ibanForm.match(row.counterAccount).hasMatch())
        return accountOfIban(db, row.counterAccount);
    const QString iban = germanIban(row.counterBankCode, row.counterAccount);
    return iban.isEmpty() ? -1 : accountOfIban(db, iban);
}

ImportRow rowOf(const StatementEntry& e, int statement) {
    ImportRow row;
    row.line = e.position;
    row.statement = statement;
    row.date = e.date;
    row.cents = e.cents;
    row.dateText = e.date ? e.date->toString(QStringLiteral("dd.MM.yyyy")) : QString();
    row.amountText = e.cents ? QString::number(CentsToAmount(*e.cents), 'f', 2) : QString();
    // remark 1 the counterparty (the bank's text when there is none),
    // remark 2 the purpose
    const QString first = e.payee.isEmpty() ? e.bookingText : e.payee;
    row.payee = CleanRemark(first);
    row.remark = CleanRemark(first + QLatin1Char(' ') + e.purpose);
    row.reference = e.reference;
    row.counterAccount = e.counterAccount;
    row.counterBankCode = e.counterBankCode;
    row.note = e.note;
    row.state = e.state == EntryState::Pending      ? ImportRow::State::Pending
                : e.state == EntryState::Unreadable ? ImportRow::State::Unreadable
                                                    : ImportRow::State::New;
    return row;
}

} // namespace

void RememberStatementAccount(Database& db, const QString& iban, qint64 account) {
    if (iban.isEmpty() || account < 1)
        return;
    UndoStep step(db, QStringLiteral("Konto für IBAN %1 gemerkt").arg(iban));
    db.ExecSql(QStringLiteral("INSERT OR REPLACE INTO ACCIBAN (IBAN, ACCOUNT_ID) VALUES (?, ?)"),
               {iban, account});
}

QStringList RememberedIbans(Database& db, qint64 account) {
    QStringList out;
    for (Statement st =
             db.ExecSql(QStringLiteral("SELECT IBAN FROM ACCIBAN WHERE ACCOUNT_ID=? ORDER BY IBAN"),
                        {account});
         !st.eof(); st.moveNext())
        out << st.value(0).toString();
    return out;
}

QString StatementName(const BankStatement& s) {
    const QString account = !s.iban.isEmpty() ? s.iban
                            : s.bankCode.isEmpty()
                                ? s.accountNumber
                                : s.bankCode + QLatin1Char('/') + s.accountNumber;
    return QStringLiteral("Kontoauszug %1 (%2)").arg(s.id, account);
}

StatementImport ReadStatementImport(Database& db, const QByteArray& bytes, const QString& currency,
                                    qint64 account, const QDate& today) {
    StatementImport import;
    StatementFile file = ReadBankStatement(bytes, currency, today);
    import.format = file.format;
    if (!file.error.isEmpty()) {
        import.error = file.error;
        return import;
    }
    import.statements = file.statements;
    if (!file.skipped.isEmpty())
        import.warnings << QStringLiteral("In der ZIP-Datei übersprungen (kein Kontoauszug): %1")
                               .arg(file.skipped.join(QStringLiteral(", ")));
    for (int i = 0; i < import.statements.size(); ++i) {
        const BankStatement& s = import.statements[i];
        import.accounts << (account > 0 ? account : findAccount(db, s));
        if (StatementAddsUp(s) == false)
            import.warnings << QStringLiteral("%1: Anfangssaldo und Umsätze ergeben nicht den "
                                              "Endsaldo der Bank.")
                                   .arg(StatementName(s));
        if (!s.note.isEmpty())
            import.warnings
                << QStringLiteral("%1: Mitteilung der Bank: %2").arg(StatementName(s), s.note);
        import.rows.reserve(import.rows.size() + s.entries.size());
        for (const StatementEntry& e : s.entries)
            import.rows << rowOf(e, i);
    }
    MarkPresentRows(db, import);
    return import;
}

int ApplyStatementRules(const QList<ImportRule>& rules, StatementImport& import) {
    int assigned = 0;
    for (int i = 0; i < import.statements.size(); ++i)
        assigned +=
            ApplyImportRules(rules, import.accounts[i], import.rows, [i](const ImportRow& row) {
                return row.statement == i && row.state == ImportRow::State::New;
            });
    return assigned;
}

namespace {

// The same bank entry in several statements of one run (a day's report and
// statement, overlapping downloads): marked Duplicate but for the first.
void markDuplicates(StatementImport& import) {
    QSet<QString> references;
    QHash<QString, int> accepted;   // identical rows: as many as the fullest statement has
    QHash<QString, int> occurrence; // per statement
    for (ImportRow& row : import.rows) {
        if (row.state != ImportRow::State::New || !row.date || !row.cents)
            continue;
        const qint64 account = import.accounts.value(row.statement, -1);
        const QString owner = account > 0 ? QString::number(account)
                                          : StatementName(import.statements.value(row.statement));
        if (!row.reference.isEmpty()) {
            const QString key =
                QStringLiteral("%1|%2|%3").arg(owner, row.reference).arg(*row.cents);
            if (references.contains(key))
                row.state = ImportRow::State::Duplicate;
            references.insert(key);
            continue;
        }
        const QString key = QStringLiteral("%1|%2|%3|%4")
                                .arg(owner, row.date->toString(Qt::ISODate))
                                .arg(*row.cents)
                                .arg(row.remark);
        const int n = ++occurrence[QStringLiteral("%1#%2").arg(row.statement).arg(key)];
        int& taken = accepted[key];
        if (n <= taken)
            row.state = ImportRow::State::Duplicate;
        else
            taken = n;
    }
}

// What the matching needs of a voucher of the account, read once per run.
struct VoucherFacts {
    qint64 id = -1;
    QDate day;
    int income = 0;
    qint64 cents = 0;
    bool fromStatement = false; // taken from or confirmed by a statement (a row in IMPREF)
    QDate statementDay;         // then the statement's day
    QString text;               // "Beleg vom …", for the grid
};

// The columns a voucher's facts are read from (V the voucher, K its kind).
QString voucherColumns() {
    return QStringLiteral("V.ID, V.BUDAT, V.INCOME, %1, K.KNAME, (SELECT coalesce(A.DAY, V.BUDAT) "
                          "FROM IMPREF A WHERE A.VOUCHER_ID=V.ID ORDER BY A.DAY LIMIT 1)")
        .arg(CentsSql(QStringLiteral("V.AMOUNT")));
}

// The facts from the columns of voucherColumns() starting at 'first'.
VoucherFacts factsOf(const Statement& st, int first) {
    VoucherFacts v;
    v.id = st.value(first).toLongLong();
    v.day = st.value(first + 1).toDateTime().date();
    v.income = st.value(first + 2).toInt();
    v.cents = qint64(st.value(first + 3).toDouble());
    v.fromStatement = !st.value(first + 5).isNull();
    if (v.fromStatement)
        v.statementDay = st.value(first + 5).toDateTime().date();
    v.text =
        QStringLiteral("Beleg vom %1, %2 %3")
            .arg(v.day.toString(QStringLiteral("dd.MM.yyyy")), VariantToString(st.value(first + 4)),
                 FormatCurrency(CentsToAmount(v.income == 1 ? v.cents : -v.cents)));
    return v;
}

QString matchText(Database& db, qint64 voucher) {
    Statement st = db.ExecSql(QStringLiteral("SELECT %1 FROM VOUCHER V LEFT JOIN KIND K ON "
                                             "K.ID=V.KIND_ID WHERE V.ID=?")
                                  .arg(voucherColumns()),
                              {voucher});
    return st.eof() ? QString() : factsOf(st, 0).text;
}

// The vouchers of one account that rows may stand for: by their bank
// references, and those without one by direction and amount (within the
// run's days and three either side), each list in the order of their IDs.
struct AccountVouchers {
    QHash<QString, QList<VoucherFacts>> byReference;
    QHash<QPair<int, qint64>, QList<VoucherFacts>> withoutReference;
};

AccountVouchers readAccountVouchers(Database& db, qint64 account, const QDate& first,
                                    const QDate& last) {
    AccountVouchers a;
    const QString columns = voucherColumns();
    for (Statement st = db.ExecSql(
             QStringLiteral("SELECT R.REF, %1 FROM IMPREF R JOIN VOUCHER V ON V.ID=R.VOUCHER_ID "
                            "LEFT JOIN KIND K ON K.ID=V.KIND_ID WHERE R.ACCOUNT_ID=? AND "
                            "R.REF<>'' ORDER BY V.ID")
                 .arg(columns),
             {account});
         !st.eof(); st.moveNext())
        a.byReference[st.value(0).toString()] << factsOf(st, 1);
    for (Statement st = db.ExecSql(
             QStringLiteral("SELECT %1 FROM VOUCHER V LEFT JOIN KIND K ON K.ID=V.KIND_ID WHERE "
                            "V.ACCOUNT_ID=? AND V.BUDAT>=? AND V.BUDAT<? AND NOT EXISTS (SELECT 1 "
                            "FROM IMPREF R WHERE R.VOUCHER_ID=V.ID AND R.REF<>'') ORDER BY V.ID")
                 .arg(columns),
             {account, first.addDays(-3).toString(Qt::ISODate), DayEndKey(last.addDays(3))});
         !st.eof(); st.moveNext()) {
        const VoucherFacts v = factsOf(st, 0);
        a.withoutReference[{v.income, v.cents}] << v;
    }
    // and those a statement of these days confirmed without a reference
    // whose own day lies further off (given to a row by hand)
    for (Statement st = db.ExecSql(
             QStringLiteral("SELECT %1 FROM IMPREF R JOIN VOUCHER V ON V.ID=R.VOUCHER_ID LEFT "
                            "JOIN KIND K ON K.ID=V.KIND_ID WHERE R.ACCOUNT_ID=? AND R.REF='' AND "
                            "R.DAY>=? AND R.DAY<? AND NOT (V.BUDAT>=? AND V.BUDAT<?) AND NOT "
                            "EXISTS (SELECT 1 FROM IMPREF X WHERE X.VOUCHER_ID=V.ID AND "
                            "X.REF<>'') ORDER BY V.ID")
                 .arg(columns),
             {account, first.toString(Qt::ISODate), DayEndKey(last),
              first.addDays(-3).toString(Qt::ISODate), DayEndKey(last.addDays(3))});
         !st.eof(); st.moveNext()) {
        const VoucherFacts v = factsOf(st, 0);
        a.withoutReference[{v.income, v.cents}] << v;
    }
    return a;
}

// Finds the rows whose counterparty is another account of the household and
// offers them as transfers (unless a kind was chosen for them).
void markTransfers(Database& db, StatementImport& import) {
    QHash<QString, qint64> accounts; // the counterparty's account as given -> the household's
    QHash<qint64, QString> numbers;
    for (ImportRow& row : import.rows) {
        row.partnerRow = -1;
        const qint64 own = import.accounts.value(row.statement, -1);
        qint64 other = -1;
        if (own > 0 && !row.counterAccount.isEmpty()) {
            const QString key = row.counterBankCode + QLatin1Char('/') + row.counterAccount;
            auto it = accounts.find(key);
            if (it == accounts.end())
                it = accounts.insert(key, counterpartyAccount(db, row));
            other = *it == own ? -1 : *it;
        }
        // offered once, when the account is first known: a declined offer stays declined
        const bool found = row.transferAccount != other;
        row.transferAccount = other;
        if (other < 1) {
            if (row.asTransfer)
                row.kindName.clear();
            row.asTransfer = false;
            row.transferText.clear();
            continue;
        }
        auto number = numbers.find(other);
        if (number == numbers.end())
            number = numbers.insert(other, GetSqlValue(db, QStringLiteral("KTNR"),
                                                       QStringLiteral("ACCOUNTS"),
                                                       QStringLiteral("ID=?"), {other})
                                               .toString());
        row.transferText = (row.cents && *row.cents > 0 ? QStringLiteral("Kontentransfer von %1")
                                                        : QStringLiteral("Kontentransfer an %1"))
                               .arg(*number);
        if (found && row.kindId <= 0)
            row.asTransfer = true;
        if (row.asTransfer)
            row.kindName = row.transferText;
    }
}

// The two legs of one transfer in the statements of both accounts of the
// run: the nearest day within three, each leg paired once; booked as one pair.
void pairTransfers(StatementImport& import) {
    QList<int> legs;
    for (int r = 0; r < import.rows.size(); ++r) {
        const ImportRow& row = import.rows[r];
        if (row.state == ImportRow::State::New && row.asTransfer && row.date && row.cents)
            legs << r;
    }
    for (const int a : legs) {
        ImportRow& first = import.rows[a];
        if (first.partnerRow >= 0)
            continue;
        const qint64 own = import.accounts.value(first.statement, -1);
        int best = -1;
        qint64 bestDays = 4;
        for (const int b : legs) {
            const ImportRow& second = import.rows[b];
            if (b == a || second.partnerRow >= 0 ||
                import.accounts.value(second.statement, -1) != first.transferAccount ||
                second.transferAccount != own || *second.cents != -*first.cents)
                continue;
            const qint64 days = std::llabs(first.date->daysTo(*second.date));
            if (days < bestDays) {
                bestDays = days;
                best = b;
            }
        }
        if (best >= 0) {
            first.partnerRow = best;
            import.rows[best].partnerRow = a;
        }
    }
}

} // namespace

void MarkPresentRows(Database& db, StatementImport& import) {
    for (ImportRow& row : import.rows) {
        if (row.state == ImportRow::State::Present || row.state == ImportRow::State::Duplicate)
            row.state = ImportRow::State::New;
        row.matched = -1;
        row.matchedText.clear();
    }
    markTransfers(db, import);
    markDuplicates(import);
    // each account's vouchers read once for the whole run, not once per row
    QHash<qint64, QPair<QDate, QDate>> days;
    for (const ImportRow& row : import.rows) {
        const qint64 account = import.accounts.value(row.statement, -1);
        if (row.state != ImportRow::State::New || !row.date || !row.cents || account < 1)
            continue;
        auto it = days.find(account);
        if (it == days.end())
            days.insert(account, {*row.date, *row.date});
        else
            *it = {std::min(it->first, *row.date), std::max(it->second, *row.date)};
    }
    QHash<qint64, AccountVouchers> vouchers;
    for (auto it = days.cbegin(); it != days.cend(); ++it)
        vouchers.insert(it.key(), readAccountVouchers(db, it.key(), it->first, it->second));

    QSet<qint64> used; // each voucher stands for one row at most
    for (ImportRow& row : import.rows) {
        if (row.state != ImportRow::State::New || !row.date || !row.cents)
            continue;
        const qint64 account = import.accounts.value(row.statement, -1);
        if (account < 1)
            continue;
        const AccountVouchers& a = *vouchers.constFind(account);
        const int income = *row.cents > 0 ? 1 : 0;
        const qint64 amount = std::llabs(*row.cents);
        const VoucherFacts* found = nullptr;
        // a voucher that holds the row's reference, with its amount and direction
        // (found points into the lists kept for the run, never into a copy)
        const auto held = a.byReference.constFind(row.reference);
        if (!row.reference.isEmpty() && held != a.byReference.constEnd())
            for (const VoucherFacts& v : *held)
                if (!found && v.income == income && v.cents == amount && !used.contains(v.id))
                    found = &v;
        // a voucher without a bank reference: from a statement on its own
        // day, made in the program within three days, the nearest first
        if (!found) {
            qint64 best = 4;
            const auto candidates = a.withoutReference.constFind({income, amount});
            if (candidates != a.withoutReference.constEnd())
                for (const VoucherFacts& v : *candidates) {
                    // one taken from or confirmed by a statement: on that statement's day only
                    const qint64 days = v.fromStatement ? (v.statementDay == *row.date ? 0 : best)
                                                        : std::llabs(v.day.daysTo(*row.date));
                    if (used.contains(v.id) || days >= best)
                        continue;
                    best = days;
                    found = &v;
                }
        }
        if (found) {
            used.insert(found->id);
            row.state = ImportRow::State::Present;
            row.matched = found->id;
            row.matchedText = found->text;
        }
    }
    pairTransfers(import);
}

void SetRowTransfer(StatementImport& import, int r, bool transfer) {
    ImportRow& row = import.rows[r];
    if (row.transferAccount < 1 || row.asTransfer == transfer)
        return;
    const int partner = row.partnerRow;
    for (ImportRow* leg : {&row, partner >= 0 ? &import.rows[partner] : nullptr}) {
        if (!leg)
            continue;
        leg->asTransfer = transfer;
        leg->byRule = false;
        leg->kindId = -1;
        leg->income = -1;
        leg->kindName = transfer ? leg->transferText : QString();
    }
}

void BookRowAsNew(ImportRow& row) {
    if (row.state != ImportRow::State::Present)
        return;
    row.state = ImportRow::State::New;
    row.matched = -1;
    row.matchedText.clear();
}

QList<MatchCandidate> MatchCandidates(Database& db, const StatementImport& import, int r) {
    QList<MatchCandidate> out;
    const ImportRow& row = import.rows.value(r);
    const qint64 account = import.accounts.value(row.statement, -1);
    if (account < 1 || !row.date || !row.cents)
        return out;
    QSet<qint64> taken;
    for (const ImportRow& other : import.rows)
        if (other.matched > 0)
            taken.insert(other.matched);
    const QString cents = CentsSql(QStringLiteral("V.AMOUNT"));
    for (Statement st = db.ExecSql(
             QStringLiteral("SELECT V.ID FROM VOUCHER V WHERE V.ACCOUNT_ID=? AND V.INCOME=? AND "
                            "V.BUDAT>=? AND V.BUDAT<? AND NOT EXISTS (SELECT 1 FROM IMPREF R "
                            "WHERE R.VOUCHER_ID=V.ID AND R.REF<>'') ORDER BY %1<>? , "
                            "abs(julianday(V.BUDAT)-julianday(?)), V.ID LIMIT 200")
                 .arg(cents),
             {account, *row.cents > 0 ? 1 : 0, row.date->addDays(-14).toString(Qt::ISODate),
              DayEndKey(row.date->addDays(14)), std::llabs(*row.cents),
              row.date->toString(Qt::ISODate)});
         !st.eof(); st.moveNext()) {
        const qint64 id = st.value(0).toLongLong();
        if (!taken.contains(id))
            out << MatchCandidate{id, matchText(db, id)};
    }
    return out;
}

void MatchRow(Database& db, StatementImport& import, int r, qint64 voucher) {
    ImportRow& row = import.rows[r];
    if (row.state != ImportRow::State::New)
        return;
    row.state = ImportRow::State::Present;
    row.matched = voucher;
    row.matchedText = matchText(db, voucher);
}

ImportBookResult BookStatementImport(Database& db, const Clock& clock,
                                     const StatementImport& import) {
    ImportBookResult result;
    result.rows = int(import.rows.size());
    const QDateTime now = clock.now();
    UndoStep step(db, {});
    Transaction tx(db);
    // the reference, and the statement's day that confirms the voucher
    const auto keep = [&db](qint64 voucher, qint64 account, const QString& reference,
                            const QDate& day) {
        db.ExecSql(QStringLiteral("INSERT OR IGNORE INTO IMPREF (VOUCHER_ID, ACCOUNT_ID, REF, "
                                  "DAY) VALUES (?, ?, ?, ?)"),
                   {voucher, account, reference, QDateTime(day, QTime(0, 0))});
    };
    const auto add = [&db](const QDateTime& stamp, qint64 kind, qint64 account, const QDate& day,
                           int income, qint64 cents, const QString& remark) {
        return db.appendRow(
            QStringLiteral("VOUCHER"),
            {{QStringLiteral("CREDAT"), stamp},
             {QStringLiteral("KIND_ID"), kind},
             {QStringLiteral("ACCOUNT_ID"), account},
             {QStringLiteral("BUDAT"), QDateTime(day, QTime(0, 0))},
             {QStringLiteral("INCOME"), income},
             {QStringLiteral("AMOUNT"), CentsToAmount(std::llabs(cents))},
             {QStringLiteral("SPEZIAL"), 0},
             {QStringLiteral("REM"), remark.isEmpty() ? QVariant() : QVariant(remark)}});
    };
    const auto bookableNow = [&now](const ImportRow& row) {
        return row.bookable() && IsBookingDateInRange(*row.date) && *row.date <= now.date();
    };
    // the two halves of a transfer are tied by their time stamp alone: each
    // pair gets one that no other transfer has
    QSet<QString> stamps;
    bool stampsRead = false;
    const auto transferStamp = [&]() {
        if (!stampsRead) {
            for (Statement st = db.ExecSql(QStringLiteral(
                     "SELECT DISTINCT CREDAT FROM VOUCHER WHERE KIND_ID IN (-1, -2)"));
                 !st.eof(); st.moveNext())
                stamps.insert(toDbDateTime(st.value(0).toDateTime()));
            stampsRead = true;
        }
        QDateTime stamp = now;
        while (stamps.contains(toDbDateTime(stamp)))
            stamp = stamp.addSecs(-1);
        stamps.insert(toDbDateTime(stamp));
        return stamp;
    };
    QSet<int> booked; // legs booked with their transfer's other leg
    for (int r = 0; r < import.rows.size(); ++r) {
        const ImportRow& row = import.rows[r];
        const qint64 account = import.accounts.value(row.statement, -1);
        if (account < 1 || booked.contains(r))
            continue;
        // a voucher of the program that stands for the row takes its reference
        // (or, without one, the mark) and the statement's day: confirmed
        if (row.state == ImportRow::State::Present && row.matched > 0) {
            keep(row.matched, account, row.reference, *row.date);
            continue;
        }
        if (!bookableNow(row))
            continue;
        const int income = *row.cents > 0 ? 1 : 0;
        if (row.asTransfer) {
            // the pair of an account transfer; the other account's half is its
            // statement's row when the run holds it, else the program's own
            // (which that statement will find later)
            const ImportRow* other = row.partnerRow >= 0 ? &import.rows[row.partnerRow] : nullptr;
            if (other && (!bookableNow(*other) || !other->asTransfer ||
                          import.accounts.value(other->statement, -1) != row.transferAccount))
                other = nullptr;
            const QDateTime stamp = transferStamp();
            keep(add(stamp, income == 1 ? -2 : -1, account, *row.date, income, *row.cents,
                     row.remark),
                 account, row.reference, *row.date);
            const qint64 half = add(stamp, income == 1 ? -1 : -2, row.transferAccount,
                                    other ? *other->date : *row.date, 1 - income, *row.cents,
                                    other ? other->remark : row.remark);
            ++result.imported;
            if (other) {
                keep(half, row.transferAccount, other->reference, *other->date);
                booked.insert(row.partnerRow);
                ++result.imported;
            }
            continue;
        }
        // the direction is the bank's: a kind of the other direction books nothing
        if (row.income != income)
            continue;
        const qint64 id = add(now, row.kindId, account, *row.date, income, *row.cents, row.remark);
        // taken from a statement: with the bank's reference, or marked as such
        keep(id, account, row.reference, *row.date);
        ++result.imported;
    }
    KeepBankBalances(db, import);
    KeepBankRows(db, import);
    tx.commit();
    step.setName(ImportedStepName(result.imported));
    return result;
}

QString StatementMovement::text() const {
    const QString line = QStringLiteral("Umsätze laut Bank %1 – im Programm %2")
                             .arg(FormatCurrency(CentsToAmount(bankCents)),
                                  FormatCurrency(CentsToAmount(programCents)));
    return agrees() ? line
                    : line + QStringLiteral(" (Differenz %1)")
                                 .arg(FormatCurrency(CentsToAmount(programCents - bankCents)));
}

QList<StatementMovement> CompareMovements(Database& db, const StatementImport& import) {
    // per statement first; statements of one account whose days overlap
    // (several of one day, pages) are compared together, as the program
    // cannot tell which of them its vouchers came from
    QList<StatementMovement> each;
    for (int i = 0; i < import.statements.size(); ++i) {
        StatementMovement m;
        m.statement = i;
        m.accountId = import.accounts.value(i, -1);
        for (const StatementEntry& e : import.statements[i].entries) {
            if (e.state == EntryState::Pending || !e.cents || !e.date)
                continue;
            if (!m.first.isValid() || *e.date < m.first)
                m.first = *e.date;
            if (!m.last.isValid() || *e.date > m.last)
                m.last = *e.date;
        }
        // the bank's entries, each once: an entry that another statement of
        // the run holds too is counted there
        for (const ImportRow& row : import.rows)
            if (row.statement == i && row.cents && row.date &&
                row.state != ImportRow::State::Pending && row.state != ImportRow::State::Duplicate)
                m.bankCents += *row.cents;
        each << m;
    }
    std::stable_sort(
        each.begin(), each.end(), [](const StatementMovement& a, const StatementMovement& b) {
            return a.accountId != b.accountId ? a.accountId < b.accountId : a.first < b.first;
        });
    QList<StatementMovement> out;
    for (const StatementMovement& m : each) {
        if (!out.isEmpty() && m.first.isValid() && out.last().first.isValid() &&
            out.last().accountId == m.accountId && m.first <= out.last().last) {
            StatementMovement& joined = out.last();
            joined.bankCents += m.bankCents;
            joined.last = std::max(joined.last, m.last);
            ++joined.statements;
            continue;
        }
        out << m;
    }
    for (StatementMovement& m : out) {
        if (m.accountId > 0 && m.first.isValid())
            m.programCents = qint64(
                db.ExecSql(QStringLiteral("SELECT total(iif(INCOME=1, %1, -%1)) FROM VOUCHER "
                                          "WHERE ACCOUNT_ID=? AND BUDAT>=? AND BUDAT<? AND "
                                          "INCOME IN (0, 1)")
                               .arg(CentsSql(QStringLiteral("AMOUNT"))),
                           {m.accountId, m.first.toString(Qt::ISODate), DayEndKey(m.last)})
                    .value(0)
                    .toDouble());
        // a voucher of the program that stands for a row of these days but
        // was booked on another day (the standing order on Saturday, the
        // bank on Monday) counts with them
        for (const ImportRow& row : import.rows) {
            if (row.state != ImportRow::State::Present || row.matched < 1 ||
                import.accounts.value(row.statement, -1) != m.accountId || !row.date ||
                *row.date < m.first || *row.date > m.last)
                continue;
            Statement v =
                db.ExecSql(QStringLiteral("SELECT BUDAT, INCOME, %1 FROM VOUCHER WHERE ID=?")
                               .arg(CentsSql(QStringLiteral("AMOUNT"))),
                           {row.matched});
            if (v.eof())
                continue;
            const QDate day = v.value(0).toDateTime().date();
            if (day < m.first || day > m.last)
                m.programCents +=
                    v.value(1).toInt() == 1 ? v.value(2).toLongLong() : -v.value(2).toLongLong();
        }
    }
    std::sort(out.begin(), out.end(), [](const StatementMovement& a, const StatementMovement& b) {
        return a.statement < b.statement;
    });
    return out;
}

} // namespace wbq
