#pragma once

#include "Statement.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <any>
#include <functional>
#include <memory>

struct sqlite3;

namespace wbq {

class Clock;
class Log;
class SqlFunctions;
class UndoHistory;

// A statement with its bound values, as handed between the parts of the program.
struct SqlQuery {
    QString sql;
    QVariantList params;
};

using FieldValues = QList<QPair<QString, QVariant>>;

// The connection to one data file. It holds the file exclusively from opening
// to closing: a second opener, in this or another process, fails at once.
// Every statement runs through ExecSql with bound parameters.
class Database {
public:
    enum class OpenMode { Existing, Create };

    // Throws DataFileInUseError when another connection holds the file and
    // DbError for every other failure.
    static std::unique_ptr<Database> open(const QString& path, Log& log, const Clock& clock,
                                          OpenMode mode = OpenMode::Existing);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }
    Log& log() const { return log_; }
    // Lets go of the pages kept in memory (they are read again when needed).
    void releaseCachedPages();
    // The most of the file's pages kept in memory, in KiB: CachedKib as
    // opened; a lower bound lets go of what is above it at once.
    static constexpr int CachedKib = 8192;
    void setCachedKib(int kib);

    // Removes TAB characters, logs "SQL: <text>" when tracing, binds the
    // values to the '?' placeholders and runs the one statement. A SELECT
    // stands on its first row. Throws DbError.
    Statement ExecSql(const QString& sql, const QVariantList& params = {});
    Statement ExecSql(const SqlQuery& query) { return ExecSql(query.sql, query.params); }
    // Runs a statement and returns the number of rows it changed.
    int execute(const QString& sql, const QVariantList& params = {});

    // Inserts one row into table with the given column values and returns
    // its new ID (the autonumber key).
    qint64 appendRow(const QString& table, const FieldValues& fields);

    // One level of transaction; a nested begin is refused with a DbError.
    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const { return inTransaction_; }

    // Figures worked out from the file's rows, kept until this connection
    // changes a row (no one else can while it holds the file): a figure
    // several panes show is read once.
    // The key names the figure and everything else it depends on.
    const std::any* remembered(const QString& key);
    void remember(const QString& key, std::any value);
    // The figure kept under key, or read() once and kept.
    template <class T, class Read> T rememberedOr(const QString& key, Read read) {
        if (const std::any* kept = remembered(key))
            return std::any_cast<T>(*kept);
        T value = read();
        remember(key, value);
        return value;
    }
    void forgetRemembered() { memo_.clear(); }

    // Today by the clock the file's SQL functions use.
    QDate today() const;

    // The steps of this connection that can be taken back.
    UndoHistory& history() { return *history_; }

    void close();
    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }

    // Told now and then while a long statement runs (VACUUM of a large
    // file); false stops the statement, which then throws DbError
    // (SQLITE_INTERRUPT). An empty function tells nothing. The function must
    // not use this connection.
    void setProgress(std::function<bool()> tell);
    // The steps of the engine between two tellings (tests tell more often).
    static inline int ProgressSteps = 100000;

private:
    friend class MappedReading;
    Database(QString path, Log& log);
    void setMapping(bool on);
    void forgetIfChanged();

    QString path_;
    Log& log_;
    sqlite3* db_ = nullptr;
    bool inTransaction_ = false;
    std::unique_ptr<SqlFunctions> functions_;
    QHash<QString, std::any> memo_;
    std::function<bool()> progress_;
    qint64 memoChanges_ = 0;
    std::shared_ptr<StatementCache> statements_ = std::make_shared<StatementCache>();
    std::unique_ptr<UndoHistory> history_;
};

// A reading over much of the file: while it lasts, SQLite reads the pages
// straight from a read-only mapping of the file instead of copying them into
// its cache (a pass over 100,000 vouchers takes half the time); when it ends
// the mapping goes, and with it the pages it brought into memory.
class MappedReading {
public:
    explicit MappedReading(Database& db); // throws DbError
    ~MappedReading();
    MappedReading(const MappedReading&) = delete;
    MappedReading& operator=(const MappedReading&) = delete;

private:
    Database& db_;
};

// A pass that reads each page once (a long list's IDs, its sort): while it
// lasts, the connection's page cache is small, so that it neither grows for
// the pass nor keeps what the window reads; SQLite also sorts in portions
// of its size. When it ends the cache may grow as before.
class OnePassReading {
public:
    static constexpr int CachedKib = 512;
    explicit OnePassReading(Database& db); // throws DbError
    ~OnePassReading();
    OnePassReading(const OnePassReading&) = delete;
    OnePassReading& operator=(const OnePassReading&) = delete;

private:
    Database& db_;
};

// Owns a transaction: commit() makes the changes last; leaving the scope
// without commit rolls back and logs it.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    bool done_ = false;
};

// Tries a rollback and logs "INFO: Rollback performed..." or, when there is
// nothing to roll back or the rollback fails, "INFO: Rollback not performed...".
void RollbackWithLog(Database& db);

} // namespace wbq
