#pragma once

#include "BankStatement.h"
#include "CsvImport.h"
#include "ImportRules.h"

#include <QList>
#include <QString>

namespace wbq {

class Clock;
class Database;

// A bank statement file prepared for the import grid: its statements, the
// program's account of each, and one row per entry (kinds still open).
struct StatementImport {
    QString format;
    QList<BankStatement> statements;
    QList<qint64> accounts; // per statement: the program's account, -1 when unknown
    QList<ImportRow> rows;  // row.statement names the statement
    QStringList warnings;   // statements whose balances do not add up
    QString error;          // the file was refused; nothing else is set
};

// Reads the file and finds each statement's account (IBAN, or bank code and
// account number); 'account' > 0 takes that account for every statement.
// The rows are marked as "vorhanden" where the program has them already.
// 'today' places two-digit years of MT940 files.
StatementImport ReadStatementImport(Database& db, const QByteArray& bytes, const QString& currency,
                                    qint64 account = -1, const QDate& today = {});

// Remembers the account the user chose for statements of an IBAN the
// program keeps under no account (one undoable step); later statements of
// that IBAN find it. The IBANs remembered for an account, for its dialog.
void RememberStatementAccount(Database& db, const QString& iban, qint64 account);
QStringList RememberedIbans(Database& db, qint64 account);

// Marks again which rows are new and which the program has (after the
// statements' accounts changed). A reference alone never decides; a row is
// "vorhanden" only when a voucher of the program stands for it:
//  - the same bank entry twice in the run (statements whose days overlap):
//    one bank reference is one entry; without one, identical rows (day,
//    amount, direction, texts) count as often as in the statement that
//    holds most of them; the others are Duplicate;
//  - a voucher of the account holding the row's bank reference with the
//    row's amount and direction;
//  - else a voucher of the account with the row's amount and direction and
//    no bank reference: one taken from a statement on the row's own day,
//    one made in the program (by hand, a standing order, a transfer) within
//    three days either side, the nearest first. Each voucher stands for one
//    row at most.
void MarkPresentRows(Database& db, StatementImport& import);

// Gives the new rows of each statement the kinds of the import rules of its
// account (ApplyImportRules); returns the number of rows assigned.
int ApplyStatementRules(const QList<ImportRule>& rules, StatementImport& import);

// The user's word on a row: book it as new after all (a voucher of the
// program stood for it), or let a voucher of the program stand for it.
void BookRowAsNew(ImportRow& row);

// Books a row whose counterparty is another account of the household as an
// account transfer again, or declines that (the row then waits for a kind);
// its other leg in the run goes with it.
void SetRowTransfer(StatementImport& import, int row, bool transfer);
// The vouchers that may stand for a row: of its account and direction,
// without a bank reference, within two weeks of its day, the same amount
// first, then the nearest day; those standing for another row left out.
struct MatchCandidate {
    qint64 voucher = -1;
    QString text; // "Beleg vom 01.03.2025, Miete -800,00 €"
};
QList<MatchCandidate> MatchCandidates(Database& db, const StatementImport& import, int row);
void MatchRow(Database& db, StatementImport& import, int row, qint64 voucher);

// Books the new rows that have a kind of the bank's direction, each on its
// statement's account, in one transaction, with their references (a row
// without one is marked as taken from a statement); the program's vouchers
// that matched a row take its reference. A row offered as a transfer books
// the pair (kinds -1 and -2, a time stamp of their own), the other half on
// the other account, from that account's leg of the run when it holds it.
// Rows after today stay out.
ImportBookResult BookStatementImport(Database& db, const Clock& clock,
                                     const StatementImport& import);

// The bank's movement of a statement (its booked entries) beside the
// program's movement of the account over the statement's days; statements
// of one account whose days overlap give one line together.
struct StatementMovement {
    int statement = -1; // the first of the statements compared together
    int statements = 1; // of one account with overlapping days
    qint64 accountId = -1;
    QDate first, last;
    qint64 bankCents = 0; // each bank entry once (see MarkPresentRows)
    qint64 programCents = 0;
    bool agrees() const { return bankCents == programCents; }
    // "Umsätze laut Bank -1.234,56 € – im Programm -1.234,56 €"
    QString text() const;
};
QList<StatementMovement> CompareMovements(Database& db, const StatementImport& import);

// "Kontoauszug <id> (<account>)": how the program names a statement.
QString StatementName(const BankStatement& statement);

} // namespace wbq
