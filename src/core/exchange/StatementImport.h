#pragma once

#include "BankStatement.h"
#include "CsvImport.h"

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
StatementImport ReadStatementImport(Database& db, const QByteArray& bytes,
                                    const QString& currency, qint64 account = -1);

// Marks again which rows are new and which the program has (after the
// statements' accounts changed): a row whose bank reference the account
// has booked, or, without a reference, as many rows of one day, amount and
// direction as the account has such vouchers.
void MarkPresentRows(Database& db, StatementImport& import);

// Books the new rows that have a kind, each on its statement's account, in
// one transaction, with their references; rows after today stay out.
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
    qint64 bankCents = 0;
    qint64 programCents = 0;
    bool agrees() const { return bankCents == programCents; }
    // "Umsätze laut Bank -1.234,56 € – im Programm -1.234,56 €"
    QString text() const;
};
QList<StatementMovement> CompareMovements(Database& db, const StatementImport& import);

// "Kontoauszug <id> (<account>)": how the program names a statement.
QString StatementName(const BankStatement& statement);

} // namespace wbq
