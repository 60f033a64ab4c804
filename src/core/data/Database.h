#pragma once

#include "Statement.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

struct sqlite3;

namespace wbq {

class Clock;
class Log;
class SqlFunctions;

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
    std::optional<QVariant> remembered(const QString& key);
    void remember(const QString& key, const QVariant& value);

    void close();
    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }

private:
    Database(QString path, Log& log);

    QString path_;
    Log& log_;
    sqlite3* db_ = nullptr;
    bool inTransaction_ = false;
    std::unique_ptr<SqlFunctions> functions_;
    QHash<QString, QVariant> memo_;
    qint64 memoChanges_ = 0;
    std::shared_ptr<StatementCache> statements_ = std::make_shared<StatementCache>();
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
