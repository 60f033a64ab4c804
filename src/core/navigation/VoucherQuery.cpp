#include "VoucherQuery.h"

#include "data/Conversions.h"
#include "data/DateText.h"
#include "data/DbValues.h"
#include "data/SqlFunctions.h"
#include "navigation/SearchIndex.h"
#include "reconcile/Reconciliation.h"
#include "vouchers/Booking.h"

#include <algorithm>
#include <cmath>

namespace wbq {

namespace {

QString day(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// BUDAT within [first, last] by day; the text comparison uses the BUDAT index.
constexpr const char* DayRange = "BUDAT >= ? AND BUDAT < ?";
void addDayRange(VoucherQuery& q, const QDate& first, const QDate& last) {
    q.conditions << QLatin1String(DayRange);
    q.params << day(first) << DayEndKey(last);
}

// The vouchers of a kind or group. Within a period the date index finds
// them (the "+" keeps SQLite from reading every voucher of the kind through
// the kind's index); without one the kind's index reads them all, and the
// newest ones for the first screen come along the date index.
QString ownerCondition(NaviMode mode) {
    if (mode == NaviMode::ByKind)
        return QStringLiteral("KIND_ID=?");
    if (mode == NaviMode::ByGroup)
        return QStringLiteral("KIND_ID IN (SELECT KIND_ID FROM GRP2KIND WHERE GRP_ID=?)");
    return {};
}

void addOwner(VoucherQuery& q, NaviMode mode, qint64 id, bool withinPeriod) {
    const QString condition = ownerCondition(mode);
    if (condition.isEmpty())
        return;
    const QString byDate = QLatin1Char('+') + condition;
    if (!withinPeriod && q.conditions.isEmpty()) {
        q.firstConditions << byDate;
        q.firstConditionsCovered = true;
    }
    q.conditions << (withinPeriod ? byDate : condition);
    q.params << id;
}

// The month totals' form of the vouchers of a kind or group ('mode', 'id';
// every kind in the date structure) in the whole months from 'first' to
// 'last' (invalid: every month).
VoucherQuery::MonthTotals monthTotals(NaviMode mode, qint64 id, const QDate& first = {},
                                      const QDate& last = {}) {
    VoucherQuery::MonthTotals t;
    t.kinds = ownerCondition(mode);
    if (!t.kinds.isEmpty())
        t.params << id;
    if (first.isValid()) {
        t.fromMonth = first.toString(QStringLiteral("yyyy-MM"));
        t.toMonth = last.toString(QStringLiteral("yyyy-MM"));
    }
    return t;
}

// Quarter 1 gives month 3 - 2 = 1, quarter 4 gives 12 - 2 = 10.
QDate quarterStart(int year, int quarter) {
    return {year, quarter * 3 - 2, 1};
}

QString ownerPrefix(NaviMode mode, const QString& text) {
    if (mode == NaviMode::ByKind)
        return QStringLiteral("Belegart: %1 - ").arg(text);
    if (mode == NaviMode::ByGroup)
        return QStringLiteral("Beleggruppe: %1 - ").arg(text);
    return {};
}

// The list's order: newest day first, kinds by name, the later booking
// first within both.
constexpr QLatin1StringView ListOrder(" ORDER BY BUDAT DESC, KNAME COLLATE GERMAN, ID DESC");

// The list's order for rows found by a pass over the table: sorted once
// found, not read along the date index, which leads to every row in turn.
QLatin1StringView listOrder(const VoucherQuery& q, bool byDate = false) {
    return q.readsTable && !byDate
               ? QLatin1StringView(" ORDER BY +BUDAT DESC, KNAME COLLATE GERMAN, ID DESC")
               : ListOrder;
}

SqlQuery selectionSql(const VoucherQuery& q, qint64 accountId, QLatin1StringView columns,
                      QLatin1StringView order, int limit, bool first = false,
                      QLatin1StringView from = QLatin1StringView("SEL_VOUCHER01")) {
    QStringList where = first && !q.firstConditions.isEmpty() ? q.firstConditions : q.conditions;
    QVariantList values = q.params;
    if (accountId > 0) {
        where << QStringLiteral("ACCOUNT_ID=?");
        values << accountId;
    }
    QString text = QLatin1String("SELECT ") + columns + QLatin1String(" FROM ") + from;
    if (!where.isEmpty())
        text += QLatin1String(" WHERE ") + where.join(QLatin1String(" AND "));
    text += order;
    if (limit > 0)
        text += QStringLiteral(" LIMIT %1").arg(limit);
    return {text, values};
}

} // namespace

SqlQuery FirstRowsOfIds(const QString& jsonIds, int rows) {
    return {QStringLiteral("SELECT * FROM SEL_VOUCHER01 WHERE ID IN (SELECT value FROM "
                           "json_each(?))") +
                ListOrder + QStringLiteral(" LIMIT %1").arg(rows),
            {jsonIds}};
}

SqlQuery VoucherQuery::sql(qint64 accountId, QLatin1StringView columns) const {
    return selectionSql(*this, accountId, columns, listOrder(*this), limit);
}

SqlQuery VoucherQuery::unorderedSql(qint64 accountId) const {
    return selectionSql(*this, accountId, QLatin1StringView("*"),
                        limit > 0 ? listOrder(*this) : QLatin1StringView(), limit);
}

SqlQuery VoucherQuery::firstRowsSql(qint64 accountId, int rows, bool byDate) const {
    const int n = limit > 0 ? std::min(limit, rows) : rows;
    return selectionSql(*this, accountId, QLatin1StringView("*"), listOrder(*this, byDate), n,
                        byDate);
}

SqlQuery VoucherQuery::probeSql(qint64 accountId, int rows) const {
    const int n = limit > 0 ? std::min(limit, rows) : rows;
    return selectionSql(*this, accountId, QLatin1StringView("ID"), {}, n);
}

SqlQuery VoucherQuery::idsSql(qint64 accountId, bool fromTable, bool byDate) const {
    if (limit > 0) // the order decides the rows
        return selectionSql(*this, accountId,
                            QLatin1StringView("ID, BUDAT, KIND_ID, INCOME, AMOUNT_EX"),
                            listOrder(*this), limit);
    // the table under the view's name: the conditions name no column of
    // the kinds or accounts, some name the view
    return selectionSql(
        *this, accountId,
        fromTable ? QLatin1StringView(
                        "ID, BUDAT, KIND_ID, INCOME, iif(INCOME=0, AMOUNT*-1, AMOUNT) AS AMOUNT_EX")
                  : QLatin1StringView("ID, BUDAT, KIND_ID, INCOME, AMOUNT_EX"),
        readsTable ? QLatin1StringView(" ORDER BY +BUDAT DESC")
                   : QLatin1StringView(" ORDER BY BUDAT DESC"),
        0, byDate,
        fromTable ? QLatin1StringView("VOUCHER AS SEL_VOUCHER01")
                  : QLatin1StringView("SEL_VOUCHER01"));
}

SqlQuery VoucherQuery::kindAmountsSql(qint64 accountId, bool fromTable) const {
    return selectionSql(
        *this, accountId,
        fromTable && limit == 0
            ? QLatin1StringView("KIND_ID, INCOME, iif(INCOME=0, AMOUNT*-1, AMOUNT) AS AMOUNT_EX")
            : QLatin1StringView("KIND_ID, INCOME, AMOUNT_EX"),
        limit > 0 ? listOrder(*this) : QLatin1StringView(), limit, false,
        fromTable && limit == 0 ? QLatin1StringView("VOUCHER AS SEL_VOUCHER01")
                                : QLatin1StringView("SEL_VOUCHER01"));
}

QString MonthName(int month) {
    static const char* const names[] = {"Januar",    "Februar", "März",     "April",
                                        "Mai",       "Juni",    "Juli",     "August",
                                        "September", "Oktober", "November", "Dezember"};
    // A month outside 1 to 12 gives an empty string instead of reading past the array.
    return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

VoucherSelection NaviSelection(const NaviNode& node, NaviMode mode, const QDate& today) {
    VoucherSelection s;
    switch (node.type) {
    case NaviNodeType::Top100:
        s.caption = QStringLiteral("Top 100");
        s.query.limit = 100;
        break;
    case NaviNodeType::CurrentMonth: {
        s.caption = QStringLiteral("aktueller Monat");
        const QDate first(today.year(), today.month(), 1);
        addDayRange(s.query, first, first.addMonths(1).addDays(-1));
        s.query.monthTotals = monthTotals(NaviMode::ByDate, 0, first, first);
        break;
    }
    case NaviNodeType::CurrentQuarter: {
        s.caption = QStringLiteral("aktuelles Quartal");
        const QDate first = quarterStart(today.year(), (today.month() + 2) / 3);
        addDayRange(s.query, first, first.addMonths(3).addDays(-1));
        s.query.monthTotals = monthTotals(NaviMode::ByDate, 0, first, first.addMonths(2));
        break;
    }
    case NaviNodeType::CurrentYear:
        s.caption = QStringLiteral("aktuelles Jahr");
        addDayRange(s.query, QDate(today.year(), 1, 1), QDate(today.year(), 12, 31));
        s.query.monthTotals =
            monthTotals(NaviMode::ByDate, 0, QDate(today.year(), 1, 1), QDate(today.year(), 12, 1));
        break;
    case NaviNodeType::Quarter: {
        s.caption = ownerPrefix(mode, node.ownerText) +
                    QStringLiteral("Quartal %1.%2").arg(node.quarter).arg(node.year);
        const QDate first = quarterStart(node.year, node.quarter);
        addDayRange(s.query, first, first.addMonths(3).addDays(-1));
        addOwner(s.query, mode, node.id, true);
        s.query.monthTotals = monthTotals(mode, node.id, first, first.addMonths(2));
        break;
    }
    case NaviNodeType::Month: {
        s.caption = ownerPrefix(mode, node.ownerText) +
                    QStringLiteral("%1 %2").arg(MonthName(node.month)).arg(node.year);
        const QDate first(node.year, node.month, 1);
        addDayRange(s.query, first, first.addMonths(1).addDays(-1));
        addOwner(s.query, mode, node.id, true);
        s.query.monthTotals = monthTotals(mode, node.id, first, first);
        break;
    }
    case NaviNodeType::Kind:
        s.caption = QStringLiteral("Belegart: %1").arg(node.ownerText);
        addOwner(s.query, NaviMode::ByKind, node.id, false);
        s.query.monthTotals = monthTotals(NaviMode::ByKind, node.id);
        break;
    case NaviNodeType::Group:
        s.caption = QStringLiteral("Beleggruppe: %1").arg(node.ownerText);
        addOwner(s.query, NaviMode::ByGroup, node.id, false);
        s.query.monthTotals = monthTotals(NaviMode::ByGroup, node.id);
        break;
    case NaviNodeType::Unconfirmed:
        s.caption = QStringLiteral("nicht von der Bank bestätigt");
        s.query.conditions << UnconfirmedCondition(QStringLiteral("SEL_VOUCHER01"));
        break;
    case NaviNodeType::WithoutDocument:
        // transfers between the household's accounts need no receipt
        s.caption = QStringLiteral("ohne Beleg: Ausgaben %1 ab %2")
                        .arg(today.year())
                        .arg(GermanCentsText(node.cents));
        s.query.conditions << QStringLiteral("INCOME=0") << QStringLiteral("KIND_ID>0")
                           << QStringLiteral("AMOUNT>=?")
                           << QStringLiteral("NOT EXISTS (SELECT 1 FROM VOUCHERDOC D WHERE "
                                             "D.VOUCHER_ID=SEL_VOUCHER01.ID)");
        s.query.params << double(node.cents) / 100.0 - 0.005;
        addDayRange(s.query, QDate(today.year(), 1, 1), QDate(today.year(), 12, 31));
        break;
    }
    return s;
}

// strftime yields NULL for text SQLite cannot read as a date; DISTINCT folds those into one NULL
// row, which the loop drops. With the year first, sorting the text also sorts by time.
QStringList QuarterGroupsByScan(Database& db) {
    QStringList groups;
    for (Statement st = db.ExecSql(QStringLiteral(
             "SELECT DISTINCT strftime('%Y', BUDAT) || '.Q' || "
             "((CAST(strftime('%m', BUDAT) AS INTEGER) + 2) / 3) AS DATEGRP FROM VOUCHER "
             "WHERE BUDAT IS NOT NULL ORDER BY DATEGRP"));
         !st.eof(); st.moveNext())
        if (!st.value(0).isNull())
            groups << st.value(0).toString();
    return groups;
}

QStringList QuarterGroups(Database& db) {
    // Every booking date is written as ISO text: the quarters are found by
    // jumping through the date index from one quarter to the next, a look-up
    // per quarter instead of a pass over every voucher. A date in any other
    // shape sends the question to the full pass.
    const auto any = [&db](const QString& where, const QVariantList& params) {
        return !db.ExecSql(QStringLiteral("SELECT 1 FROM VOUCHER WHERE %1 LIMIT 1").arg(where),
                           params)
                    .eof();
    };
    // Probes both ends of the expected text range. Values stored as numbers sort before text in
    // SQLite and so fall under the first test. "~" sorts after digits, "T" and the space, so a
    // time on the last day does not trip the second. NULL dates match neither.
    if (any(QStringLiteral("BUDAT<?"), {QStringLiteral("0000-01-01")}) ||
        any(QStringLiteral("BUDAT>=?"), {QStringLiteral("9999-12-31~")}))
        return QuarterGroupsByScan(db);
    QStringList groups;
    QString from = QStringLiteral("0000-01-01");
    for (;;) {
        Statement st =
            db.ExecSql(QStringLiteral("SELECT min(BUDAT) FROM VOUCHER WHERE BUDAT>=?"), {from});
        // min over no rows still returns one row, holding NULL, so it is the NULL that ends the
        // walk.
        if (st.eof() || st.value(0).isNull())
            return groups;
        const QString text = st.rawText(0);
        const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        const QString time = text.mid(11);
        // The jumps rely on text order matching date order, so the value must be a bare day, or a
        // day with "T" or a space and a valid time. Anything else discards the quarters found so
        // far and starts the full pass.
        const bool iso = day.isValid() &&
                         (text.size() == 10 ||
                          ((text.at(10) == QLatin1Char('T') || text.at(10) == QLatin1Char(' ')) &&
                           (QTime::fromString(time, QStringLiteral("HH:mm:ss")).isValid() ||
                            QTime::fromString(time, QStringLiteral("HH:mm")).isValid() ||
                            QTime::fromString(time, QStringLiteral("HH:mm:ss.zzz")).isValid())));
        if (!iso)
            return QuarterGroupsByScan(db);
        const int quarter = (day.month() + 2) / 3;
        // Padding the year to four digits gives the same text as %Y in the full pass.
        groups << QStringLiteral("%1.Q%2").arg(day.year(), 4, 10, QLatin1Char('0')).arg(quarter);
        // For 2009-08-14 the quarter is 3, and September 1 plus one month gives 2009-10-01, so the
        // next look-up skips the remaining vouchers of that quarter.
        from = QDate(day.year(), quarter * 3, 1).addMonths(1).toString(Qt::ISODate);
    }
}

// Reports the first failure only. Blank amounts pass as no bound, but both dates are required;
// fields 2 and 3 are the from and to dates.
std::optional<Refusal> CheckSearchCriteria(const SearchCriteria& c) {
    if (!c.amountFrom.trimmed().isEmpty() && !ReadAmountCents(c.amountFrom))
        return Refusal{InvalidAmountMessage(), 0};
    if (!c.amountTo.trimmed().isEmpty() && !ReadAmountCents(c.amountTo))
        return Refusal{InvalidAmountMessage(), 1};
    if (!c.from.isValid())
        return Refusal{InvalidDateMessage(), 2};
    if (!c.to.isValid())
        return Refusal{InvalidDateMessage(), 3};
    return std::nullopt;
}

namespace {

// 'shortMatch' is the index's trigrams that hold a text of one or two
// characters.
VoucherSelection searchSelection(const SearchCriteria& c,
                                 const std::optional<QString>& shortMatch) {
    VoucherSelection s;
    VoucherQuery& q = s.query;
    bool everyRemark = false;
    if (!c.text.isEmpty()) {
        // a substring in German upper case, every character as typed
        // (the few kind names once, not once per voucher); the text index
        // gives the remarks that may hold it, each of which is compared
        const QString needle = GermanUpper(c.text);
        const QString match = shortMatch ? *shortMatch : SearchIndexMatch(c.text);
        // the documents' names and text layers, few beside the vouchers
        const QString documents = QStringLiteral(
            "OR %1ID IN (SELECT VOUCHER_ID FROM VOUCHERDOC WHERE DOCUMENT_ID IN "
            "(SELECT ID FROM DOCUMENT WHERE GCONTAINS(NAME, ?) OR GCONTAINS(TXT, ?)))");
        if (match.isEmpty() && !shortMatch) {
            everyRemark = true;
            q.conditions << QStringLiteral(
                                "(KIND_ID IN (SELECT ID FROM KIND WHERE GCONTAINS(KNAME, ?)) "
                                "OR GCONTAINS(REM, ?) %1)")
                                .arg(documents.arg(QString()));
            q.params << needle << needle << needle << needle;
        } else {
            QString found =
                QStringLiteral("(%1KIND_ID IN (SELECT ID FROM KIND WHERE GCONTAINS(KNAME, ?)) ");
            q.params << needle;
            if (!match.isEmpty()) {
                found += QStringLiteral(
                    "OR (%1ID IN (SELECT rowid FROM VOUCHER_SEARCH WHERE VOUCHER_SEARCH MATCH ?) "
                    "AND GCONTAINS(REM, ?)) ");
                q.params << match << needle;
            }
            if (shortMatch) {
                // the remarks of one or two characters, which have no trigram
                found += QStringLiteral("OR %1ID IN (SELECT ID FROM VOUCHER WHERE length(REM) "
                                        "BETWEEN 1 AND 2 AND GCONTAINS(REM, ?)) ");
                q.params << needle;
            }
            found += QStringLiteral("%2)");
            q.conditions << found.arg(QString(), documents.arg(QString()));
            // the newest hits along the date index, each checked against the
            // kinds and the remarks found, which the date index carries
            q.firstConditions << found.arg(QStringLiteral("+"), documents.arg(QLatin1Char('+')));
            q.params << needle << needle;
        }
    }
    if (const auto from = ParseAmountText(c.amountFrom)) {
        q.conditions << QStringLiteral("AMOUNT >= ?");
        q.params << std::fabs(*from) - 0.005;
    }
    if (const auto to = ParseAmountText(c.amountTo)) {
        q.conditions << QStringLiteral("AMOUNT <= ?");
        q.params << std::fabs(*to) + 0.005;
    }
    if (c.accountId > 0) {
        q.conditions << QStringLiteral("ACCOUNT_ID=?");
        q.params << c.accountId;
    }
    addDayRange(q, c.from, c.to);
    if (!q.firstConditions.isEmpty())
        q.firstConditions << q.conditions.mid(1);
    if (everyRemark) {
        // Every remark is compared: the whole list reads the table in its
        // own order, far quicker than along an index that leads to every
        // row; the first screen comes along the date index from the newest.
        q.readsTable = true;
        q.firstConditions = q.conditions;
        for (QString& condition : q.conditions) {
            if (condition == QLatin1String(DayRange))
                condition = QStringLiteral("+BUDAT >= ? AND +BUDAT < ?");
            else if (condition == QLatin1String("ACCOUNT_ID=?"))
                condition = QStringLiteral("+ACCOUNT_ID=?");
        }
    }
    const auto shown = [](const QString& t) { return t.isEmpty() ? QStringLiteral("---") : t; };
    s.caption = QStringLiteral("gefunde Belege zu '%1' / %2 - %3 / %4 - %5 / Konto %6")
                    .arg(c.text, shown(c.amountFrom), shown(c.amountTo),
                         c.from.toString(QStringLiteral("dd.MM.yyyy")),
                         c.to.toString(QStringLiteral("dd.MM.yyyy")),
                         c.accountId > 0 ? c.accountText : QStringLiteral("---"));
    return s;
}

} // namespace

VoucherSelection SearchSelection(const SearchCriteria& c) {
    return searchSelection(c, std::nullopt);
}

VoucherSelection SearchSelection(Database& db, const SearchCriteria& c) {
    // a look into the index's terms takes about as long as comparing 100
    // remarks: no more looks than the pass would take
    const qint64 vouchers =
        c.text.isEmpty() || c.text.size() > 2
            ? 0
            : db.ExecSql(QStringLiteral("SELECT max(ID) FROM VOUCHER")).integer(0);
    return searchSelection(
        c, SearchIndexShortMatch(db, c.text, ShortSearchRemarks,
                                 int(std::clamp<qint64>(vouchers / 100, 500, 1 << 20))));
}

QPair<QDate, QDate> QuickRangeDates(QuickRange range, const QDate& t) {
    switch (range) {
    case QuickRange::Week: {
        // Qt counts Monday as 1: a Wednesday goes back 2 days and a Sunday 6, while a Monday goes
        // back 7, to the week before.
        const int back = t.dayOfWeek() == 1 ? 7 : t.dayOfWeek() - 1;
        const QDate monday = t.addDays(-back);
        return {monday, monday.addDays(6)};
    }
    case QuickRange::Month: {
        QDate first(t.year(), t.month(), 1);
        // On 2024-03-01 this steps back to February, giving 2024-02-01 to 2024-02-29.
        if (t.day() == 1)
            first = first.addMonths(-1);
        return {first, first.addMonths(1).addDays(-1)};
    }
    case QuickRange::Quarter: {
        const QDate first(t.year(), (t.month() - 1) / 3 * 3 + 1, 1);
        return {first, first.addMonths(3).addDays(-1)};
    }
    case QuickRange::Year: {
        // All of January counts, not just its first day: 2024-01-20 gives 2023, 2024-02-01 gives
        // 2024.
        const int year = t.month() == 1 ? t.year() - 1 : t.year();
        return {QDate(year, 1, 1), QDate(year, 12, 31)};
    }
    }
    return {};
}

} // namespace wbq
