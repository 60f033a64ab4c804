#pragma once

#include <QString>

namespace wbq {

// Number of pieces text falls into at piece: one more than the number of
// non-overlapping occurrences (searched from the start). piece must not be empty.
int CountSubstring(const QString& text, const QString& piece);
// CountSubstring with a one-character piece.
int CountChar(const QString& text, QChar character);
// Field n (from 0) of text split at separator; "" beyond the last field.
// Quote characters get no special treatment.
QString GetField(const QString& text, QChar separator, int n);

// "1 Beleg", "2 Belege": a count of vouchers as a message says it.
QString VoucherCountText(qint64 count);

} // namespace wbq
