#pragma once

#include <QByteArray>
#include <QCollator>
#include <QHash>
#include <QString>
#include <optional>

struct sqlite3;

namespace wbq {

class Clock;

// Functions and collations registered on every connection:
//  UCASE(text)   GermanUpper(): Unicode-aware upper case ("über" -> "ÜBER"); SQLite's upper()
//                folds ASCII only.
//  GCONTAINS(text, needle)  whether UCASE(text) holds the needle (given in
//                German upper case): the search's substring test, with '%',
//                '_' and quotes as plain characters.
//  ACCOUNT_TEXT(ktnr)  an account number as shown: an IBAN in groups of four.
//  WBQ_NOW()     the program clock's local time as "YYYY-MM-DD HH:MM:SS".
//  GERMAN        a collation that sorts Ä, Ö, Ü and ß where a German reader expects them.
// The upper case by which names are compared: every letter upper-cased,
// except that ß stays ß ("Maße" and "Masse" are different words).
QString GermanUpper(const QString& text);

class SqlFunctions {
public:
    SqlFunctions(sqlite3* db, const Clock& clock);
    SqlFunctions(const SqlFunctions&) = delete;
    SqlFunctions& operator=(const SqlFunctions&) = delete;

    const Clock& clock() const { return clock_; }
    int compareGerman(const QString& a, const QString& b) const;
    // The same for UTF-8 text as SQLite hands it to the collation. Short
    // texts (the names a list is sorted by) keep their collation key, so a
    // sort of many rows over a few names asks the collator once per name.
    int compareGerman(QByteArrayView a, QByteArrayView b) const;

private:
    std::optional<QCollatorSortKey> sortKey(QByteArrayView text) const;

    const Clock& clock_;
    QCollator collator_;
    mutable QHash<QByteArray, QCollatorSortKey> keys_;
};

} // namespace wbq
