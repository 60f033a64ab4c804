#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace wbq {

// Prepared statements of one connection kept for reuse, by their SQL text:
// a statement that is run again (a booking per imported row, a count per
// click) is not compiled again. Cleared when the connection closes.
class StatementCache {
public:
    ~StatementCache();
    // A prepared statement of this text, reset and without bindings; nullptr
    // when none is kept.
    sqlite3_stmt* take(const QByteArray& sql);
    // Keeps a statement that is done with for the next take(), or finalizes it.
    void give(const QByteArray& sql, sqlite3_stmt* stmt);
    // Finalizes every kept statement; statements given back later are finalized.
    void clear();

private:
    static constexpr int Capacity = 64;
    QHash<QByteArray, sqlite3_stmt*> idle_;
    bool closed_ = false;
};

// A statement that has been run: for a SELECT it stands on its first row
// (or at the end when there is none) and is read forward with moveNext().
// Values come as QVariant: null for NULL, int/qlonglong, double, QString,
// and QDateTime for columns declared DATETIME.
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt, QString sql);
    // A statement that goes back to 'cache' under 'key' when it is closed.
    Statement(sqlite3* db, sqlite3_stmt* stmt, QString sql, std::shared_ptr<StatementCache> cache,
              QByteArray key);
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    bool eof() const { return !hasRow_; }
    void moveNext();

    int columnCount() const;
    QString columnName(int column) const;
    QStringList columnNames() const;
    int columnIndex(const QString& name) const; // -1 when unknown
    // Declared type of the column's source ("DATETIME", "TEXT(50)", ...), empty for expressions.
    QString declaredType(int column) const;

    QVariant value(int column) const;
    // Whether the column is declared DATETIME, and its text as stored (the
    // ISO text of a date; empty for NULL): for writers that reformat dates
    // without building a QDateTime per value.
    bool isDateColumn(int column) const;
    QString rawText(int column) const;
    // For writers of many rows: the column as SQLite gives it, without a
    // QVariant. utf8() is the stored text (numbers as SQLite writes them,
    // empty for NULL), valid until the next moveNext(); real() is 0 for NULL.
    bool isNull(int column) const;
    // SQLite's storage class of the value: SQLITE_INTEGER (1), SQLITE_FLOAT
    // (2), SQLITE_TEXT (3), SQLITE_BLOB (4) or SQLITE_NULL (5).
    int storageClass(int column) const;
    QByteArrayView utf8(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QVariant value(const QString& name) const;

    void close();

private:
    friend class Database;
    void step();
    bool readable(int column) const; // on a row, and a column of the result

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    QString sql_;
    std::shared_ptr<StatementCache> cache_;
    QByteArray key_;
    bool hasRow_ = false;
    mutable std::vector<signed char> dateColumn_; // per column: -1 unknown, 0 no, 1 DATETIME
};

} // namespace wbq
