#include "SearchIndex.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/SqlFunctions.h"

#include <QList>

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

char32_t firstCodePoint(const QString& text) {
    return text.isEmpty() ? 0 : text.toUcs4().constFirst();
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

// The index's form of a text of two characters (lower case, as it folds
// them); empty when it may fold one of them otherwise than the search
// compares: outside the Latin letters, or not two characters in upper case.
QString indexedPair(const QString& text) {
    const QList<uint> typed = text.toUcs4();
    const QList<uint> upper = GermanUpper(text).toUcs4();
    if (typed.size() != 2 || upper.size() != 2)
        return {};
    QString pair;
    for (const uint u : upper) {
        const char32_t lower = QChar::toLower(char32_t(u));
        if (u >= 0x250 || (QChar::toUpper(lower) != u && u != 0xDF))
            return {};
        pair += fromCodePoint(lower);
    }
    return pair;
}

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

std::optional<QString> SearchIndexPairMatch(Database& db, const QString& text, int remarks) {
    const QString pair = indexedPair(text);
    if (pair.isEmpty())
        return std::nullopt;
    try {
        IndexTerms index(db);
        QStringList terms;
        // the pair at the start of a trigram: the terms from the pair on
        for (QString term = index.from(pair); term.startsWith(pair);
             term = index.from(term + QChar(1)))
            terms << term;
        // the pair after a trigram's first character: one look per first
        // character the terms have, each jumping past the terms between
        for (char32_t lead = firstCodePoint(index.from(QStringLiteral("")));
             lead != 0 && lead <= 0x10FFFF;) {
            const QString wanted = fromCodePoint(lead) + pair;
            const QString term = index.from(wanted);
            if (term.isEmpty())
                break;
            if (term == wanted && !terms.contains(term))
                terms << term;
            const char32_t next = firstCodePoint(term);
            lead = next > lead ? next : lead + 1;
            if (lead >= 0xD800 && lead < 0xE000)
                lead = 0xE000;
        }
        QStringList match;
        int counted = 0;
        for (const QString& term : std::as_const(terms)) {
            counted += index.remarks(term, remarks + 1 - counted);
            if (counted > remarks)
                return std::nullopt;
            match << quoted(term);
        }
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
