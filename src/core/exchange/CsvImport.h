#pragma once

#include "data/Database.h"

#include <QDate>
#include <QList>
#include <functional>
#include <optional>

namespace wbq {

class Clock;

// How the statements of one account are read (table IMP).
struct ImportSettings {
    int format = 0; // 0 = CSV
    QChar separator = QLatin1Char(';');
    QChar quote = QLatin1Char('"'); // QChar(): none
    int skipLines = 0;
    int dateColumn = 0; // 1-based; 0 = none
    int amountColumn = 0;
    int remark1 = 0;
    int remark2 = 0;
    // the sign in a column of its own ("S" debit, "H" credit) for unsigned amounts
    int signColumn = 0;
    // debit and credit in two columns: amountColumn is then the debit one
    int creditColumn = 0;
};

// The account's settings; nullopt when it has none. Throws DbError.
std::optional<ImportSettings> LoadImportSettings(Database& db, qint64 accountId);
// Replaces the account's settings in one transaction. Throws DbError.
void SaveImportSettings(Database& db, qint64 accountId, const ImportSettings& settings);

// One line of a statement as read.
struct ImportRow {
    int line = 0;                // where the record starts in the file
    std::optional<QDate> date;   // nullopt: "ungültiges Datumsformat"
    std::optional<qint64> cents; // signed; nullopt: no amount
    QString dateText;
    QString amountText;
    QString remark;     // remark 1, a blank, remark 2; one line, at most 250 characters
    QString payee;      // remark 1 alone (one line), offered for a new rule
    qint64 kindId = -1; // assigned by the user or a rule
    bool byRule = false;
    QString kindName;
    int income = -1; // the kind's direction
    // a bank statement's row: what became of it, the bank's reference, its
    // statement (index in the file), and a note (a corrected date, why unreadable)
    // Duplicate: the same bank entry once more in another statement of the run
    enum class State { New, Present, Pending, Unreadable, Duplicate };
    State state = State::New;
    QString reference;
    int statement = -1;
    QString note;
    qint64 matched = -1; // Present: the program's voucher that stands for the row
    QString matchedText; // "Beleg vom 01.03.2025, Miete 800,00 €"
    // the counterparty's account as the bank gives it, and the household's
    // own account it is (-1: none); such a row is booked as an account
    // transfer while asTransfer holds (choosing a kind declines it)
    QString counterAccount;
    QString counterBankCode;
    qint64 transferAccount = -1;
    QString transferText; // "Kontentransfer an 9876543210", shown as its kind
    bool asTransfer = false;
    int partnerRow = -1; // the transfer's other leg in another statement of the run
    bool bookable() const {
        return state == State::New && date && cents && *cents != 0 &&
               (asTransfer ? transferAccount > 0 : kindId > 0 && (income == 0 || income == 1));
    }
};

// A record of the file that is no voucher, with the reason, so that the
// user sees every line that is not imported.
struct LeftOutLine {
    int line = 0;
    QString text;
    QString reason;
};

struct ImportReadResult {
    QList<ImportRow> rows;
    // records that are no vouchers: too few fields, neither date nor amount,
    // a quote that never closes, a balance line after the bookings
    QList<LeftOutLine> leftOut;
};

// Reads a statement file's bytes with the settings. Every value is only
// text here; nothing is booked.
ImportReadResult ReadStatement(const QByteArray& bytes, const ImportSettings& settings);

struct ImportBookResult {
    int imported = 0;
    int rows = 0;
};

// Books every bookable row on the account in one transaction: all of it or
// nothing. Rows dated after today are not booked (as when booking by hand).
// A voucher of the same kind, day and amount that existed before this run
// asks 'confirmDuplicate' first; No skips the row. Rows of the statement
// itself are never duplicates of each other: two coffees of the same price
// on one day are two bookings.
// Throws DbError after rolling back.
ImportBookResult BookImport(Database& db, const Clock& clock, qint64 accountId,
                            const QList<ImportRow>& rows,
                            const std::function<bool(const QString& question)>& confirmDuplicate);

} // namespace wbq
