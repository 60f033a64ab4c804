#pragma once

#include <QString>
#include <stdexcept>

namespace wbq {

// A failed database call: the SQLite result code, SQLite's description and
// the statement (with placeholders) that failed.
class DbError : public std::runtime_error {
public:
    DbError(int code, QString description, QString sql = {});

    int code() const { return code_; }
    const QString& description() const { return description_; }
    const QString& sql() const { return sql_; }
    // The engine's general text for the result code, in German where known.
    QString systemMessage() const;

private:
    int code_;
    QString description_;
    QString sql_;
};

// The data file is held by another connection (this or another program).
class DataFileInUseError : public DbError {
public:
    explicit DataFileInUseError(const QString& path);
};

// A failed file operation (creating, copying, renaming a file).
class FileError : public std::runtime_error {
public:
    explicit FileError(QString message);
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace wbq
