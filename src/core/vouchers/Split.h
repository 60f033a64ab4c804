#pragma once

#include "Booking.h"

#include <QList>

namespace wbq {

struct SplitShare {
    qint64 accountId = -1; // -1: no account chosen
    double amount = 0;
};

// The amount divided equally over 'parts' shares, in cents; the cents left
// over go to the first share.
QList<double> EqualShares(double amount, int parts);

// Books one voucher per share that has an account and an amount above 0,
// with the voucher's date, kind, direction, remark and "Sonderbetrag", in
// one transaction and with one common CREDAT. The shares must add up to the
// voucher's amount to the cent. Throws DbError after rolling back.
SaveResult BookSplit(Database& db, const Clock& clock, const VoucherInput& voucher,
                     const QList<SplitShare>& shares);

} // namespace wbq
