/*
 * Builds the exceptions for failed database and file work and words SQLite result codes in German.
 * The description or message is kept as QString and also passed to std::runtime_error, so what()
 * works for handlers that know only the standard type. A file in use carries the busy code and
 * derives from DbError, so handlers that treat it specially must catch it first.
 */
#include "DbError.h"

#include <sqlite3.h>

namespace wbq {

// The base class is initialised before the members, so description is still whole when it is
// converted and is moved only afterwards.
DbError::DbError(int code, QString description, QString sql)
    : std::runtime_error(description.toStdString()), code_(code),
      description_(std::move(description)), sql_(std::move(sql)) {}

QString DbError::systemMessage() const {
    // The low byte is the primary code: 2067 (a unique violation) & 0xff is 19, SQLITE_CONSTRAINT.
    switch (code_ & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Die Datenbasis ist gesperrt.");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("Eine Bedingung der Datenbasis wurde verletzt "
                              "(z. B. ein doppelter eindeutiger Wert).");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Die Datei kann nicht geöffnet werden.");
    case SQLITE_NOTADB:
        return QStringLiteral("Die Datei ist keine Datenbasis.");
    case SQLITE_CORRUPT:
        return QStringLiteral("Die Datenbasis ist beschädigt.");
    case SQLITE_READONLY:
        return QStringLiteral("Die Datenbasis ist schreibgeschützt.");
    case SQLITE_FULL:
        return QStringLiteral("Der Datenträger ist voll.");
    case SQLITE_IOERR:
        return QStringLiteral("Fehler beim Lesen oder Schreiben der Datei.");
    case SQLITE_ERROR:
        return QStringLiteral("SQL-Fehler.");
    case SQLITE_MISUSE:
        return QStringLiteral("Unzulässiger Aufruf der Datenbasis.");
    default:
        return QString::fromUtf8(sqlite3_errstr(code_));
    }
}

DataFileInUseError::DataFileInUseError(const QString& path)
    : DbError(SQLITE_BUSY, QStringLiteral("Die Datenbasis \"%1\" wird bereits verwendet !!!\n"
                                          "Sie ist in diesem oder einem anderen Programm geöffnet.")
                               .arg(path)) {}

FileError::FileError(QString message)
    : std::runtime_error(message.toStdString()), message_(std::move(message)) {}

} // namespace wbq
