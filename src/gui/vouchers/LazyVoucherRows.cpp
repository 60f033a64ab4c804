#include "LazyVoucherRows.h"

#include "data/DbError.h"

namespace wbq::gui {

LazyVoucherRows::LazyVoucherRows(Database& db, VoucherIds ids, bool showGroups)
    : db_(db), ids_(std::move(ids)), showGroups_(showGroups) {}

const QVector<VoucherRow>& LazyVoucherRows::block(int number) const {
    if (const auto it = blocks_.constFind(number); it != blocks_.constEnd()) {
        if (used_.front() != number) {
            used_.remove(number);
            used_.push_front(number);
        }
        return *it;
    }
    const qsizetype from = qsizetype(number) * BlockRows;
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
    for (qsizetype i = 0, j = 0; i < rows; ++i) {
        if (j < read.size() && read[j].id == ids_[size_t(from + i)])
            placed[i] = std::move(read[j++]);
        else
            placed[i].id = ids_[size_t(from + i)];
    }
    if (int(blocks_.size()) >= KeptBlocks) {
        blocks_.remove(used_.back());
        used_.pop_back();
    }
    used_.push_front(number);
    return *blocks_.insert(number, std::move(placed));
}

VoucherRow LazyVoucherRows::row(int row) const {
    if (row < 0 || row >= count())
        return {};
    return block(row / BlockRows)[row % BlockRows];
}

} // namespace wbq::gui
