#pragma once

#include "vouchers/VoucherList.h"

#include <QHash>
#include <list>
#include <vector>

namespace wbq {
class Database;
}

namespace wbq::gui {

// The rows of a very long voucher list, read from the data file as they are
// shown: the list holds the IDs in its order and a few blocks of rows
// around the places looked at, the oldest block looked at going first. The
// connection must outlive it (the list's window closes with its document).
class LazyVoucherRows {
public:
    static constexpr int BlockRows = 256;
    static constexpr int KeptBlocks = 24;

    LazyVoucherRows(Database& db, VoucherIds ids, bool showGroups);

    int count() const { return int(ids_.size()); }
    qint64 id(int row) const { return ids_[size_t(row)]; }
    const VoucherIds& ids() const { return ids_; }
    // The row (read with its block when it is not kept); an empty row with
    // the ID when the voucher is gone or cannot be read.
    VoucherRow row(int row) const;
    // The same for a pass over the whole list (printing it): the blocks it
    // reads go one by one and leave those looked at where they are.
    VoucherRow passRow(int row) const;

private:
    const QVector<VoucherRow>& block(int number) const;
    QVector<VoucherRow> read(int number) const;

    Database& db_;
    VoucherIds ids_;
    bool showGroups_;
    mutable QHash<int, QVector<VoucherRow>> blocks_;
    mutable std::list<int> used_; // the blocks, the one looked at last first
    mutable int passBlock_ = -1;  // the block of a pass, read last
    mutable QVector<VoucherRow> pass_;
};

} // namespace wbq::gui
