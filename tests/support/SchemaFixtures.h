#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace wbq {
class Database;
}

namespace wbq::test {

// Every table with its columns, every index with its columns and collations,
// every view with its columns: one line each, sorted. Two files with the same
// signature have the same schema.
QStringList schemaSignature(Database& db);

// Turns a freshly created data file into one of an older schema version as
// the program wrote it then. 'version' empty stores a NULL VERSION.
void downgradeToVersion(Database& db, std::optional<int> version);

} // namespace wbq::test
