/*
 * Splits and counts text at separators and words voucher counts for messages.
 */
#include "TextUtil.h"

namespace wbq {

int CountSubstring(const QString& text, const QString& piece) {
    // An empty piece would match without moving pos, and the loop would not end.
    if (piece.isEmpty())
        return 1;
    int count = 1;
    qsizetype pos = 0;
    while ((pos = text.indexOf(piece, pos)) >= 0) {
        ++count;
        // Continues behind the match: "aaa" at "aa" gives 2.
        pos += piece.size();
    }
    return count;
}

int CountChar(const QString& text, QChar character) {
    if (character.isNull())
        return 1;
    return CountSubstring(text, QString(character));
}

QString GetField(const QString& text, QChar separator, int n) {
    if (n < 0)
        return {};
    qsizetype start = 0;
    for (int i = 0; i < n; ++i) {
        const qsizetype next = text.indexOf(separator, start);
        if (next < 0)
            return {};
        start = next + 1;
    }
    // For "a;b", field 1 starts at 2 and, with no further separator, runs to the end.
    const qsizetype end = text.indexOf(separator, start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

QString VoucherCountText(qint64 count) {
    return count == 1 ? QStringLiteral("1 Beleg") : QStringLiteral("%1 Belege").arg(count);
}

} // namespace wbq
