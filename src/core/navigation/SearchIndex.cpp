#include "SearchIndex.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/SqlFunctions.h"

#include <QList>
#include <QSet>

#include <algorithm>

namespace wbq {

namespace {

QString quoted(QString term) {
    term.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + term + QLatin1Char('"');
}

QString quoted(const QList<uint>& codePoints, qsizetype at) {
    return quoted(
        QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()) + at, 3));
}

QString fromCodePoint(char32_t c) {
    return QString::fromUcs4(&c, 1);
}

// The index's terms, read through a table of one row per remark that
// holds a term: a row is read only when asked for, where the terms' own
// table counts every remark of each term it passes.
class IndexTerms {
public:
    explicit IndexTerms(Database& db) : db_(db) {
        db_.ExecSql(
            QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS temp.VOUCHER_SEARCH_POSTINGS "
                           "USING fts5vocab(main, VOUCHER_SEARCH, instance)"));
    }
    // The first term from 'from' on, in the index's (byte) order; empty at the end.
    QString from(const QString& from) {
        Statement st = db_.ExecSql(
            QStringLiteral("SELECT term FROM temp.VOUCHER_SEARCH_POSTINGS WHERE term>=? LIMIT 1"),
            {from});
        return st.eof() ? QString() : st.value(0).toString();
    }
    // How many remarks hold the term, counted up to 'most'.
    int remarks(const QString& term, int most) {
        return db_
            .ExecSql(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM "
                                    "temp.VOUCHER_SEARCH_POSTINGS WHERE term=? LIMIT ?)"),
                     {term, most})
            .value(0)
            .toInt();
    }

private:
    Database& db_;
};

// The index's form of a text of one or two characters (lower case, as it
// folds them); empty when it may fold one of them otherwise than the search
// compares: outside the Latin letters, or not as many characters in upper
// case.
QString indexedShortText(const QString& text) {
    const QList<uint> typed = text.toUcs4();
    const QList<uint> upper = GermanUpper(text).toUcs4();
    if (typed.isEmpty() || typed.size() > 2 || upper.size() != typed.size())
        return {};
    QString folded;
    for (const uint u : upper) {
        const char32_t lower = QChar::toLower(char32_t(u));
        if (u >= 0x250 || (QChar::toUpper(lower) != u && u != 0xDF))
            return {};
        folded += fromCodePoint(lower);
    }
    return folded;
}

// The code point after 'c', past the surrogates; 0 after the last.
char32_t nextCodePoint(char32_t c) {
    ++c;
    if (c >= 0xD800 && c < 0xE000)
        c = 0xE000;
    return c > 0x10FFFF ? 0 : c;
}

// The trigrams of the index that hold a text of one or two characters,
// gathered as long as they do not lead to more than a given number of
// remarks, nor take more than a given number of looks into the terms.
class ShortTextTerms {
public:
    ShortTextTerms(IndexTerms& index, QString text, int remarks, int looks)
        : index_(index), text_(std::move(text)), remarks_(remarks), mostLooks_(looks) {}

    // False when the index cannot narrow the search within the bounds.
    bool gather() {
        if (text_.size() == 1)
            return gatherOne();
        // the text at the start of a trigram, then after its first
        // character: a look for each first character the terms have,
        // jumping past the terms between
        return withPrefix(text_) &&
               eachNext(QString(), [this](const QString& lead) { return exactly(lead + text_); });
    }
    QStringList terms() const { return terms_; }

private:
    bool look(QString& term, const QString& from) {
        if (++looks_ > mostLooks_)
            return false;
        term = index_.from(from);
        return true;
    }
    bool take(const QString& term) {
        if (seen_.contains(term))
            return true;
        counted_ += index_.remarks(term, remarks_ + 1 - counted_);
        terms_ << term;
        seen_.insert(term);
        return counted_ <= remarks_;
    }
    // One character: every pair of first characters the terms have, each
    // looked at with the character after it; of a pair that holds the
    // character, every term.
    bool gatherOne() {
        const char32_t c = text_.toUcs4().constFirst();
        QString term;
        if (!look(term, QString()))
            return false;
        while (!term.isEmpty()) {
            const QList<uint> first = QStringView(term).left(4).toUcs4();
            if (first.size() < 2)
                return false; // not a trigram
            const QString pair = fromCodePoint(first[0]) + fromCodePoint(first[1]);
            if (first[0] == c || first[1] == c) {
                if (!withPrefix(pair))
                    return false;
            } else {
                const QString wanted = pair + text_;
                if (before(term, wanted) && !look(term, wanted))
                    return false;
                if (term == wanted && !take(term))
                    return false;
                if (!term.startsWith(pair))
                    continue; // already at the next pair
            }
            // past the pair's terms
            const char32_t second = nextCodePoint(first[1]);
            const char32_t lead = second ? first[0] : nextCodePoint(first[0]);
            if (lead == 0)
                break;
            if (!look(term,
                      second ? fromCodePoint(lead) + fromCodePoint(second) : fromCodePoint(lead)))
                return false;
        }
        return true;
    }
    // Whether 'a' comes before 'b' in the index's order, that of the code points.
    static bool before(const QString& a, const QString& b) {
        const QList<uint> x = a.toUcs4();
        const QList<uint> y = b.toUcs4();
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
    }
    // Every term that begins with 'prefix'.
    bool withPrefix(const QString& prefix) {
        QString term;
        for (bool ok = look(term, prefix); ok && term.startsWith(prefix);
             ok = look(term, term + QChar(1)))
            if (!take(term))
                return false;
        return looks_ <= mostLooks_;
    }
    bool exactly(const QString& wanted) {
        QString term;
        if (!look(term, wanted))
            return false;
        return term != wanted || take(term);
    }
    // Calls 'visit' with 'prefix' and each character that follows it in a
    // term, as long as it returns true.
    template <typename Visit> bool eachNext(const QString& prefix, Visit visit) {
        QString term;
        if (!look(term, prefix))
            return false;
        while (term.startsWith(prefix) && term.size() > prefix.size()) {
            const char32_t c = QStringView(term).mid(prefix.size()).toUcs4().constFirst();
            if (!visit(prefix + fromCodePoint(c)))
                return false;
            const char32_t next = nextCodePoint(c);
            if (next == 0)
                break;
            if (!look(term, prefix + fromCodePoint(next)))
                return false;
        }
        return true;
    }

    IndexTerms& index_;
    const QString text_;
    const int remarks_;
    const int mostLooks_;
    QStringList terms_;
    QSet<QString> seen_;
    int counted_ = 0;
    int looks_ = 0;
};

// The index's terms with the number of remarks that hold each, of the
// table 'name' in 'schema'; as one text, to compare two indexes.
QString termCounts(Database& db, const QString& schema, const QString& name) {
    const QString vocab = QStringLiteral("VOUCHER_SEARCH_TERMS");
    db.ExecSql(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(vocab));
    db.ExecSql(QStringLiteral("CREATE VIRTUAL TABLE temp.%1 USING fts5vocab(%2, %3, row)")
                   .arg(vocab, schema, name));
    QString counts;
    for (Statement st =
             db.ExecSql(QStringLiteral("SELECT term, doc FROM temp.%1 ORDER BY term").arg(vocab));
         !st.eof(); st.moveNext())
        counts +=
            st.value(0).toString() + QLatin1Char('\t') + st.value(1).toString() + QLatin1Char('\n');
    db.ExecSql(QStringLiteral("DROP TABLE temp.%1").arg(vocab));
    return counts;
}

bool indexIsRight(Database& db) {
    try {
        db.ExecSql(QStringLiteral(
            "INSERT INTO VOUCHER_SEARCH (VOUCHER_SEARCH) VALUES ('integrity-check')"));
        const QString kept =
            termCounts(db, QStringLiteral("main"), QStringLiteral("VOUCHER_SEARCH"));
        const QString pass = QStringLiteral("VOUCHER_SEARCH_PASS");
        db.ExecSql(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(pass));
        db.ExecSql(QStringLiteral("CREATE VIRTUAL TABLE temp.%1 USING fts5(REM, "
                                  "tokenize='trigram', detail=none, columnsize=0)")
                       .arg(pass));
        db.ExecSql(QStringLiteral("INSERT INTO temp.%1 (rowid, REM) SELECT ID, REM FROM VOUCHER")
                       .arg(pass));
        const QString counted = termCounts(db, QStringLiteral("temp"), pass);
        db.ExecSql(QStringLiteral("DROP TABLE temp.%1").arg(pass));
        return kept == counted;
    } catch (const DbError&) {
        return false; // missing or damaged
    }
}

} // namespace

QString SearchIndexMatch(const QString& text) {
    const QList<uint> codePoints = GermanUpper(text).toUcs4();
    const qsizetype n = codePoints.size();
    if (n < 3)
        return {};
    QStringList terms;
    for (qsizetype at = 0; at + 3 <= n; at += 3)
        terms << quoted(codePoints, at);
    if (n % 3 != 0)
        terms << quoted(codePoints, n - 3);
    return terms.join(QLatin1Char(' '));
}

std::optional<QString> SearchIndexShortMatch(Database& db, const QString& text, int remarks,
                                             int looks) {
    const QString folded = indexedShortText(text);
    if (folded.isEmpty())
        return std::nullopt;
    try {
        IndexTerms index(db);
        ShortTextTerms terms(index, folded, remarks, looks);
        if (!terms.gather())
            return std::nullopt;
        QStringList match;
        for (const QString& term : terms.terms())
            match << quoted(term);
        return match.join(QLatin1String(" OR "));
    } catch (const DbError&) {
        return std::nullopt; // every remark read, as without the index
    }
}

bool VerifySearchIndex(Database& db) {
    if (indexIsRight(db))
        return true;
    // made anew whatever state it is in: its triggers stay, they name it
    Transaction tx(db);
    db.ExecSql(QStringLiteral("DROP TABLE IF EXISTS VOUCHER_SEARCH"));
    db.ExecSql(schema::searchIndexStatements().constFirst());
    db.ExecSql(schema::rebuildSearchIndexStatement());
    tx.commit();
    return false;
}

void RebuildSearchIndex(Database& db) {
    db.ExecSql(schema::rebuildSearchIndexStatement());
}

} // namespace wbq
