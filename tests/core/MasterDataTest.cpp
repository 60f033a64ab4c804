/*
 * Exercises saving, finding, deleting and moving of accounts, kinds and groups against a data file
 * that SetUp creates anew for each fixture test. The tests call the master data functions and then
 * read the tables back with SQL, so both the returned refusal and the stored rows are checked.
 * References from other tables are set up by appending rows directly to VOUCHER, CRON, IMP or
 * BUDGET. Within a test the steps build on the rows left by earlier ones, so their order matters.
 * The checks of account numbers and bank codes work on text alone and run without the fixture.
 */
#include "TestEnvironment.h"
#include "data/Conversions.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/SqlValues.h"
#include "masterdata/Accounts.h"
#include "masterdata/BankCodes.h"
#include "masterdata/Groups.h"
#include "masterdata/Kinds.h"
#include "masterdata/MoveVouchers.h"
#include "masterdata/StandardKinds.h"

using namespace wbq;
using wbq::test::TestEnvironment;

class MasterDataTest : public TestEnvironment {
protected:
    // The file has to exist before connect opens it. It starts without accounts, groups or listed
    // kinds, which the exact row counts in the tests rely on.
    void SetUp() override {
        const QString file = path("haus.wbq");
        CreateDataFile(file, app->log(), clock);
        db = connect(file);
    }
    // The id -1 asks for a new row. The refusal is not looked at here, so use this only with
    // numbers that will be accepted; tests of refusals call SaveAccount themselves.
    qint64 account(const QString& number) {
        return SaveAccount(*db, {-1, number, "37040044", {}}).id;
    }
    // Saves a kind with symbol 0 and no remark. The default income of 0 makes it an expense; 1
    // would make it income.
    qint64 kind(const QString& name, int income = 0) {
        return SaveKind(*db, {-1, name, income, {}, 0}).id;
    }
    // Reads one column of the whole result in query order, so a comparison with a list checks the
    // sorting as well as the content.
    QStringList column(const SqlQuery& query, int col = 0) {
        QStringList list;
        for (Statement st = db->ExecSql(query); !st.eof(); st.moveNext())
            list << VariantToString(st.value(col));
        return list;
    }
    // An empty where counts the whole table; the params fill the question marks in where, in
    // order.
    long count(const char* table, const QString& where = {}, const QVariantList& params = {}) {
        return GetSqlCount(*db, "*", table, where, params);
    }
    std::unique_ptr<Database> db;
};

TEST_F(MasterDataTest, NamesAreUniqueWhateverTheirCase) {
    // Typed with blanks on purpose: the first case below repeats the number in lower case without
    // blanks and must still be recognised as the same account.
    const qint64 acc = account("DE89 3704 0044 0532 0130 00");
    const qint64 stay = kind("Urlaub Übernachung");
    const qint64 grp = SaveGroup(*db, {-1, "Wohnen", {}}).id;

    // The save is kept as a callable and runs only in the loop below, after the cases before it
    // have written their rows. Building the table itself saves nothing.
    struct Case {
        const char* what;
        std::function<SaveResult()> save;
        QString refusal; // empty: saved
    };
    const Case cases[] = {
        {"account, other case",
         [&] {
             return SaveAccount(*db, {-1, "de89370400440532013000", "1", {}});
         },
         "Kontonummer bereits vorhanden !!!"},
        {"account, own number",
         [&] {
             // Passing the row's own id makes this an update, so the number may match itself. The
             // new remark is read back at the end.
             return SaveAccount(*db, {acc, "DE89 3704 0044 0532 0130 00", "2", "neu"});
         },
         {}},
        {"account, no number",
         [&] {
             return SaveAccount(*db, {-1, "", "1", {}});
         },
         "Bitte zuerst eine Kontonummer angeben !!!"},
        {"account, no bank code",
         [&] {
             return SaveAccount(*db, {-1, "9", "", {}});
         },
         "Bitte zuerst eine Bankleitzahl angeben !!!"},
        {"account, a German IBAN brings its bank code",
         [&] {
             // The bank code is taken from the eight digits after the check digits: DE02 12030000
             // 0000202051 gives 12030000, which is read back after the loop.
             return SaveAccount(*db, {-1, "DE02 1203 0000 0000 2020 51", "", {}});
         },
         {}},
        {"account, a foreign IBAN does not",
         [&] {
             return SaveAccount(*db, {-1, "FR7630006000011234567890189", "", {}});
         },
         "Bitte zuerst eine Bankleitzahl angeben !!!"},
        {"account, a cash box needs no bank and has a name",
         [&] {
             // The last field marks a cash box. Its name is stored without the outer blanks, and
             // the bank code column receives Barkasse although none was given.
             return SaveAccount(*db, {-1, " Geldbörse ", "", {}, true});
         },
         {}},
        {"kind, German upper case",
         [&] {
             // The umlaut is the point here: a comparison that folds only ASCII letters would
             // treat ü and Ü as different and let the twin in.
             return SaveKind(*db, {-1, "URLAUB ÜBERNACHUNG", 0, {}, 0});
         },
         "Belegart bereits vorhanden !!!"},
        {"kind, own name in other case",
         [&] {
             // An update again, so the name does not collide with itself. It also changes the
             // spelling and sets the symbol to 1005, both checked below.
             return SaveKind(*db, {stay, "urlaub übernachung", 0, {}, 1005});
         },
         {}},
        {"kind, an internal kind's name",
         [&] {
             // Internal kinds are left out of the kind list, yet their names are taken all the
             // same, whatever the case.
             return SaveKind(*db, {-1, "kontentransfer eingang", 1, {}, 0});
         },
         "Belegart bereits vorhanden !!!"},
        {"kind, no name",
         [&] {
             return SaveKind(*db, {-1, "", 0, {}, 0});
         },
         "Bitte zuerst einen Namen angeben !!!"},
        {"kind, no direction",
         [&] {
             // A direction of -1 stands for no choice made and is refused, unlike 0 and 1.
             return SaveKind(*db, {-1, "Neu", -1, {}, 0});
         },
         "Bitte zuerst Eingaben/Ausgaben angeben !!!"},
        {"kind, apostrophe",
         [&] {
             return SaveKind(*db, {-1, "Kinder's Taschengeld", 0, "it's", 0});
         },
         {}},
        {"group, other case",
         [&] {
             return SaveGroup(*db, {-1, "WOHNEN", {}});
         },
         "Beleggruppe bereits vorhanden !!!"},
        {"group, own name",
         [&] {
             return SaveGroup(*db, {grp, "wohnen", "Miete"});
         },
         {}},
        {"group, no name",
         [&] {
             return SaveGroup(*db, {-1, "", {}});
         },
         "Bitte zuerst einen Namen angeben !!!"},
        // ß is no "SS": two different words
        {"kind Maße",
         [&] {
             return SaveKind(*db, {-1, "Maße", 0, {}, 0});
         },
         {}},
        {"kind Masse",
         [&] {
             return SaveKind(*db, {-1, "Masse", 0, {}, 0});
         },
         {}},
        {"kind MASSE",
         [&] {
             return SaveKind(*db, {-1, "MASSE", 0, {}, 0});
         },
         "Belegart bereits vorhanden !!!"},
        // names are trimmed, limited and hold no control characters
        {"kind, blanks only",
         [&] {
             return SaveKind(*db, {-1, "   ", 0, {}, 0});
         },
         "Bitte zuerst einen Namen angeben !!!"},
        {"kind, trailing blank twin",
         [&] {
             // Depends on Masse having been saved above. Trimming has to come before the duplicate
             // check, or the trailing blank would make this a new name.
             return SaveKind(*db, {-1, "Masse ", 0, {}, 0});
         },
         "Belegart bereits vorhanden !!!"},
        {"kind, tab",
         [&] {
             return SaveKind(*db, {-1, "Ge\thalt", 0, {}, 0});
         },
         "Der Name darf keine Steuerzeichen (Tabulator, Zeilenumbruch) enthalten !!!"},
        {"kind, NUL",
         [&] {
             // The string is put together from parts because a plain literal would end at the NUL
             // and the name would arrive as just Ge.
             return SaveKind(*db, {-1, QString("Ge") + QChar(0) + "halt", 0, {}, 0});
         },
         "Der Name darf keine Steuerzeichen (Tabulator, Zeilenumbruch) enthalten !!!"},
        {"kind, 50 characters",
         [&] {
             // The longest name allowed; the next case goes one over, with another letter so that
             // only the length can be the reason for the refusal.
             return SaveKind(*db, {-1, QString(50, 'k'), 0, {}, 0});
         },
         {}},
        {"kind, 51 characters",
         [&] {
             return SaveKind(*db, {-1, QString(51, 'x'), 0, {}, 0});
         },
         "Der Name darf höchstens 50 Zeichen lang sein !!!"},
        {"kind, remark of two lines",
         [&] {
             // Remarks may hold line breaks, which names may not. A tab is refused in both, as the
             // group remark further down shows.
             return SaveKind(*db, {-1, "Bahn", 0, "a\nb", 0});
         },
         {}},
        {"kind, remark of 251",
         [&] {
             return SaveKind(*db, {-1, "Bus", 0, QString(251, 'r'), 0});
         },
         "Die Bemerkung darf höchstens 250 Zeichen lang sein !!!"},
        {"group, 100 KB name",
         [&] {
             return SaveGroup(*db, {-1, QString(100000, 'g'), {}});
         },
         "Der Name darf höchstens 50 Zeichen lang sein !!!"},
        {"group, remark with a tab",
         [&] {
             return SaveGroup(*db, {-1, "Auto", "a\tb"});
         },
         "Die Bemerkung darf keine Steuerzeichen (Tabulator) enthalten !!!"},
        {"account, 26 characters",
         [&] {
             // One character over the limit of 25, made of digits only so that the characters
             // themselves give no cause for refusal.
             return SaveAccount(*db, {-1, QString(26, '1'), "1", {}});
         },
         "Die Kontonummer darf höchstens 25 Zeichen lang sein !!!"},
        {"account, bank code with a line break",
         [&] {
             return SaveAccount(*db, {-1, "77", "1\n2", {}});
         },
         "Die Bankleitzahl darf keine Steuerzeichen (Tabulator, Zeilenumbruch) enthalten !!!"},
    };
    for (const Case& c : cases) {
        const SaveResult r = c.save();
        // No refusal becomes an empty string, so one comparison covers both outcomes and also pins
        // the exact wording of the message.
        EXPECT_EQ(r.refusal ? r.refusal->message : QString(), c.refusal) << c.what;
        if (!c.refusal.isEmpty())
            continue;
        EXPECT_GT(r.id, 0) << c.what;
    }
    // Three rows: the account made at the start, the German IBAN and the cash box. The update with
    // its own number added none, and the refused saves left nothing behind.
    EXPECT_EQ(count("ACCOUNTS"), 3);
    EXPECT_EQ(GetSqlValue(*db, "BLZ", "ACCOUNTS", "KTNR='DE02120300000000202051'"),
              QVariant("12030000"));
    EXPECT_EQ(GetSqlValue(*db, "BLZ", "ACCOUNTS", "KTNR='Geldbörse'"), QVariant("Barkasse"));
    EXPECT_EQ(GetSqlValue(*db, "REM", "ACCOUNTS", "ID=?", {acc}), QVariant("neu"));
    EXPECT_EQ(GetSqlValue(*db, "KNAME", "KIND", "ID=?", {stay}), QVariant("urlaub übernachung"));
    EXPECT_EQ(KindSymbol(*db, stay), 1005);
    EXPECT_EQ(column({"SELECT KNAME FROM KIND WHERE KNAME LIKE 'Ma%' ORDER BY ID", {}}),
              QStringList({"Maße", "Masse"}));
    EXPECT_EQ(count("KIND", "KNAME=?", {"Kinder's Taschengeld"}), 1);
}

TEST_F(MasterDataTest, KindsInUseStay) {
    // Kinds need at least one account first. The check returns a message while there is none and
    // nothing once one exists, which is why EXPECT_FALSE means permitted.
    EXPECT_EQ(CheckKindsAvailable(*db)->message,
              QStringLiteral("Bitte zuerst mind. ein Konto anlegen !!!"));
    const qint64 acc = account("1");
    EXPECT_FALSE(CheckKindsAvailable(*db));
    const qint64 rent = kind("Miete");
    const qint64 food = kind("Lebensmittel");
    const qint64 spare = kind("Frei");
    const qint64 grp = SaveGroup(*db, {-1, "Wohnen", {}}).id;
    // Both kinds get an assignment, one in use and one free, to show that an assignment alone does
    // not block deletion.
    AssignKinds(*db, grp, {rent, spare});
    db->appendRow("CRON", {{"CNAME", "Miete"}, {"KIND_ID", rent}, {"ACCOUNT_ID", acc}});
    db->appendRow("VOUCHER", {{"KIND_ID", food}, {"ACCOUNT_ID", acc}});

    const QString inUse = "Belegart wird bereits verwendet und kann nicht gelöscht werden !!!";
    EXPECT_EQ(DeleteKind(*db, rent)->message, inUse); // standing order only
    EXPECT_EQ(DeleteKind(*db, food)->message, inUse); // voucher
    EXPECT_FALSE(DeleteKind(*db, spare));
    EXPECT_EQ(count("KIND", "ID=?", {spare}), 0);
    // The assignment goes with the deleted kind, while the one of the kind that was refused stays
    // untouched.
    EXPECT_EQ(count("GRP2KIND", "KIND_ID=?", {spare}), 0);
    EXPECT_EQ(count("GRP2KIND", "KIND_ID=?", {rent}), 1);
    // the internal kinds are never listed
    EXPECT_EQ(column(KindListQuery()), QStringList({"Lebensmittel", "Miete"}));
}

// Each of the three accounts is named in exactly one table, so every kind of reference must block
// the deletion by itself.
TEST_F(MasterDataTest, AccountsNamedAnywhereStay) {
    const qint64 withVoucher = account("1");
    const qint64 withOrder = account("2");
    const qint64 withImport = account("3");
    const qint64 unused = account("4");
    db->appendRow("VOUCHER", {{"ACCOUNT_ID", withVoucher}});
    db->appendRow("CRON", {{"CNAME", "Miete"}, {"ACCOUNT_ID", withOrder}});
    db->appendRow("IMP", {{"ACCOUNT_ID", withImport}, {"FRMT", 0}});
    const QString inUse = "Konto wird bereits verwendet und kann nicht gelöscht werden !!!";
    for (qint64 id : {withVoucher, withOrder, withImport})
        EXPECT_EQ(DeleteAccount(*db, id)->message, inUse) << id;
    EXPECT_FALSE(DeleteAccount(*db, unused));
    EXPECT_EQ(column(AccountListQuery()), QStringList({"1", "2", "3"}));
}

TEST_F(MasterDataTest, GroupsAndAssignments) {
    EXPECT_EQ(CheckAssignmentAvailable(*db)->message,
              QStringLiteral("Bitte zuerst mind. eine Gruppe anlegen !!!"));
    const qint64 a = kind("Auto Tanken");
    const qint64 b = kind("Auto Versicherung");
    const qint64 c = kind("Miete");
    const qint64 car = SaveGroup(*db, {-1, "Auto", {}}).id;
    const qint64 costs = SaveGroup(*db, {-1, "laufende Kosten", {}}).id;
    EXPECT_FALSE(CheckAssignmentAvailable(*db));
    AssignKinds(*db, car, {a, b});
    // One kind sits in both groups. Available kinds are worked out per group: for car only Miete
    // is left, for costs only Auto Tanken.
    AssignKinds(*db, costs, {b, c});
    EXPECT_EQ(column(AssignedKindsQuery(car)), QStringList({"Auto Tanken", "Auto Versicherung"}));
    EXPECT_EQ(column(AvailableKindsQuery(car)), QStringList({"Miete"}));
    EXPECT_EQ(column(AvailableKindsQuery(costs)), QStringList({"Auto Tanken"}));
    UnassignKinds(*db, costs, {b});
    EXPECT_EQ(column(AssignedKindsQuery(costs)), QStringList({"Miete"}));

    // The budget row names the group about to be deleted. Deleting a group clears its assignments
    // but leaves its kinds and this row in place.
    db->appendRow("BUDGET", {{"GROUP_ID", car}, {"SC", "AUTO"}});
    DeleteGroup(*db, car);
    EXPECT_EQ(count("GRP2KIND", "GRP_ID=?", {car}), 0);
    EXPECT_EQ(count("KIND", "ID IN (?, ?)", {a, b}), 2);
    EXPECT_EQ(count("BUDGET"), 1);
    EXPECT_EQ(FindGroup(*db, "LAUFENDE KOSTEN"), costs);
    EXPECT_EQ(FindGroup(*db, "Auto"), -1);
}

TEST_F(MasterDataTest, StandardKindsBecomeKinds) {
    const QList<StandardKind> all = StandardKinds(*db);
    ASSERT_EQ(all.size(), 54);
    EXPECT_EQ(CreateStandardKinds(*db, all), 54);
    // The condition ID>0 keeps the internal kinds out of the count, as they live in the same
    // table.
    EXPECT_EQ(count("KIND", "ID>0 AND REM IS NULL AND SYMBL=0"), 54);
    EXPECT_EQ(count("KIND", "ID>0 AND INCOME=1"), 3);
    // once more: the first name already exists, nothing further is written
    EXPECT_THROW(CreateStandardKinds(*db, all), DbError);
    EXPECT_EQ(count("KIND", "ID>0"), 54);
}

TEST_F(MasterDataTest, MovingVouchers) {
    const qint64 acc1 = account("1");
    const qint64 acc2 = account("2");
    const qint64 from = kind("Alt");
    const qint64 to = kind("Neu");
    const qint64 grp = SaveGroup(*db, {-1, "G", {}}).id;
    AssignKinds(*db, grp, {from});
    for (int i = 0; i < 3; ++i)
        db->appendRow("VOUCHER", {{"KIND_ID", from}, {"ACCOUNT_ID", acc1}});
    db->appendRow("CRON", {{"CNAME", "Dauer"}, {"KIND_ID", from}, {"ACCOUNT_ID", acc1}});
    db->appendRow("IMP", {{"ACCOUNT_ID", acc1}, {"FRMT", 2}});

    int asked = 0;
    // Both callbacks count how often they are asked. The answer decides only whether the emptied
    // source is deleted, not whether the vouchers move.
    auto no = [&](const QString&) {
        ++asked;
        return false;
    };
    auto yes = [&](const QString&) {
        ++asked;
        return true;
    };

    struct Refused {
        MoveRequest request;
        const char* message;
    };
    // Refused is written out for every entry because the loop cannot deduce an element type from
    // bare braces.
    for (const Refused& r :
         {Refused{{MoveRequest::ByKind, -1, to, false}, "Bitte von / zu angeben !!!"},
          Refused{{MoveRequest::ByKind, to, to, false},
                  "Belegart von und zu darf nicht identisch sein !!!"},
          Refused{{MoveRequest::ByAccount, acc1, acc1, false},
                  "Konto von und zu dürfen nicht identisch sein !!!"}})
        EXPECT_EQ(MoveVouchers(*db, r.request, no).refusal->message, QString::fromUtf8(r.message));

    // by kind, source kept on No
    MoveResult r = MoveVouchers(*db, {MoveRequest::ByKind, from, to, true}, no);
    EXPECT_EQ(r.moved, 3);
    // A single question so far also proves that the three refused requests above were turned down
    // before anything was asked.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(count("VOUCHER", "KIND_ID=?", {to}), 3);
    // When moving by kind the standing order follows even though the source is kept; when moving
    // by account it stays behind unless the source is deleted.
    EXPECT_EQ(count("CRON", "KIND_ID=?", {to}), 1);
    EXPECT_EQ(count("KIND", "ID=?", {from}), 1);
    // an empty kind: 0 moved, deleted on Yes with its assignments
    r = MoveVouchers(*db, {MoveRequest::ByKind, from, to, true}, yes);
    EXPECT_EQ(r.moved, 0);
    EXPECT_EQ(count("KIND", "ID=?", {from}), 0);
    EXPECT_EQ(count("GRP2KIND", "KIND_ID=?", {from}), 0);

    // by account, source kept (No, or not asked): its standing orders and
    // import settings stay with it, and it still cannot be deleted
    for (const bool deleteSource : {false, true}) {
        r = MoveVouchers(*db, {MoveRequest::ByAccount, acc1, acc2, deleteSource}, no);
        EXPECT_EQ(count("VOUCHER", "ACCOUNT_ID=?", {acc2}), 3);
        EXPECT_EQ(count("CRON", "ACCOUNT_ID=?", {acc1}), 1);
        EXPECT_EQ(count("IMP", "ACCOUNT_ID=?", {acc1}), 1);
        // A refusal is expected: the vouchers have left, but the standing order and the import
        // settings still name the account. ASSERT stops here because the later steps need the
        // account to exist.
        ASSERT_TRUE(DeleteAccount(*db, acc1));
        // Puts all three vouchers back, without a condition since there are no others, so that the
        // next move starts from the same state.
        db->execute("UPDATE VOUCHER SET ACCOUNT_ID=?", {acc1});
    }
    // by account, source deleted on Yes: standing orders and import settings
    // go along first, so nothing is orphaned
    r = MoveVouchers(*db, {MoveRequest::ByAccount, acc1, acc2, true}, yes);
    EXPECT_EQ(r.moved, 3);
    EXPECT_EQ(count("CRON", "ACCOUNT_ID=?", {acc2}), 1);
    EXPECT_EQ(count("IMP", "ACCOUNT_ID=?", {acc2}), 1);
    EXPECT_EQ(count("ACCOUNTS", "ID=?", {acc1}), 0);
    EXPECT_EQ(GetSqlCount(*db, "*", "SEL_VOUCHER01", {}), 3); // nothing orphaned
}

TEST(BankCodesTest, IbanCheckDigitsAndForms) {
    struct Case {
        const char* typed;
        const char* stored;
        const char* refusal; // "" when fine
    };
    const Case cases[] = {
        {"DE89 3704 0044 0532 0130 00", "DE89370400440532013000", ""},
        {"de89370400440532013000", "DE89370400440532013000", ""},                 // lower case
        {" DE89 3704 0044 0532 0130 00 ", "DE89370400440532013000", ""},          // blanks around
        {"DE89 3704 0044 0532 0130 01", "DE89370400440532013001", "Prüfziffern"}, // one digit
        {"DE98 3704 0044 0532 0130 00", "DE98370400440532013000", "Prüfziffern"}, // swapped
        {"GB82 WEST 1234 5698 7654 32", "GB82WEST12345698765432", ""},            // letters inside
        {"DE12", "DE12", "nur Ziffern oder eine IBAN"},
        {"12 345 678", "12345678", ""}, // a plain number
        {"12-345", "12-345", "nur Ziffern oder eine IBAN"},
    };
    for (const Case& c : cases) {
        // The check expects the normalised form, so normalising comes first. It removes blanks and
        // raises letters to upper case but keeps the hyphen, which is then refused.
        const QString stored = NormalizeAccountNumber(QString::fromUtf8(c.typed));
        EXPECT_EQ(stored, QString::fromUtf8(c.stored)) << c.typed;
        const auto refusal = CheckAccountNumber(stored);
        // Every text contains the empty string, so this line alone would also pass for an
        // unexpected refusal. The comparison with has_value below rules that out.
        EXPECT_EQ(refusal.value_or(QString()).contains(QString::fromUtf8(c.refusal)), true)
            << c.typed;
        EXPECT_EQ(refusal.has_value(), *c.refusal != 0) << c.typed;
    }
    // An IBAN is shown in groups of four with the rest at the end, while a plain number is left as
    // it is.
    EXPECT_EQ(FormatAccountNumber("DE89370400440532013000"),
              QStringLiteral("DE89 3704 0044 0532 0130 00"));
    EXPECT_EQ(FormatAccountNumber("12345"), QStringLiteral("12345"));
    // Lower case and inner blanks are accepted once normalised, be it a code of letters or of
    // eight digits; four letters alone are not enough.
    EXPECT_FALSE(CheckBankCode(NormalizeBankCode("cobadeffxxx")));
    EXPECT_FALSE(CheckBankCode(NormalizeBankCode("370 400 44")));
    EXPECT_TRUE(CheckBankCode(NormalizeBankCode("COBA")));
}

TEST_F(MasterDataTest, AccountsAreFoundByTheirIbanWithOrWithoutBlanks) {
    const qint64 giro = SaveAccount(*db, {-1, "DE89 3704 0044 0532 0130 00", "COBADEFF", {}}).id;
    ASSERT_GT(giro, 0);
    EXPECT_EQ(GetSqlValue(*db, "KTNR", "ACCOUNTS", "ID=?", {giro}),
              QVariant("DE89370400440532013000"));
    EXPECT_EQ(FindAccount(*db, "de89 3704 0044 0532 0130 00"), giro);
    EXPECT_EQ(FindAccount(*db, "DE89370400440532013000"), giro);
    // an IBAN an older file holds with its blanks is found too
    db->execute("UPDATE ACCOUNTS SET KTNR='DE89 3704 0044 0532 0130 00'");
    // The search must match whether the blanks are in the typed number or in the stored one.
    EXPECT_EQ(FindAccount(*db, "DE89370400440532013000"), giro);
    EXPECT_EQ(column(AccountListQuery()), QStringList({"DE89 3704 0044 0532 0130 00"}));
    EXPECT_EQ(FindAccount(*db, "999"), -1);
}
