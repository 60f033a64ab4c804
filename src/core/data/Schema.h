#pragma once

#include <QString>
#include <QStringList>

namespace wbq {

class Clock;
class Database;
class Log;

namespace schema {

// The schema version that this program writes and reads.
constexpr int CurrentVersion = 10;
// SQLite application_id of a data file ("WBQ!").
constexpr int ApplicationId = 0x57425121;

// "CREATE VIEW <name> AS ..." for one of the saved queries.
QString createViewStatement(const QString& name);
// All saved query names in creation order.
QStringList viewNames();
// The statements that create the import layout table and its key.
QStringList impTableStatements();
// The standard kinds: name and whether it is an income kind.
struct StdKind {
    const char* name;
    int income;
};
const QList<StdKind>& standardKinds();

// Writes tables, indexes, views and starting rows of a new data file into an
// empty database (inside one transaction).
void writeTemplate(Database& db);

} // namespace schema

// Creates a new data file at path with the current schema and starting rows.
// The file is built beside the target and moved into place only when
// complete, so a failure never leaves a half-written file. A file at path
// that another connection holds is not replaced (DataFileInUseError).
// Throws DbError or FileError.
void CreateDataFile(const QString& path, Log& log, const Clock& clock);

} // namespace wbq
