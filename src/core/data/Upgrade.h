#pragma once

namespace wbq {

class Database;

// Brings a data file from version to the current schema version, step by
// step, each step in a transaction of its own. Returns the version reached:
// the current version for 1..11, 0 for anything else (nothing is run).
// The caller writes VERSION; a DbError leaves the completed steps in place.
// Each step checks what it adds, so a file whose upgrade once failed half-way
// is upgraded from its stored version again without harm.
int UpgradeDataFile(Database& db, int version);

} // namespace wbq
