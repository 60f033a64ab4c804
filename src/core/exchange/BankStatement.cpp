#include "BankStatement.h"

namespace wbq {

std::optional<qint64> StatementAmountCents(const QString& text, QChar decimal) {
    const QString t = text.trimmed();
    const qsizetype point = t.indexOf(decimal);
    const QString whole = point < 0 ? t : t.left(point);
    const QString fraction = point < 0 ? QString() : t.mid(point + 1);
    if (whole.isEmpty() || whole.size() > 12)
        return std::nullopt;
    for (const QChar c : whole + fraction)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    // digits beyond the cents must be zeros
    for (qsizetype i = 2; i < fraction.size(); ++i)
        if (fraction[i] != QLatin1Char('0'))
            return std::nullopt;
    const QString cents = (fraction.left(2) + QStringLiteral("00")).left(2);
    return whole.toLongLong() * 100 + cents.toLongLong();
}

std::optional<bool> StatementAddsUp(const BankStatement& statement) {
    if (!statement.opening || !statement.closing)
        return std::nullopt;
    qint64 sum = statement.opening->cents;
    for (const StatementEntry& e : statement.entries)
        if (e.state != EntryState::Pending && e.cents)
            sum += *e.cents;
    return sum == statement.closing->cents;
}

namespace {

// The first bytes that are not blanks or a byte order mark.
QByteArray start(const QByteArray& bytes) {
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size() && QByteArrayView(" \t\r\n").contains(bytes[i]))
        ++i;
    return bytes.mid(i, 64);
}

} // namespace

StatementFile ReadBankStatement(const QByteArray& bytes, const QString& currency) {
    if (bytes.size() > MaxStatementBytes) {
        StatementFile refused;
        refused.error = QStringLiteral("Die Datei ist größer als 50 MB und wird nicht gelesen.");
        return refused;
    }
    const QByteArray head = start(bytes);
    if (head.startsWith('<'))
        return ReadCamt(bytes, currency);
    if (head.startsWith(":20:") || head.startsWith("{1:") || bytes.contains("\n:20:"))
        if (bytes.contains(":61:") || bytes.contains(":60F:") || bytes.contains(":25:"))
            return ReadMt940(bytes, currency);
    StatementFile refused;
    refused.error = QStringLiteral("Die Datei ist kein Kontoauszug: erwartet wird ein "
                                   "CAMT-Kontoauszug (XML, auch in einer ZIP-Datei) oder "
                                   "ein MT940-Kontoauszug.");
    return refused;
}

} // namespace wbq
