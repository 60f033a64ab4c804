#include "SearchIndex.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/SqlFunctions.h"

#include <QList>

namespace wbq {

namespace {

QString quoted(const QList<uint>& codePoints, qsizetype at) {
    QString term =
        QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()) + at, 3);
    term.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + term + QLatin1Char('"');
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
