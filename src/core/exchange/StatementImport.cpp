#include "StatementImport.h"

#include "app/Clock.h"
#include "data/Amount.h"
#include "data/Conversions.h"
#include "data/Database.h"
#include "data/SqlValues.h"
#include "data/TextRules.h"
#include "data/UndoHistory.h"
#include "masterdata/Accounts.h"
#include "vouchers/Booking.h"

#include <QHash>

#include <algorithm>

namespace wbq {

namespace {

// The program's account of a number and bank code, -1 when there is none.
qint64 accountWithBankCode(Database& db, const QString& number, const QString& bankCode) {
    const qint64 id = FindAccount(db, number);
    if (id < 1 || bankCode.isEmpty())
        return id;
    const QString stored = GetSqlValue(db, QStringLiteral("BLZ"), QStringLiteral("ACCOUNTS"),
                                       QStringLiteral("ID=?"), {id})
                               .toString()
                               .remove(QLatin1Char(' '));
    return stored.isEmpty() || stored == bankCode ? id : -1;
}

qint64 findAccount(Database& db, const BankStatement& s) {
    if (!s.iban.isEmpty()) {
        const qint64 id = FindAccount(db, s.iban);
        if (id > 0)
            return id;
        // a German IBAN holds bank code and account number: an account kept
        // under its old number is found by them
        if (s.iban.size() == 22 && s.iban.startsWith(QLatin1String("DE"))) {
            QString number = s.iban.mid(12);
            while (number.size() > 1 && number.startsWith(QLatin1Char('0')))
                number.remove(0, 1);
            const qint64 old = accountWithBankCode(db, number, s.iban.mid(4, 8));
            if (old > 0)
                return old;
        }
    }
    if (!s.accountNumber.isEmpty())
        return accountWithBankCode(db, s.accountNumber, s.bankCode);
    return -1;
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
    row.note = e.note;
    row.state = e.state == EntryState::Pending      ? ImportRow::State::Pending
                : e.state == EntryState::Unreadable ? ImportRow::State::Unreadable
                                                    : ImportRow::State::New;
    return row;
}

} // namespace

QString StatementName(const BankStatement& s) {
    const QString account = !s.iban.isEmpty()           ? s.iban
                            : s.bankCode.isEmpty()      ? s.accountNumber
                                                        : s.bankCode + QLatin1Char('/') + s.accountNumber;
    return QStringLiteral("Kontoauszug %1 (%2)").arg(s.id, account);
}

StatementImport ReadStatementImport(Database& db, const QByteArray& bytes,
                                    const QString& currency, qint64 account) {
    StatementImport import;
    StatementFile file = ReadBankStatement(bytes, currency);
    import.format = file.format;
    if (!file.error.isEmpty()) {
        import.error = file.error;
        return import;
    }
    import.statements = file.statements;
    for (int i = 0; i < import.statements.size(); ++i) {
        const BankStatement& s = import.statements[i];
        import.accounts << (account > 0 ? account : findAccount(db, s));
        if (StatementAddsUp(s) == false)
            import.warnings << QStringLiteral("%1: Anfangssaldo und Umsätze ergeben nicht den "
                                              "Endsaldo der Bank.")
                                   .arg(StatementName(s));
        for (const StatementEntry& e : s.entries)
            import.rows << rowOf(e, i);
    }
    MarkPresentRows(db, import);
    return import;
}

void MarkPresentRows(Database& db, StatementImport& import) {
    // rows without a reference: the program's vouchers of one account, day,
    // amount and direction, each standing for one row of the file
    QHash<QString, long> left;
    for (ImportRow& row : import.rows) {
        if (row.state == ImportRow::State::Present)
            row.state = ImportRow::State::New;
        if (row.state != ImportRow::State::New || !row.date || !row.cents)
            continue;
        const qint64 account = import.accounts.value(row.statement, -1);
        if (account < 1)
            continue;
        if (!row.reference.isEmpty()) {
            if (GetSqlCount(db, QStringLiteral("*"), QStringLiteral("IMPREF"),
                            QStringLiteral("ACCOUNT_ID=? AND REF=?"),
                            {account, row.reference}) > 0)
                row.state = ImportRow::State::Present;
            continue;
        }
        const QString key = QStringLiteral("%1|%2|%3")
                                .arg(account)
                                .arg(row.date->toString(Qt::ISODate))
                                .arg(*row.cents);
        auto it = left.find(key);
        if (it == left.end())
            it = left.insert(
                key, GetSqlCount(db, QStringLiteral("*"), QStringLiteral("VOUCHER"),
                                 QStringLiteral("ACCOUNT_ID=? AND BUDAT>=? AND BUDAT<? AND "
                                                "INCOME=? AND %1=?")
                                     .arg(CentsSql(QStringLiteral("AMOUNT"))),
                                 {account, row.date->toString(Qt::ISODate), DayEndKey(*row.date),
                                  *row.cents > 0 ? 1 : 0, std::llabs(*row.cents)}));
        if (*it > 0) {
            --*it;
            row.state = ImportRow::State::Present;
        }
    }
}

ImportBookResult BookStatementImport(Database& db, const Clock& clock,
                                     const StatementImport& import) {
    ImportBookResult result;
    result.rows = int(import.rows.size());
    const QDateTime now = clock.now();
    UndoStep step(db, {});
    Transaction tx(db);
    for (const ImportRow& row : import.rows) {
        const qint64 account = import.accounts.value(row.statement, -1);
        if (!row.bookable() || account < 1 || !IsBookingDateInRange(*row.date) ||
            *row.date > now.date())
            continue;
        const qint64 id = db.appendRow(
            QStringLiteral("VOUCHER"),
            {{QStringLiteral("CREDAT"), now},
             {QStringLiteral("KIND_ID"), row.kindId},
             {QStringLiteral("ACCOUNT_ID"), account},
             {QStringLiteral("BUDAT"), QDateTime(*row.date, QTime(0, 0))},
             {QStringLiteral("INCOME"), row.income},
             {QStringLiteral("AMOUNT"), CentsToAmount(std::llabs(*row.cents))},
             {QStringLiteral("SPEZIAL"), 0},
             {QStringLiteral("REM"), row.remark.isEmpty() ? QVariant() : QVariant(row.remark)}});
        if (!row.reference.isEmpty())
            db.ExecSql(QStringLiteral("INSERT OR IGNORE INTO IMPREF (VOUCHER_ID, ACCOUNT_ID, REF) "
                                      "VALUES (?, ?, ?)"),
                       {id, account, row.reference});
        ++result.imported;
    }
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
            m.bankCents += *e.cents;
            if (!m.first.isValid() || *e.date < m.first)
                m.first = *e.date;
            if (!m.last.isValid() || *e.date > m.last)
                m.last = *e.date;
        }
        each << m;
    }
    std::stable_sort(each.begin(), each.end(),
                     [](const StatementMovement& a, const StatementMovement& b) {
                         return a.accountId != b.accountId ? a.accountId < b.accountId
                                                           : a.first < b.first;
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
    }
    std::sort(out.begin(), out.end(), [](const StatementMovement& a, const StatementMovement& b) {
        return a.statement < b.statement;
    });
    return out;
}

} // namespace wbq
