/*
 * Serves single rows of a long voucher list by position while holding just the IDs in full. row()
 * maps a position to a block, taken from the kept ones or read through the connection, and
 * passRow() reads into a separate buffer of one block. The const methods change these caches
 * without a lock, so an instance must stay on one thread.
 */
#include "LazyVoucherRows.h"

#include "data/DbError.h"

namespace wbq::gui {

LazyVoucherRows::LazyVoucherRows(Database& db, VoucherIds ids, bool showGroups)
    : db_(db), ids_(std::move(ids)), showGroups_(showGroups) {}

// The reference points into blocks_ and holds only until that hash changes, so callers copy their
// row at once.
const QVector<VoucherRow>& LazyVoucherRows::block(int number) const {
    if (const auto it = blocks_.constFind(number); it != blocks_.constEnd()) {
        if (used_.front() != number) {
            used_.remove(number);
            used_.push_front(number);
        }
        return *it;
    }
    // Makes room before inserting: at most 24 blocks, 6144 rows, are kept.
    if (int(blocks_.size()) >= KeptBlocks) {
        blocks_.remove(used_.back());
        used_.pop_back();
    }
    used_.push_front(number);
    return *blocks_.insert(number, read(number));
}

QVector<VoucherRow> LazyVoucherRows::read(int number) const {
    const qsizetype from = qsizetype(number) * BlockRows;
    // The last block may be short: 600 IDs leave 88 rows for block 2.
    const qsizetype rows = std::min<qsizetype>(BlockRows, qsizetype(ids_.size()) - from);
    QVector<VoucherRow> read;
    try {
        const std::vector<qint64> shown = ids_.slice(size_t(from), size_t(rows));
        read = LoadVoucherRowsById(db_, shown.data(), qsizetype(shown.size()), showGroups_).rows;
    } catch (const DbError&) {
        // shown as empty rows; the next look reads them again
    }
    // a voucher deleted since the list was read keeps its place, empty
    QVector<VoucherRow> placed(rows);
    // Needs the rows in the order of the IDs: with 7, 9, 12 and 9 deleted, slot 1 gets just its ID
    // and slot 2 still takes 12.
    for (qsizetype i = 0, j = 0; i < rows; ++i) {
        if (j < read.size() && read[j].id == ids_[size_t(from + i)])
            placed[i] = std::move(read[j++]);
        else
            placed[i].id = ids_[size_t(from + i)];
    }
    return placed;
}

VoucherRow LazyVoucherRows::row(int row) const {
    if (row < 0 || row >= count())
        return {};
    return block(row / BlockRows)[row % BlockRows];
}

VoucherRow LazyVoucherRows::passRow(int row) const {
    if (row < 0 || row >= count())
        return {};
    const int number = row / BlockRows;
    if (const auto it = blocks_.constFind(number); it != blocks_.constEnd())
        return (*it)[row % BlockRows];
    if (passBlock_ != number) {
        pass_ = read(number);
        passBlock_ = number;
    }
    return pass_[row % BlockRows];
}

} // namespace wbq::gui
