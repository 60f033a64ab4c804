/*
 * Stores the bank's own entries in BANKROW during an import, and later sets the entries of one day
 * beside the account's vouchers. KeepBankRows writes the table and CompareDay reads it; both
 * address a day by its midnight value. Storing counts equal entries within the run and adds only
 * as many as the table still lacks, so reading the same statement twice adds nothing. Comparing
 * pairs the two sides in memory and changes nothing in the database.
 */
#include "BankRows.h"

#include "data/Amount.h"
#include "data/Conversions.h"
#include "data/Database.h"
#include "data/SqlValues.h"
#include "exchange/StatementImport.h"

#include <QHash>
#include <functional>

namespace wbq {

namespace {

// Gathers all rows of the run that share a key; reference and text are those of the first such
// row.
struct RunRow {
    qint64 account = 0;
    QDate day;
    qint64 cents = 0;
    QString reference;
    QString text;
    int count = 0; // how often the run holds the entry
};

// One bank entry: its reference identifies it; without one, its amount and text.
QString entryKey(qint64 account, const QDate& day, qint64 cents, const QString& reference,
                 const QString& text) {
    // With a reference the text stays out of the key, so the same booking read with other wording
    // still counts as one entry. Reference and text go in through a single arg call, so a percent
    // sequence inside the reference is not taken for a placeholder.
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(account)
        .arg(day.toString(Qt::ISODate))
        .arg(cents)
        .arg(reference, reference.isEmpty() ? text : QString());
}

// DAY is stored and queried by equality in this one form; a value with another time of day would
// not be found again.
QDateTime dayValue(const QDate& day) {
    return QDateTime(day, QTime(0, 0));
}

} // namespace

void KeepBankRows(Database& db, const StatementImport& import) {
    if (!HasTable(db, QStringLiteral("BANKROW")))
        return;
    QList<RunRow> rows;
    QHash<QString, qsizetype> index;
    for (const ImportRow& row : import.rows) {
        const qint64 account = import.accounts.value(row.statement, -1);
        // An unknown account comes back as -1 and drops out here. Date and amount must be tested
        // before the key dereferences them. Rows marked as duplicates do not raise the count
        // either.
        if (account < 1 || !row.date || !row.cents || row.state == ImportRow::State::Pending ||
            row.state == ImportRow::State::Unreadable || row.state == ImportRow::State::Duplicate)
            continue;
        const QString key = entryKey(account, *row.date, *row.cents, row.reference, row.remark);
        auto it = index.find(key);
        if (it == index.end()) {
            // The index holds the position the row is about to get, so the size must be taken
            // before the append. Rows keep the order of the run, which becomes their order within
            // the day.
            it = index.insert(key, rows.size());
            rows << RunRow{account, *row.date, *row.cents, row.reference, row.remark};
        }
        ++rows[*it].count;
    }
    for (const RunRow& r : rows) {
        const qint64 kept =
            r.reference.isEmpty()
                ? db.ExecSql(QStringLiteral("SELECT count(*) FROM BANKROW WHERE ACCOUNT_ID=? AND "
                                            "DAY=? AND REF='' AND CENTS=? AND TXT=?"),
                             {r.account, dayValue(r.day), r.cents, r.text})
                      .value(0)
                      .toLongLong()
                : db.ExecSql(QStringLiteral("SELECT count(*) FROM BANKROW WHERE ACCOUNT_ID=? AND "
                                            "DAY=? AND REF=? AND CENTS=?"),
                             {r.account, dayValue(r.day), r.reference, r.cents})
                      .value(0)
                      .toLongLong();
        // With 3 in the run and 1 kept, this runs for k = 1 and 2 and adds two rows; with 3 kept
        // it adds none. The aggregate max(N) gives a row even for a day without entries, so the
        // first one is numbered 1.
        for (qint64 k = kept; k < r.count; ++k)
            db.ExecSql(QStringLiteral("INSERT INTO BANKROW (ACCOUNT_ID, DAY, N, CENTS, REF, TXT) "
                                      "SELECT ?1, ?2, coalesce(max(N), 0) + 1, ?3, ?4, ?5 FROM "
                                      "BANKROW WHERE ACCOUNT_ID=?1 AND DAY=?2"),
                       {r.account, dayValue(r.day), r.cents, r.reference, r.text});
    }
}

QList<DayLine> CompareDay(Database& db, qint64 account, const QDate& day) {
    struct Candidate {
        DayVoucher voucher;
        QStringList references;
        bool confirmedToday = false;
        bool taken = false;
    };
    QList<Candidate> vouchers;
    // The query reads IMPREF, so the table must exist; without it no voucher is listed. The UNION
    // brings in a voucher dated on another day when the day's statement confirmed it, and lists
    // one that meets both conditions once.
    if (HasTable(db, QStringLiteral("IMPREF"))) {
        for (Statement st = db.ExecSql(
                 QStringLiteral(
                     "SELECT V.ID, V.BUDAT, K.KNAME, iif(V.INCOME=1, %1, -%1), V.REM, EXISTS "
                     "(SELECT 1 FROM IMPREF R WHERE R.VOUCHER_ID=V.ID), EXISTS (SELECT 1 FROM "
                     "IMPREF R WHERE R.VOUCHER_ID=V.ID AND R.DAY=?2), (SELECT group_concat(R.REF, "
                     "char(10)) FROM IMPREF R WHERE R.VOUCHER_ID=V.ID AND R.ACCOUNT_ID=?1 AND "
                     "R.REF<>'') FROM VOUCHER V LEFT JOIN KIND K ON K.ID=V.KIND_ID WHERE "
                     "V.INCOME IN (0, 1) AND V.ID IN (SELECT ID FROM VOUCHER WHERE ACCOUNT_ID=?1 "
                     "AND BUDAT>=?3 AND BUDAT<?4 UNION SELECT VOUCHER_ID FROM IMPREF WHERE "
                     "ACCOUNT_ID=?1 AND DAY=?2) ORDER BY V.BUDAT, V.ID")
                     .arg(CentsSql(QStringLiteral("V.AMOUNT"))),
                 {account, dayValue(day), day.toString(Qt::ISODate), DayEndKey(day)});
             !st.eof(); st.moveNext()) {
            Candidate c;
            c.voucher.id = st.value(0).toLongLong();
            c.voucher.date = st.value(1).toDateTime().date();
            c.voucher.kind = VariantToString(st.value(2));
            c.voucher.cents = qint64(st.value(3).toDouble());
            c.voucher.remark = VariantToString(st.value(4));
            c.voucher.confirmed = st.value(5).toInt() != 0;
            c.confirmedToday = st.value(6).toInt() != 0;
            const QString refs = VariantToString(st.value(7));
            // Splitting an empty string would give a list with one empty reference, hence the
            // test.
            if (!refs.isEmpty())
                c.references = refs.split(QLatin1Char('\n'));
            vouchers << c;
        }
    }
    QList<DayLine> lines;
    if (HasTable(db, QStringLiteral("BANKROW")))
        for (Statement st = db.ExecSql(QStringLiteral("SELECT CENTS, REF, TXT FROM BANKROW WHERE "
                                                      "ACCOUNT_ID=? AND DAY=? ORDER BY N"),
                                       {account, dayValue(day)});
             !st.eof(); st.moveNext())
            lines << DayLine{std::nullopt,
                             DayBankRow{st.value(0).toLongLong(), st.value(1).toString(),
                                        VariantToString(st.value(2))}};
    // the bank's reference first, then the amount: a voucher the statement of
    // the day confirmed, then one of the day
    const std::function<bool(const Candidate&, const DayBankRow&)> rules[] = {
        [](const Candidate& c, const DayBankRow& b) {
            // Amounts are not compared here, so a pair made by reference may differ in cents.
            return !b.reference.isEmpty() && c.references.contains(b.reference);
        },
        [](const Candidate& c, const DayBankRow& b) {
            return c.confirmedToday && c.voucher.cents == b.cents;
        },
        [&day](const Candidate& c, const DayBankRow& b) {
            return c.voucher.date == day && c.voucher.cents == b.cents;
        },
    };
    // The rules form the outer loop so that a stronger match on a later row beats a weaker one on
    // an earlier row. Take two bank rows of -5000, only the second with a reference, and two
    // vouchers of -5000, the first carrying that reference: the second row takes the first
    // voucher, and the other voucher is left for the first row.
    for (const auto& rule : rules)
        for (DayLine& line : lines) {
            if (line.voucher)
                continue;
            for (Candidate& c : vouchers)
                if (!c.taken && rule(c, *line.bank)) {
                    // A voucher stands for one bank row at most; equal amounts on a day therefore
                    // need as many vouchers as rows.
                    c.taken = true;
                    line.voucher = c.voucher;
                    break;
                }
        }
    // Appended only after the pairing, because the rules dereference the bank side of each line
    // and these lines have none.
    for (const Candidate& c : vouchers)
        if (!c.taken)
            lines << DayLine{c.voucher, std::nullopt};
    return lines;
}

} // namespace wbq
