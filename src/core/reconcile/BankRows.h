#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace wbq {

class Database;
struct StatementImport;

// Keeps the bank's rows of every statement of the run whose account is
// known, per account and day: each bank entry once, however often it is
// read (the same reference, or without one the same amount and text, as
// often as the run holds it). Rows the bank only noted as pending, or that
// could not be read, are none of its bookings. Within the caller's
// transaction and step. Throws DbError.
void KeepBankRows(Database& db, const StatementImport& import);

// A voucher of a day beside the bank's rows.
struct DayVoucher {
    qint64 id = 0;
    QDate date;
    QString kind;
    qint64 cents = 0; // signed: income positive
    QString remark;
    bool confirmed = false; // a statement booked or matched it (on any day)
};

struct DayBankRow {
    qint64 cents = 0; // signed: credits positive
    QString reference;
    QString text;
};

// One line of a day: a voucher and the bank's row that stands for it, or
// either alone (the booking missing on the other side).
struct DayLine {
    std::optional<DayVoucher> voucher;
    std::optional<DayBankRow> bank;
    bool paired() const { return voucher && bank; }
};

// The account's vouchers of the day (booked on it, or confirmed by the
// statement of the day) beside the bank's rows of the day: paired by the
// bank's reference, then a voucher confirmed that day with the row's amount,
// then one of the day with it; the bank's rows in their order, then the
// vouchers left over. Throws DbError.
QList<DayLine> CompareDay(Database& db, qint64 account, const QDate& day);

} // namespace wbq
