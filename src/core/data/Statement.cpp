/*
 * Runs a prepared SQLite statement and reads its rows as Qt values, and keeps finished statements
 * for reuse under their SQL text. A new Statement stands on no row until step() has run; from then
 * on hasRow_ decides whether the value readers touch SQLite at all. close() ends the life of the
 * handle: it goes to the shared StatementCache if there is one, otherwise it is finalized. Moving
 * hands the handle over, so one object at a time is responsible for it.
 */
#include "Statement.h"

#include "DbError.h"
#include "DbValues.h"

#include <sqlite3.h>

namespace wbq {

StatementCache::~StatementCache() {
    clear();
}

// The entry leaves idle_ with the call, so a statement in use is never handed out twice. A second
// run of the same text meanwhile gets nullptr.
sqlite3_stmt* StatementCache::take(const QByteArray& sql) {
    return closed_ ? nullptr : idle_.take(sql);
}

void StatementCache::give(const QByteArray& sql, sqlite3_stmt* stmt) {
    // When two statements of the same text were open, the first one closed is kept and the second
    // ends here; inserting it would overwrite the kept pointer and leak that statement.
    if (closed_ || idle_.size() >= Capacity || idle_.contains(sql)) {
        sqlite3_finalize(stmt);
        return;
    }
    // A reset ends the read but leaves the bound values in place, so they are cleared separately;
    // otherwise the next user could run with old parameters.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    idle_.insert(sql, stmt);
}

void StatementCache::clear() {
    for (sqlite3_stmt* stmt : std::as_const(idle_))
        sqlite3_finalize(stmt);
    idle_.clear();
    // Nothing sets this back: statements closed after this point are finalized by give() instead
    // of filling the cache again.
    closed_ = true;
}

Statement::Statement(sqlite3* db, sqlite3_stmt* stmt, QString sql)
    : db_(db), stmt_(stmt), sql_(std::move(sql)) {}

Statement::Statement(sqlite3* db, sqlite3_stmt* stmt, QString sql,
                     std::shared_ptr<StatementCache> cache, QByteArray key)
    : db_(db), stmt_(stmt), sql_(std::move(sql)), cache_(std::move(cache)), key_(std::move(key)) {}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_), sql_(std::move(other.sql_)),
      cache_(std::move(other.cache_)), key_(std::move(other.key_)), hasRow_(other.hasRow_),
      dateColumn_(std::move(other.dateColumn_)) {
    // With a null handle the close() in the other object's destructor does nothing, so the
    // statement is not given back twice.
    other.stmt_ = nullptr;
    other.hasRow_ = false;
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // The statement held so far is released first, while cache_ and key_ still belong to it.
        close();
        db_ = other.db_;
        stmt_ = other.stmt_;
        sql_ = std::move(other.sql_);
        cache_ = std::move(other.cache_);
        key_ = std::move(other.key_);
        hasRow_ = other.hasRow_;
        dateColumn_ = std::move(other.dateColumn_);
        other.stmt_ = nullptr;
        other.hasRow_ = false;
    }
    return *this;
}

Statement::~Statement() {
    close();
}

// May be called repeatedly: the second call finds no handle. Afterwards eof() is true,
// columnCount() is 0 and the value readers return their empty results.
void Statement::close() {
    if (stmt_ && cache_)
        cache_->give(key_, stmt_);
    else if (stmt_)
        sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    cache_.reset();
    hasRow_ = false;
}

void Statement::step() {
    if (!stmt_) {
        hasRow_ = false;
        return;
    }
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        hasRow_ = true;
        return;
    }
    hasRow_ = false;
    if (rc != SQLITE_DONE) {
        // Code and message belong to the connection and describe its latest call, so they are
        // copied before close() makes further calls on it.
        const int code = sqlite3_extended_errcode(db_);
        DbError error(code, QString::fromUtf8(sqlite3_errmsg(db_)), sql_);
        close();
        throw error;
    }
}

void Statement::moveNext() {
    // At the end of the rows another sqlite3_step would start the statement over, which for an
    // INSERT means inserting again.
    if (hasRow_)
        step();
}

int Statement::columnCount() const {
    return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

QString Statement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

QStringList Statement::columnNames() const {
    QStringList names;
    for (int i = 0; i < columnCount(); ++i)
        names << columnName(i);
    return names;
}

// Case is ignored, and of several columns with the same name the first one wins.
int Statement::columnIndex(const QString& name) const {
    for (int i = 0; i < columnCount(); ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString Statement::declaredType(int column) const {
    const char* type = sqlite3_column_decltype(stmt_, column);
    return type ? QString::fromUtf8(type) : QString();
}

bool Statement::isDateColumn(int column) const {
    if (column < 0 || column >= columnCount())
        return false;
    // Filled on first use, so the declared type is looked up and parsed once per column and not
    // once per row.
    if (dateColumn_.empty())
        dateColumn_.assign(size_t(columnCount()), -1);
    signed char& isDate = dateColumn_[size_t(column)];
    if (isDate < 0)
        isDate = isDateTimeType(declaredType(column)) ? 1 : 0;
    return isDate == 1;
}

QString Statement::rawText(int column) const {
    // The type is asked before the text is fetched, because fetching may convert the value and the
    // type is undefined after that. The byte count comes last, as it then counts the UTF-8 text.
    if (!hasRow_ || column < 0 || column >= columnCount() ||
        sqlite3_column_type(stmt_, column) == SQLITE_NULL)
        return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column));
}

bool Statement::isNull(int column) const {
    return storageClass(column) == SQLITE_NULL;
}

int Statement::storageClass(int column) const {
    return readable(column) ? sqlite3_column_type(stmt_, column) : SQLITE_NULL;
}

// hasRow_ is true only while stmt_ is set, so the column count can be asked without a null check.
bool Statement::readable(int column) const {
    return hasRow_ && column >= 0 && column < sqlite3_column_count(stmt_);
}

// The view points into SQLite's memory, so close() ends it as well as the next step. NULL and an
// empty text look alike here; isNull() tells them apart.
QByteArrayView Statement::utf8(int column) const {
    if (!readable(column))
        return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(stmt_, column)) : QByteArrayView();
}

qint64 Statement::integer(int column) const {
    return readable(column) ? sqlite3_column_int64(stmt_, column) : 0;
}

double Statement::real(int column) const {
    return readable(column) ? sqlite3_column_double(stmt_, column) : 0.0;
}

QVariant Statement::value(int column) const {
    if (!hasRow_ || column < 0 || column >= columnCount())
        return {};
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(stmt_, column);
        // 2147483647 still comes as int, 2147483648 as qlonglong; callers that test the variant's
        // type must expect both from one column.
        if (v >= INT32_MIN && v <= INT32_MAX)
            return QVariant(int(v));
        return QVariant(qlonglong(v));
    }
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt_, column)));
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        const QString s = QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column));
        // Text that does not parse as a date is returned as it stands, so a damaged date stays
        // visible. Numbers in such a column took the cases above.
        if (isDateColumn(column)) {
            const QDateTime dt = parseDbDateTime(s);
            if (dt.isValid())
                return QVariant(dt);
        }
        return QVariant(s);
    }
    }
}

// An unknown name becomes column -1 and gives the same null variant as a stored NULL.
QVariant Statement::value(const QString& name) const {
    return value(columnIndex(name));
}

} // namespace wbq
