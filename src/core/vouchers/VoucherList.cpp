#include "VoucherList.h"

#include "data/Amount.h"
#include "data/UndoHistory.h"

#include "data/Conversions.h"
#include "data/DbError.h"
#include "data/DbValues.h"
#include "data/SqlValues.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace wbq {

namespace {

QHash<qint64, QStringList> groupNamesOfKinds(Database& db) {
    QHash<qint64, QStringList> groups;
    for (Statement st = db.ExecSql(
             QStringLiteral("SELECT GRP2KIND.KIND_ID, GRP.GNAME FROM GRP2KIND "
                            "INNER JOIN GRP ON GRP.ID=GRP2KIND.GRP_ID ORDER BY GRP2KIND.ID"));
         !st.eof(); st.moveNext())
        groups[st.value(0).toLongLong()] << st.value(1).toString();
    return groups;
}

// Where a row goes in the list's order: BUDAT descending as SQLite compares
// values (NULL, then numbers, then text and blobs byte by byte), the kind's
// place among the names in German order, the ID descending.
// Packed into 32 bytes: a list of half a million rows sorts with 16 MB of
// keys (a date text compares by its first 65,535 bytes).
struct SortKey {
    double number;
    qint64 id;
    quint32 textAt;
    int kindRank;
    int row;
    quint16 textSize;
    quint8 storageClass; // SQLite's: 1 integer, 2 real, 3 text, 4 blob, 5 NULL
};
static_assert(sizeof(SortKey) == 32);

// A date as the program stores it, "YYYY-MM-DD HH:MM:SS", is kept in the
// key itself, its 14 digits as a number (exact in a double): digit strings
// of one length compare as their numbers do. Other texts are kept beside.
constexpr quint16 PackedDate = 0xFFFF; // the key's textSize for such a date
constexpr qsizetype PackedDateSize = 19;

std::optional<double> packedDate(QByteArrayView t) {
    if (t.size() != PackedDateSize)
        return std::nullopt;
    qint64 digits = 0;
    for (qsizetype i = 0; i < PackedDateSize; ++i) {
        const char c = t[i];
        const char expected = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : 0;
        if (expected) {
            if (c != expected)
                return std::nullopt;
        } else if (c < '0' || c > '9') {
            return std::nullopt;
        } else {
            digits = digits * 10 + (c - '0');
        }
    }
    return double(digits);
}

// The text of a packed date again, for comparing it with another text.
void unpackDate(double number, char* out) {
    qint64 digits = qint64(number);
    for (qsizetype i = PackedDateSize - 1; i >= 0; --i) {
        if (i == 4 || i == 7) {
            out[i] = '-';
        } else if (i == 10) {
            out[i] = ' ';
        } else if (i == 13 || i == 16) {
            out[i] = ':';
        } else {
            out[i] = char('0' + digits % 10);
            digits /= 10;
        }
    }
}

int classRank(int storageClass) {
    switch (storageClass) {
    case 5:
        return 0;
    case 1:
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return 3;
    }
}

// The place of every kind's name in "ORDER BY KNAME COLLATE GERMAN"; kinds
// of the same name share it.
QHash<qint64, int> kindRanks(Database& db) {
    QHash<qint64, int> ranks;
    int rank = -1;
    std::optional<QByteArray> previous;
    for (Statement st =
             db.ExecSql(QStringLiteral("SELECT ID, KNAME FROM KIND ORDER BY KNAME COLLATE GERMAN"));
         !st.eof(); st.moveNext()) {
        const QByteArray name = st.isNull(1) ? QByteArray() : st.utf8(1).toByteArray() + '\0';
        if (!previous || *previous != name)
            ++rank;
        previous = name;
        ranks.insert(st.integer(0), rank);
    }
    return ranks;
}

// Reads the rows of a list statement (over SEL_VOUCHER01) into a result, a
// portion at a time; with 'keys', the sort key of every row as well.
class RowReader {
public:
    RowReader(Statement st, QHash<qint64, QStringList> groups, VoucherListResult& result,
              std::optional<QHash<qint64, int>> ranks)
        : st_(std::move(st)), groups_(std::move(groups)), result_(result),
          ranks_(std::move(ranks)) {
        cId_ = st_.columnIndex(QStringLiteral("ID"));
        cIncome_ = st_.columnIndex(QStringLiteral("INCOME"));
        cDate_ = st_.columnIndex(QStringLiteral("BUDAT"));
        cKind_ = st_.columnIndex(QStringLiteral("KIND_ID"));
        cName_ = st_.columnIndex(QStringLiteral("KNAME"));
        cSymbol_ = st_.columnIndex(QStringLiteral("SYMBL"));
        cAmount_ = st_.columnIndex(QStringLiteral("AMOUNT_EX"));
        cAccountId_ = st_.columnIndex(QStringLiteral("ACCOUNT_ID"));
        cAccount_ = st_.columnIndex(QStringLiteral("KTNR"));
        cRemark_ = st_.columnIndex(QStringLiteral("REM"));
        cSpecial_ = st_.columnIndex(QStringLiteral("SPEZIAL"));
    }

    // Reads up to 'rows' rows; true when the statement has no more.
    bool read(qint64 rows) {
        const bool sorting = ranks_.has_value();
        for (; !st_.eof() && rows > 0; st_.moveNext(), --rows) {
            VoucherRow& r = result_.rows.emplaceBack();
            r.id = st_.integer(cId_);
            r.income = int(st_.integer(cIncome_));
            // the storage class before the text: reading a blob as text makes it text
            const int dateClass = sorting ? st_.storageClass(cDate_) : 0;
            r.bookingDate = storedWallClock(st_.utf8(cDate_));
            if (!r.bookingDate.isValid()) // a date in another form, as it is read elsewhere
                r.bookingDate = st_.value(cDate_).toDateTime();
            r.kindId = st_.integer(cKind_);
            auto kind = kindTexts_.constFind(r.kindId);
            if (kind == kindTexts_.constEnd()) {
                QString text = QString::fromUtf8(st_.utf8(cName_));
                if (const auto it = groups_.constFind(r.kindId); it != groups_.constEnd())
                    text += QStringLiteral(" (%1)").arg(it->join(QLatin1String(", ")));
                kind = kindTexts_.insert(r.kindId, text);
            }
            r.kindText = st_.integer(cSpecial_) != 0 ? *kind + QLatin1Char('*') : *kind;
            r.symbol = int(st_.integer(cSymbol_));
            r.amount = st_.real(cAmount_);
            const qint64 accountId = st_.integer(cAccountId_);
            auto account = accountTexts_.constFind(accountId);
            if (account == accountTexts_.constEnd())
                account = accountTexts_.insert(accountId, QString::fromUtf8(st_.utf8(cAccount_)));
            r.account = *account;
            r.remark = sharedRemark(st_.utf8(cRemark_));
            r.newest = r.id == result_.newestId;
            cents_ += AmountToCents(r.amount);
            if (sorting)
                keys_.push_back(keyOf(dateClass, r.kindId, r.id, int(result_.rows.size() - 1)));
        }
        result_.sum = double(cents_) / 100.0;
        if (st_.eof())
            st_.close();
        return st_.eof();
    }

    // The rows into the list's order (when read with sort keys).
    void sort();

private:
    SortKey keyOf(int dateClass, qint64 kindId, qint64 id, int row) {
        SortKey k{st_.real(cDate_), id, quint32(dates_.size()), ranks_->value(kindId, -1), row, 0,
                  quint8(dateClass)};
        if (k.storageClass == 3 || k.storageClass == 4) {
            const QByteArrayView whole = st_.utf8(cDate_);
            if (const auto packed = k.storageClass == 3 ? packedDate(whole) : std::nullopt) {
                k.number = *packed;
                k.textSize = PackedDate;
            } else {
                const QByteArrayView text =
                    whole.first(std::min<qsizetype>(whole.size(), PackedDate - 1));
                k.textSize = quint16(text.size());
                dates_.append(text);
            }
        }
        return k;
    }

    // A household writes the same remarks again and again (the shop, the
    // rent, the standing order's text): each is made once and shared by its
    // rows, for the first remarks met up to a bound.
    QString sharedRemark(QByteArrayView utf8) {
        if (utf8.isEmpty())
            return {};
        const size_t key = qHash(utf8);
        const auto it = remarks_.constFind(key);
        if (it != remarks_.constEnd() && it->first == utf8)
            return it->second;
        QString text = QString::fromUtf8(utf8);
        if (it == remarks_.constEnd() && remarks_.size() < MaxSharedRemarks)
            remarks_.insert(key, {QByteArray(utf8.data(), utf8.size()), text});
        return text;
    }
    static constexpr qsizetype MaxSharedRemarks = 50000;

    Statement st_;
    QHash<qint64, QStringList> groups_;
    VoucherListResult& result_;
    std::optional<QHash<qint64, int>> ranks_;
    std::vector<SortKey> keys_;
    QByteArray dates_;
    // A list shows a few kinds and accounts many times: their texts are made
    // once and shared by the rows.
    QHash<qint64, QString> kindTexts_;
    QHash<qint64, QString> accountTexts_;
    QHash<size_t, std::pair<QByteArray, QString>> remarks_;
    qint64 cents_ = 0;
    int cId_, cIncome_, cDate_, cKind_, cName_, cSymbol_, cAmount_, cAccountId_, cAccount_,
        cRemark_, cSpecial_;
};

void RowReader::sort() {
    if (!ranks_)
        return;
    const char* text = dates_.constData();
    std::sort(keys_.begin(), keys_.end(), [text](const SortKey& a, const SortKey& b) {
        if (a.storageClass != b.storageClass || a.storageClass == 1 || a.storageClass == 2) {
            const int ca = classRank(a.storageClass);
            const int cb = classRank(b.storageClass);
            if (ca != cb)
                return ca > cb;
            if (ca == 1 && a.number != b.number)
                return a.number > b.number;
        }
        if (a.storageClass == 3 || a.storageClass == 4) {
            if (a.textSize == PackedDate && b.textSize == PackedDate) {
                if (a.number != b.number)
                    return a.number > b.number;
            } else {
                char aText[PackedDateSize], bText[PackedDateSize];
                const auto view = [text](const SortKey& k, char* own) {
                    if (k.textSize != PackedDate)
                        return QByteArrayView(text + k.textAt, k.textSize);
                    unpackDate(k.number, own);
                    return QByteArrayView(own, PackedDateSize);
                };
                const QByteArrayView at = view(a, aText), bt = view(b, bText);
                const int c =
                    std::memcmp(at.data(), bt.data(), size_t(std::min(at.size(), bt.size())));
                if (c != 0)
                    return c > 0;
                if (at.size() != bt.size())
                    return at.size() > bt.size();
            }
        }
        if (a.kindRank != b.kindRank)
            return a.kindRank < b.kindRank;
        return a.id > b.id;
    });
    // the rows into that order in place, cycle by cycle (position i takes
    // the row that keys[i] names)
    VoucherRow* rows = result_.rows.data();
    for (int start = 0; start < int(keys_.size()); ++start) {
        if (keys_[size_t(start)].row < 0)
            continue; // placed with an earlier cycle
        VoucherRow held = std::move(rows[start]);
        int at = start;
        for (;;) {
            const int from = std::exchange(keys_[size_t(at)].row, -1);
            if (from == start) {
                rows[at] = std::move(held);
                break;
            }
            rows[at] = std::move(rows[from]);
            at = from;
        }
    }
    keys_.clear();
    dates_.clear();
}

// Marks the rows a bank statement booked or matched: the few rows of a
// short list in one look-up, a long list against the set of all of them.
void markConfirmed(Database& db, VoucherListResult& result) {
    if (result.rows.isEmpty() || !HasTable(db, QStringLiteral("IMPREF")) ||
        db.ExecSql(QStringLiteral("SELECT 1 FROM IMPREF LIMIT 1")).eof())
        return;
    QString sql = QStringLiteral("SELECT DISTINCT VOUCHER_ID FROM IMPREF");
    if (result.rows.size() <= 1000) {
        QStringList ids;
        for (const VoucherRow& r : result.rows)
            ids << QString::number(r.id);
        sql += QStringLiteral(" WHERE VOUCHER_ID IN (%1)").arg(ids.join(QLatin1Char(',')));
    }
    QSet<qint64> confirmed;
    for (Statement st = db.ExecSql(sql); !st.eof(); st.moveNext())
        confirmed.insert(st.integer(0));
    for (VoucherRow& r : result.rows)
        r.confirmed = confirmed.contains(r.id);
}

// The IDs as a JSON array, for json_each().
QString jsonIds(const qint64* ids, qsizetype count) {
    QByteArray list = "[";
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            list += ',';
        list += QByteArray::number(ids[i]);
    }
    list += ']';
    return QString::fromLatin1(list);
}

VoucherListResult newResult(Database& db) {
    VoucherListResult result;
    const QVariant newest = GetSqlMax(db, QStringLiteral("ID"), QStringLiteral("VOUCHER"), {});
    result.newestId = newest.isValid() ? newest.toLongLong() : -1;
    return result;
}

} // namespace

VoucherListResult LoadVoucherRows(Database& db, const SqlQuery& query, bool showGroups) {
    VoucherListResult result = newResult(db);
    RowReader reader(db.ExecSql(query),
                     showGroups ? groupNamesOfKinds(db) : QHash<qint64, QStringList>(), result,
                     std::nullopt);
    reader.read(std::numeric_limits<qint64>::max());
    markConfirmed(db, result);
    return result;
}

VoucherListResult LoadVoucherRows(Database& db, const VoucherQuery& query, qint64 accountId,
                                  bool showGroups) {
    if (query.limit > 0) // a few rows through the date index, in order
        return LoadVoucherRows(db, query.sql(accountId), showGroups);
    VoucherRowReader reader(db, query, accountId, showGroups);
    return reader.finish();
}

VoucherListResult LoadFirstVoucherRows(Database& db, const VoucherQuery& query, qint64 accountId,
                                       bool showGroups, int rows) {
    bool byDate = false;
    if (!query.firstConditions.isEmpty()) {
        // many rows lie densely along the date index, so that its newest
        // entries hold the first screen; few are quicker found and sorted
        const int dense = rows * 20;
        std::vector<qint64> found;
        int count = 0;
        for (Statement st = db.ExecSql(query.probeSql(accountId, dense)); !st.eof();
             st.moveNext()) {
            if (query.readsTable)
                found.push_back(st.integer(0));
            ++count;
        }
        byDate = count >= dense;
        if (!byDate && query.readsTable) {
            // the pass over the table found every row: the first of them
            return LoadVoucherRows(
                db, FirstRowsOfIds(jsonIds(found.data(), qsizetype(found.size())), rows),
                showGroups);
        }
    }
    return LoadVoucherRows(db, query.firstRowsSql(accountId, rows, byDate), showGroups);
}

struct VoucherRowReader::State {
    explicit State(Database& d) : db(d), result(newResult(d)) {}
    Database& db;
    VoucherListResult result;
    std::optional<RowReader> reader;
};

VoucherRowReader::VoucherRowReader(Database& db, const VoucherQuery& query, qint64 accountId,
                                   bool showGroups)
    : s_(std::make_unique<State>(db)) {
    // Every row of the selection: SQLite would sort the whole wide rows; the
    // keys sort here in a fraction of the time.
    QHash<qint64, QStringList> groups =
        showGroups ? groupNamesOfKinds(db) : QHash<qint64, QStringList>();
    s_->reader.emplace(db.ExecSql(query.unorderedSql(accountId)), std::move(groups), s_->result,
                       kindRanks(db));
}

VoucherRowReader::~VoucherRowReader() = default;

bool VoucherRowReader::read(int rows) {
    return s_->reader->read(rows);
}

qsizetype VoucherRowReader::rowsRead() const {
    return s_->result.rows.size();
}

VoucherListResult VoucherRowReader::finish() {
    s_->reader->read(std::numeric_limits<qint64>::max());
    s_->reader->sort();
    s_->reader.reset();
    markConfirmed(s_->db, s_->result);
    return std::move(s_->result);
}

bool EveryVoucherHasKindAndAccount(Database& db) {
    // the totals name no kind and no account that is not there
    return db
        .ExecSql(QStringLiteral("SELECT 1 FROM VOUCHER_MONTHS WHERE VOUCHERS>0 AND KIND_ID NOT IN "
                                "(SELECT ID FROM KIND) UNION ALL SELECT 1 FROM VOUCHER_TOTALS "
                                "WHERE VOUCHERS>0 AND ACCOUNT_ID NOT IN (SELECT ID FROM ACCOUNTS) "
                                "LIMIT 1"))
        .eof();
}

// How a pass over the IDs of a selection reads them.
struct IdPass {
    bool fromTable = false; // the voucher table in place of the view
    bool byDate = false;    // along the date index, with 'firstConditions'
};

IdPass planIdPass(Database& db, const VoucherQuery& query, qint64 accountId) {
    IdPass pass;
    // With every voucher's kind and account there, the table is read in the
    // view's place, through the date index alone for a kind or group.
    pass.fromTable = EveryVoucherHasKindAndAccount(db);
    if (pass.fromTable && query.firstConditionsCovered) {
        // many rows lie densely along the date index, which holds what is
        // read of them; few are quicker found through their own index
        const int dense = 6000;
        int found = 0;
        for (Statement probe = db.ExecSql(query.probeSql(accountId, dense)); !probe.eof();
             probe.moveNext())
            ++found;
        pass.byDate = found >= dense;
    }
    return pass;
}

// Room for the IDs of every voucher of the file: what is not written to is
// not taken from memory, and the IDs are never copied as they grow.
size_t voucherCount(Database& db) {
    const QVariant vouchers =
        db.ExecSql(QStringLiteral("SELECT sum(VOUCHERS) FROM VOUCHER_TOTALS")).value(0);
    return size_t(std::max<qint64>(0, vouchers.toLongLong()));
}

// Reads the IDs of a list's rows (idsSql) as they come, newest day first,
// and puts the rows of each day into the list's order: kinds by name, the
// later booking first.
struct VoucherIdReader::State {
    State(Database& d, const VoucherQuery& q, qint64 account)
        : db(d), query(q), accountId(account) {}
    Database& db;
    VoucherQuery query;
    qint64 accountId;
    VoucherIdList list;
    std::optional<Statement> st;
    QHash<qint64, int> ranks;
    qint64 cents = 0;
    // the rows of the day being read, and that day's value as SQLite
    // compares it: a number, a text (blobs as bytes) or NULL
    struct DayRow {
        int kindRank;
        qint32 key;
        qint64 id;
    };
    std::vector<DayRow> day;
    int keyColumn = -1; // a VoucherListColumns::Column whose keys are kept
    bool keysFit = true;
    qint32 days = -1;
    int dayClass = 0;
    double dayNumber = 0;
    QByteArray dayText;
    std::optional<OnePassReading> cache;

    void start();
    bool sameDay(int storageClass) const;
    void endDay();
    // The statement closed and the cache as it was.
    void endPass();
};

void VoucherIdReader::State::start() {
    const IdPass pass = planIdPass(db, query, accountId);
    list.ids.reserve(voucherCount(db));
    if (keyColumn >= 0)
        list.keys.reserve(voucherCount(db));
    ranks = kindRanks(db);
    const SqlQuery sql = query.idsSql(accountId, pass.fromTable, pass.byDate);
    cache.emplace(db);
    st.emplace(db.ExecSql(sql.sql, sql.params));
}

void VoucherIdReader::State::endPass() {
    st->close();
    cache.reset();
}

bool VoucherIdReader::State::sameDay(int storageClass) const {
    const auto numeric = [](int c) { return c == 1 || c == 2; };
    if (numeric(storageClass) != numeric(dayClass))
        return false;
    if (numeric(storageClass))
        return st->real(1) == dayNumber;
    if (storageClass != dayClass)
        return false;
    return storageClass == 5 || st->utf8(1) == QByteArrayView(dayText);
}

void VoucherIdReader::State::endDay() {
    std::sort(day.begin(), day.end(), [](const DayRow& a, const DayRow& b) {
        return a.kindRank != b.kindRank ? a.kindRank < b.kindRank : a.id > b.id;
    });
    for (const DayRow& r : day)
        list.ids.push_back(r.id);
    if (keyColumn >= 0)
        for (const DayRow& r : day)
            list.keys.push_back(r.key);
    day.clear();
}

VoucherIdReader::VoucherIdReader(Database& db, const VoucherQuery& query, qint64 accountId)
    : s_(std::make_unique<State>(db, query, accountId)) {
    const QVariant newest = GetSqlMax(db, QStringLiteral("ID"), QStringLiteral("VOUCHER"), {});
    s_->list.newestId = newest.isValid() ? newest.toLongLong() : -1;
}

VoucherIdReader::VoucherIdReader(Database& db, const VoucherQuery& query, qint64 accountId,
                                 int keyColumn)
    : VoucherIdReader(db, query, accountId) {
    s_->keyColumn = keyColumn;
}

VoucherIdReader::~VoucherIdReader() = default;

bool VoucherIdReader::read(int rows) {
    State& s = *s_;
    if (!s.st)
        s.start();
    for (; !s.st->eof() && rows > 0; s.st->moveNext(), --rows) {
        // the storage class before the text: reading a blob as text makes it text
        const int storageClass = s.st->storageClass(1);
        if (s.day.empty() || !s.sameDay(storageClass)) {
            s.endDay();
            s.dayClass = storageClass;
            s.dayNumber = storageClass == 1 || storageClass == 2 ? s.st->real(1) : 0;
            s.dayText =
                storageClass == 3 || storageClass == 4 ? s.st->utf8(1).toByteArray() : QByteArray();
            ++s.days;
        }
        const qint64 cents = AmountToCents(s.st->real(4));
        qint32 key = 0;
        switch (s.keyColumn) {
        case VoucherListColumns::Direction:
            // as SQLite compares them: no direction before any
            key = s.st->isNull(3)
                      ? std::numeric_limits<qint32>::min()
                      : qint32(std::clamp<qint64>(s.st->integer(3),
                                                  std::numeric_limits<qint32>::min() + 1,
                                                  std::numeric_limits<qint32>::max()));
            break;
        case VoucherListColumns::Date:
            key = s.days;
            break;
        case VoucherListColumns::Kind:
            key = s.ranks.value(s.st->integer(2), -1); // (a list has no kind that is gone)
            break;
        case VoucherListColumns::Amount:
            s.keysFit = s.keysFit && cents >= std::numeric_limits<qint32>::min() &&
                        cents <= std::numeric_limits<qint32>::max();
            key = s.keysFit ? qint32(cents) : 0;
            break;
        default:
            break;
        }
        s.day.push_back({s.ranks.value(s.st->integer(2), -1), key, s.st->integer(0)});
        s.cents += cents;
    }
    if (!s.st->eof())
        return false;
    s.endDay();
    s.endPass();
    return true;
}

VoucherIdList VoucherIdReader::finish() {
    read(std::numeric_limits<int>::max());
    s_->list.sum = double(s_->cents) / 100.0;
    if (!s_->keysFit)
        s_->list.keys = {};
    return std::move(s_->list);
}

VoucherListResult LoadVoucherRowsById(Database& db, const qint64* ids, qsizetype count,
                                      bool showGroups) {
    VoucherListResult found = LoadVoucherRows(
        db,
        SqlQuery{QStringLiteral("SELECT * FROM SEL_VOUCHER01 WHERE ID IN (SELECT value FROM "
                                "json_each(?))"),
                 {jsonIds(ids, count)}},
        showGroups);
    // the rows in the order asked for
    QHash<qint64, int> at;
    for (int i = 0; i < found.rows.size(); ++i)
        at.insert(found.rows[i].id, i);
    VoucherListResult result;
    result.newestId = found.newestId;
    result.sum = found.sum;
    result.rows.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        if (const auto it = at.constFind(ids[i]); it != at.constEnd())
            result.rows.append(std::move(found.rows[*it]));
    return result;
}

VoucherIds SortedVoucherIds(Database& db, const VoucherQuery& query, qint64 accountId,
                            VoucherListColumns::Column column, bool ascending) {
    // the column as the list compares it, then the list's own order
    static const char* const expressions[] = {
        "S.INCOME",
        "S.BUDAT",
        "S.KNAME COLLATE GERMAN",
        "S.AMOUNT_EX",
        "EXISTS (SELECT 1 FROM IMPREF R WHERE R.VOUCHER_ID=S.ID)",
        "EXISTS (SELECT 1 FROM VOUCHERDOC D WHERE D.VOUCHER_ID=S.ID)",
        "S.KTNR COLLATE GERMAN",
        "S.REM COLLATE GERMAN",
    };
    // the direction, the date and the amount are in the date index, the
    // kind's name is its rank among the kinds: the rows are read as for the
    // list's IDs, each with its key, and sorted by the key and then their
    // place in the list (several times quicker than SQLite's sorting them,
    // for a few bytes a row)
    if (column == VoucherListColumns::Direction || column == VoucherListColumns::Date ||
        column == VoucherListColumns::Kind || column == VoucherListColumns::Amount) {
        VoucherIdReader reader(db, query, accountId, int(column));
        const VoucherIdList list = reader.finish();
        if (list.keys.size() == list.ids.size()) {
            std::vector<quint32> order(list.ids.size());
            std::iota(order.begin(), order.end(), quint32(0));
            const std::vector<qint32>& keys = list.keys;
            const bool up = column == VoucherListColumns::Date ? !ascending : ascending;
            std::sort(order.begin(), order.end(), [&keys, up](quint32 a, quint32 b) {
                if (keys[a] != keys[b])
                    return up ? keys[a] < keys[b] : keys[a] > keys[b];
                return a < b;
            });
            VoucherIds ids;
            ids.reserve(list.ids.size());
            for (const quint32 at : order)
                ids.push_back(list.ids[at]);
            return ids;
        }
    }
    // any other column, or an amount beyond four bytes: SQLite sorts
    const SqlQuery base = query.unorderedSql(accountId);
    const QString sql = QStringLiteral("SELECT S.ID FROM (%1) S ORDER BY %2 %3, S.BUDAT DESC, "
                                       "S.KNAME COLLATE GERMAN, S.ID DESC")
                            .arg(base.sql, QString::fromLatin1(expressions[int(column)]),
                                 ascending ? QStringLiteral("ASC") : QStringLiteral("DESC"));
    VoucherIds ids;
    ids.reserve(voucherCount(db));
    const OnePassReading reading(db);
    for (Statement st = db.ExecSql(sql, base.params); !st.eof(); st.moveNext())
        ids.push_back(st.integer(0));
    return ids;
}

void DeleteVouchers(Database& db, const QList<qint64>& ids) {
    if (ids.isEmpty())
        return;
    UndoStep step(db, ids.size() == 1 ? QStringLiteral("Beleg gelöscht")
                                      : QStringLiteral("%1 Belege gelöscht").arg(ids.size()));
    Transaction tx(db);
    for (qint64 id : ids) {
        // the other half of a transfer: the opposite transfer kind with the
        // same time stamp and amount
        db.ExecSql(
            QStringLiteral("DELETE FROM VOUCHER WHERE ID IN (SELECT P.ID FROM VOUCHER V "
                           "INNER JOIN VOUCHER P ON P.CREDAT=V.CREDAT AND P.KIND_ID=-3-V.KIND_ID "
                           "AND P.AMOUNT=V.AMOUNT WHERE V.ID=? AND V.KIND_ID IN (-1, -2) "
                           "ORDER BY abs(P.ID-V.ID) LIMIT 1)"),
            {id});
        db.ExecSql(QStringLiteral("DELETE FROM VOUCHER WHERE ID=?"), {id});
    }
    tx.commit();
}

} // namespace wbq
