/*
 * Gives an SQLite connection German-aware text functions, a clock function and a sort order. The
 * constructor registers plain callbacks: those that work on their arguments alone get no user
 * pointer, while WBQ_NOW and the GERMAN collation get the object back and use its clock, collator
 * and key cache. Upper-casing goes through GermanUpper, with a byte-wise shortcut for ASCII text
 * in the search. Sorting compares cached collation keys where both texts have one and falls back
 * to the collator otherwise.
 */
#include "SqlFunctions.h"

#include "../app/Clock.h"
#include "DbValues.h"
#include "masterdata/BankCodes.h"

#include <QLocale>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace wbq {

namespace {

void ucaseFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The text call comes before the byte count: it may convert the value to UTF-8, and the length
    // must be that of the converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    const QByteArray upper = GermanUpper(QString::fromUtf8(text, bytes)).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the QByteArray dies
    // when the function returns.
    sqlite3_result_text(ctx, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}

// GCONTAINS(text, needle): 1 when the text in German upper case holds the
// needle, which the caller gives in German upper case already. The common
// ASCII text is folded byte by byte without building a QString.
void containsFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // A NULL on either side gives 0 rather than NULL, and this is tested before the empty needle,
    // so a NULL text never matches.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const auto* text = reinterpret_cast<const unsigned char*>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    const auto* needle = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int needleBytes = sqlite3_value_bytes(argv[1]);
    if (needleBytes == 0) {
        sqlite3_result_int(ctx, 1);
        return;
    }
    bool ascii = true;
    for (int i = 0; i < bytes && ascii; ++i)
        ascii = text[i] < 0x80;
    if (ascii) {
        // The buffer keeps its capacity from row to row, so a search over many rows rarely
        // allocates.
        thread_local std::string folded;
        folded.resize(size_t(bytes));
        for (int i = 0; i < bytes; ++i) {
            const unsigned char c = text[i];
            folded[size_t(i)] = char(c >= 'a' && c <= 'z' ? c - 32 : c);
        }
        // A needle with an umlaut needs no special case here: its UTF-8 bytes are all 0x80 or
        // above and cannot occur in ASCII text, so the result is 0.
        sqlite3_result_int(ctx, std::string_view(folded).find(std::string_view(
                                    needle, size_t(needleBytes))) != std::string_view::npos
                                    ? 1
                                    : 0);
        return;
    }
    const QString upper =
        GermanUpper(QString::fromUtf8(reinterpret_cast<const char*>(text), bytes));
    sqlite3_result_int(ctx, upper.contains(QString::fromUtf8(needle, needleBytes)) ? 1 : 0);
}

void accountTextFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray shown =
        FormatAccountNumber(QString::fromUtf8(text, sqlite3_value_bytes(argv[0]))).toUtf8();
    sqlite3_result_text(ctx, shown.constData(), int(shown.size()), SQLITE_TRANSIENT);
}

void nowFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    const auto* self = static_cast<const SqlFunctions*>(sqlite3_user_data(ctx));
    const QByteArray now = toDbDateTime(self->clock().now()).toUtf8();
    sqlite3_result_text(ctx, now.constData(), int(now.size()), SQLITE_TRANSIENT);
}

int germanCollation(void* self, int lenA, const void* a, int lenB, const void* b) {
    // Identical bytes are equal under any collation, so repeated names in a sort skip both the key
    // lookup and the collator.
    if (lenA == lenB && std::memcmp(a, b, size_t(lenA)) == 0)
        return 0;
    return static_cast<const SqlFunctions*>(self)->compareGerman(
        QByteArrayView(static_cast<const char*>(a), lenA),
        QByteArrayView(static_cast<const char*>(b), lenB));
}

} // namespace

QString GermanUpper(const QString& text) {
    // ß has no single upper-case letter; QString::toUpper() makes it "SS",
    // which would make "Maße" and "Masse" the same word. It stays ß (and the
    // capital ẞ becomes ß), every other letter is upper-cased.
    constexpr QChar sharpS(0x00DF);
    constexpr QChar capitalSharpS(0x1E9E);
    if (!text.contains(sharpS) && !text.contains(capitalSharpS))
        return text.toUpper();
    QString result;
    result.reserve(text.size());
    qsizetype start = 0;
    // The loop runs one step past the last character so that the run after the final ß is flushed
    // too. "Maße" gives "MA" at the ß, then the ß itself, then "E" at the end: "MAßE".
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text.at(i) == sharpS || text.at(i) == capitalSharpS) {
            result += text.mid(start, i - start).toUpper();
            if (i < text.size())
                result += sharpS;
            start = i + 1;
        }
    }
    return result;
}

SqlFunctions::SqlFunctions(sqlite3* db, const Clock& clock)
    : clock_(clock), collator_(QLocale(QLocale::German, QLocale::Germany)) {
    collator_.setCaseSensitivity(Qt::CaseSensitive);
    // Digits sort as characters, not as numbers: "10" comes before "2".
    collator_.setNumericMode(false);
    // The deterministic flag lets SQLite use a function in indexes and reuse a result for equal
    // arguments, so these three must depend on nothing but their arguments.
    sqlite3_create_function_v2(db, "UCASE", 1,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               ucaseFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "GCONTAINS", 2,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               containsFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ACCOUNT_TEXT", 1,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               accountTextFunction, nullptr, nullptr, nullptr);
    // Not marked deterministic, since the time changes between calls. The connection keeps the raw
    // this pointer here and for GERMAN, so the object must outlive every statement that uses them.
    sqlite3_create_function_v2(db, "WBQ_NOW", 0, SQLITE_UTF8 | SQLITE_INNOCUOUS, this, nowFunction,
                               nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(db, "GERMAN", SQLITE_UTF8, this, germanCollation, nullptr);
}

// Returns 0 only for identical strings, so the collation never treats two different names as one,
// for example in a unique index or a GROUP BY.
int SqlFunctions::compareGerman(const QString& a, const QString& b) const {
    const int c = collator_.compare(a, b);
    if (c != 0)
        return c;
    // Equal for the collator but different text: keep a stable, total order.
    return a < b ? -1 : (b < a ? 1 : 0);
}

int SqlFunctions::compareGerman(QByteArrayView a, QByteArrayView b) const {
    const auto keyA = sortKey(a);
    // The second key is only asked for when the first exists, as one key alone is of no use.
    const auto keyB = keyA ? sortKey(b) : std::nullopt;
    if (!keyA || !keyB)
        return compareGerman(QString::fromUtf8(a), QString::fromUtf8(b));
    if (const int c = keyA->compare(*keyB); c != 0)
        return c < 0 ? -1 : 1;
    return compareGerman(QString::fromUtf8(a), QString::fromUtf8(b)); // the tie, as for any text
}

std::optional<QCollatorSortKey> SqlFunctions::sortKey(QByteArrayView text) const {
    // Counted in UTF-8 bytes, not letters: 40 umlauts take 80 bytes and get no key.
    constexpr qsizetype LongestKept = 64;
    constexpr qsizetype MostKept = 1024;
    if (text.size() > LongestKept)
        return std::nullopt;
    // fromRawData wraps the caller's bytes without copying them, which is enough for a lookup.
    const auto it = keys_.constFind(QByteArray::fromRawData(text.data(), text.size()));
    if (it != keys_.constEnd())
        return *it;
    // A full cache evicts nothing: names already in it are still found, and new ones are compared
    // by the collator directly.
    if (keys_.size() >= MostKept)
        return std::nullopt;
    const QCollatorSortKey key = collator_.sortKey(QString::fromUtf8(text));
    // toByteArray makes a deep copy, because the bytes SQLite hands over are only valid during the
    // callback.
    keys_.insert(text.toByteArray(), key);
    return key;
}

} // namespace wbq
