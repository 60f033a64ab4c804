/*
 * Describes a database's structure as sorted text lines and takes a database of the newest schema
 * back to an older version. The description is read from SQLite's own catalogue and covers tables,
 * columns, indexes, triggers and views, but no rows. The downgrade runs in one transaction and
 * undoes the upgrade steps from newest to oldest, so a block can rely on the state the newer ones
 * left; the stored version is set last.
 */
#include "SchemaFixtures.h"
#include "data/Schema.h"

#include "data/Conversions.h"
#include "data/Database.h"

namespace wbq::test {

namespace {

QStringList column(Database& db, const QString& sql, const QVariantList& params, int col) {
    QStringList list;
    for (Statement st = db.ExecSql(sql, params); !st.eof(); st.moveNext())
        list << VariantToString(st.value(col));
    return list;
}

} // namespace

// Triggers count by name only, and views by name and columns, so a changed body alone does not
// show.
QStringList schemaSignature(Database& db) {
    QStringList lines;
    const QStringList tables =
        column(db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'",
               {}, 0);
    for (const QString& table : tables) {
        // The column's position is left out, so tables that differ only in column order give the
        // same lines.
        for (Statement st = db.ExecSql("SELECT name, type, \"notnull\", dflt_value, pk FROM "
                                       "pragma_table_info(?)",
                                       {table});
             !st.eof(); st.moveNext())
            lines << QStringLiteral("table %1 column %2 %3 notnull=%4 default=%5 pk=%6")
                         .arg(table, VariantToString(st.value(0)), VariantToString(st.value(1)),
                              VariantToString(st.value(2)), VariantToString(st.value(3)),
                              VariantToString(st.value(4)));
        for (Statement st =
                 db.ExecSql("SELECT name, \"unique\", origin FROM pragma_index_list(?)", {table});
             !st.eof(); st.moveNext()) {
            const QString index = VariantToString(st.value(0));
            const QStringList keys =
                column(db,
                       "SELECT coalesce(name,'') || ' ' || coll FROM pragma_index_xinfo(?) "
                       "WHERE key=1 ORDER BY seqno",
                       {index}, 0);
            lines << QStringLiteral("index %1 on %2 unique=%3 origin=%4 (%5)")
                         .arg(index, table, VariantToString(st.value(1)),
                              VariantToString(st.value(2)), keys.join(QLatin1String(", ")));
        }
    }
    for (const QString& trigger :
         column(db, "SELECT name FROM sqlite_master WHERE type='trigger'", {}, 0))
        lines << QStringLiteral("trigger %1").arg(trigger);
    const QStringList views = column(db, "SELECT name FROM sqlite_master WHERE type='view'", {}, 0);
    for (const QString& view : views)
        lines << QStringLiteral("view %1 (%2)")
                     .arg(view, column(db, "SELECT name FROM pragma_table_info(?)", {view}, 0)
                                    .join(QLatin1String(", ")));
    // Sorting makes the result independent of the order in which the objects were created.
    lines.sort();
    return lines;
}

// Expects the complete newest schema, since the drops have no IF EXISTS. Each condition names the
// highest target version that lacks a feature: for 18 the blocks for 20, 19 and 18 run and the
// rest are skipped. No version is treated like 1, so every block runs; above 20 only the stored
// number changes.
void downgradeToVersion(Database& db, std::optional<int> version) {
    const int v = version.value_or(1);
    Transaction tx(db);
    // Undo, newest first, what each upgrade step added.
    if (v <= 20)
        db.ExecSql("DROP INDEX VOUCHER_SHORT_REM"); // no index of short remarks
    if (v <= 19) {
        // no receipts
        for (const char* t :
             {"VOUCHERDOC_VOUCHER_DELETE", "DOCUMENT_UNLINKED", "DOCUMENTDATA_DOCUMENT_DELETE"})
            db.ExecSql(QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(t)));
        for (const char* t : {"VOUCHERDOC", "DOCUMENTDATA", "DOCUMENT"})
            db.ExecSql(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t)));
    }
    if (v <= 18) {
        // no text index of the remarks
        for (const char* t : {"INSERT", "DELETE", "UPDATE"})
            db.ExecSql(QStringLiteral("DROP TRIGGER VOUCHER_SEARCH_%1").arg(QLatin1String(t)));
        db.ExecSql("DROP TABLE VOUCHER_SEARCH");
    }
    if (v <= 17) {
        // no tax lines, no tax details of vouchers
        db.ExecSql("DROP TRIGGER VOUCHERTAX_VOUCHER_DELETE");
        db.ExecSql("DROP TABLE VOUCHERTAX");
        db.ExecSql("ALTER TABLE KIND DROP COLUMN TAXLINE");
    }
    if (v <= 16) {
        // no rows of the bank, the references not by their day
        db.ExecSql("DROP INDEX IMPREF_DAY");
        db.ExecSql("DROP TRIGGER BANKROW_ACCOUNT_DELETE");
        db.ExecSql("DROP TABLE BANKROW");
    }
    if (v <= 15) {
        // no bank balances or opening balances, no day of confirmation, the
        // account index on the account alone
        db.ExecSql("DROP TRIGGER BANKBAL_ACCOUNT_DELETE");
        db.ExecSql("DROP TABLE BANKBAL");
        db.ExecSql("DROP TRIGGER ACCSTART_ACCOUNT_DELETE");
        db.ExecSql("DROP TABLE ACCSTART");
        db.ExecSql("ALTER TABLE IMPREF DROP COLUMN DAY");
        db.ExecSql("DROP INDEX VOUCHER_ACCOUNT_ID");
        db.ExecSql("CREATE INDEX VOUCHER_ACCOUNT_ID ON VOUCHER (ACCOUNT_ID)");
    }
    if (v <= 14) {
        // one voucher per reference and account, no trigger for moves, no
        // IBANs remembered for accounts
        db.ExecSql("DROP TRIGGER ACCIBAN_ACCOUNT_DELETE");
        db.ExecSql("DROP TABLE ACCIBAN");
        db.ExecSql("DROP TRIGGER IMPREF_VOUCHER_ACCOUNT");
        db.ExecSql("DROP TRIGGER IMPREF_VOUCHER_DELETE");
        // The table is made anew because SQLite cannot change a primary key in place; its rows are
        // lost. Targets of 13 and below pass through this form too, and the next block drops the
        // trigger and table again.
        db.ExecSql("DROP TABLE IMPREF");
        db.ExecSql("CREATE TABLE IMPREF (VOUCHER_ID INTEGER NOT NULL, ACCOUNT_ID INTEGER NOT NULL, "
                   "REF TEXT NOT NULL, PRIMARY KEY (ACCOUNT_ID, REF))");
        db.ExecSql("CREATE INDEX IMPREF_VOUCHER_ID ON IMPREF (VOUCHER_ID)");
        db.ExecSql("CREATE TRIGGER IMPREF_VOUCHER_DELETE AFTER DELETE ON VOUCHER BEGIN "
                   "DELETE FROM IMPREF WHERE VOUCHER_ID=OLD.ID; END");
    }
    if (v <= 13) {
        // This trigger sits on VOUCHER, so dropping IMPREF would not remove it, and later
        // deletions of vouchers would fail on the absent table.
        db.ExecSql("DROP TRIGGER IMPREF_VOUCHER_DELETE");
        db.ExecSql("DROP TABLE IMPREF");
    }
    if (v <= 12) {
        db.ExecSql("DROP INDEX VOUCHER_BDAT");
        db.ExecSql("CREATE INDEX VOUCHER_BDAT ON VOUCHER (BUDAT)");
        // the totals per account alone
        for (const QString& s : schema::dropTotalsStatements())
            db.ExecSql(s);
        // Only the first statement of each list runs, so this depends on both schema lists
        // starting with the totals per account.
        db.ExecSql(schema::totalsStatements().first());
        db.ExecSql(schema::rebuildTotalsStatements().first());
    }
    // For 11 and below this list runs a second time, on the reduced totals the block above has
    // just made, so its statements have to work on that state too.
    if (v <= 11)
        for (const QString& s : schema::dropTotalsStatements())
            db.ExecSql(s);
    if (v <= 10) {
        db.ExecSql("DROP TABLE IMPRULE");
        db.ExecSql("ALTER TABLE IMP DROP COLUMN SIGN_COL");
        db.ExecSql("ALTER TABLE IMP DROP COLUMN CREDIT_COL");
    }
    if (v <= 9)
        db.ExecSql("DELETE FROM KIND WHERE ID IN (-1, -2)");
    if (v <= 8)
        db.ExecSql("ALTER TABLE CRON DROP COLUMN CMONTH");
    if (v <= 7) {
        // The view goes before the column because SQLite refuses to drop a column that a view
        // names. In the view made afterwards, an AMOUNT of 50 with INCOME 0 gives an AMOUNT_EX of
        // -50.
        db.ExecSql("DROP VIEW SEL_VOUCHER01");
        db.ExecSql("ALTER TABLE KIND DROP COLUMN SYMBL");
        db.ExecSql("CREATE VIEW SEL_VOUCHER01 AS SELECT KIND.KNAME, ACCOUNTS.KTNR, VOUCHER.*, "
                   "iif(VOUCHER.INCOME=0, VOUCHER.AMOUNT*-1, VOUCHER.AMOUNT) AS AMOUNT_EX "
                   "FROM VOUCHER INNER JOIN KIND ON KIND.ID=VOUCHER.KIND_ID "
                   "INNER JOIN ACCOUNTS ON ACCOUNTS.ID=VOUCHER.ACCOUNT_ID");
    }
    if (v <= 6)
        db.ExecSql("DROP VIEW SEL_VOUCHER02");
    if (v <= 5)
        db.ExecSql("DROP VIEW SEL_BUDGET_PER_MONTH");
    // Here undoing means creating: the index belongs to the older schema and is absent from the
    // newer one.
    if (v <= 4)
        db.ExecSql("CREATE INDEX BUDGET_SC ON BUDGET (SC)");
    if (v <= 3)
        db.ExecSql("DROP VIEW SEL_GRP_SUM");
    if (v <= 2)
        db.ExecSql("DELETE FROM IDVALUES WHERE ID IN ('SHOW_BUDGET', 'SHOW_PROCESS')");
    if (v <= 1)
        db.ExecSql("DROP TABLE IMP");
    // No version stores NULL while 1 stores the text "1"; the structure is the same in both cases.
    db.ExecSql("UPDATE IDVALUES SET IDVAL=? WHERE ID='VERSION'",
               {version ? QVariant(QString::number(*version)) : QVariant()});
    tx.commit();
}

} // namespace wbq::test
