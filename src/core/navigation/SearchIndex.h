#pragma once

#include <QString>

namespace wbq {

class Database;

// The text index's query for a search text: the trigrams that every remark
// holding the text holds too (every third one and the last), each quoted.
// Empty for a text of fewer than three characters, which the index cannot
// narrow: such a search reads every remark.
QString SearchIndexMatch(const QString& text);

// Checks the text index against a pass over every voucher's remark (and
// its own structure); builds it anew when they disagree or it is damaged.
// Returns true when it was right. Throws DbError.
bool VerifySearchIndex(Database& db);

// Builds the text index anew from every voucher (after texts were replaced
// in place, so that nothing of them stays in the index). Throws DbError.
void RebuildSearchIndex(Database& db);

} // namespace wbq
