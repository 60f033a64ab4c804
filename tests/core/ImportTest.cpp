/*
 * Checks three ways vouchers get into a data file: rows booked with a question about repeats, bank
 * statements in MT940 or CAMT form, and vouchers taken from another data file. A statement's bytes
 * become rows with a state, the test gives them a kind and direction as a user would, booking
 * writes vouchers and bank references, and a comparison sets the bank's sum against the program's.
 * Later reads depend on what earlier bookings stored, so the order of steps within a test matters.
 * The second fixture builds a source file, which must be closed again before it can be opened for
 * import.
 */
#include "TestEnvironment.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/SqlValues.h"
#include "exchange/CsvImport.h"
#include "exchange/DataFileImport.h"
#include "exchange/ImportRules.h"
#include "exchange/StatementImport.h"
#include "frame/Balance.h"
#include "vouchers/VoucherList.h"

using namespace wbq;
using namespace wbq::test;

namespace {

// The helpers write rows straight into the tables and so go past the rules of booking. Tests use
// this to set up contents that booking itself would refuse, such as a voucher dated tomorrow.
class ImportTest : public TestEnvironment {
protected:
    qint64 addKind(Database& db, const QString& name, int income) {
        return db.appendRow(QStringLiteral("KIND"), {{QStringLiteral("KNAME"), name},
                                                     {QStringLiteral("INCOME"), income},
                                                     {QStringLiteral("SYMBL"), 0}});
    }
    qint64 addAccount(Database& db, const QString& number, const QString& bankCode) {
        return db.appendRow(QStringLiteral("ACCOUNTS"),
                            {{QStringLiteral("KTNR"), number}, {QStringLiteral("BLZ"), bankCode}});
    }
    // The amount is given without a sign and the direction comes from income (0 expense, 1
    // income). An empty remark is stored as NULL.
    void addVoucher(Database& db, qint64 kind, qint64 account, int income, QDate day, double amount,
                    const QString& remark = {}) {
        db.appendRow(QStringLiteral("VOUCHER"),
                     {{QStringLiteral("CREDAT"), clock.now()},
                      {QStringLiteral("KIND_ID"), kind},
                      {QStringLiteral("ACCOUNT_ID"), account},
                      {QStringLiteral("INCOME"), income},
                      {QStringLiteral("BUDAT"), QDateTime(day, QTime(0, 0))},
                      {QStringLiteral("AMOUNT"), amount},
                      {QStringLiteral("SPEZIAL"), 0},
                      {QStringLiteral("REM"), remark.isEmpty() ? QVariant() : remark}});
    }
    long count(Database& db, const char* table, const QString& where = QStringLiteral("1=1"),
               const QVariantList& params = {}) {
        return GetSqlCount(db, QStringLiteral("*"), QString::fromLatin1(table), where, params);
    }
    // Here the cents carry the sign, unlike AMOUNT in the table: -350 with income 0 becomes a
    // voucher with AMOUNT 3.5. The caller has to keep sign and income in step.
    static ImportRow row(QDate day, qint64 cents, qint64 kind, int income, const char* remark) {
        ImportRow r;
        r.date = day;
        r.cents = cents;
        r.kindId = kind;
        r.kindName = QStringLiteral("Art");
        r.income = income;
        r.remark = QString::fromUtf8(remark);
        return r;
    }
};

TEST_F(ImportTest, AStatementIsBookedInOneTransactionAndAsksOnlyAboutEarlierVouchers) {
    auto db = connect(newDataFile(QStringLiteral("haus.wbq")));
    const qint64 food = addKind(*db, QStringLiteral("Lebensmittel"), 0);
    const qint64 account = addAccount(*db, QStringLiteral("1234"), QStringLiteral("100"));
    const QDate day(2024, 5, 2);
    QStringList questions;
    // Every question is noted and declined, so the size of the list tells how often booking asked.
    const auto answerNo = [&](const QString& q) {
        questions << q;
        return false;
    };
    // two coffees of one price on one day are two bookings: no question
    const QList<ImportRow> rows{row(day, -350, food, 0, "Café"), row(day, -350, food, 0, "Café"),
                                row(day, -399, food, 0, "Markt")};
    EXPECT_EQ(BookImport(*db, clock, account, rows, answerNo).imported, 3);
    EXPECT_TRUE(questions.isEmpty());
    // 3.5 has an exact binary form, so the plain comparison in SQL finds both coffees.
    EXPECT_EQ(count(*db, "VOUCHER", QStringLiteral("AMOUNT=3.5 AND INCOME=0")), 2);
    // the same statement again: every row meets an earlier voucher and asks
    EXPECT_EQ(BookImport(*db, clock, account, rows, answerNo).imported, 0);
    // The list was empty after the first run, so all three questions come from the second one. The
    // two equal coffees ask separately.
    EXPECT_EQ(questions.size(), 3);
    // "Nein für alle" answers the rest of the run: one question for an overlapping month
    prompter.shown.clear();
    // The second answer has to serve the rest of the run: only two answers are laid out for four
    // rows that all match earlier vouchers.
    prompter.answers = {PromptAnswer::Yes, PromptAnswer::NoToAll};
    RepeatedQuestion duplicate(prompter);
    const QList<ImportRow> month{row(day, -350, food, 0, "Café"), row(day, -399, food, 0, "Markt"),
                                 row(day, -350, food, 0, "Café"), row(day, -350, food, 0, "Café")};
    // Row 1 asks and is booked on Yes. Row 2 asks and gets the no for all, which also declines
    // rows 3 and 4 without showing them. That makes one voucher and two questions.
    EXPECT_EQ(
        BookImport(*db, clock, account, month, [&](const QString& q) { return duplicate.ask(q); })
            .imported,
        1);
    EXPECT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown[0].buttons, PromptButtons::YesNoAll);
    // Takes away the voucher booked on Yes, the one with the highest ID, so that the counts below
    // start from three again.
    db->ExecSql(QStringLiteral("DELETE FROM VOUCHER WHERE ID=(SELECT MAX(ID) FROM VOUCHER)"));
    // a row dated after today is not booked, as by hand
    EXPECT_EQ(BookImport(*db, clock, account, {row(clock.today().addDays(1), -100, food, 0, "x")},
                         answerNo)
                  .imported,
              0);
    // Still the three vouchers of the first run: the row of tomorrow has left nothing.
    EXPECT_EQ(count(*db, "VOUCHER"), 3);

    // a row the file refuses rolls back every row of the run
    db->ExecSql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON VOUCHER WHEN "
                               "NEW.REM='Fehler' BEGIN SELECT RAISE(ABORT, 'kaputt'); END"));
    // The row that works comes first, so there is something to roll back when the second fails.
    // Both lie a day after the earlier vouchers and match none of them.
    const QList<ImportRow> failing{row(day.addDays(1), -100, food, 0, "gut"),
                                   row(day.addDays(1), -200, food, 0, "Fehler")};
    EXPECT_THROW(BookImport(*db, clock, account, failing, answerNo), DbError);
    EXPECT_EQ(count(*db, "VOUCHER"), 3);
    // The exception must not leave the transaction open, or later statements on this connection
    // would run inside it.
    EXPECT_FALSE(db->inTransaction());
}

// A rule ties a search text to a kind, for one account or, with account 0, for all of them. The
// test follows rules from saving through applying and proposing to deletion, and the later parts
// count on exactly the four rules saved at the start.
TEST_F(ImportTest, RulesGiveKindsByTheRemarkInGermanFoldingAndProposeHandChosenPayees) {
    auto db = connect(newDataFile(QStringLiteral("haus.wbq")));
    const qint64 food = addKind(*db, QStringLiteral("Lebensmittel"), 0);
    const qint64 drinks = addKind(*db, QStringLiteral("Getränke"), 0);
    const qint64 pay = addKind(*db, QStringLiteral("Gehalt"), 1);
    const qint64 giro = addAccount(*db, QStringLiteral("100"), QStringLiteral("1"));
    const qint64 cash = addAccount(*db, QStringLiteral("200"), QStringLiteral("1"));
    // The blanks around the text are cut off before saving, as the loaded rule shows further down.
    ASSERT_TRUE(AddImportRule(*db, QStringLiteral(" edeka "), food, 0).saved());
    ASSERT_TRUE(AddImportRule(*db, QStringLiteral("Getränkemarkt Süß"), drinks, 0).saved());
    // Bound to the giro account, so this rule must not serve rows of the cash account.
    ASSERT_TRUE(AddImportRule(*db, QStringLiteral("Firma"), pay, giro).saved());
    // refusals
    const struct {
        const char* text;
        qint64 kind, account;
        const char* message;
    } refused[] = {
        {"  ", food, 0, "Bitte einen Suchtext angeben !!!"},
        {"EDEKA", drinks, 0, "Regel bereits vorhanden !!!"},
        {"Bahn", -1, 0, "Bitte zuerst eine Belegart auswählen !!!"},
        {"Bahn", food, 999, "Konto nicht vorhanden !!!"},
    };
    // The second case differs from the stored "edeka" only in upper case and names another kind,
    // and is refused all the same: what has to be unique is the text together with the account.
    for (const auto& r : refused) {
        const SaveResult result = AddImportRule(*db, QString::fromUtf8(r.text), r.kind, r.account);
        // The message may only be read from a refusal that is there, so a rule saved by mistake
        // ends the test here.
        ASSERT_TRUE(result.refusal) << r.text;
        EXPECT_EQ(result.refusal->message, QString::fromUtf8(r.message)) << r.text;
    }
    EXPECT_TRUE(AddImportRule(*db, QStringLiteral("EDEKA"), drinks, cash).saved()); // own account

    const QList<ImportRule> rules = LoadImportRules(*db);
    ASSERT_EQ(rules.size(), 4);
    EXPECT_EQ(rules.at(0).text, QStringLiteral("edeka"));
    // The remark repeats the payee in front of the purpose. The default of -100 makes an expense,
    // and a positive amount has to be given for income.
    const auto rowWith = [](const char* payee, const char* purpose, qint64 cents = -100) {
        ImportRow r;
        r.date = QDate(2024, 5, 2);
        r.cents = cents;
        r.payee = QString::fromUtf8(payee);
        r.remark = r.payee + QLatin1Char(' ') + QString::fromUtf8(purpose);
        return r;
    };
    QList<ImportRow> rows{rowWith("EDEKA Center", "Karte"),
                          rowWith("getränkemarkt süß", "Kiste"),   // folded, ß kept
                          rowWith("GETRÄNKEMARKT SUESS", "Kiste"), // ss is not ß
                          rowWith("Firma GmbH", "Lohn", 250000),
                          rowWith("Bäcker", "Brötchen"),
                          rowWith("EDEKA", "Erstattung", 500)}; // a refund is no expense
    // Three hits: "EDEKA Center", the folded "getränkemarkt süß" and "Firma GmbH". The SUESS
    // spelling and the baker match no text, and the refund of 500 does not fit a kind for
    // expenses.
    EXPECT_EQ(ApplyImportRules(rules, giro, rows), 3);
    // -1 stands for a row without a kind.
    EXPECT_EQ(rows[5].kindId, -1);
    EXPECT_EQ(rows[0].kindId, food);
    EXPECT_TRUE(rows[0].byRule);
    EXPECT_EQ(rows[1].kindId, drinks);
    EXPECT_EQ(rows[2].kindId, -1);
    EXPECT_EQ(rows[3].kindId, pay);
    // The direction comes along with the kind of the rule, as rowWith leaves it unset.
    EXPECT_EQ(rows[3].income, 1);
    // on the cash account its own EDEKA rule wins and the giro's "Firma" does not serve
    QList<ImportRow> cashRows{rowWith("Edeka", ""), rowWith("Firma GmbH", "Lohn", 250000)};
    // "Edeka" fits both the rule for all accounts (food) and the one for the cash account
    // (drinks), and the rule of the account itself wins.
    EXPECT_EQ(ApplyImportRules(rules, cash, cashRows), 1);
    EXPECT_EQ(cashRows[0].kindId, drinks);

    // rows whose kind was chosen by hand are proposed once per payee
    rows[4].kindId = food;
    // Only kind and name are set, as with a choice by hand, and byRule is left alone. That is how
    // this row differs from those the rules have filled.
    rows[4].kindName = QStringLiteral("Lebensmittel");
    // A second row of the same payee, to show that two rows lead to one proposal.
    rows[5] = rows[4];
    const QList<ImportRule> proposals = ProposeImportRules(rules, giro, rows);
    ASSERT_EQ(proposals.size(), 1);
    // The text proposed is the payee alone, not the whole remark "Bäcker Brötchen", so it also
    // fits other purchases there.
    EXPECT_EQ(proposals[0].text, QStringLiteral("Bäcker"));
    EXPECT_EQ(proposals[0].kindId, food);

    // a deleted kind's rules are not served
    DeleteImportRule(*db, rules.at(0).id);
    db->ExecSql(QStringLiteral("DELETE FROM KIND WHERE ID=?"), {drinks});
    // Of the four rules the first was deleted by its ID, and two pointed to the deleted kind for
    // drinks. Only "Firma" remains.
    EXPECT_EQ(LoadImportRules(*db).size(), 1);
}

// An MT940 statement of the account DE02120300000000202051 with the given
// ":61:" lines (and ":86:" lines after them) between its balances.
QByteArray mt940(const QByteArray& lines, const char* opening = "C240501EUR100,00",
                 const char* closing = "C240502EUR1013,00") {
    // The default balances fit two coffees, the rent and the salary: 100 - 3.50 - 3.50 - 80 + 1000
    // = 1013. Other lines need balances of their own when a test looks at the warnings. Sums that
    // do not add up give a warning, but the rows are still read.
    return ":20:STARTUMSE\n:25:DE02120300000000202051\n:28C:1/1\n:60F:" + QByteArray(opening) +
           "\n" + lines + ":62F:" + QByteArray(closing) + "\n-\n";
}

// Has no part after "//" and hence no reference of the bank, so equal coffees can only be told
// apart by counting them. Rent and salary below carry R1 and R2.
const QByteArray coffee = ":61:2405020502D3,50NMSCNONREF\n:86:005?00KARTE?32Cafe Eck\n";
const QByteArray rent = ":61:2405020502D80,00NMSCNONREF//R1\n:86:005?00DAUERAUFTRAG?20Miete\n";
const QByteArray pay = ":61:2405020502C1000,00NMSCNONREF//R2\n:86:051?00GEHALT?32Firma\n";

// One data file passes through a chain of statements, and each step builds on the vouchers and
// references left by the ones before. Rows with a bank reference are recognised by it, rows
// without one by how many equal vouchers the account already holds.
TEST_F(ImportTest, AStatementOfTheBankIsBookedOnceByReferenceOrByCount) {
    auto db = connect(newDataFile(QStringLiteral("haus.wbq")));
    const qint64 food = addKind(*db, QStringLiteral("Lebensmittel"), 0);
    const qint64 salary = addKind(*db, QStringLiteral("Gehalt"), 1);
    // Kept with blanks, while the statement gives the IBAN without them. The two must still be
    // found to be the same account.
    const qint64 giro = addAccount(*db, QStringLiteral("DE02 1203 0000 0000 2020 51"), {});
    // Stands in for the user: every row gets a kind that fits its sign. The state is left as the
    // reader set it, so rows already present are not booked again.
    const auto read = [&](const QByteArray& bytes) {
        StatementImport import = ReadStatementImport(*db, bytes, QStringLiteral("EUR"));
        EXPECT_TRUE(import.error.isEmpty()) << import.error.toStdString();
        for (ImportRow& r : import.rows) {
            r.kindId = r.cents && *r.cents > 0 ? salary : food;
            r.income = r.cents && *r.cents > 0 ? 1 : 0;
        }
        return import;
    };
    // Writes every state other than New as "vorhanden", so a Duplicate would look the same here.
    // The table test further down tells them apart.
    const auto states = [](const StatementImport& import) {
        QStringList out;
        for (const ImportRow& r : import.rows)
            out << QStringLiteral("%1:%2").arg(*r.cents).arg(
                r.state == ImportRow::State::New ? "neu" : "vorhanden");
        return out.join(' ');
    };
    // two coffees of one price on one day, a rent and a salary with references
    const QByteArray statement = mt940(coffee + coffee + rent + pay);
    StatementImport first = read(statement);
    ASSERT_EQ(first.accounts, QList<qint64>({giro}));
    EXPECT_TRUE(first.warnings.isEmpty());
    // The name in field ?32 makes the remark here. The rent has no name, so its remark begins with
    // the booking text of field ?00.
    EXPECT_EQ(first.rows[0].remark, QStringLiteral("Cafe Eck"));
    EXPECT_EQ(first.rows[2].remark, QStringLiteral("DAUERAUFTRAG Miete"));
    EXPECT_EQ(BookStatementImport(*db, clock, first).imported, 4);
    // Only rent and salary brought a reference. The condition leaves out entries whose reference
    // is empty.
    EXPECT_EQ(count(*db, "IMPREF", QStringLiteral("REF<>''")), 2);
    QList<StatementMovement> moved = CompareMovements(*db, first);
    ASSERT_EQ(moved.size(), 1);
    // 1000 - 80 - 3.50 - 3.50 = 913.00, in cents.
    EXPECT_EQ(moved[0].bankCents, 91300);
    EXPECT_TRUE(moved[0].agrees());
    EXPECT_EQ(moved[0].text(), QStringLiteral("Umsätze laut Bank 913,00 € – im Programm 913,00 €"));

    // the same file again books nothing and asks nothing
    StatementImport again = read(statement);
    EXPECT_EQ(states(again), QStringLiteral("-350:vorhanden -350:vorhanden -8000:vorhanden "
                                            "100000:vorhanden"));
    EXPECT_EQ(BookStatementImport(*db, clock, again).imported, 0);

    // an overlapping statement: a third coffee and a new reference are new
    const QByteArray later = ":61:2405030503D5,00NMSCNONREF//R3\n";
    StatementImport overlap = read(mt940(coffee + coffee + coffee + rent + pay + later,
                                         "C240501EUR100,00", "C240503EUR1004,50"));
    // Two vouchers of 3.50 are there and cover the first two coffees, so the third is new. Rent
    // and salary are known by their references, and R3 has not been seen before.
    EXPECT_EQ(states(overlap), QStringLiteral("-350:vorhanden -350:vorhanden -350:neu "
                                              "-8000:vorhanden 100000:vorhanden -500:neu"));
    // The closing balance of this statement fits too: 100 - 3 x 3.50 - 80 + 1000 - 5 = 1004.50.
    EXPECT_EQ(BookStatementImport(*db, clock, overlap).imported, 2);
    EXPECT_TRUE(CompareMovements(*db, overlap)[0].agrees());

    // the program lost a coffee: the first statement books it once more, and
    // a row left out shows in the movements
    db->ExecSql(QStringLiteral("DELETE FROM VOUCHER WHERE ID=(SELECT MAX(ID) FROM VOUCHER "
                               "WHERE AMOUNT=3.5)"));
    // The second deletion brings the coffees from three down to one, so the first statement with
    // its two finds one missing.
    db->ExecSql(QStringLiteral("DELETE FROM VOUCHER WHERE ID=(SELECT MAX(ID) FROM VOUCHER "
                               "WHERE AMOUNT=3.5)"));
    EXPECT_EQ(states(read(statement)), QStringLiteral("-350:vorhanden -350:neu -8000:vorhanden "
                                                      "100000:vorhanden"));
    // The rows of the first import are used again, but the program's side is summed from the
    // vouchers as they are now: 1000 - 80 - 3.50 = 916.50. The 5.00 of the following day stays out
    // of it.
    moved = CompareMovements(*db, first);
    EXPECT_FALSE(moved[0].agrees());
    EXPECT_EQ(moved[0].text(), QStringLiteral("Umsätze laut Bank 913,00 € – im Programm 916,50 € "
                                              "(Differenz 3,50 €)"));

    // a voucher deleted in the program takes its reference along
    db->ExecSql(QStringLiteral("DELETE FROM VOUCHER WHERE AMOUNT=80"));
    // Before the deletion there were R1, R2 and R3. R1 went with the rent, so the rent may be
    // booked again.
    EXPECT_EQ(count(*db, "IMPREF", QStringLiteral("REF<>''")), 2);
    EXPECT_EQ(read(statement).rows[2].state, ImportRow::State::New);

    // two statements of one day (pages) are compared together
    db->ExecSql(QStringLiteral("DELETE FROM VOUCHER"));
    // The first page closes with 96.50 and the second opens with it, the way a bank splits one day
    // over two pages.
    StatementImport pages = read(mt940(coffee, "C240501EUR100,00", "C240502EUR96,50") +
                                 mt940(rent, "C240502EUR96,50", "C240502EUR16,50"));
    EXPECT_EQ(BookStatementImport(*db, clock, pages).imported, 2);
    const QList<StatementMovement> together = CompareMovements(*db, pages);
    ASSERT_EQ(together.size(), 1);
    EXPECT_EQ(together[0].statements, 2);
    // -3.50 and -80.00 of the two pages, summed into one line for the account.
    EXPECT_EQ(together[0].bankCents, -8350);
    EXPECT_TRUE(together[0].agrees());
}

// A CAMT statement of the account with the given entries; each entry: day,
// amount, CRDT/DBIT, and the XML inside <Ntry> after the status.
// (several statements of the account with the same entries: a day's report
// and statement delivered together)
QByteArray camtOf(const QByteArray& type, const QList<QByteArray>& entries, int statements = 1) {
    // The element below Document is just called X, so reading cannot hang on its name. No balances
    // are written, so the bank's movement has to come from the entries.
    QByteArray xml =
        "<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt." + type +
        "\"><X>";
    // Every round repeats the same entries with the same references, so any row beyond the first
    // statement is a repeat within one run.
    for (int i = 0; i < statements; ++i) {
        xml += "<Stmt><Id>S</Id><Acct><Id><IBAN>DE02120300000000202051</IBAN></Id></Acct>";
        for (const QByteArray& e : entries)
            xml += "<Ntry>" + e + "</Ntry>";
        xml += "</Stmt>";
    }
    return xml + "</X></Document>";
}
QByteArray camtEntry(const char* day, const char* amount, const char* direction,
                     const QByteArray& inner = {}) {
    // The amount has no sign, the direction stands beside it. Each entry is marked as booked and
    // has a booking date only.
    return QByteArray("<Amt Ccy=\"EUR\">") + amount + "</Amt><CdtDbtInd>" + direction +
           "</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>" + day + "</Dt></BookgDt>" + inner;
}

// Bank statements booked exactly once as banks really write them: every
// case imports its statements one after the other (each run booking its new
// rows), and then says how many vouchers the account holds and whether the
// last run's movement line agrees.
TEST_F(ImportTest, EveryBankEntryIsBookedExactlyOnce) {
    struct Case {
        const char* what;
        QList<QByteArray> runs; // one statement file per run
        // Runs once the kinds and the account exist and before the first statement, to put in
        // vouchers typed by hand.
        std::function<void(Database&, qint64 giro, qint64 food)> before = {};
        // Includes the vouchers that before has put in.
        int vouchers;       // on the account after the last run
        QString lastStates; // the last run's rows
        // No case in the table changes this, so the last movement line has to agree in all of
        // them, also where rows were repeats.
        bool agrees = true; // the last run's movement line
    };
    // A placeholder in the place of a reference. Taken for a real one, it would make the entry of
    // the second day look like the one of the first.
    const QByteArray nonref = "<AcctSvcrRef>NONREF</AcctSvcrRef>";
    const QByteArray card7 = ":61:2405070507D12,00NMSCNONREF\n:86:005?00KARTE?32Markt\n";
    const QByteArray card3 = ":61:2405030503D7,00NMSCNONREF\n:86:005?00KARTE?32Baecker\n";
    const QByteArray card12 = ":61:2405120512D9,00NMSCNONREF\n:86:005?00KARTE?32Kino\n";
    // A repeat within one run is "doppelt", while "vorhanden" means a voucher in the file. In the
    // overlapping downloads the balances fit on both sides, 100 - 7 - 12 = 81 and 93 - 12 - 9 =
    // 72, and the 12.00 of the 7th stands in both. Four rows therefore make three vouchers. In the
    // last case debit and credit share the reference U1, so a reference only counts together with
    // its direction.
    const Case cases[] = {
        {"NONREF of FinTS answers is no reference: day by day, every entry is new",
         {camtOf("052.001.02", {camtEntry("2024-05-02", "10.00", "DBIT", nonref)}),
          camtOf("052.001.02", {camtEntry("2024-05-03", "20.00", "DBIT", nonref)})},
         {},
         2,
         "-2000:neu"},
        {"the owner's reference of a standing order repeats: the second day is new",
         {mt940(":61:2405020502D50,00NDDTDAUERAUFTRAG1\n"),
          mt940(":61:2405030503D50,00NDDTDAUERAUFTRAG1\n")},
         {},
         2,
         "-5000:neu"},
        {"a payer's EndToEndId repeating every month is no reference",
         {camtOf("053.001.02", {camtEntry("2024-03-01", "30.00", "DBIT",
                                          "<NtryDtls><TxDtls><Refs><EndToEndId>VERTRAG 4711"
                                          "</EndToEndId></Refs></TxDtls></NtryDtls>")}),
          camtOf("053.001.02", {camtEntry("2024-04-01", "30.00", "DBIT",
                                          "<NtryDtls><TxDtls><Refs><EndToEndId>VERTRAG 4711"
                                          "</EndToEndId></Refs></TxDtls></NtryDtls>")})},
         {},
         2,
         "-3000:neu"},
        {"the report and the statement of one day in one run: the card payment once",
         {camtOf("052.001.02",
                 {camtEntry("2024-05-02", "12.00", "DBIT", "<AcctSvcrRef>K1</AcctSvcrRef>")}, 2)},
         {},
         1,
         "-1200:neu -1200:doppelt"},
        {"overlapping downloads (1-10 and 5-15) in one run: the 7th once, the movement agrees",
         {mt940(card3 + card7, "C240501EUR100,00", "C240510EUR81,00") +
          mt940(card7 + card12, "C240505EUR93,00", "C240515EUR72,00")},
         {},
         3,
         "-700:neu -1200:neu -1200:doppelt -900:neu"},
        {"rent posted by the standing order on Saturday, booked by the bank on Monday",
         {mt940(":61:2406030603D800,00NDDTNONREF//MIETE-JUNI\n")},
         [](Database& db, qint64 giro, qint64 food) {
             // Dated 1 June, a Saturday, while the bank books on 3 June and brings a reference the
             // voucher does not have. The row must still find it by amount and a nearby day.
             db.appendRow("VOUCHER", {{"KIND_ID", food},
                                      {"ACCOUNT_ID", giro},
                                      {"INCOME", 0},
                                      {"BUDAT", QDateTime(QDate(2024, 6, 1), QTime())},
                                      {"AMOUNT", 800.0}});
         },
         1,
         "-80000:vorhanden"},
        {"two coffees typed by hand, the statement holds three: one is new",
         {mt940(coffee + coffee + coffee)},
         [](Database& db, qint64 giro, qint64 food) {
             // Two vouchers without references cover two of the three equal rows, which leaves one
             // to be booked.
             for (int i = 0; i < 2; ++i)
                 db.appendRow("VOUCHER", {{"KIND_ID", food},
                                          {"ACCOUNT_ID", giro},
                                          {"INCOME", 0},
                                          {"BUDAT", QDateTime(QDate(2024, 5, 2), QTime())},
                                          {"AMOUNT", 3.5}});
         },
         3,
         "-350:vorhanden -350:vorhanden -350:neu"},
        {"a statement without references twice and then day by day: nothing twice",
         {mt940(card3 + card7), mt940(card3 + card7), mt940(card7), mt940(card12)},
         {},
         3,
         "-900:neu"},
        {"a reversal keeps the bank's direction: the returned debit is income",
         {camtOf("053.001.02",
                 {camtEntry("2024-05-02", "50.00", "CRDT",
                            "<AcctSvcrRef>RV1</AcctSvcrRef><RvslInd>true</RvslInd>")})},
         {},
         1,
         "5000:neu"},
        {"both legs of a transfer with one bank reference, booked in two runs",
         {mt940(":61:2405020502D100,00NTRFNONREF//U1\n"),
          mt940(":61:2405020502D100,00NTRFNONREF//U1\n:61:2405020502C100,00NTRFNONREF//U1\n")},
         {},
         2,
         "-10000:vorhanden 10000:neu"},
    };
    // Each case works on a data file and connection of its own. The connection closes at the end
    // of the round, before the next case makes a file of the same name.
    for (const Case& c : cases) {
        // Names the case in every failure reported below, as the line numbers are the same for all
        // of them.
        SCOPED_TRACE(c.what);
        auto db = connect(newDataFile(QStringLiteral("haus.wbq")));
        const qint64 food = addKind(*db, QStringLiteral("Lebensmittel"), 0);
        const qint64 salary = addKind(*db, QStringLiteral("Gehalt"), 1);
        const qint64 giro = addAccount(*db, QStringLiteral("DE02120300000000202051"), {});
        if (c.before)
            c.before(*db, giro, food);
        // Lives outside the loop over the runs, because the movement line is checked for the last
        // statement after all are booked.
        StatementImport last;
        for (const QByteArray& bytes : c.runs) {
            last = ReadStatementImport(*db, bytes, QStringLiteral("EUR"), -1, clock.today());
            ASSERT_TRUE(last.error.isEmpty()) << last.error.toStdString();
            QStringList states;
            // Kinds go to all rows, present and repeated ones included. It is then up to booking
            // to leave those out by their state.
            for (ImportRow& r : last.rows) {
                r.income = *r.cents > 0 ? 1 : 0;
                r.kindId = r.income ? salary : food;
                states << QStringLiteral("%1:%2").arg(*r.cents).arg(
                    r.state == ImportRow::State::New         ? "neu"
                    : r.state == ImportRow::State::Present   ? "vorhanden"
                    : r.state == ImportRow::State::Duplicate ? "doppelt"
                                                             : "anders");
            }
            // Compares addresses, not contents: a case may give the same statement twice, and
            // equal bytes would pass for the last run too early. The loop variable has to stay a
            // reference for this.
            if (&bytes == &c.runs.last())
                EXPECT_EQ(states.join(' '), c.lastStates);
            BookStatementImport(*db, clock, last);
            // Checked after each run, so a total that goes wrong in the first is not hidden by the
            // next.
            EXPECT_TRUE(VerifyVoucherTotals(*db));
        }
        EXPECT_EQ(count(*db, "VOUCHER", QStringLiteral("ACCOUNT_ID=?"), {giro}), c.vouchers);
        const QList<StatementMovement> moved = CompareMovements(*db, last);
        ASSERT_FALSE(moved.isEmpty());
        EXPECT_EQ(moved.last().agrees(), c.agrees) << moved.last().text().toStdString();
    }
}

// What a matched voucher takes, and where its references go.
TEST_F(ImportTest, AMatchedVoucherTakesTheReferenceAndKeepsItWhenMoved) {
    auto db = connect(newDataFile(QStringLiteral("haus.wbq")));
    const qint64 food = addKind(*db, QStringLiteral("Lebensmittel"), 0);
    const qint64 salary = addKind(*db, QStringLiteral("Gehalt"), 1);
    const qint64 cash = addAccount(*db, QStringLiteral("1"), QStringLiteral("1"));
    const qint64 giro = addAccount(*db, QStringLiteral("DE02120300000000202051"), {});
    // A day before the bank's entry and without a reference, so only amount and day can lead to
    // it.
    addVoucher(*db, food, giro, 0, QDate(2024, 5, 1), 80); // typed by hand
    const QByteArray statement = mt940(rent);
    StatementImport import = ReadStatementImport(*db, statement, QStringLiteral("EUR"));
    ASSERT_EQ(import.rows.size(), 1);
    // Reading already pairs the row with the voucher of 1 May, and matchedText tells the user
    // which one it is.
    EXPECT_EQ(import.rows[0].state, ImportRow::State::Present);
    EXPECT_TRUE(import.rows[0].matchedText.startsWith(QStringLiteral("Beleg vom 01.05.2024")));
    EXPECT_EQ(BookStatementImport(*db, clock, import).imported, 0);
    // Nothing was imported, yet the booking has written the bank's reference to the matched
    // voucher. Booking therefore matters even when no row is new.
    EXPECT_EQ(count(*db, "IMPREF", QStringLiteral("REF='R1'")), 1);
    // moved to the cash box and back: its reference goes with it
    db->ExecSql(QStringLiteral("UPDATE VOUCHER SET ACCOUNT_ID=?"), {cash});
    // The plain UPDATE goes past the import code, so the account kept beside the reference has to
    // be carried along by the data file itself. There is only one voucher yet, hence no WHERE.
    EXPECT_EQ(count(*db, "IMPREF", QStringLiteral("ACCOUNT_ID=?"), {cash}), 1);
    db->ExecSql(QStringLiteral("UPDATE VOUCHER SET ACCOUNT_ID=?"), {giro});
    import = ReadStatementImport(*db, statement, QStringLiteral("EUR"));
    // Only finds its reference again because that came back to the giro account together with the
    // voucher.
    EXPECT_EQ(import.rows[0].state, ImportRow::State::Present);
    // a kind against the bank's direction books nothing
    import = ReadStatementImport(*db, mt940(pay), QStringLiteral("EUR"));
    import.rows[0].kindId = food;
    import.rows[0].income = 0;
    // The bank shows 1000.00 coming in, and a kind for expenses contradicts that. The row is
    // passed over and stays open.
    EXPECT_EQ(BookStatementImport(*db, clock, import).imported, 0);
    import.rows[0].kindId = salary;
    import.rows[0].income = 1;
    // The same import is booked again after the correction, without reading the statement anew.
    EXPECT_EQ(BookStatementImport(*db, clock, import).imported, 1);
    EXPECT_EQ(count(*db, "VOUCHER", QStringLiteral("INCOME=1 AND AMOUNT=1000")), 1);

    // by hand: a voucher ten days away stands for a row, and a row that is
    // there is booked as new after all
    addVoucher(*db, food, giro, 0, QDate(2024, 4, 22), 12.5, QStringLiteral("Bar"));
    import = ReadStatementImport(*db, mt940(":61:2405020502D12,50NMSCNONREF//K7\n" + rent),
                                 QStringLiteral("EUR"));
    ASSERT_EQ(import.rows.size(), 2);
    // The voucher of 22 April has the same amount but lies ten days before the entry, too far to
    // be paired without the user.
    EXPECT_EQ(import.rows[0].state, ImportRow::State::New);
    // The 0 is the index of the row in import.rows. The wider search for the user's choice does
    // offer the voucher that the automatic match left out.
    const QList<MatchCandidate> candidates = MatchCandidates(*db, import, 0);
    ASSERT_FALSE(candidates.isEmpty());
    EXPECT_TRUE(candidates[0].text.startsWith(QStringLiteral("Beleg vom 22.04.2024")));
    MatchRow(*db, import, 0, candidates[0].voucher);
    EXPECT_EQ(import.rows[0].state, ImportRow::State::Present);
    // Overrides the match of the rent. The row has to be given a kind and direction now, since it
    // is to become a voucher of its own.
    BookRowAsNew(import.rows[1]);
    import.rows[1].kindId = food;
    import.rows[1].income = 0;
    // Only the rent counts. The row matched by hand makes no voucher but leaves its reference K7
    // on the one chosen.
    EXPECT_EQ(BookStatementImport(*db, clock, import).imported, 1);
    EXPECT_EQ(
        count(*db, "IMPREF", QStringLiteral("REF='K7' AND VOUCHER_ID=?"), {candidates[0].voucher}),
        1);
    // The voucher typed by hand and the one just booked for the same entry.
    EXPECT_EQ(count(*db, "VOUCHER", QStringLiteral("AMOUNT=80")), 2);

    // without a bank reference, a hand match far off is remembered by the
    // statement's day: read again, the row is there
    addVoucher(*db, food, giro, 0, QDate(2024, 4, 20), 7.25, QStringLiteral("Bar"));
    // No part after "//", and the voucher lies twelve days before the entry. Neither a reference
    // nor a nearby day can bring the two together on the next read.
    const QByteArray noRef = mt940(":61:2405020502D7,25NMSCNONREF\n");
    import = ReadStatementImport(*db, noRef, QStringLiteral("EUR"));
    ASSERT_EQ(import.rows[0].state, ImportRow::State::New);
    const QList<MatchCandidate> far = MatchCandidates(*db, import, 0);
    ASSERT_FALSE(far.isEmpty());
    MatchRow(*db, import, 0, far[0].voucher);
    // Books no voucher, but this is the step that keeps the match chosen by hand. Without it the
    // next read would show the row as new again.
    EXPECT_EQ(BookStatementImport(*db, clock, import).imported, 0);
    import = ReadStatementImport(*db, noRef, QStringLiteral("EUR"));
    EXPECT_EQ(import.rows[0].state, ImportRow::State::Present);
    EXPECT_EQ(import.rows[0].matched, far[0].voucher);
}

// Money moved between two accounts of the household: offered as one
// account transfer, whichever statement comes first or both in one run.
TEST_F(ImportTest, ATransferBetweenOwnAccountsIsOnePairFromEitherStatement) {
    // the giro account sends 200,00 to the savings account (kept under its
    // old number and bank code, named by the bank with its IBAN); the
    // savings account's statement shows it a day later
    const QByteArray fromGiro = camtOf(
        "053.001.02", {camtEntry("2024-05-02", "200.00", "DBIT",
                                 "<AcctSvcrRef>G1</AcctSvcrRef><NtryDtls><TxDtls><RltdPties>"
                                 "<Cdtr><Nm>Ich</Nm></Cdtr><CdtrAcct><Id><IBAN>DE89 3704 0044 "
                                 "0532 0130 00</IBAN></Id></CdtrAcct></RltdPties></TxDtls>"
                                 "</NtryDtls>")});
    // The savings account is named by bank code and number, and field ?31 names the giro account
    // as the other side. That is how the row can be seen as a transfer from this statement alone.
    const QByteArray toSavings =
        ":20:X\n:25:37040044/532013000\n:28C:1/1\n:60F:C240501EUR0,00\n"
        ":61:2405030503C200,00NTRFNONREF//T1\n:86:166?00UEBERWEISUNG?20Sparen?30BYLADEM1001"
        "?31DE02120300000000202051?32Ich\n:62F:C240503EUR200,00\n-\n";
    // the same from an MT940 of the giro account, to go with the savings one
    const QByteArray giroLine = ":61:2405020502D200,00NTRFNONREF//G1\n:86:166?00UEBERWEISUNG"
                                "?20Sparen?30BYLADEM1001?31DE89370400440532013000?32Ich\n";
    // Holds the connection together with the IDs, as each part of the test works on a household of
    // its own.
    struct Setup {
        std::unique_ptr<Database> db;
        qint64 giro, savings, food;
    };
    const auto household = [&](const QString& name) {
        Setup h{connect(newDataFile(name)), 0, 0, 0};
        h.food = addKind(*h.db, QStringLiteral("Lebensmittel"), 0);
        h.giro = addAccount(*h.db, QStringLiteral("DE02120300000000202051"), {});
        // Stored by number and bank code, though the giro statement names it as DE89 3704 0044
        // 0532 0130 00. That IBAN holds the bank code 37040044 and the number 0532013000, so it
        // has to be resolved to this account.
        h.savings = addAccount(*h.db, QStringLiteral("532013000"), QStringLiteral("37040044"));
        return h;
    };
    // Each read also applies a rule that fits the payee "Ich" and would file the row under food.
    // The checks for transfers below thus also show that the offer wins.
    const auto read = [&](Setup& h, const QByteArray& bytes) {
        StatementImport import =
            ReadStatementImport(*h.db, bytes, QStringLiteral("EUR"), -1, clock.today());
        EXPECT_TRUE(import.error.isEmpty()) << import.error.toStdString();
        // a rule for the text never overrides the offer
        ApplyStatementRules(
            {ImportRule{
                1, QStringLiteral("ICH"), h.food, QStringLiteral("Lebensmittel"), 0, 0, {}}},
            import);
        return import;
    };
    // With two accounts in one import there can be several movement lines, and all of them have to
    // agree.
    const auto agrees = [&](Setup& h, const StatementImport& import) {
        for (const StatementMovement& m : CompareMovements(*h.db, import))
            if (!m.agrees())
                return false;
        return true;
    };

    // one after the other: the savings statement finds the program's half
    {
        Setup h = household(QStringLiteral("nacheinander.wbq"));
        StatementImport giro = read(h, fromGiro);
        ASSERT_EQ(giro.rows.size(), 1);
        EXPECT_TRUE(giro.rows[0].asTransfer);
        EXPECT_EQ(giro.rows[0].transferAccount, h.savings);
        EXPECT_EQ(giro.rows[0].kindName, QStringLiteral("Kontentransfer an 532013000"));
        // One row of the statement is counted, although it writes two vouchers, one on each
        // account.
        EXPECT_EQ(BookStatementImport(*h.db, clock, giro).imported, 1);
        // The outgoing half has the internal kind -1 and the incoming half -2, each on its own
        // account and with the same amount.
        EXPECT_EQ(count(*h.db, "VOUCHER",
                        QStringLiteral("KIND_ID=-1 AND ACCOUNT_ID=? AND "
                                       "INCOME=0 AND AMOUNT=200"),
                        {h.giro}),
                  1);
        EXPECT_EQ(count(*h.db, "VOUCHER",
                        QStringLiteral("KIND_ID=-2 AND ACCOUNT_ID=? AND "
                                       "INCOME=1 AND AMOUNT=200"),
                        {h.savings}),
                  1);
        StatementImport savings = read(h, toSavings);
        ASSERT_EQ(savings.rows.size(), 1);
        // The half already on the savings account has no reference from that bank and stems from
        // an entry a day earlier, yet it stands for this row.
        EXPECT_EQ(savings.rows[0].state, ImportRow::State::Present);
        EXPECT_EQ(savings.rows[0].kindName,
                  QStringLiteral("Kontentransfer von DE02120300000000202051"));
        EXPECT_EQ(BookStatementImport(*h.db, clock, savings).imported, 0);
        EXPECT_TRUE(agrees(h, savings));
        // Still the two halves of the first booking, so the second statement has not made another
        // pair.
        EXPECT_EQ(count(*h.db, "VOUCHER"), 2);
        EXPECT_TRUE(VerifyVoucherTotals(*h.db));
    }
    // both in one run: one pair, each half with its statement's reference;
    // a second transfer of the same amount gets a pair of its own
    {
        Setup h = household(QStringLiteral("zusammen.wbq"));
        StatementImport both = read(h, mt940(giroLine) + toSavings);
        ASSERT_EQ(both.rows.size(), 2);
        // Each row holds the index of the other. Code that inserts or removes rows in between
        // would have to adjust both.
        EXPECT_EQ(both.rows[0].partnerRow, 1);
        EXPECT_EQ(both.rows[1].partnerRow, 0);
        // Counts both rows, while the next line finds just the two vouchers of one pair.
        EXPECT_EQ(BookStatementImport(*h.db, clock, both).imported, 2);
        EXPECT_EQ(count(*h.db, "VOUCHER"), 2);
        EXPECT_EQ(count(*h.db, "IMPREF", QStringLiteral("ACCOUNT_ID=? AND REF='T1'"), {h.savings}),
                  1);
        // In one run each half takes the day of its own statement, so the savings half is dated
        // the 3rd and not the 2nd. LIKE is used because BUDAT holds a time after the day.
        EXPECT_EQ(count(*h.db, "VOUCHER",
                        QStringLiteral("ACCOUNT_ID=? AND BUDAT LIKE '2024-05-03%'"), {h.savings}),
                  1);
        EXPECT_TRUE(agrees(h, both));
        both = read(h, mt940(giroLine) + toSavings);
        EXPECT_EQ(both.rows[0].state, ImportRow::State::Present);
        EXPECT_EQ(both.rows[1].state, ImportRow::State::Present);

        // Works on a copy, because replace changes the array itself. New reference and new day,
        // but the same amount and accounts: this must not be taken for the first transfer.
        StatementImport again = read(
            h, mt940(QByteArray(giroLine).replace("G1", "G2").replace("2405020502", "2405100510")));
        EXPECT_EQ(BookStatementImport(*h.db, clock, again).imported, 1);
        // There is no savings statement for this one, so both halves carry the day of the giro
        // entry.
        EXPECT_EQ(count(*h.db, "VOUCHER", QStringLiteral("BUDAT LIKE '2024-05-10%'")), 2);
        // Four vouchers share two creation times, one for each pair. Equal amounts and accounts
        // alone would not tell which halves belong together.
        EXPECT_EQ(GetSqlCount(*h.db, QStringLiteral("DISTINCT CREDAT"), QStringLiteral("VOUCHER"),
                              QStringLiteral("1=1")),
                  2);
        // deleting one half takes exactly its own partner
        DeleteVouchers(*h.db, {GetSqlValue(*h.db, QStringLiteral("max(ID)"),
                                           QStringLiteral("VOUCHER"), QStringLiteral("KIND_ID=-1"))
                                   .toLongLong()});
        // The outgoing half of the newer pair was named for deletion and the incoming one went
        // with it. The older pair of the same amount is untouched.
        EXPECT_EQ(count(*h.db, "VOUCHER", QStringLiteral("BUDAT LIKE '2024-05-10%'")), 0);
        EXPECT_EQ(count(*h.db, "VOUCHER"), 2);
    }
    // declined: the row and its other leg take kinds of their own
    {
        Setup h = household(QStringLiteral("abgelehnt.wbq"));
        StatementImport both = read(h, mt940(giroLine) + toSavings);
        // Declining one leg also declines the other through partnerRow, or a half transfer would
        // be left over.
        SetRowTransfer(both, 0, false);
        EXPECT_FALSE(both.rows[1].asTransfer);
        // Without the offer the row has no kind, and it cannot be booked until the user gives it
        // one.
        EXPECT_FALSE(both.rows[0].bookable());
        both.rows[0].kindId = h.food;
        both.rows[0].income = 0;
        // Only row 0 has been given a kind, so row 1 is passed over.
        EXPECT_EQ(BookStatementImport(*h.db, clock, both).imported, 1);
        EXPECT_EQ(count(*h.db, "VOUCHER", QStringLiteral("KIND_ID<0")), 0);
        // what was declined stays declined when the rows are looked at again
        MarkPresentRows(*h.db, both);
        EXPECT_FALSE(both.rows[1].asTransfer);
        SetRowTransfer(both, 1, true);
        // Offering it again by hand is still possible after a refusal and brings back the name of
        // the transfer.
        EXPECT_EQ(both.rows[1].kindName,
                  QStringLiteral("Kontentransfer von DE02120300000000202051"));
    }
}

TEST_F(ImportTest, AStatementOfAnUnknownAccountOrWithWrongBalancesIsNamed) {
    auto db = connect(newDataFile(QStringLiteral("haus.wbq")));
    // an account kept under its old number and bank code is the IBAN's
    // (DE02 1203 0000 0000 2020 51: bank code 12030000, account 202051),
    // the same number at another bank is not
    const qint64 other = addAccount(*db, QStringLiteral("202051"), QStringLiteral("99999999"));
    // The number 202051 alone would fit, but the bank code differs. -1 stands for a statement
    // whose account was not found.
    EXPECT_EQ(ReadStatementImport(*db, mt940(coffee), QStringLiteral("EUR")).accounts,
              QList<qint64>({-1}));
    db->ExecSql(QStringLiteral("UPDATE ACCOUNTS SET BLZ='1203 0000' WHERE ID=?"), {other});
    // The blank in the stored bank code does not count when comparing.
    EXPECT_EQ(ReadStatementImport(*db, mt940(coffee), QStringLiteral("EUR")).accounts,
              QList<qint64>({other}));
    // with its leading zeros as the bank prints it
    db->ExecSql(QStringLiteral("UPDATE ACCOUNTS SET KTNR='0000202051' WHERE ID=?"), {other});
    EXPECT_EQ(ReadStatementImport(*db, mt940(coffee), QStringLiteral("EUR")).accounts,
              QList<qint64>({other}));
    // kept under its IBAN, the statement giving bank code and number
    db->ExecSql(QStringLiteral("UPDATE ACCOUNTS SET KTNR='DE02120300000000202051', BLZ='12030000' "
                               "WHERE ID=?"),
                {other});
    // Swaps the IBAN for bank code and number. The stored account now has its IBAN as the number,
    // so the comparison runs the other way round than above.
    QByteArray byNumber = mt940(coffee);
    byNumber.replace(":25:DE02120300000000202051", ":25:12030000/202051");
    EXPECT_EQ(ReadStatementImport(*db, byNumber, QStringLiteral("EUR")).accounts,
              QList<qint64>({other}));
    db->ExecSql(QStringLiteral("DELETE FROM ACCOUNTS"));
    // 100.00 - 3.50 gives 96.50 and not the 99.00 of the bank. This yields a warning with the
    // reference and account of the statement, and its rows can still be read.
    StatementImport import = ReadStatementImport(
        *db, mt940(coffee, "C240501EUR100,00", "C240502EUR99,00"), QStringLiteral("EUR"));
    EXPECT_EQ(import.accounts, QList<qint64>({-1}));
    EXPECT_EQ(import.warnings,
              QStringList({"Kontoauszug STARTUMSE (DE02120300000000202051): Anfangssaldo und "
                           "Umsätze ergeben nicht den Endsaldo der Bank."}));
    // nothing is booked without an account, and a refused file changes nothing
    for (ImportRow& r : import.rows) {
        // Kind and direction are filled in so that the missing account is the only thing left to
        // keep the row from being booked.
        r.kindId = addKind(*db, QStringLiteral("Essen"), 0);
        r.income = 0;
    }
    EXPECT_EQ(BookStatementImport(*db, clock, import).imported, 0);
    EXPECT_FALSE(ReadStatementImport(*db, "kein Auszug", QStringLiteral("EUR")).error.isEmpty());
    EXPECT_EQ(count(*db, "VOUCHER"), 0);

    // the account chosen for an IBAN the program keeps under none is asked once
    const qint64 card = addAccount(*db, QStringLiteral("Kreditkarte"), QStringLiteral("Barkasse"));
    QByteArray foreign = mt940(coffee);
    foreign.replace(":25:DE02120300000000202051", ":25:FR7630006000011234567890189");
    EXPECT_EQ(ReadStatementImport(*db, foreign, QStringLiteral("EUR")).accounts,
              QList<qint64>({-1}));
    // Stores the link between the foreign IBAN and the account in the data file, where the next
    // read finds it without asking.
    RememberStatementAccount(*db, QStringLiteral("FR7630006000011234567890189"), card);
    EXPECT_EQ(ReadStatementImport(*db, foreign, QStringLiteral("EUR")).accounts,
              QList<qint64>({card}));
    EXPECT_EQ(RememberedIbans(*db, card), QStringList({"FR7630006000011234567890189"}));
    db->ExecSql(QStringLiteral("DELETE FROM ACCOUNTS WHERE ID=?"), {card});
    // The remembered IBAN goes with its account, so it cannot point to an account that no longer
    // exists.
    EXPECT_EQ(count(*db, "ACCIBAN"), 0);
}

// The source is written over a normal connection and then opened as an ImportSource. The two must
// not overlap, as a file in use is turned away.
class DataFileImportTest : public ImportTest {
protected:
    // A source household: kinds "lebensmittel" (other case than the target's)
    // and "Urlaub" (missing in the target), two accounts with the same number
    // at two banks, and a transfer.
    QString makeSource() {
        const QString file = newDataFile(QStringLiteral("quelle.wbq"), QStringLiteral("Oma"),
                                         QStringLiteral("Quelle1"));
        // Closes when makeSource returns, which is what lets ImportSource open the file
        // afterwards.
        auto db = connect(file);
        const qint64 food = addKind(*db, QStringLiteral("lebensmittel"), 0);
        const qint64 holiday = addKind(*db, QStringLiteral("Urlaub"), 0);
        const qint64 a1 = addAccount(*db, QStringLiteral("777"), QStringLiteral("100"));
        // The blank at the end and the other bank code must not lead to a second account in the
        // target.
        const qint64 a2 = addAccount(*db, QStringLiteral("777 "), QStringLiteral("200"));
        addVoucher(*db, food, a1, 0, QDate(2024, 3, 1), 12.5, QStringLiteral("Bäcker"));
        addVoucher(*db, holiday, a2, 0, QDate(2024, 4, 1), 800);
        addVoucher(*db, -1, a1, 0, QDate(2024, 4, 2), 50, QStringLiteral("Umbuchung"));
        // The only voucher of 2023: it sets the first date of the source and falls out when a test
        // reads just the year 2024.
        addVoucher(*db, holiday, a1, 0, QDate(2023, 1, 1), 99.99);
        return file;
    }
    std::unique_ptr<ImportSource> openSource(const QString& file,
                                             const QString& password = QStringLiteral("Quelle1")) {
        return ImportSource::open(file, app->log(), clock, schema::CurrentVersion, password);
    }
    // Gives the message of a refusal, or an empty string if the source was accepted. The opened
    // source is dropped at once, so the file is free again for the next step.
    QString refusal(const QString& file, const QString& password = QStringLiteral("Quelle1")) {
        try {
            openSource(file, password);
        } catch (const ImportSourceRefused& e) {
            return e.message();
        }
        return {};
    }
};

TEST_F(DataFileImportTest, KindsAndAccountsAreMatchedByNameOrMadeAndDuplicatesCounted) {
    const QString source = makeSource();
    auto target = connect(newDataFile(QStringLiteral("haus.wbq")));
    const qint64 food = addKind(*target, QStringLiteral("Lebensmittel"), 0);

    auto src = openSource(source);
    // The first and last day come from all vouchers of the source, before any period is chosen.
    EXPECT_EQ(src->firstDate(), QDate(2023, 1, 1));
    EXPECT_EQ(src->lastDate(), QDate(2024, 4, 2));
    // The 0 asks for all kinds, whereas the end of the test passes the ID of one. Three of the
    // four vouchers lie in 2024.
    auto read = src->read(QDate(2024, 1, 1), QDate(2024, 12, 31), 0);
    ASSERT_EQ(read.rows.size(), 3);
    // newest first
    EXPECT_EQ(read.rows.at(0).kindName, QStringLiteral("Kontentransfer Ausgang"));
    // The oldest of the three, at the end of the list. The source stores 12.5 with the direction
    // beside it, and the row has it as signed cents.
    EXPECT_EQ(read.rows.at(2).cents, -1250);
    EXPECT_EQ(read.rows.at(2).remark, QStringLiteral("Bäcker"));
    for (SourceVoucher& v : read.rows)
        v.marked = true;

    // Has to be set before the import, since the remark of a newly made kind names this time.
    clock.set(QDateTime(QDate(2024, 5, 15), QTime(9, 5)));
    DataFileImporter importer(*target, clock);
    auto result = importer.import(read.rows, false);
    EXPECT_EQ(result.imported, 3);
    // The counts of the result keep repeats apart from what was booked, so a message can name
    // both.
    EXPECT_EQ(result.duplicates, 0);
    // the case-different kind is the target's; the missing one is made once
    EXPECT_EQ(count(*target, "VOUCHER", QStringLiteral("KIND_ID=?"), {food}), 1);
    EXPECT_EQ(count(*target, "KIND",
                    QStringLiteral("KNAME='Urlaub' AND INCOME=0 AND "
                                   "REM='importiert am 15.05.2024 09:05'")),
              1);
    // the transfer goes under the target's internal kind
    EXPECT_EQ(count(*target, "VOUCHER", QStringLiteral("KIND_ID=-1 AND AMOUNT=50")), 1);
    // one account for the number, whatever the bank code
    EXPECT_EQ(count(*target, "ACCOUNTS"), 1);

    // the same rows again: duplicates, imported only when asked for
    result = importer.import(read.rows, false);
    EXPECT_EQ(result.imported, 0);
    EXPECT_EQ(result.duplicates, 3);
    // With true the repeats are booked as well, but they are still counted as duplicates. Both
    // numbers are therefore 3.
    result = importer.import(read.rows, true);
    EXPECT_EQ(result.imported, 3);
    EXPECT_EQ(result.duplicates, 3);

    // the kind filter
    const auto holiday = std::find_if(src->kinds().begin(), src->kinds().end(),
                                      [](const SourceKind& k) { return k.name == "Urlaub"; });
    ASSERT_NE(holiday, src->kinds().end());
    // The two vouchers of 800 and 99.99, the wide period leaving none out.
    EXPECT_EQ(src->read(QDate(2000, 1, 1), QDate(2030, 1, 1), holiday->id).rows.size(), 2);
}

TEST_F(DataFileImportTest, AFailingRunLeavesNothingBehind) {
    const QString source = makeSource();
    auto target = connect(newDataFile(QStringLiteral("haus.wbq")));
    // The source closes at the end of this line, so the rows have to hold all that the import
    // needs.
    auto read = openSource(source)->read(QDate(2000, 1, 1), QDate(2030, 1, 1), 0);
    for (SourceVoucher& v : read.rows)
        v.marked = true;
    // Refuses just one of the four vouchers, the one of 99.99.
    target->ExecSql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON VOUCHER WHEN "
                                   "NEW.AMOUNT=99.99 BEGIN SELECT RAISE(ABORT, 'kaputt'); END"));
    DataFileImporter importer(*target, clock);
    EXPECT_THROW(importer.import(read.rows, false), DbError);
    EXPECT_EQ(count(*target, "VOUCHER"), 0);
    // The condition leaves out the internal kinds for transfers, which have negative IDs and
    // belong to the file from the start.
    EXPECT_EQ(count(*target, "KIND", QStringLiteral("ID>0")), 0);
    EXPECT_EQ(count(*target, "ACCOUNTS"), 0);
    // the next run makes the kinds and accounts again
    target->ExecSql(QStringLiteral("DROP TRIGGER refuse"));
    // The same importer is used again on purpose. If it still remembered the IDs of kinds and
    // accounts made in the failed run, the vouchers would point to rows that were rolled back.
    EXPECT_EQ(importer.import(read.rows, false).imported, 4);
    EXPECT_EQ(count(*target, "KIND", QStringLiteral("ID>0")), 2);
}

// Covers sources with contents the target cannot take over as they are. Each voucher has to end up
// either imported or in one of the counts: eight are written, four are read, three of those booked
// and one held back for its direction.
TEST_F(DataFileImportTest, NothingOfTheSourceIsDroppedOrFiledTheWrongWay) {
    const QString source =
        newDataFile(QStringLiteral("quelle.wbq"), QStringLiteral("Oma"), QStringLiteral("Quelle1"));
    {
        auto db = connect(source);
        const qint64 gift = addKind(*db, QStringLiteral("Geschenk"), 0); // an expense there
        const qint64 food = addKind(*db, QStringLiteral("Lebensmittel"), 0);
        // a French IBAN of 27 characters
        const qint64 fr = addAccount(*db, QStringLiteral("FR7630006000011234567890189"), {});
        for (int i = 0; i < 3; ++i) // three identical coffees: three vouchers
            addVoucher(*db, food, fr, 0, QDate(2024, 3, 1), 3.5, QStringLiteral("Café"));
        addVoucher(*db, gift, fr, 0, QDate(2024, 3, 2), 20);
        // one voucher whose date is some text
        db->ExecSql(QStringLiteral("INSERT INTO VOUCHER (KIND_ID, ACCOUNT_ID, INCOME, BUDAT, "
                                   "AMOUNT) VALUES (?, ?, 0, 'gestern', 5)"),
                    {food, fr});
        // days that booking refuses: before 1900, after today
        addVoucher(*db, food, fr, 0, QDate(1, 1, 1), 1);
        addVoucher(*db, food, fr, 0, QDate(9999, 12, 31), 2);
        addVoucher(*db, food, fr, 0, clock.now().date().addDays(1), 3);
    }
    auto target = connect(newDataFile(QStringLiteral("haus.wbq")));
    addKind(*target, QStringLiteral("Geschenk"), 1); // an income here
    auto src = openSource(source);
    // The last day includes a date that reading refuses, so the period used below spans the whole
    // source.
    EXPECT_EQ(src->lastDate(), QDate(9999, 12, 31));
    auto read = src->read(src->firstDate(), src->lastDate(), 0);
    ASSERT_EQ(read.rows.size(), 4);
    EXPECT_EQ(read.leftOut, 4); // the text date and the three days, counted
    for (SourceVoucher& v : read.rows)
        v.marked = true;
    DataFileImporter importer(*target, clock);
    const auto result = importer.import(read.rows, false);
    // The three coffees. They equal each other but no voucher in the target, so none is taken for
    // a duplicate.
    EXPECT_EQ(result.imported, 3);
    EXPECT_EQ(result.duplicates, 0);
    // "Geschenk" is an expense in the source and an income in the target. The voucher is counted
    // and named in the message, not filed under the kind of the other direction.
    EXPECT_EQ(result.otherDirection, 1);
    // All 27 characters of the number have arrived, with nothing cut off.
    EXPECT_EQ(count(*target, "ACCOUNTS", QStringLiteral("KTNR='FR7630006000011234567890189'")), 1);
    EXPECT_EQ(count(*target, "VOUCHER", QStringLiteral("AMOUNT=20")), 0);
    EXPECT_TRUE(
        DataFileImporter::OtherDirectionMessage(result).contains(QStringLiteral("Geschenk")));
}

TEST_F(DataFileImportTest, SourcesThatCannotBeUsedAreRefused) {
    const QString source = makeSource();
    // Differs from the right password only in the case of its first letter.
    EXPECT_EQ(refusal(source, QStringLiteral("quelle1")), QStringLiteral("Passwort ungültig !!!"));
    // The unchanged file is accepted, so the refusals that follow come from what is altered next.
    EXPECT_TRUE(refusal(source).isEmpty());

    // The connection exists for this one statement only. It has to be closed before the next line
    // opens the same file as a source.
    connect(source)->ExecSql(QStringLiteral("UPDATE IDVALUES SET IDVAL='10' WHERE ID='VERSION'"));
    EXPECT_TRUE(refusal(source).startsWith(QStringLiteral("Datenbasis hat eine andere Version")));

    const QString empty =
        newDataFile(QStringLiteral("leer.wbq"), QStringLiteral("X"), QStringLiteral("Quelle1"));
    EXPECT_EQ(refusal(empty), QStringLiteral("Keine Belege vorhanden !!!"));

    // tables replaced by views (a recursive one would never end) are refused
    {
        auto db = connect(source);
        db->ExecSql(QStringLiteral("ALTER TABLE GRP RENAME TO GRP_OLD"));
        // Selecting from this view yields rows without end, so the check has to notice that GRP is
        // no table before it reads from it.
        db->ExecSql(QStringLiteral("CREATE VIEW GRP AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL "
                                   "SELECT n+1 FROM r) SELECT n AS ID FROM r"));
    }
    // Puts the version back, or the file would be refused for that and the check of the tables
    // would not be seen.
    connect(source)->ExecSql(QStringLiteral("UPDATE IDVALUES SET IDVAL=? WHERE ID='VERSION'"),
                             {QString::number(schema::CurrentVersion)});
    EXPECT_TRUE(refusal(source).contains(QStringLiteral("Tabelle GRP")));

    // the open file itself is held by its own connection
    const QString own = newDataFile(QStringLiteral("haus.wbq"));
    // Has to stay alive until the end: it is this open connection that the attempt below runs
    // into.
    auto held = connect(own);
    EXPECT_THROW(openSource(own), DataFileInUseError);
}

} // namespace
