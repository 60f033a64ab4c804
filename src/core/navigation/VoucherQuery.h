#pragma once

#include "masterdata/Refusal.h"

#include "data/Database.h"

#include <QDate>
#include <QStringList>
#include <optional>

namespace wbq {

// A selection of vouchers over SEL_VOUCHER01: its conditions with their
// bound values. The list adds the account of its account selector.
struct VoucherQuery {
    QStringList conditions; // joined with AND
    QVariantList params;
    int limit = 0; // 0: all rows
    // The same conditions written for reading the newest rows along the date
    // index (the list's first screen of a kind of many vouchers); empty
    // where 'conditions' serve both.
    QStringList firstConditions;
    // Whether the date index holds every column 'firstConditions' name (a
    // kind's or group's vouchers): the whole list is then read along it
    // when its rows lie densely there.
    bool firstConditionsCovered = false;
    // Whether 'conditions' compare every row of the table (as a search for
    // fewer letters than the text index holds): a pass reads the table in
    // its own order and sorts what it finds.
    bool readsTable = false;
    // The same vouchers as the month totals (VOUCHER_MONTHS) hold them,
    // where the conditions name only kinds and whole months: the kinds'
    // condition on its KIND_ID (empty: every kind) with its values, and the
    // months "yyyy-MM" from..to (empty: every month). None for any other
    // selection.
    struct MonthTotals {
        QString kinds;
        QVariantList params;
        QString fromMonth;
        QString toMonth;
    };
    std::optional<MonthTotals> monthTotals;

    // "SELECT * FROM SEL_VOUCHER01 WHERE ... ORDER BY BUDAT DESC, KNAME, ID DESC",
    // narrowed to one account when accountId > 0; a reader of many rows
    // names only the columns it needs.
    SqlQuery sql(qint64 accountId = 0, QLatin1StringView columns = QLatin1StringView("*")) const;
    // The same rows in no particular order, for a reader that sorts them
    // itself; with a limit the order decides the rows, so it stays.
    SqlQuery unorderedSql(qint64 accountId) const;
    // The first 'rows' rows in the order of sql(); 'byDate' reads them with
    // 'firstConditions' (when there are) along the date index.
    SqlQuery firstRowsSql(qint64 accountId, int rows, bool byDate = false) const;
    // "SELECT ID FROM ..." of at most 'rows' rows in no order: how many there
    // are, up to a bound (and, for a pass over the table, which).
    SqlQuery probeSql(qint64 accountId, int rows) const;
    // "SELECT ID, BUDAT, KIND_ID, INCOME, AMOUNT_EX ... ORDER BY BUDAT DESC":
    // the rows of one day in no particular order (but in the list's order
    // with a limit). 'fromTable' reads the voucher table itself, which must
    // then hold no voucher without its kind or account (the view's joins
    // would leave it out), so that the date index covers what is read;
    // 'byDate' as for firstRowsSql.
    SqlQuery idsSql(qint64 accountId, bool fromTable, bool byDate) const;
    // "SELECT KIND_ID, INCOME, AMOUNT_EX ..." in no particular order (in the
    // list's order with a limit): what sums per kind need; 'fromTable' as
    // for idsSql.
    SqlQuery kindAmountsSql(qint64 accountId, bool fromTable) const;
};

// The first 'rows' of these vouchers (a JSON array of their IDs) in the
// list's order.
SqlQuery FirstRowsOfIds(const QString& jsonIds, int rows);

// A selection with the caption the title pane shows for it.
struct VoucherSelection {
    QString caption;
    VoucherQuery query;
};

enum class NaviMode { ByDate = 0, ByKind = 1, ByGroup = 2 };

enum class NaviNodeType {
    Top100 = 1,
    CurrentYear = 3,
    Quarter = 4,
    CurrentQuarter = 5,
    Month = 6,
    CurrentMonth = 7,
    Kind = 9,
    Group = 10,
    // the vouchers on days the bank already reported that no statement
    // booked or matched, of every account the bank reported on
    Unconfirmed = 11,
    // this year's expenses from an amount on that have no document
    WithoutDocument = 12,
};

struct NaviNode {
    NaviNodeType type = NaviNodeType::Top100;
    qint64 id = -1; // the kind or group; 0 in the date structure
    int year = 0;
    int quarter = 0;
    int month = 0;
    QString ownerText; // the kind's or group's name (its own text for types 9 and 10)
    qint64 cents = 0;  // the amount from which a receipt is missing (type 12)
};

// "Januar" .. "Dezember".
QString MonthName(int month);

// The caption and query of a navigation node; "today" decides the current
// month, quarter and year.
VoucherSelection NaviSelection(const NaviNode& node, NaviMode mode, const QDate& today);

// The quarters that have vouchers, ascending, as "2009.Q3".
QStringList QuarterGroups(Database& db);
// The same from one pass over every voucher (dates in any shape SQLite reads).
QStringList QuarterGroupsByScan(Database& db);

struct SearchCriteria {
    QString text;
    QString amountFrom; // as typed, "" for none
    QString amountTo;
    QDate from{1970, 1, 1};
    QDate to{2500, 12, 31};
    qint64 accountId = 0; // 0: all accounts
    QString accountText;
};

// The search's caption and query. The text is found anywhere in the kind
// name, the remark or a document's name or text, whatever its case (German letters too); '%' and
// '_' in it are plain characters.
VoucherSelection SearchSelection(const SearchCriteria& criteria);
// The same, where the text index's terms narrow a text of one or two
// characters too when at most ShortSearchRemarks remarks may hold it (reading every
// remark is quicker for more).
VoucherSelection SearchSelection(Database& db, const SearchCriteria& criteria);
constexpr int ShortSearchRemarks = 200000;
// The amount bounds must be empty or amounts: "Betrag ungültig !!!" when
// not (field 0: from, 1: to).
std::optional<Refusal> CheckSearchCriteria(const SearchCriteria& criteria);

enum class QuickRange { Week, Month, Quarter, Year };
// The search's quick ranges: the period of today, where the first day of a
// period (January for the year) still belongs to the period before.
QPair<QDate, QDate> QuickRangeDates(QuickRange range, const QDate& today);

} // namespace wbq

Q_DECLARE_METATYPE(wbq::NaviNode)
