/*
 * Checks that actions on a household's data file can be undone and redone exactly. The fixture
 * builds a new file, fills it with known records through the program's own functions and then
 * switches recording on, so the history starts empty. The tests run actions and compare table
 * dumps, counts and step names before and after undo and redo. Changes the history must not know
 * of go in as plain SQL. Further tests cover refused steps, failed actions, the limits on steps
 * and bytes, nested steps, and the history inside an opened document.
 */
#include "DocumentFixtures.h"
#include "TestEnvironment.h"
#include "budget/Budgets.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/SqlValues.h"
#include "data/UndoHistory.h"
#include "documents/Documents.h"
#include "exchange/CsvImport.h"
#include "exchange/DataFileImport.h"
#include "exchange/ImportRules.h"
#include "exchange/StatementImport.h"
#include "masterdata/Accounts.h"
#include "masterdata/Groups.h"
#include "masterdata/Kinds.h"
#include "masterdata/MoveVouchers.h"
#include "masterdata/StandardKinds.h"
#include "navigation/SearchIndex.h"
#include "standing/StandingOrders.h"
#include "vouchers/Booking.h"
#include "vouchers/Split.h"
#include "vouchers/VoucherList.h"

#include <QCryptographicHash>
#include <QScopeGuard>
#include <sqlite3.h>

using namespace wbq;
using wbq::test::ScriptedHooks;
using wbq::test::ScriptedPrompter;
using wbq::test::TestEnvironment;

namespace {

// An MT940 statement of the account DE02120300000000202051 with two
// bookings that carry bank references.
const QByteArray statement =
    ":20:STARTUMSE\n:25:DE02120300000000202051\n:28C:1/1\n:60F:C240501EUR100,00\n"
    ":61:2405020502D80,00NMSCNONREF//R1\n:86:005?00DAUERAUFTRAG?20Miete\n"
    ":61:2405030503C1000,00NMSCNONREF//R2\n:86:051?00GEHALT?32Firma\n"
    ":62F:C240503EUR1020,00\n-\n";

} // namespace

// A household with a little of everything: two accounts, kinds, a group
// with its kinds, 45 vouchers (two of them from a statement, with their
// bank references), a due standing order, a budget, a rule and import
// settings. Recording starts once it is made.
class UndoTest : public TestEnvironment {
protected:
    void SetUp() override { makeHousehold(); }

    // Can be called again within a test: the old connection is closed, the voucher list emptied
    // and the file name counted up, so nothing carries over. The records are created in the same
    // order each time and therefore get the same keys; inputs prepared with the keys of one
    // household also fit the next.
    void makeHousehold() {
        db.reset();
        vouchers.clear();
        const QString file = path(QStringLiteral("haus%1.wbq").arg(++households));
        CreateDataFile(file, app->log(), clock);
        db = connect(file);
        giro = SaveAccount(*db, {-1, "DE02 1203 0000 0000 2020 51", "12030000", {}}).id;
        savings = SaveAccount(*db, {-1, "4711", "37040044", "Sparbuch"}).id;
        food = SaveKind(*db, {-1, "Lebensmittel", 0, {}, 0}).id;
        rent = SaveKind(*db, {-1, "Miete", 0, {}, 0}).id;
        salary = SaveKind(*db, {-1, "Gehalt", 1, {}, 0}).id;
        housing = SaveGroup(*db, {-1, "Wohnen", {}}).id;
        AssignKinds(*db, housing, {rent, food});
        // Gives amounts from 5,10 to 47,10, on days that start over at April 1 once i reaches 28.
        // Even i goes to savings and odd i to giro: 22 vouchers there, 21 here. The move and
        // delete cases further down count on these numbers.
        for (int i = 0; i < 43; ++i)
            vouchers << book(food, i % 2 ? giro : savings, QDate(2024, 4, 1 + i % 28),
                             QString::number(5 + i) + ",10");
        // The statement's account is giro's IBAN without the blanks. Its balances agree with the
        // bookings: 100,00 - 80,00 + 1000,00 = 1020,00.
        StatementImport import = ReadStatementImport(*db, statement, QStringLiteral("EUR"));
        for (ImportRow& r : import.rows) {
            // The sign of the amount decides: the 1000,00 become income of the kind salary, the
            // 80,00 an expense of the kind rent. The rows need a kind before they are booked.
            r.income = *r.cents > 0 ? 1 : 0;
            r.kindId = r.income ? salary : rent;
        }
        BookStatementImport(*db, clock, import);
        order =
            SaveStandingOrder(*db, clock, {-1, "Miete", 0, rent, giro, "800,00", 0, 1, 1, true}).id;
        // Moves the next execution back by hand, so that the order has bookings waiting when a
        // test posts it.
        db->ExecSql(QStringLiteral("UPDATE CRON SET NEXT_EXEC='2024-03-01 00:00:00' WHERE ID=?"),
                    {order});
        budget =
            SaveBudget(*db, {-1, housing, "WO", QDate(2024, 1, 1), QDate(2024, 12, 31), "12000"})
                .id;
        rule = AddImportRule(*db, "REWE", food, 0).id;
        SaveImportSettings(*db, giro, {0, ';', '"', 1, 1, 2, 3, 0, 0, 0});
        // A failed ASSERT leaves just this function, before recording is switched on. 43 booked
        // vouchers and 2 from the statement make 45.
        ASSERT_EQ(GetSqlCount(*db, "*", "VOUCHER", {}, {}), 45);
        ASSERT_EQ(GetSqlCount(*db, "*", "IMPREF", {}, {}), 2);
        // Comes last, so that none of the steps above can be undone and a test finds its own
        // action as the first step.
        history().setRecording(true);
    }

    // The history belongs to the connection. Ask for it anew after makeHousehold() instead of
    // keeping the reference, which ends with the old database.
    UndoHistory& history() { return db->history(); }

    // A document linked to the vouchers, written past the history.
    void insertDocument(const QList<qint64>& to, int seed) {
        // The seed determines the picture: calls with the same seed stand for the same content,
        // and the hash stored below is taken from these bytes.
        const QByteArray png = test::ImageBytes("PNG", 8, 8, seed);
        db->ExecSql(
            QStringLiteral("INSERT INTO DOCUMENT (SHA256, NAME, TYPE, SIZE) VALUES "
                           "(?, 'Rechnung.png', 'png', ?)"),
            {QCryptographicHash::hash(png, QCryptographicHash::Sha256), qint64(png.size())});
        // Must be read before the next INSERT, which would replace the last row id with its own.
        const qint64 id =
            db->ExecSql(QStringLiteral("SELECT last_insert_rowid()")).value(0).toLongLong();
        db->ExecSql(QStringLiteral("INSERT INTO DOCUMENTDATA (DOCUMENT_ID, DATA) VALUES (?, ?)"),
                    {id, png});
        for (const qint64 v : to)
            db->ExecSql(QStringLiteral("INSERT INTO VOUCHERDOC (VOUCHER_ID, DOCUMENT_ID) VALUES "
                                       "(?, ?)"),
                        {v, id});
    }

    // Books an expense without a remark and returns its key. The callback agrees to whatever the
    // booking asks, so no test waits for an answer.
    qint64 book(qint64 kind, qint64 account, const QDate& day, const QString& amount) {
        VoucherInput v;
        v.mode = VoucherMode::NewExpense;
        v.kindId = kind;
        v.accountId = account;
        v.bookingDate = QDateTime(day, QTime(0, 0));
        v.amountText = amount;
        return BookVoucher(*db, clock, v, [] { return true; }).id;
    }

    // Every table of the file, row by row in a fixed order; the engine's
    // own counter of keys is no data of the household, nor are the pages of
    // the text index (the same remarks, laid out by the order of changes).
    QStringList dump() {
        QStringList tables;
        // The underscore is a wildcard in LIKE; the escape makes it stand for itself, so that just
        // names beginning with VOUCHER_SEARCH are left out. VOUCHER, VOUCHERDOC and VOUCHERTAX
        // stay in the dump.
        for (Statement st = db->ExecSql(QStringLiteral(
                 "SELECT name FROM sqlite_master WHERE type='table' AND name<>'sqlite_sequence' "
                 "AND name NOT LIKE 'VOUCHER\\_SEARCH%' ESCAPE '\\' ORDER BY name"));
             !st.eof(); st.moveNext())
            tables << st.value(0).toString();
        QStringList rows;
        for (const QString& table : tables) {
            // A table name cannot be bound as a parameter, so it is put into the text; the names
            // come from sqlite_master.
            Statement st = db->ExecSql(QStringLiteral("SELECT * FROM %1").arg(table));
            QStringList lines;
            for (; !st.eof(); st.moveNext()) {
                QStringList cells;
                for (int c = 0; c < st.columnCount(); ++c)
                    cells << st.value(c).toString();
                lines << table + QLatin1Char(':') + cells.join(QLatin1Char('|'));
            }
            // SELECT without ORDER BY promises no order, and a row put back by undo may turn up
            // elsewhere. Sorting makes two dumps equal when the tables hold the same rows.
            lines.sort();
            rows << lines;
        }
        return rows;
    }

    // Numbers the files haus1.wbq, haus2.wbq and so on. The document test relies on SetUp() having
    // made haus1.wbq.
    int households = 0;
    std::unique_ptr<Database> db;
    qint64 giro = -1, savings = -1, food = -1, rent = -1, salary = -1, housing = -1;
    qint64 order = -1, budget = -1, rule = -1;
    // Keys of the 43 food vouchers in booking order, so that at(2) is the one over 7,10. The two
    // vouchers of the statement are not in it.
    QList<qint64> vouchers;
};

// Runs each action against its own household and compares four states: after preparing, after the
// action, after undo and after redo. The dumps include the key columns, so a row that comes back
// under another key counts as a difference. A new undoable action gets its own entry in the list.
TEST_F(UndoTest, EveryActionIsOneStepThatIsTakenBackAndTakenAgainExactly) {
    struct Case {
        QString name; // the step's name
        std::function<void()> action;
        std::function<void()> prepare = [] {}; // before the action, not recorded
    };
    // Read from the household of SetUp() but booked into a later one. This works because voucher
    // and kind keys repeat from household to household.
    VoucherInput edit = *LoadVoucher(*db, vouchers.at(3), VoucherMode::Edit);
    edit.amountText = "99,99";
    edit.remark = "geändert";
    VoucherInput copy = *LoadVoucher(*db, vouchers.at(4), VoucherMode::Copy);
    VoucherInput split;
    split.kindId = food;
    split.accountId = giro;
    split.bookingDate = QDateTime(QDate(2024, 5, 2), QTime(0, 0));
    split.amountText = "30,00";
    ImportRow csvRow;
    csvRow.date = QDate(2024, 5, 6);
    csvRow.cents = -1234;
    csvRow.kindId = food;
    csvRow.income = 0;
    csvRow.remark = "REWE";
    // Names a kind and an account the household does not have. Whatever the import creates for
    // them belongs to the same step and must vanish with the voucher.
    SourceVoucher source{0,      QDate(2024, 2, 2),        "Urlaub",   0,
                         -50000, "DE89370400440532013000", "37040044", "Reise",
                         true};
    // The lambdas capture by reference and read db, the keys and the voucher list when they run,
    // hence from the household just made. An ASSERT inside one ends that lambda alone; the loop
    // then goes on to its own checks.
    const QList<Case> cases = {
        {"Beleg gebucht", [&] { book(food, giro, QDate(2024, 5, 10), "12,50"); }},
        {"Beleg geändert",
         [&] { ASSERT_TRUE(BookVoucher(*db, clock, edit, [] { return true; }).booked()); }},
        {"Beleg kopiert",
         [&] { ASSERT_TRUE(BookVoucher(*db, clock, copy, [] { return true; }).booked()); }},
        {"Beleg auf 2 Konten aufgeteilt",
         [&] {
             // 20,00 and 10,00 add up to the 30,00 of the input. Several vouchers arise here, yet
             // one undo has to remove them all.
             ASSERT_TRUE(BookSplit(*db, clock, split, {{giro, 20.0}, {savings, 10.0}}).saved());
         }},
        {"Kontentransfer gebucht",
         [&] {
             ASSERT_TRUE(BookTransfer(*db, clock,
                                      {giro, savings, QDateTime(QDate(2024, 5, 3), QTime()), "100",
                                       "Sparen"})
                             .saved());
         }},
        // the last two carry bank references, which go with them
        {"40 Belege gelöscht",
         [&] {
             // mid(5) leaves 38 of the 43 vouchers; the two that IMPREF points to make it 40, the
             // number in the step's name.
             QList<qint64> marked = vouchers.mid(5);
             for (Statement st = db->ExecSql(QStringLiteral("SELECT VOUCHER_ID FROM IMPREF"));
                  !st.eof(); st.moveNext())
                 marked << st.value(0).toLongLong();
             ASSERT_EQ(marked.size(), 40);
             DeleteVouchers(*db, marked);
         }},
        {"1 Beleg importiert",
         [&] { BookImport(*db, clock, giro, {csvRow}, [](const QString&) { return true; }); }},
        {"2 Belege importiert",
         [&] {
             // Read inside the action, after the preparation has removed the earlier vouchers,
             // because the reader looks at the data file as well as at the statement.
             StatementImport import = ReadStatementImport(*db, statement, QStringLiteral("EUR"));
             for (ImportRow& r : import.rows) {
                 r.income = *r.cents > 0 ? 1 : 0;
                 r.kindId = r.income ? salary : rent;
             }
             BookStatementImport(*db, clock, import);
         },
         // a statement not seen yet: its vouchers gone (with their references)
         [&] {
             db->ExecSql(
                 QStringLiteral("DELETE FROM VOUCHER WHERE ID IN (SELECT VOUCHER_ID FROM IMPREF)"));
         }},
        {"1 Beleg importiert", [&] { DataFileImporter(*db, clock).import({source}, false); }},
        {"Dauerauftrag 'Miete' gebucht",
         [&] { PostStandingOrder(*db, clock, order, true, [](const QString&) { return true; }); }},
        {"Konto '123456' gespeichert",
         [&] {
             SaveAccount(*db, {-1, "123456", "37040044", {}});
         }},
        {"Konto '4712' gespeichert",
         [&] {
             // A key in place of -1 changes the existing record. The step is named after the new
             // number 4712, while undo has to bring back 4711 and its description.
             SaveAccount(*db, {savings, "4712", "37040044", "neu"});
         }},
        {"Konto '4711' gelöscht", [&] { ASSERT_FALSE(DeleteAccount(*db, savings)); },
         [&] {
             // Empties the savings account first, as its 22 vouchers would otherwise still refer
             // to it.
             db->ExecSql(QStringLiteral("UPDATE VOUCHER SET ACCOUNT_ID=? WHERE ACCOUNT_ID=?"),
                         {giro, savings});
         }},
        {"Belegart 'Strom' gespeichert",
         [&] {
             SaveKind(*db, {-1, "Strom", 0, {}, 0});
         }},
        {"Belegart 'Wohnung' gespeichert",
         [&] {
             SaveKind(*db, {rent, "Wohnung", 0, "x", 3});
         }},
        {"Belegart 'Gehalt' gelöscht", [&] { ASSERT_FALSE(DeleteKind(*db, salary)); },
         [&] {
             // Removes the salary voucher of the statement so that the kind is unused, then links
             // the kind to the group. The dump after undo shows whether that link is there again.
             db->ExecSql(QStringLiteral("DELETE FROM VOUCHER WHERE KIND_ID=?"), {salary});
             db->ExecSql(QStringLiteral("INSERT INTO GRP2KIND (GRP_ID, KIND_ID) VALUES (?, ?)"),
                         {housing, salary});
         }},
        {"Gruppe 'Freizeit' gespeichert",
         [&] {
             SaveGroup(*db, {-1, "Freizeit", {}});
         }},
        {"Gruppe 'Wohnen' gelöscht", [&] { DeleteGroup(*db, housing); }},
        {"Belegart der Gruppe 'Wohnen' zugeordnet", [&] { AssignKinds(*db, housing, {salary}); }},
        {"2 Belegarten aus der Gruppe 'Wohnen' entfernt",
         [&] {
             UnassignKinds(*db, housing, {rent, food});
         }},
        {"Dauerauftrag 'Strom' gespeichert",
         [&] {
             SaveStandingOrder(*db, clock, {-1, "Strom", 0, rent, giro, "60", 1, 5, 1, true});
         }},
        {"Dauerauftrag 'Miete' gelöscht", [&] { DeleteStandingOrder(*db, order); }},
        // a craftsman's invoice: the kind on a line of § 35a
        {"Steuerzeile der Belegart 'Lebensmittel' gesetzt",
         [&] { ASSERT_FALSE(SetKindTaxLine(*db, "lebensmittel", "35a-3")); }},
        {"Arbeitskostenanteil gesetzt",
         [&] { ASSERT_FALSE(SetLabourShare(*db, vouchers.at(2), "4,00")); },
         [&] {
             // Puts the kind on a tax line before the labour share is set. The share of 4,00 is
             // less than the voucher's 7,10.
             db->ExecSql(QStringLiteral("UPDATE KIND SET TAXLINE='35a-3' WHERE ID=?"), {food});
         }},
        // its labour share goes with it, and comes back with it
        {"Beleg gelöscht", [&] { DeleteVouchers(*db, {vouchers.at(2)}); },
         [&] {
             db->ExecSql(QStringLiteral("INSERT INTO VOUCHERTAX (VOUCHER_ID, LABOUR, NOTAX) "
                                        "VALUES (?, 4, 1)"),
                         {vouchers.at(2)});
         }},
        // a receipt of one voucher and one of two vouchers: the first goes
        // with it, the second stays with the other voucher
        {"Beleg gelöscht", [&] { DeleteVouchers(*db, {vouchers.at(6)}); },
         [&] {
             insertDocument({vouchers.at(6)}, 1);
             insertDocument({vouchers.at(6), vouchers.at(7)}, 2);
         }},
        {"Dokument hinzugefügt",
         [&] {
             DocumentIntake d{"Quittung.png", test::ImageBytes("PNG", 8, 8, 3), DocumentType::Png};
             AttachDocument(*db, {vouchers.at(1)}, d);
         }},
        // the same content once more: only the links are new
        {"Dokument 2 Belegen hinzugefügt",
         [&] {
             // Seed 4 is used here and in the preparation, so both documents have the same bytes
             // and the same SHA256 although their names differ.
             AttachDocument(*db, {vouchers.at(1), vouchers.at(2)},
                            {"Vertrag.png", test::ImageBytes("PNG", 8, 8, 4), DocumentType::Png});
         },
         [&] { insertDocument({vouchers.at(3)}, 4); }},
        {"Dokument entfernt", [&] { ASSERT_TRUE(DetachDocument(*db, vouchers.at(1), 1)); },
         [&] { insertDocument({vouchers.at(1)}, 5); }},
        {"Budget 'WO' gespeichert",
         [&] {
             // Uses the existing key: this changes the end date and the amount of the household's
             // budget instead of adding a second one.
             SaveBudget(*db,
                        {budget, housing, "WO", QDate(2024, 1, 1), QDate(2024, 6, 30), "6000"});
         }},
        {"Budget 'WO' ins nächste Jahr kopiert",
         [&] { ASSERT_TRUE(CopyBudgetNextYear(*db, budget).saved()); }},
        {"Budget 'WO' gelöscht", [&] { DeleteBudget(*db, budget); }},
        {"Regel 'EDEKA' gespeichert", [&] { AddImportRule(*db, "EDEKA", food, giro); }},
        {"Regel 'REWE' gelöscht", [&] { DeleteImportRule(*db, rule); }},
        {"Importeinstellungen gespeichert",
         [&] {
             SaveImportSettings(*db, giro, {0, ',', '"', 0, 2, 3, 1, 4, 0, 0});
         }},
        {"2 Standardbelegarten übernommen",
         [&] { CreateStandardKinds(*db, StandardKinds(*db).mid(0, 2)); }},
        {"43 Belege verschoben",
         [&] {
             // All 43 booked vouchers are of the kind food and move to rent. The next case moves
             // the 22 vouchers with even i from savings to giro.
             MoveVouchers(*db, {MoveRequest::ByKind, food, rent, true},
                          [](const QString&) { return true; });
         }},
        {"22 Belege verschoben",
         [&] {
             MoveVouchers(*db, {MoveRequest::ByAccount, savings, giro, true},
                          [](const QString&) { return true; });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Also replaces the history, so the count of 1 below cannot include steps of the previous
        // case.
        makeHousehold(); // a fresh household for each action
        c.prepare();
        // Taken after the preparation: undo has to lead back to the prepared state, not to the
        // bare household.
        const QStringList before = dump();
        c.action();
        // Proves two things at once: the action made exactly one step, and the preparation made
        // none.
        ASSERT_EQ(history().undoCount(), 1);
        EXPECT_EQ(history().undoName(), c.name);
        const QStringList after = dump();
        // An action that changed nothing would pass the comparisons below without testing
        // anything.
        ASSERT_NE(after, before);
        ASSERT_EQ(history().undo(), c.name);
        EXPECT_EQ(dump(), before);
        EXPECT_EQ(history().redoName(), c.name);
        ASSERT_EQ(history().redo(), c.name);
        EXPECT_EQ(dump(), after);
        EXPECT_FALSE(history().canRedo());
        // the text index followed every row taken back and again
        EXPECT_TRUE(VerifySearchIndex(*db));
    }
}

// Covers a conflict on undo, one on redo and another on undo. In each the file must keep the
// foreign change, and the dumps show that no part of the step was carried out.
TEST_F(UndoTest, AStepWhoseRowsChangedSinceIsRefusedAndTheFileStaysAsItIs) {
    const qint64 id = book(food, giro, QDate(2024, 5, 10), "12,50");
    // the voucher changed in a way the history does not know of
    db->ExecSql(QStringLiteral("UPDATE VOUCHER SET AMOUNT=13 WHERE ID=?"), {id});
    EXPECT_THROW(history().undo(), UndoConflictError);
    EXPECT_EQ(GetSqlValue(*db, "AMOUNT", "VOUCHER", "ID=?", {id}).toDouble(), 13.0);

    // Two steps are taken back, the voucher first and the kind second. Redo goes in the opposite
    // order and therefore begins with the kind 'Wasser', whose key is occupied by then.
    const qint64 water = SaveKind(*db, {-1, "Wasser", 0, {}, 0}).id;
    book(food, giro, QDate(2024, 5, 11), "1,00");
    ASSERT_EQ(history().undo(), "Beleg gebucht");
    ASSERT_EQ(history().undo(), "Belegart 'Wasser' gespeichert");
    // another kind took the place of the one taken back
    db->ExecSql(QStringLiteral("INSERT INTO KIND (ID, KNAME, INCOME) VALUES (?, 'Gas', 0)"),
                {water});
    const QStringList before = dump();
    // Caught by hand instead of with EXPECT_THROW, because the wording shown to the user is
    // checked too: the step's name, the sort of record in the way, and that the data are
    // unchanged.
    try {
        history().redo();
        FAIL() << "redone over a changed row";
    } catch (const UndoConflictError& e) {
        EXPECT_EQ(e.description(), "\"Belegart 'Wasser' gespeichert\" kann nicht wiederholt "
                                   "werden: eine Belegart wurde seither geändert.\nDie "
                                   "Datenbasis bleibt unverändert.");
    }
    EXPECT_EQ(dump(), before);
    // what came before it may build on it: nothing is offered any more
    EXPECT_FALSE(history().canUndo());
    // The voucher step was still waiting behind the refused one; it is dropped as well, since it
    // came after a step that cannot be repeated.
    EXPECT_FALSE(history().canRedo());

    // the same when taking back: a booked voucher changed since
    book(food, giro, QDate(2024, 5, 12), "2,00");
    // The highest key is that of the voucher just booked.
    db->ExecSql(QStringLiteral("UPDATE VOUCHER SET REM='von Hand' WHERE ID=(SELECT max(ID) "
                               "FROM VOUCHER)"));
    const QStringList changed = dump();
    EXPECT_THROW(history().undo(), UndoConflictError);
    EXPECT_EQ(dump(), changed);
}

TEST_F(UndoTest, AnActionThatFailsOrChangesNothingLeavesNoStep) {
    ImportRow row;
    row.date = QDate(2024, 4, 1);
    row.cents = -510; // as one of the household's vouchers: asks
    row.kindId = food;
    row.income = 0;
    // The first row, 1,00, has no counterpart in the household. The second, 5,10 on April 1,
    // equals the voucher with i = 0 and raises the question, whose callback then throws. A
    // half-finished import would leave the 1,00 in the dump.
    QList<ImportRow> rows{row, row};
    rows[0].cents = -100;
    const QStringList before = dump();
    EXPECT_THROW(BookImport(*db, clock, giro, rows,
                            [](const QString&) -> bool {
                                throw DbError(SQLITE_IOERR, QStringLiteral("Platte voll"));
                            }),
                 DbError);
    // refused before writing, nothing written, rolled back without an error
    EXPECT_TRUE(SaveKind(*db, {-1, "Miete", 0, {}, 0}).refusal);
    // Answering no to the question about the doubtful row skips it, which leaves an import without
    // any booking.
    BookImport(*db, clock, giro, {row}, [](const QString&) { return false; });
    {
        // The order of declaration matters: objects are destroyed in reverse, so the transaction,
        // never committed, rolls back first and the step ends with nothing changed.
        UndoStep step(*db, QStringLiteral("verworfen"));
        Transaction tx(*db);
        db->ExecSql(QStringLiteral("DELETE FROM VOUCHER"));
    }
    EXPECT_EQ(dump(), before);
    EXPECT_FALSE(history().canUndo());
}

TEST_F(UndoTest, TheOldestStepsGoFirstBeyondTheLimits) {
    // Sets the number of steps and the bytes they may take. Of five steps the last three stay; A
    // and B can no longer be undone, but their kinds remain in the file.
    history().setLimits(3, UndoHistory::MaxBytes);
    for (const char* name : {"A", "B", "C", "D", "E"})
        SaveKind(*db, {-1, name, 0, {}, 0});
    EXPECT_EQ(history().undoCount(), 3);
    EXPECT_EQ(history().undo(), "Belegart 'E' gespeichert");
    EXPECT_EQ(history().undo(), "Belegart 'D' gespeichert");
    EXPECT_EQ(history().undo(), "Belegart 'C' gespeichert");
    EXPECT_FALSE(history().canUndo());
    EXPECT_EQ(GetSqlCount(*db, "*", "KIND", "KNAME IN ('A','B')", {}), 2);

    // a new step forgets what was taken back; the size counts too
    history().setLimits(100, 1);
    SaveKind(*db, {-1, "F", 0, {}, 0});
    EXPECT_FALSE(history().canRedo());
    EXPECT_FALSE(history().canUndo()); // larger than the whole allowance
    history().setLimits(100, UndoHistory::MaxBytes);
    DeleteVouchers(*db, vouchers);
    // The history was empty before the deletion, so this is the size of that single step. The
    // check expects more than 20 bytes for each of the 43 deleted rows, 860 in all.
    const qint64 deleted = history().bytes();
    EXPECT_GT(deleted, 43 * 20);
    // Leaves 10 bytes beyond the deletion. The step for 'G' needs more than that, so the older
    // deletion has to go, while 'G' alone fits.
    history().setLimits(100, deleted + 10);
    SaveKind(*db, {-1, "G", 0, {}, 0});
    EXPECT_EQ(history().undoCount(), 1);
    EXPECT_EQ(history().undoName(), "Belegart 'G' gespeichert");
}

TEST_F(UndoTest, StepsWithinAStepAreOneNamedByTheOuterOrTheFirstInner) {
    {
        // A step lasts until its scope closes. This one has no name and takes that of the first
        // step inside it, 'Strom'; the next block has a name, which wins over those of its inner
        // steps.
        UndoStep all(*db, {});
        SaveKind(*db, {-1, "Strom", 0, {}, 0});
        SaveKind(*db, {-1, "Wasser", 0, {}, 0});
    }
    {
        UndoStep all(*db, QStringLiteral("2 Daueraufträge gebucht"));
        PostStandingOrder(*db, clock, order, true, [](const QString&) { return true; });
        book(food, giro, QDate(2024, 5, 1), "3");
    }
    EXPECT_EQ(history().undoCount(), 2);
    EXPECT_EQ(history().undo(), "2 Daueraufträge gebucht");
    EXPECT_EQ(history().undo(), "Belegart 'Strom' gespeichert");
    EXPECT_EQ(GetSqlCount(*db, "*", "KIND", "KNAME IN ('Strom','Wasser')", {}), 0);
}

TEST_F(UndoTest, TheDocumentRecordsFromTheDueStandingOrdersOnAndForgetsWithANewPassword) {
    // Closes the fixture's connection before documents open the same file.
    db.reset();
    const QString file = path("haus1.wbq");
    {
        // the household's file gets its client and password
        ScriptedHooks first;
        first.willLogOn("Familie", "Geheim");
        ScriptedPrompter quiet;
        CWBQDoc doc(*app, quiet, first);
        ASSERT_TRUE(doc.OpenDataFile(file));
        doc.OnCloseDocument(std::nullopt);
    }
    hooks.keepsHistory = true;
    hooks.willLogOn("Familie", "Geheim");
    // Runs while the document is being opened. The three vouchers it books raise the count from 45
    // to 48.
    hooks.onDueStandingOrders = [this](CWBQDoc& doc) {
        PostStandingOrder(*doc.connection(), clock, order, true,
                          [](const QString&) { return true; });
    };
    auto doc = document();
    ASSERT_TRUE(doc->OpenDataFile(file));
    // Belongs to the document's connection and is used until the end of the test, also after the
    // password change, so that connection must stay the same until closing.
    UndoHistory& steps = doc->connection()->history();
    ASSERT_EQ(steps.undoName(), "Dauerauftrag 'Miete' gebucht");
    EXPECT_EQ(steps.undoCount(), 1);

    // in portions, told after each; stopped, every voucher stays and
    // nothing is recorded
    const int portion = CWBQDoc::DeletePortion;
    // DeletePortion is shared by all documents. The guard restores it even when an ASSERT leaves
    // the test early.
    const auto restore = qScopeGuard([portion] { CWBQDoc::DeletePortion = portion; });
    CWBQDoc::DeletePortion = 20;
    QList<QPair<qint64, qint64>> told;
    // Makes a progress callback that notes each report and returns false, meaning stop, once the
    // list has stopAt entries. With 0 it does not stop, because the list already holds an entry
    // when compared.
    const auto tell = [&told](int stopAt) {
        return [&told, stopAt](qint64 deleted, qint64 all) {
            told << qMakePair(deleted, all);
            return told.size() != stopAt;
        };
    };
    prompter.answers << PromptAnswer::Yes;
    EXPECT_FALSE(doc->DeleteAllVouchers(tell(2)));
    // 48 vouchers in portions of 20: the second report, at 40, ends the run, and those 40 must
    // come back.
    EXPECT_EQ(told, (QList<QPair<qint64, qint64>>{{20, 48}, {40, 48}}));
    EXPECT_EQ(prompter.texts().last(),
              "Das Löschen wurde abgebrochen, es wurden keine Belege gelöscht.");
    EXPECT_EQ(GetSqlCount(*doc->connection(), "*", "VOUCHER", {}, {}), 48);
    EXPECT_EQ(steps.undoName(), "Dauerauftrag 'Miete' gebucht");
    // The callback compares the length of this list, so the reports of the stopped run have to go
    // first.
    told.clear();
    prompter.answers << PromptAnswer::Yes;
    ASSERT_TRUE(doc->DeleteAllVouchers(tell(0)));
    EXPECT_EQ(told, (QList<QPair<qint64, qint64>>{{20, 48}, {40, 48}, {48, 48}}));
    EXPECT_EQ(GetSqlCount(*doc->connection(), "*", "VOUCHER", {}, {}), 0);
    hooks.refreshes.clear();
    EXPECT_EQ(doc->Undo(), "Alle Belege gelöscht");
    EXPECT_EQ(hooks.refreshes, QList<int>{RefreshAll});
    EXPECT_EQ(GetSqlCount(*doc->connection(), "*", "VOUCHER", {}, {}), 48);
    EXPECT_EQ(doc->Undo(), "Dauerauftrag 'Miete' gebucht");
    EXPECT_EQ(doc->Undo(), std::nullopt); // nothing from before the opening
    EXPECT_EQ(GetSqlCount(*doc->connection(), "*", "VOUCHER", {}, {}), 45);
    // Leaves a step on both sides: the order can be undone and the deletion redone. The two checks
    // after the password change would otherwise prove nothing.
    EXPECT_EQ(doc->Redo(), "Dauerauftrag 'Miete' gebucht");

    hooks.willLogOn("Familie", "Neu123");
    ASSERT_TRUE(doc->ChangePassword());
    EXPECT_FALSE(steps.canUndo());
    EXPECT_FALSE(steps.canRedo());
    EXPECT_TRUE(prompter.texts().last().contains("nicht mehr rückgängig"));

    // more vouchers than the history keeps: the question does not promise
    // them back, nothing is recorded, and recording goes on afterwards
    steps.setLimits(UndoHistory::MaxSteps, 100);
    prompter.answers << PromptAnswer::Yes;
    ASSERT_TRUE(doc->DeleteAllVouchers());
    ASSERT_GE(prompter.texts().size(), 2);
    // The question is the last text but one, as another message follows it once the deletion is
    // done.
    EXPECT_TRUE(prompter.texts().at(prompter.texts().size() - 2).contains("nicht zurücknehmen"));
    EXPECT_EQ(GetSqlCount(*doc->connection(), "*", "VOUCHER", {}, {}), 0);
    EXPECT_FALSE(steps.canUndo());
    EXPECT_TRUE(steps.recording());
    steps.setLimits(UndoHistory::MaxSteps, UndoHistory::MaxBytes);
    doc->OnCloseDocument(std::nullopt);
}
