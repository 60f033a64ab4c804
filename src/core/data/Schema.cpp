#include "Schema.h"

#include "Amount.h"

#include "../app/Log.h"
#include "Database.h"
#include "DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace wbq::schema {

namespace {

// Tables and indexes. Index names carry their table's name because SQLite
// index names are unique per file. Unique text keys compare without case.
const char* const TableStatements[] = {
    "CREATE TABLE ACCOUNTS (ID INTEGER PRIMARY KEY AUTOINCREMENT, KTNR TEXT(25), BLZ TEXT(25), "
    "REM TEXT(254))",
    "CREATE UNIQUE INDEX ACCOUNTS_KTNR ON ACCOUNTS (KTNR COLLATE NOCASE)",

    "CREATE TABLE BUDGET (ID INTEGER PRIMARY KEY AUTOINCREMENT, GROUP_ID INTEGER, SC TEXT(5), "
    "BFROM DATETIME, BTO DATETIME, BUDGET DOUBLE)",
    "CREATE INDEX BUDGET_GROUP_ID ON BUDGET (GROUP_ID)",

    "CREATE TABLE CRON (ID INTEGER PRIMARY KEY AUTOINCREMENT, CNAME TEXT(50), INCOME INTEGER, "
    "KIND_ID INTEGER, ACCOUNT_ID INTEGER, AMOUNT DOUBLE, SEQUENZE INTEGER, CDAY INTEGER, "
    "NEXT_EXEC DATETIME, ACTIVE INTEGER, CMONTH INTEGER)",
    "CREATE UNIQUE INDEX CRON_CNAME ON CRON (CNAME COLLATE NOCASE)",
    "CREATE INDEX CRON_INCOME ON CRON (INCOME)",
    "CREATE INDEX CRON_KIND_ID ON CRON (KIND_ID)",
    "CREATE INDEX CRON_ACCOUNT_ID ON CRON (ACCOUNT_ID)",

    "CREATE TABLE GRP (ID INTEGER PRIMARY KEY AUTOINCREMENT, GNAME TEXT(50), REM TEXT(254))",
    "CREATE UNIQUE INDEX GRP_GNAME ON GRP (GNAME COLLATE NOCASE)",

    "CREATE TABLE GRP2KIND (ID INTEGER PRIMARY KEY AUTOINCREMENT, GRP_ID INTEGER, "
    "KIND_ID INTEGER)",
    "CREATE INDEX GRP2KIND_GRP_ID ON GRP2KIND (GRP_ID)",
    "CREATE INDEX GRP2KIND_KIND_ID ON GRP2KIND (KIND_ID)",

    "CREATE TABLE IDVALUES (ID TEXT(50) PRIMARY KEY, IDVAL TEXT(254))",
    "CREATE UNIQUE INDEX IDVALUES_ID ON IDVALUES (ID)",

    "CREATE TABLE KIND (ID INTEGER PRIMARY KEY AUTOINCREMENT, KNAME TEXT(50), INCOME INTEGER, "
    "REM TEXT(254), SYMBL INTEGER, TAXLINE TEXT)",
    "CREATE UNIQUE INDEX KIND_KNAME ON KIND (KNAME COLLATE NOCASE)",
    "CREATE INDEX KIND_INCOME ON KIND (INCOME)",

    "CREATE TABLE STDKIND (KNAME TEXT(50) PRIMARY KEY COLLATE NOCASE, INCOME INTEGER, "
    "REM TEXT(254))",
    "CREATE INDEX STDKIND_INCOME ON STDKIND (INCOME)",

    "CREATE TABLE VOUCHER (ID INTEGER PRIMARY KEY AUTOINCREMENT, CREDAT DATETIME, "
    "KIND_ID INTEGER, ACCOUNT_ID INTEGER, INCOME INTEGER, BUDAT DATETIME, AMOUNT DOUBLE, "
    "SPEZIAL INTEGER, REM TEXT(254))",
    // by date, carrying what the period sums need: the history and the
    // budgets read a period from the index alone, whatever order the
    // vouchers were booked in
    "CREATE INDEX VOUCHER_BDAT ON VOUCHER (BUDAT, INCOME, KIND_ID, AMOUNT)",
    "CREATE INDEX VOUCHER_KIND_ID ON VOUCHER (KIND_ID)",
    // by account and date, carrying the amount: an account's balance on a
    // day is read from the index alone
    "CREATE INDEX VOUCHER_ACCOUNT_ID ON VOUCHER (ACCOUNT_ID, BUDAT, INCOME, AMOUNT)",
    "CREATE INDEX VOUCHER_INCOME ON VOUCHER (INCOME)",
};

const char* const ImpStatements[] = {
    "CREATE TABLE IMP (ACCOUNT_ID INTEGER NOT NULL PRIMARY KEY, FRMT INTEGER, "
    "SEPARATOR TEXT(1), CLIPPER TEXT(1), SKIP_LINES INTEGER, BUDAT INTEGER, AMOUNT INTEGER, "
    "REM1 INTEGER, REM2 INTEGER, SIGN_COL INTEGER, CREDIT_COL INTEGER)",
};

const char* const RuleStatements[] = {
    "CREATE TABLE IMPRULE (ID INTEGER PRIMARY KEY AUTOINCREMENT, RTEXT TEXT(50), "
    "KIND_ID INTEGER, ACCOUNT_ID INTEGER)",
    "CREATE INDEX IMPRULE_KIND_ID ON IMPRULE (KIND_ID)",
};

// The bank's reference of every voucher a bank statement booked or matched,
// so that the same statement read again books nothing twice; REF '' marks a
// voucher taken from a statement whose bank gave no reference. A voucher's
// rows go with it wherever it goes: moved to another account, or deleted.
const char* const ReferenceStatements[] = {
    // DAY: the statement's day that confirmed the voucher (NULL in files of
    // before: the voucher's own day)
    "CREATE TABLE IMPREF (VOUCHER_ID INTEGER NOT NULL, ACCOUNT_ID INTEGER NOT NULL, "
    "REF TEXT NOT NULL, DAY DATETIME, PRIMARY KEY (ACCOUNT_ID, REF, VOUCHER_ID))",
    "CREATE INDEX IMPREF_VOUCHER_ID ON IMPREF (VOUCHER_ID)",
    "CREATE TRIGGER IMPREF_VOUCHER_DELETE AFTER DELETE ON VOUCHER BEGIN "
    "DELETE FROM IMPREF WHERE VOUCHER_ID=OLD.ID; END",
    "CREATE TRIGGER IMPREF_VOUCHER_ACCOUNT AFTER UPDATE OF ACCOUNT_ID ON VOUCHER BEGIN "
    "UPDATE IMPREF SET ACCOUNT_ID=NEW.ACCOUNT_ID WHERE VOUCHER_ID=NEW.ID; END",
    // the account the user chose for a statement of an IBAN the program does
    // not keep (a foreign account's): asked once, not at every import
    "CREATE TABLE ACCIBAN (IBAN TEXT NOT NULL PRIMARY KEY, ACCOUNT_ID INTEGER NOT NULL)",
    "CREATE TRIGGER ACCIBAN_ACCOUNT_DELETE AFTER DELETE ON ACCOUNTS BEGIN "
    "DELETE FROM ACCIBAN WHERE ACCOUNT_ID=OLD.ID; END",
};

// What the bank says of an account: the balances its statements state per
// day (closing, and available where given), and per account the opening
// balance the program counts from and the overdraft limit the forecast
// warns of. Rows go with their account.
const char* const BankBalanceStatements[] = {
    "CREATE TABLE BANKBAL (ACCOUNT_ID INTEGER NOT NULL, DAY DATETIME NOT NULL, "
    "BALANCE DOUBLE NOT NULL, AVAILABLE DOUBLE, PRIMARY KEY (ACCOUNT_ID, DAY))",
    "CREATE TRIGGER BANKBAL_ACCOUNT_DELETE AFTER DELETE ON ACCOUNTS BEGIN "
    "DELETE FROM BANKBAL WHERE ACCOUNT_ID=OLD.ID; END",
    "CREATE TABLE ACCSTART (ACCOUNT_ID INTEGER NOT NULL PRIMARY KEY, OPENDAY DATETIME, "
    "OPENING DOUBLE, CREDITLIMIT DOUBLE)",
    "CREATE TRIGGER ACCSTART_ACCOUNT_DELETE AFTER DELETE ON ACCOUNTS BEGIN "
    "DELETE FROM ACCSTART WHERE ACCOUNT_ID=OLD.ID; END",
};

// The bank's own rows of each day a statement reported (N numbers them
// within the day), with its reference ('' for none), the signed amount in
// cents and the row's text, so that a day on which program and bank part
// shows both sides. Rows go with their account. The bank's references are
// found by the day that confirmed them.
const char* const BankRowStatements[] = {
    "CREATE TABLE BANKROW (ACCOUNT_ID INTEGER NOT NULL, DAY DATETIME NOT NULL, "
    "N INTEGER NOT NULL, CENTS INTEGER NOT NULL, REF TEXT NOT NULL, TXT TEXT, "
    "PRIMARY KEY (ACCOUNT_ID, DAY, N))",
    "CREATE TRIGGER BANKROW_ACCOUNT_DELETE AFTER DELETE ON ACCOUNTS BEGIN "
    "DELETE FROM BANKROW WHERE ACCOUNT_ID=OLD.ID; END",
    // the vouchers a day's statement confirmed
    "CREATE INDEX IMPREF_DAY ON IMPREF (ACCOUNT_ID, DAY)",
};

// What the tax summary needs of a voucher beyond its booking: the labour
// share of a craftsman's or service invoice (§ 35a; NULL where not entered)
// and whether the voucher is left out of the summary. A voucher's row goes
// with it.
const char* const VoucherTaxStatements[] = {
    "CREATE TABLE VOUCHERTAX (VOUCHER_ID INTEGER NOT NULL PRIMARY KEY, LABOUR DOUBLE, "
    "NOTAX INTEGER NOT NULL DEFAULT 0)",
    "CREATE TRIGGER VOUCHERTAX_VOUCHER_DELETE AFTER DELETE ON VOUCHER BEGIN "
    "DELETE FROM VOUCHERTAX WHERE VOUCHER_ID=OLD.ID; END",
};

// The text index of the vouchers' remarks: the trigrams of every remark
// (as SQLite folds case), kept by triggers with every change of VOUCHER.
// It only narrows the rows a search reads; the search still compares the
// remark itself, so the index never decides a result on its own.
const char* const SearchIndexStatements[] = {
    "CREATE VIRTUAL TABLE VOUCHER_SEARCH USING fts5(REM, content='VOUCHER', "
    "content_rowid='ID', tokenize='trigram', detail=none, columnsize=0)",
    "CREATE TRIGGER VOUCHER_SEARCH_INSERT AFTER INSERT ON VOUCHER BEGIN "
    "INSERT INTO VOUCHER_SEARCH (rowid, REM) VALUES (NEW.ID, NEW.REM); END",
    "CREATE TRIGGER VOUCHER_SEARCH_DELETE AFTER DELETE ON VOUCHER BEGIN "
    "INSERT INTO VOUCHER_SEARCH (VOUCHER_SEARCH, rowid, REM) VALUES ('delete', OLD.ID, OLD.REM); "
    "END",
    "CREATE TRIGGER VOUCHER_SEARCH_UPDATE AFTER UPDATE OF ID, REM ON VOUCHER BEGIN "
    "INSERT INTO VOUCHER_SEARCH (VOUCHER_SEARCH, rowid, REM) VALUES ('delete', OLD.ID, OLD.REM); "
    "INSERT INTO VOUCHER_SEARCH (rowid, REM) VALUES (NEW.ID, NEW.REM); END",
};

// The household's receipts: each document once by its content (SHA-256),
// with the name it was added under, its type ("pdf", "jpeg", "png", "webp",
// "tiff"), its size, the text of a PDF's text layer and a small preview
// (PNG); its bytes in a table of their own, read only when the document is
// shown or written out. A voucher links any number of documents and a
// document any number of vouchers. A link goes with its voucher, and a
// document with its last link.
const char* const DocumentStatements[] = {
    "CREATE TABLE DOCUMENT (ID INTEGER PRIMARY KEY AUTOINCREMENT, SHA256 BLOB NOT NULL UNIQUE, "
    "NAME TEXT NOT NULL, TYPE TEXT NOT NULL, SIZE INTEGER NOT NULL, TXT TEXT, THUMB BLOB)",
    "CREATE TABLE DOCUMENTDATA (DOCUMENT_ID INTEGER NOT NULL PRIMARY KEY, DATA BLOB NOT NULL)",
    "CREATE TABLE VOUCHERDOC (VOUCHER_ID INTEGER NOT NULL, DOCUMENT_ID INTEGER NOT NULL, "
    "PRIMARY KEY (VOUCHER_ID, DOCUMENT_ID)) WITHOUT ROWID",
    "CREATE INDEX VOUCHERDOC_DOCUMENT ON VOUCHERDOC (DOCUMENT_ID)",
    "CREATE TRIGGER VOUCHERDOC_VOUCHER_DELETE AFTER DELETE ON VOUCHER BEGIN "
    "DELETE FROM VOUCHERDOC WHERE VOUCHER_ID=OLD.ID; END",
    "CREATE TRIGGER DOCUMENT_UNLINKED AFTER DELETE ON VOUCHERDOC WHEN NOT EXISTS "
    "(SELECT 1 FROM VOUCHERDOC WHERE DOCUMENT_ID=OLD.DOCUMENT_ID) BEGIN "
    "DELETE FROM DOCUMENT WHERE ID=OLD.DOCUMENT_ID; END",
    "CREATE TRIGGER DOCUMENTDATA_DOCUMENT_DELETE AFTER DELETE ON DOCUMENT BEGIN "
    "DELETE FROM DOCUMENTDATA WHERE DOCUMENT_ID=OLD.ID; END",
};

struct View {
    const char* name;
    const char* sql;
};

const View Views[] = {
    {"SEL_VOUCHER01", "SELECT KIND.KNAME, KIND.SYMBL, ACCOUNTS.KTNR, VOUCHER.*, "
                      "iif(VOUCHER.INCOME=0, VOUCHER.AMOUNT*-1, VOUCHER.AMOUNT) AS AMOUNT_EX "
                      "FROM VOUCHER INNER JOIN KIND ON KIND.ID=VOUCHER.KIND_ID "
                      "INNER JOIN ACCOUNTS ON ACCOUNTS.ID=VOUCHER.ACCOUNT_ID"},
    {"SEL_VOUCHER02",
     "SELECT (SELECT COUNT(*) FROM VOUCHER AS V WHERE V.ID<VOUCHER.ID AND "
     "V.BUDAT=VOUCHER.BUDAT)+1 AS LFDNR, VOUCHER.* FROM VOUCHER ORDER BY BUDAT, ID"},
    {"SEL_GRP_SUM", "SELECT GRP2KIND.GRP_ID, strftime('%Y%m', VOUCHER.BUDAT) AS BDAT, "
                    "MAX(KIND.INCOME) AS INOUT, SUM(VOUCHER.AMOUNT) AS ASUM "
                    "FROM GRP2KIND INNER JOIN VOUCHER ON GRP2KIND.KIND_ID=VOUCHER.KIND_ID "
                    "INNER JOIN KIND ON VOUCHER.KIND_ID=KIND.ID "
                    "GROUP BY GRP2KIND.GRP_ID, strftime('%Y%m', VOUCHER.BUDAT), KIND.INCOME "
                    "HAVING MAX(KIND.INCOME)=0"},
    // Each budget short code counts a voucher of its group once, however
    // many periods (years) the group's budgets with that code cover.
    {"SEL_BUDGET_PER_MONTH",
     "SELECT 99 AS LFDNR, B.SC AS SC, strftime('%m.%Y', VOUCHER.BUDAT) AS BDAT, "
     "SUM(VOUCHER.AMOUNT) AS SAMOUNT "
     "FROM (SELECT DISTINCT SC, GROUP_ID FROM BUDGET) AS B "
     "INNER JOIN GRP2KIND ON B.GROUP_ID=GRP2KIND.GRP_ID "
     "INNER JOIN VOUCHER ON GRP2KIND.KIND_ID=VOUCHER.KIND_ID "
     "GROUP BY B.SC, strftime('%m.%Y', VOUCHER.BUDAT) "
     "UNION SELECT 1, 'Ausgaben', strftime('%m.%Y', VOUCHER.BUDAT), SUM(VOUCHER.AMOUNT) "
     "FROM VOUCHER WHERE INCOME=0 GROUP BY strftime('%m.%Y', VOUCHER.BUDAT) "
     "ORDER BY LFDNR, SC"},
    {"SEL_CUR_BUDGET", "SELECT BUDGET.*, (BUDGET.BUDGET/365.0*(CAST(julianday(date(BUDGET.BTO)) - "
                       "julianday(date(BUDGET.BFROM)) AS INTEGER)+1)) AS BUDGET_EX FROM BUDGET "
                       "WHERE date(WBQ_NOW()) BETWEEN date(BUDGET.BFROM) AND date(BUDGET.BTO) "
                       "ORDER BY BUDGET.SC COLLATE GERMAN"},
    {"SEL_BUDGET",
     "SELECT GRP.GNAME, BUDGET.* FROM GRP INNER JOIN BUDGET ON GRP.ID=BUDGET.GROUP_ID"},
    {"SEL_KIND_FROM_GRP",
     "SELECT GRP2KIND.GRP_ID, GRP2KIND.KIND_ID, KIND.KNAME, KIND.INCOME, KIND.REM "
     "FROM GRP2KIND INNER JOIN KIND ON GRP2KIND.KIND_ID=KIND.ID"},
};

// The statements of one of the tables above, as text.
template <size_t N> QStringList statementList(const char* const (&statements)[N]) {
    QStringList list;
    for (const char* s : statements)
        list << QString::fromUtf8(s);
    return list;
}

} // namespace

QString createViewStatement(const QString& name) {
    for (const View& v : Views)
        if (name == QLatin1String(v.name))
            return QStringLiteral("CREATE VIEW %1 AS %2").arg(name, QString::fromUtf8(v.sql));
    return {};
}

QStringList viewNames() {
    QStringList names;
    for (const View& v : Views)
        names << QString::fromLatin1(v.name);
    return names;
}

QStringList impTableStatements() {
    return statementList(ImpStatements);
}

QStringList ruleTableStatements() {
    return statementList(RuleStatements);
}

QStringList referenceTableStatements() {
    return statementList(ReferenceStatements);
}

QStringList bankBalanceStatements() {
    return statementList(BankBalanceStatements);
}

QStringList bankRowStatements() {
    return statementList(BankRowStatements);
}

QStringList voucherTaxStatements() {
    return statementList(VoucherTaxStatements);
}

QStringList searchIndexStatements() {
    return statementList(SearchIndexStatements);
}

QStringList documentStatements() {
    return statementList(DocumentStatements);
}

QString shortRemarkIndexStatement() {
    return QStringLiteral(
        "CREATE INDEX VOUCHER_SHORT_REM ON VOUCHER (REM) WHERE length(REM) BETWEEN 1 AND 2");
}

QString rebuildSearchIndexStatement() {
    return QStringLiteral("INSERT INTO VOUCHER_SEARCH (VOUCHER_SEARCH) VALUES ('rebuild')");
}

QString monthKeySql(const QString& row) {
    return QStringLiteral("coalesce(strftime('%Y-%m', %1.BUDAT), '')").arg(row);
}

QStringList totalsStatements() {
    // a voucher's share: its cents (as every sum of the program reads them)
    // under its account and direction, and under its month, kind and
    // direction; a missing value has a key of its own, so that NULL never
    // splits a row
    struct Table {
        const char* name;
        QString (*key)(const QString& row);
        const char* columns;
    };
    const Table tables[] = {
        {"VOUCHER_TOTALS",
         [](const QString& row) {
             return QStringLiteral("coalesce(%1.ACCOUNT_ID, 0), coalesce(%1.INCOME, -1)").arg(row);
         },
         "ACCOUNT_ID, INCOME"},
        {"VOUCHER_MONTHS",
         [](const QString& row) {
             return QStringLiteral("%2, coalesce(%1.KIND_ID, 0), coalesce(%1.INCOME, -1)")
                 .arg(row, monthKeySql(row));
         },
         "MONTH, KIND_ID, INCOME"},
    };
    const auto cents = [](const QString& row) {
        return QStringLiteral("coalesce(%1, 0)").arg(CentsSql(row + QStringLiteral(".AMOUNT")));
    };
    const auto add = [&](const Table& t, const QString& row) {
        return QStringLiteral("INSERT INTO %1 (%2, CENTS, VOUCHERS) VALUES (%3, %4, 1) "
                              "ON CONFLICT (%2) DO UPDATE SET CENTS=CENTS+excluded.CENTS, "
                              "VOUCHERS=VOUCHERS+1;")
            .arg(QLatin1String(t.name), QLatin1String(t.columns), t.key(row), cents(row));
    };
    const auto remove = [&](const Table& t, const QString& row) {
        // a key whose last voucher went goes too (no month without vouchers)
        return QStringLiteral("UPDATE %1 SET CENTS=CENTS-%3, VOUCHERS=VOUCHERS-1 "
                              "WHERE (%2)=(%4); DELETE FROM %1 WHERE (%2)=(%4) AND VOUCHERS=0;")
            .arg(QLatin1String(t.name), QLatin1String(t.columns), cents(row), t.key(row));
    };
    const QString NEW = QStringLiteral("NEW"), OLD = QStringLiteral("OLD");
    const Table& accounts = tables[0];
    const Table& months = tables[1];
    return {
        QStringLiteral("CREATE TABLE VOUCHER_TOTALS (ACCOUNT_ID INTEGER NOT NULL, "
                       "INCOME INTEGER NOT NULL, CENTS INTEGER NOT NULL, "
                       "VOUCHERS INTEGER NOT NULL, PRIMARY KEY (ACCOUNT_ID, INCOME))"),
        QStringLiteral("CREATE TABLE VOUCHER_MONTHS (MONTH TEXT NOT NULL, "
                       "KIND_ID INTEGER NOT NULL, INCOME INTEGER NOT NULL, "
                       "CENTS INTEGER NOT NULL, VOUCHERS INTEGER NOT NULL, "
                       "PRIMARY KEY (MONTH, KIND_ID, INCOME)) WITHOUT ROWID"),
        QStringLiteral("CREATE TRIGGER VOUCHER_TOTALS_INSERT AFTER INSERT ON VOUCHER BEGIN "
                       "%1 %2 END")
            .arg(add(accounts, NEW), add(months, NEW)),
        QStringLiteral("CREATE TRIGGER VOUCHER_TOTALS_DELETE AFTER DELETE ON VOUCHER BEGIN "
                       "%1 %2 END")
            .arg(remove(accounts, OLD), remove(months, OLD)),
        QStringLiteral("CREATE TRIGGER VOUCHER_TOTALS_UPDATE AFTER UPDATE OF ACCOUNT_ID, "
                       "INCOME, AMOUNT, BUDAT, KIND_ID ON VOUCHER BEGIN %1 %2 %3 %4 END")
            .arg(remove(accounts, OLD), add(accounts, NEW), remove(months, OLD), add(months, NEW))};
}

QStringList RestoreIndexesAndTriggers(Database& db) {
    QStringList expected;
    for (const char* sql : TableStatements)
        expected << QString::fromUtf8(sql);
    expected << ruleTableStatements() << referenceTableStatements() << bankBalanceStatements()
             << bankRowStatements() << voucherTaxStatements() << totalsStatements()
             << searchIndexStatements() << shortRemarkIndexStatement() << documentStatements();
    QSet<QString> tables;
    QHash<QString, QString> present; // name -> its statement
    for (Statement st = db.ExecSql(QStringLiteral(
             "SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'index', "
             "'trigger')"));
         !st.eof(); st.moveNext()) {
        const QString type = st.value(0).toString();
        if (type == QLatin1String("table"))
            tables.insert(st.value(1).toString());
        else
            present.insert(st.value(1).toString(), st.value(2).toString().simplified());
    }
    static const QRegularExpression object(
        QStringLiteral("^CREATE (?:UNIQUE )?(INDEX|TRIGGER) (\\w+)\\b.*? ON (\\w+)"));
    QStringList restored;
    Transaction tx(db);
    for (const QString& sql : expected) {
        const QRegularExpressionMatch m = object.match(sql);
        if (!m.hasMatch() || !tables.contains(m.captured(3)))
            continue; // a table, or one of a table this file does not have
        const QString name = m.captured(2);
        const auto it = present.constFind(name);
        if (it != present.constEnd() && *it == sql.simplified())
            continue;
        if (it != present.constEnd())
            db.ExecSql(QStringLiteral("DROP %1 %2").arg(m.captured(1), name));
        db.ExecSql(sql);
        restored << name;
    }
    tx.commit();
    return restored;
}

QStringList dropTotalsStatements() {
    return {QStringLiteral("DROP TRIGGER IF EXISTS VOUCHER_TOTALS_INSERT"),
            QStringLiteral("DROP TRIGGER IF EXISTS VOUCHER_TOTALS_DELETE"),
            QStringLiteral("DROP TRIGGER IF EXISTS VOUCHER_TOTALS_UPDATE"),
            QStringLiteral("DROP TABLE IF EXISTS VOUCHER_TOTALS"),
            QStringLiteral("DROP TABLE IF EXISTS VOUCHER_MONTHS")};
}

QStringList rebuildTotalsStatements() {
    const QString cents = CentsSql(QStringLiteral("AMOUNT"));
    return {QStringLiteral("INSERT INTO VOUCHER_TOTALS (ACCOUNT_ID, INCOME, CENTS, VOUCHERS) "
                           "SELECT coalesce(ACCOUNT_ID, 0), coalesce(INCOME, -1), "
                           "total(%1), COUNT(*) FROM VOUCHER GROUP BY 1, 2")
                .arg(cents),
            QStringLiteral("INSERT INTO VOUCHER_MONTHS (MONTH, KIND_ID, INCOME, CENTS, VOUCHERS) "
                           "SELECT %2, coalesce(KIND_ID, 0), coalesce(INCOME, -1), "
                           "total(%1), COUNT(*) FROM VOUCHER GROUP BY 1, 2, 3")
                .arg(cents, monthKeySql(QStringLiteral("VOUCHER")))};
}

const QList<StdKind>& standardKinds() {
    static const QList<StdKind> kinds = {
        {"Habenzinsen", 1},
        {"Lohn / Gehalt", 1},
        {"Steuerrückerstattung", 1},
        {"Anschaffungen Haus", 0},
        {"Anschaffungen Zizuzede", 0},
        {"Anschaffungen Kinder", 0},
        {"Anschaffungen Wohnung", 0},
        {"Ausgaben Freizeit", 0},
        {"Ausgaben Hobby", 0},
        {"Ausgaben Kindergarten", 0},
        {"Ausgaben Schule", 0},
        {"Ausgaben unbekannt (Kontoauszug)", 0},
        {"Einkaufen Baumarkt", 0},
        {"Einkaufen Bekleidung", 0},
        {"Einkaufen Elekromarkt", 0},
        {"Einkaufen Lebensmittel", 0},
        {"Einkaufen Unterhaltungsmedien", 0},
        {"Eintrittskarten", 0},
        {"Fahrtkosten", 0},
        {"Gesundheit Apotheke", 0},
        {"Gesundheit Arztkosten", 0},
        {"GEZ", 0},
        {"Haus Grundsteuer", 0},
        {"Haus Heizung", 0},
        {"Haus Instandhaltung", 0},
        {"Haus Nebenkosten", 0},
        {"Haus Strom", 0},
        {"KFZ Kundendienst", 0},
        {"KFZ Reparatur", 0},
        {"KFZ Steuer", 0},
        {"KFZ Tanken", 0},
        {"KFZ Versicherung", 0},
        {"Kontoführung", 0},
        {"Restaurant", 0},
        {"Sollzinsen", 0},
        {"Sonstiges", 0},
        {"Steuernachzahlung", 0},
        {"Telekomunikation Festnetz", 0},
        {"Telekomunikation Internet", 0},
        {"Telekomunikation Mobil", 0},
        {"Unterhaltszahlungen", 0},
        {"Urlaub Reisekosten", 0},
        {"Urlaub Übernachung", 0},
        {"Urlaub Verpflegung", 0},
        {"Vereinsbeiträge", 0},
        {"Versicherung Haftpflicht", 0},
        {"Versicherung Hausrat", 0},
        {"Versicherung Leben", 0},
        {"Versicherung Rechtsschutz", 0},
        {"Wohnung Heizung", 0},
        {"Wohnung Instandhaltung", 0},
        {"Wohnung Miete", 0},
        {"Wohnung Nebenkosten", 0},
        {"Wohnung Strom", 0},
    };
    return kinds;
}

void writeTemplate(Database& db) {
    db.ExecSql(QStringLiteral("PRAGMA application_id=%1").arg(ApplicationId));
    Transaction tx(db);
    for (const char* s : TableStatements)
        db.ExecSql(QString::fromUtf8(s));
    for (const QString& s : impTableStatements() + ruleTableStatements() + totalsStatements() +
                                referenceTableStatements() + bankBalanceStatements() +
                                bankRowStatements() + voucherTaxStatements() +
                                searchIndexStatements() + QStringList{shortRemarkIndexStatement()} +
                                documentStatements())
        db.ExecSql(s);
    for (const QString& name : viewNames())
        db.ExecSql(createViewStatement(name));

    const QString idValue = QStringLiteral("INSERT INTO IDVALUES (ID, IDVAL) VALUES (?, ?)");
    db.ExecSql(idValue, {QStringLiteral("MANDT"), QVariant()});
    db.ExecSql(idValue, {QStringLiteral("PASSWORD"), QVariant()});
    db.ExecSql(idValue, {QStringLiteral("VERSION"), QString::number(CurrentVersion)});
    db.ExecSql(idValue, {QStringLiteral("BACKUP"), QVariant()});
    db.ExecSql(idValue, {QStringLiteral("SHOW_BUDGET"), QStringLiteral("1")});
    db.ExecSql(idValue, {QStringLiteral("SHOW_PROCESS"), QStringLiteral("1")});

    db.ExecSql(QStringLiteral("INSERT INTO KIND (ID, KNAME, INCOME, REM) VALUES "
                              "(-1, 'Kontentransfer Ausgang', 0, 'interne Buchungsart')"));
    db.ExecSql(QStringLiteral("INSERT INTO KIND (ID, KNAME, INCOME, REM) VALUES "
                              "(-2, 'Kontentransfer Eingang', 1, 'interne Buchungsart')"));

    for (const StdKind& k : standardKinds())
        db.ExecSql(QStringLiteral("INSERT INTO STDKIND (KNAME, INCOME) VALUES (?, ?)"),
                   {QString::fromUtf8(k.name), k.income});
    tx.commit();
}

} // namespace wbq::schema

namespace wbq {

namespace {

// Writes the template into a new temporary file beside 'path' (removed when
// 'temp' goes, unless it is kept). The temporary name keeps the extension,
// so that the file's title and a ".sik" copy never take the temporary part.
void writeTemplateBeside(const QString& path, QTemporaryFile& temp, Log& log, const Clock& clock) {
    const QFileInfo target(path);
    temp.setFileTemplate(target.absoluteDir().filePath(
        QStringLiteral(".%1.XXXXXX.%2").arg(target.completeBaseName(), target.suffix())));
    if (!temp.open())
        throw FileError(QStringLiteral("Die Datei \"%1\" kann nicht erstellt werden: %2")
                            .arg(path, temp.errorString()));
    temp.close();
    temp.setAutoRemove(true);
    auto db = Database::open(temp.fileName(), log, clock, Database::OpenMode::Create);
    schema::writeTemplate(*db);
    db->close();
}

} // namespace

void CreateDataFile(const QString& path, Log& log, const Clock& clock) {
    log.WriteLog(QStringLiteral("INFO: Create DBFile..."));

    // Never replace a file that is open somewhere: its owner would go on
    // writing into a file that no longer has a name.
    if (QFileInfo::exists(path)) {
        try {
            Database::open(path, log, clock);
        } catch (const DataFileInUseError&) {
            throw;
        } catch (const DbError&) {
            // not a data file or unreadable: the user chose to overwrite it
        }
    }

    QTemporaryFile temp;
    writeTemplateBeside(path, temp, log, clock);

    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(temp.fileName()).toStdString()),
                            std::filesystem::path(QFile::encodeName(path).toStdString()), ec);
    if (ec)
        throw FileError(QStringLiteral("Die Datei \"%1\" kann nicht erstellt werden: %2")
                            .arg(path, QString::fromLocal8Bit(ec.message().c_str())));
    temp.setAutoRemove(false);
}

namespace {

// Moves 'from' to 'to' unless 'to' exists; false with errno EEXIST when it does.
bool renameNoReplace(const QString& from, const QString& to) {
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
#ifdef __linux__
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // a hard link fails when the name exists; then the temporary name goes
    if (::link(a.constData(), b.constData()) != 0)
        return false;
    ::unlink(a.constData());
    return true;
}

} // namespace

bool CreateNewDataFile(const QString& path, Log& log, const Clock& clock,
                       const std::function<bool(const QString&)>& fill) {
    log.WriteLog(QStringLiteral("INFO: Create DBFile..."));
    const auto taken = [&path] {
        return FileError(QStringLiteral("Die Datei \"%1\" existiert bereits !!!").arg(path));
    };
    if (QFileInfo::exists(path))
        throw taken();
    QTemporaryFile temp;
    writeTemplateBeside(path, temp, log, clock);
    if (fill && !fill(temp.fileName()))
        return false;
    if (!renameNoReplace(temp.fileName(), path)) {
        if (errno == EEXIST)
            throw taken();
        throw FileError(QStringLiteral("Die Datei \"%1\" kann nicht erstellt werden: %2")
                            .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    temp.setAutoRemove(false);
    return true;
}

} // namespace wbq
