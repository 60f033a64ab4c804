#pragma once

#include "data/Amount.h"
#include "data/Database.h"
#include "masterdata/Refusal.h"

#include <QDateTime>
#include <functional>
#include <optional>

namespace wbq {

class Clock;

enum class VoucherMode { NewExpense = 0, NewIncome = 1, Edit = 2, Copy = 3 };

struct VoucherInput {
    VoucherMode mode = VoucherMode::NewExpense;
    qint64 voucherId = -1; // the voucher edited (Edit)
    int income = 0;        // the direction (the loaded voucher's for Edit and Copy)
    qint64 kindId = -1;
    qint64 accountId = -1;
    QDateTime bookingDate;
    QString amountText;
    bool special = false;
    QString remark;
    // the labour share of a voucher of a § 35a kind as typed (empty: not
    // entered; kept only for such kinds)
    QString labourText;
    bool noTax = false; // left out of the tax summary
};

enum VoucherField {
    VoucherKind = 0,
    VoucherAccount = 1,
    VoucherAmount = 2,
    VoucherDate = 3,
    VoucherRemark = 4,
    VoucherLabour = 5
};

// Vouchers are booked from 1900 to 9999.
bool IsBookingDateInRange(const QDate& date);
QString BookingDateRangeMessage();

struct BookResult {
    std::optional<Refusal> refusal;
    bool declined = false; // the duplicate question was answered No
    qint64 id = -1;
    bool booked() const { return !refusal && !declined; }
};

// Vouchers of the same kind, day and amount (to the cent): the duplicate
// test of booking, posting and importing. Looks the day up by the date
// index, so that a kind with many vouchers costs no more than any other.
// 'maxId' >= 0 counts only the vouchers up to that id (those before an import run).
long CountSameVouchers(Database& db, qint64 kindId, const QDate& day, double amount,
                       qint64 maxId = -1);

// The checks of a voucher before it is written: kind, account, amount, date
// (1900 to 9999, not after now), remark (length, no control characters).
std::optional<Refusal> CheckVoucher(const VoucherInput& input, const Clock& clock);

// Checks and writes a voucher. For new vouchers and copies, the same kind,
// day and amount already booked asks 'confirmDuplicate' first. The amount is
// stored without sign; CREDAT is now (also on edit). Throws DbError.
BookResult BookVoucher(Database& db, const Clock& clock, const VoucherInput& input,
                       const std::function<bool()>& confirmDuplicate);

// Whether the kind stands on a line of § 35a, whose vouchers take a labour share.
bool IsLabourKind(Database& db, qint64 kindId);

// Sets the labour share of a voucher of a § 35a kind (0 up to its amount).
// Throws DbError.
std::optional<Refusal> SetLabourShare(Database& db, qint64 voucherId, const QString& amountText);

// The stored voucher for editing or copying; nullopt when there is none.
std::optional<VoucherInput> LoadVoucher(Database& db, qint64 id, VoucherMode mode);

struct TransferInput {
    qint64 fromAccount = -1;
    qint64 toAccount = -1;
    QDateTime bookingDate;
    QString amountText;
    QString remark;
};

enum TransferField {
    TransferAmount = 0,
    TransferFrom = 1,
    TransferTo = 2,
    TransferDate = 3,
    TransferRemark = 4
};

// Books the pair of transfer vouchers (kinds -1 and -2) with one common
// CREDAT in one transaction. Throws DbError after rolling back.
SaveResult BookTransfer(Database& db, const Clock& clock, const TransferInput& input);

// The first 100 distinct remarks of one direction, for the suggestions.
SqlQuery RemarkSuggestionsQuery(int income);

} // namespace wbq
