/*
 * Keeps a growing sequence of IDs in one of two vectors, with wide_ telling every method which one
 * holds them. Only push_back changes the flag, and nothing switches it back.
 */
#include "VoucherIds.h"

#include <algorithm>
#include <limits>

namespace wbq {

void VoucherIds::reserve(size_t count) {
    if (wide_)
        wideIds_.reserve(count);
    else
        narrowIds_.reserve(count);
}

void VoucherIds::push_back(qint64 id) {
    // 4294967295 still goes in narrow; 4294967296 or -1 triggers the switch.
    if (!wide_ && (id < 0 || id > qint64(std::numeric_limits<quint32>::max()))) {
        // from now on eight bytes each, in the room set aside
        wideIds_.reserve(narrowIds_.capacity());
        wideIds_.assign(narrowIds_.cbegin(), narrowIds_.cend());
        // Swapping with a temporary frees the memory, which clear() would keep; the IDs must be
        // copied out before.
        std::vector<quint32>().swap(narrowIds_);
        wide_ = true;
    }
    if (wide_)
        wideIds_.push_back(id);
    else
        narrowIds_.push_back(quint32(id));
}

qsizetype VoucherIds::indexOf(qint64 id) const {
    if (wide_) {
        const auto it = std::find(wideIds_.cbegin(), wideIds_.cend(), id);
        return it == wideIds_.cend() ? -1 : qsizetype(it - wideIds_.cbegin());
    }
    // Without this test the cast below would wrap: a search for 4294967296 would find ID 0.
    if (id < 0 || id > qint64(std::numeric_limits<quint32>::max()))
        return -1;
    const auto it = std::find(narrowIds_.cbegin(), narrowIds_.cend(), quint32(id));
    return it == narrowIds_.cend() ? -1 : qsizetype(it - narrowIds_.cbegin());
}

std::vector<qint64> VoucherIds::slice(size_t from, size_t count) const {
    // Clamped first, so that the subtraction below can't wrap: of 5 IDs, slice(3, 10) gives the
    // last two, slice(9, 1) none.
    from = std::min(from, size());
    count = std::min(count, size() - from);
    if (wide_)
        return {wideIds_.cbegin() + qsizetype(from), wideIds_.cbegin() + qsizetype(from + count)};
    return {narrowIds_.cbegin() + qsizetype(from), narrowIds_.cbegin() + qsizetype(from + count)};
}

} // namespace wbq
