#pragma once

#include <QString>

#include <optional>

namespace wbq {

class Database;

// The text index's query for a search text: the trigrams that every remark
// holding the text holds too (every third one and the last), each quoted.
// Empty for a text of fewer than three characters, which the index cannot
// narrow: such a search reads every remark.
QString SearchIndexMatch(const QString& text);

// The index's trigrams that hold a text of one or two characters, quoted
// and joined with OR: the remarks of three characters and more that may
// hold it. Empty when no trigram holds it. None when the index cannot
// narrow the search and every remark is to be read: the text is longer, or
// has a character outside the Latin letters (whose case the index may fold
// otherwise), or more than 'remarks' remarks may hold it, or finding its
// trigrams takes more than 'looks' looks into the index's terms (about one
// for each two characters that begin a trigram, for a single character).
std::optional<QString> SearchIndexShortMatch(Database& db, const QString& text, int remarks,
                                             int looks);

// Checks the text index against a pass over every voucher's remark (and
// its own structure); builds it anew when they disagree or it is damaged.
// Returns true when it was right. Throws DbError.
bool VerifySearchIndex(Database& db);

// Builds the text index anew from every voucher (after texts were replaced
// in place, so that nothing of them stays in the index). Throws DbError.
void RebuildSearchIndex(Database& db);

} // namespace wbq
