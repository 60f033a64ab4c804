#pragma once

#include <QtGlobal>

#include <cstddef>
#include <vector>

namespace wbq {

// The IDs of a list's rows in its order: four bytes each while every ID
// fits in them (a household's do), eight each from the first that does not.
// Half a million rows take 2 MB.
class VoucherIds {
public:
    void reserve(size_t count);
    void push_back(qint64 id);
    size_t size() const { return wide_ ? wideIds_.size() : narrowIds_.size(); }
    bool empty() const { return size() == 0; }
    qint64 operator[](size_t i) const { return wide_ ? wideIds_[i] : qint64(narrowIds_[i]); }
    // The position of an ID, or -1.
    qsizetype indexOf(qint64 id) const;
    // 'count' IDs from 'from' on.
    std::vector<qint64> slice(size_t from, size_t count) const;
    std::vector<qint64> toVector() const { return slice(0, size()); }

private:
    bool wide_ = false;
    std::vector<quint32> narrowIds_;
    std::vector<qint64> wideIds_;
};

} // namespace wbq
