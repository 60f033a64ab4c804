#include "Upgrade.h"

#include "Database.h"
#include "Schema.h"
#include "SqlValues.h"

#include <functional>

namespace wbq {

namespace {

bool schemaObjectExists(Database& db, const char* type, const QString& name) {
    return GetSqlCount(db, QStringLiteral("*"), QStringLiteral("sqlite_master"),
                       QStringLiteral("type=? AND name=?"), {QString::fromLatin1(type), name}) > 0;
}

bool columnExists(Database& db, const QString& table, const QString& column) {
    return GetSqlCount(db, QStringLiteral("*"), QStringLiteral("pragma_table_info(?)"),
                       QStringLiteral("name=?"), {table, column}) > 0;
}

void createViewIfMissing(Database& db, const QString& name) {
    if (!schemaObjectExists(db, "view", name))
        db.ExecSql(schema::createViewStatement(name));
}

void insertIdValueIfMissing(Database& db, const QString& id, const QString& value) {
    db.ExecSql(QStringLiteral("INSERT OR IGNORE INTO IDVALUES (ID, IDVAL) VALUES (?, ?)"),
               {id, value});
}

void step1(Database& db) {
    if (!schemaObjectExists(db, "table", QStringLiteral("IMP")))
        for (const QString& s : schema::impTableStatements())
            db.ExecSql(s);
}

void step2(Database& db) {
    insertIdValueIfMissing(db, QStringLiteral("SHOW_BUDGET"), QStringLiteral("1"));
    insertIdValueIfMissing(db, QStringLiteral("SHOW_PROCESS"), QStringLiteral("0"));
}

void step3(Database& db) {
    createViewIfMissing(db, QStringLiteral("SEL_GRP_SUM"));
}

void step4(Database& db) {
    db.ExecSql(QStringLiteral("DROP INDEX IF EXISTS BUDGET_SC"));
}

void step5(Database& db) {
    createViewIfMissing(db, QStringLiteral("SEL_BUDGET_PER_MONTH"));
}

void step6(Database& db) {
    createViewIfMissing(db, QStringLiteral("SEL_VOUCHER02"));
}

void step7(Database& db) {
    if (!columnExists(db, QStringLiteral("KIND"), QStringLiteral("SYMBL"))) {
        db.ExecSql(QStringLiteral("ALTER TABLE KIND ADD COLUMN SYMBL INTEGER"));
        db.ExecSql(QStringLiteral("UPDATE KIND SET SYMBL=0"));
    }
    // The voucher view now carries the kind's symbol.
    db.ExecSql(QStringLiteral("DROP VIEW IF EXISTS SEL_VOUCHER01"));
    db.ExecSql(schema::createViewStatement(QStringLiteral("SEL_VOUCHER01")));
}

void step8(Database& db) {
    if (!columnExists(db, QStringLiteral("CRON"), QStringLiteral("CMONTH"))) {
        db.ExecSql(QStringLiteral("ALTER TABLE CRON ADD COLUMN CMONTH INTEGER"));
        db.ExecSql(QStringLiteral("UPDATE CRON SET CMONTH=1"));
    }
}

void insertInternalKindIfMissing(Database& db, int id, const QString& name, int income) {
    if (GetSqlCount(db, QStringLiteral("ID"), QStringLiteral("KIND"), QStringLiteral("ID=?"),
                    {id}) > 0)
        return;
    db.ExecSql(QStringLiteral("INSERT INTO KIND (ID, KNAME, INCOME, REM) VALUES "
                              "(?, ?, ?, 'interne Buchungsart')"),
               {id, name, income});
}

void step9(Database& db) {
    insertInternalKindIfMissing(db, -1, QStringLiteral("Kontentransfer Ausgang"), 0);
    insertInternalKindIfMissing(db, -2, QStringLiteral("Kontentransfer Eingang"), 1);
}

// Statements with a sign column (S/H) or separate debit and credit columns,
// and the assignment rules of the import.
void step10(Database& db) {
    for (const char* column : {"SIGN_COL", "CREDIT_COL"})
        if (!columnExists(db, QStringLiteral("IMP"), QString::fromLatin1(column)))
            db.ExecSql(QStringLiteral("ALTER TABLE IMP ADD COLUMN %1 INTEGER")
                           .arg(QString::fromLatin1(column)));
    if (!schemaObjectExists(db, "table", QStringLiteral("IMPRULE")))
        for (const QString& s : schema::ruleTableStatements())
            db.ExecSql(s);
}

// The running totals of the vouchers, built from a pass over them.
void buildTotals(Database& db) {
    for (const QString& s : schema::dropTotalsStatements() + schema::totalsStatements() +
                                schema::rebuildTotalsStatements())
        db.ExecSql(s);
}

void step11(Database& db) {
    buildTotals(db);
}

// The date index carries the columns of the period sums, and the running
// totals are kept per month and kind too.
void step12(Database& db) {
    db.ExecSql(QStringLiteral("DROP INDEX IF EXISTS VOUCHER_BDAT"));
    db.ExecSql(
        QStringLiteral("CREATE INDEX VOUCHER_BDAT ON VOUCHER (BUDAT, INCOME, KIND_ID, AMOUNT)"));
    buildTotals(db);
}

// The banks' references of imported vouchers.
void step13(Database& db) {
    if (!schemaObjectExists(db, "table", QStringLiteral("IMPREF")))
        for (const QString& s : schema::referenceTableStatements())
            db.ExecSql(s);
}

// A reference is one voucher's among others of the account (both legs of a
// transfer may carry the same), vouchers taken from statements without one
// are marked, and the references follow a voucher moved to another account.
void step14(Database& db) {
    // (made by the step before in this run, still empty)
    db.ExecSql(QStringLiteral("DROP TRIGGER IF EXISTS ACCIBAN_ACCOUNT_DELETE"));
    db.ExecSql(QStringLiteral("DROP TABLE IF EXISTS ACCIBAN"));
    // the triggers name the table: gone before it is renamed
    db.ExecSql(QStringLiteral("DROP TRIGGER IF EXISTS IMPREF_VOUCHER_DELETE"));
    db.ExecSql(QStringLiteral("DROP TRIGGER IF EXISTS IMPREF_VOUCHER_ACCOUNT"));
    db.ExecSql(QStringLiteral("DROP INDEX IF EXISTS IMPREF_VOUCHER_ID"));
    db.ExecSql(QStringLiteral("ALTER TABLE IMPREF RENAME TO IMPREF_OLD"));
    for (const QString& s : schema::referenceTableStatements())
        db.ExecSql(s);
    // the account of each reference as its voucher has it now
    db.ExecSql(QStringLiteral(
        "INSERT OR IGNORE INTO IMPREF (VOUCHER_ID, ACCOUNT_ID, REF) SELECT R.VOUCHER_ID, "
        "V.ACCOUNT_ID, R.REF FROM IMPREF_OLD R JOIN VOUCHER V ON V.ID=R.VOUCHER_ID"));
    db.ExecSql(QStringLiteral("DROP TABLE IMPREF_OLD"));
}

// The bank's balances and the accounts' opening balances; the day a
// statement confirmed a voucher; the account index carries the date and
// amount for balances on a day.
void step15(Database& db) {
    if (db.ExecSql(QStringLiteral("SELECT 1 FROM pragma_table_info('IMPREF') WHERE name='DAY'"))
            .eof())
        db.ExecSql(QStringLiteral("ALTER TABLE IMPREF ADD COLUMN DAY DATETIME"));
    for (const QString& s : schema::bankBalanceStatements())
        db.ExecSql(s);
    db.ExecSql(QStringLiteral("DROP INDEX IF EXISTS VOUCHER_ACCOUNT_ID"));
    db.ExecSql(QStringLiteral(
        "CREATE INDEX VOUCHER_ACCOUNT_ID ON VOUCHER (ACCOUNT_ID, BUDAT, INCOME, AMOUNT)"));
}

// The bank's rows of the days its statements reported.
void step16(Database& db) {
    if (!schemaObjectExists(db, "table", QStringLiteral("BANKROW")))
        for (const QString& s : schema::bankRowStatements())
            db.ExecSql(s);
}

// The tax lines of the kinds and the vouchers' tax details.
void step17(Database& db) {
    if (db.ExecSql(QStringLiteral("SELECT 1 FROM pragma_table_info('KIND') WHERE name='TAXLINE'"))
            .eof())
        db.ExecSql(QStringLiteral("ALTER TABLE KIND ADD COLUMN TAXLINE TEXT"));
    if (!schemaObjectExists(db, "table", QStringLiteral("VOUCHERTAX")))
        for (const QString& s : schema::voucherTaxStatements())
            db.ExecSql(s);
}

// The text index of the remarks, built from every voucher.
void step18(Database& db) {
    if (!schemaObjectExists(db, "table", QStringLiteral("VOUCHER_SEARCH"))) {
        for (const QString& s : schema::searchIndexStatements())
            db.ExecSql(s);
        db.ExecSql(schema::rebuildSearchIndexStatement());
    }
}

// The receipts kept with the vouchers.
void step19(Database& db) {
    if (!schemaObjectExists(db, "table", QStringLiteral("DOCUMENT")))
        for (const QString& s : schema::documentStatements())
            db.ExecSql(s);
}

// The remarks too short for the text index, for a search of one or two
// characters.
void step20(Database& db) {
    if (!schemaObjectExists(db, "index", QStringLiteral("VOUCHER_SHORT_REM")))
        db.ExecSql(schema::shortRemarkIndexStatement());
}

} // namespace

int UpgradeDataFile(Database& db, int version) {
    if (version < 1 || version > schema::CurrentVersion)
        return 0;
    static const std::function<void(Database&)> steps[] = {
        step1,  step2,  step3,  step4,  step5,  step6,  step7,  step8,  step9,  step10,
        step11, step12, step13, step14, step15, step16, step17, step18, step19, step20};
    for (int step = version; step < schema::CurrentVersion; ++step) {
        Transaction tx(db);
        steps[step - 1](db);
        tx.commit();
    }
    return schema::CurrentVersion;
}

} // namespace wbq
