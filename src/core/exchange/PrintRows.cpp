/*
 * Packs list rows into fixed-size records that point into a shared text table and one remark
 * buffer, and rebuilds a full row on each read.
 */
#include "PrintRows.h"

#include <algorithm>

namespace wbq {

PrintRows::PrintRows(std::initializer_list<PrintListRow> rows) {
    reserve(qsizetype(rows.size()));
    for (const PrintListRow& r : rows)
        append(r);
}

quint32 PrintRows::text(const QString& text) {
    const auto it = textIndex_.constFind(text);
    if (it != textIndex_.constEnd())
        return *it;
    const auto index = quint32(texts_.size());
    texts_.append(text);
    textIndex_.insert(text, index);
    return index;
}

void PrintRows::append(const PrintListRow& r) {
    Row row{};
    if (r.groupRow) {
        row.date = GroupRow;
        row.kind = text(r.groupText);
    } else {
        row.amount = r.amount;
        // The index shares its word with the flag bits, so at() masks them off; a nonzero income
        // comes back as 1.
        row.date = text(r.date) | (r.income ? Income : 0);
        row.kind = text(r.kind);
        row.account = text(r.account);
        remarks_ += r.remark.toUtf8();
    }
    // Set for group rows too: remarks of 5 and 3 bytes around a group row end at 5, 5 and 8.
    row.remarkEnd = quint32(remarks_.size());
    rows_.append(row);
}

PrintListRow PrintRows::at(qsizetype i) const {
    const Row& row = rows_.at(i);
    const quint32 start = i == 0 ? 0 : rows_.at(i - 1).remarkEnd;
    PrintListRow r;
    if (row.date & GroupRow) {
        r.groupRow = true;
        r.groupText = texts_.at(row.kind);
        return r;
    }
    r.income = row.date & Income ? 1 : 0;
    r.date = texts_.at(row.date & TextMask);
    r.kind = texts_.at(row.kind);
    r.amount = row.amount;
    r.account = texts_.at(row.account);
    r.remark = QString::fromUtf8(remarks_.constData() + start, row.remarkEnd - start);
    return r;
}

// Rows are appended anew because indexes and remark offsets hold only within one object. With 5
// rows, from 4 and count 3 give one row; a start past the end gives none.
PrintRows PrintRows::mid(qsizetype from, qsizetype count) const {
    PrintRows part;
    const qsizetype to = std::min(size(), from + count);
    part.reserve(std::max<qsizetype>(0, to - from));
    for (qsizetype i = from; i < to; ++i)
        part.append(at(i));
    return part;
}

} // namespace wbq
