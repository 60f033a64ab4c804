#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace wbq {

// A bank statement as the bank delivers it (CAMT or MT940), before kinds
// are assigned: its account, its balances and its entries.

enum class EntryState {
    Booked,     // booked by the bank: becomes a voucher
    Pending,    // "vorgemerkt": shown, never booked
    Unreadable, // "unlesbar": shown with the reason, never booked
};

struct StatementEntry {
    int position = 0;            // MT940: the line of ":61:"; CAMT: the entry's number
    std::optional<QDate> date;   // the booking date
    std::optional<qint64> cents; // signed: credits positive, debits negative
    QString payee;               // the counterparty (remark 1)
    QString purpose;             // the remittance text (remark 2)
    QString bookingText;         // the bank's text of the transaction kind
    // the counterparty's account: an IBAN, or an account number with its
    // bank code (MT940 "?31" and "?30"); empty when the bank names none
    QString counterAccount;
    QString counterBankCode;
    QString reference; // the bank's own reference; empty when it has none (never
                       // one the customer or the payer chose, nor "NONREF")
    EntryState state = EntryState::Booked;
    QString note; // why unreadable, or a date the reader corrected
};

struct StatementBalance {
    qint64 cents = 0; // signed
    QDate date;
    bool endOfDay = false;     // dated to the end of the day (MT940 ":60F:", CAMT "PRCD")
    bool intermediate = false; // a page's balance within a day (MT940 ":60M:", ":62M:")
};

struct BankStatement {
    QString id;       // the statement's number as the bank gives it
    QString iban;     // the account as IBAN, or
    QString bankCode; // bank code and account number (MT940 ":25:"; CAMT: the BIC)
    QString accountNumber;
    QString currency;
    std::optional<StatementBalance> opening;
    std::optional<StatementBalance> closing;
    std::optional<StatementBalance> available; // MT940 ":64:", CAMT "CLAV"
    QList<StatementEntry> entries;
    QString note; // the bank's message to the account owner (MT940 ":86:" after the balance)
};

struct StatementFile {
    QString format; // "CAMT", "MT940"
    QList<BankStatement> statements;
    QString error; // set when the file was refused; then nothing was read
    // members of a ZIP that are no statements: a Mac's companions, empty ones
    QStringList skipped;
};

inline constexpr qint64 MaxStatementBytes = 50LL * 1024 * 1024; // also a ZIP unpacked
inline constexpr int MaxZipMembers = 1000;

// Reads a statement file of either format, recognised from its content (a
// ZIP of CAMT files too). A file that is neither, or too large, is refused
// with a German message in 'error'.
// 'today' places two-digit years (MT940): in the century that puts the day
// at most a year after today (none given: 2000 to 2099).
StatementFile ReadBankStatement(const QByteArray& bytes, const QString& currency,
                                const QDate& today = {});

StatementFile ReadMt940(const QByteArray& bytes, const QString& currency, const QDate& today = {});
StatementFile ReadCamt(const QByteArray& bytes, const QString& currency);

// The balance check: opening plus the entries (booked ones; pending ones
// do not move the balance yet) gives closing. nullopt when the statement
// has not both balances.
std::optional<bool> StatementAddsUp(const BankStatement& statement);

// Whether a reference is the bank's own identifier of an entry: not empty,
// not all zeros, and none of the words banks write for "no reference"
// (NONREF, NOTPROVIDED, NONE, any case).
bool IsBankReference(const QString& reference);

// A year written with two digits, placed as 'today' asks (see above).
int FullYear(int twoDigits, const QDate& today);

// An amount as a statement writes it ("1027,25", "80,", "123.450"): whole
// cents, or nullopt when it is no amount or holds a fraction of a cent.
std::optional<qint64> StatementAmountCents(const QString& text, QChar decimal);

} // namespace wbq
