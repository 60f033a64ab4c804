#include "BankStatement.h"

#include "ZipMembers.h"
#include "app/ProcessSetup.h"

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

struct ZipContent {
    QList<QPair<QString, QByteArray>> members;
};

void takeMember(void* context, const char* name, const char* data, size_t size) {
    static_cast<ZipContent*>(context)->members.append(
        {QString::fromUtf8(name), QByteArray(data, qsizetype(size))});
}

// The CAMT files of a ZIP, read in memory, as one file of statements.
StatementFile readZip(const QByteArray& bytes, const QString& currency) {
    StatementFile file;
    file.format = QStringLiteral("CAMT");
    static const auto read = reinterpret_cast<decltype(&WbqReadZipMembers)>(
        ModuleFunction(QStringLiteral("libwbqzip.so"), "WbqReadZipMembers"));
    if (!read) {
        file.error = QStringLiteral("ZIP-Dateien können nicht gelesen werden: \"libwbqzip.so\" "
                                    "fehlt neben dem Programm.");
        return file;
    }
    ZipContent content;
    switch (read(bytes.constData(), size_t(bytes.size()), MaxZipMembers,
                 size_t(MaxStatementBytes), takeMember, &content)) {
    case WbqZipRead:
        break;
    case WbqZipTooManyMembers:
        file.error = QStringLiteral("Die ZIP-Datei enthält mehr als %1 Dateien und wird nicht "
                                    "gelesen.")
                         .arg(MaxZipMembers);
        return file;
    case WbqZipTooLarge:
        file.error = QStringLiteral("Die ZIP-Datei würde entpackt größer als 50 MB und wird "
                                    "nicht gelesen.");
        return file;
    default:
        file.error = QStringLiteral("Die ZIP-Datei ist beschädigt, verschlüsselt oder nicht "
                                    "lesbar.");
        return file;
    }
    for (const auto& [name, data] : content.members) {
        // a ZIP holds CAMT files only (no ZIP inside a ZIP)
        const StatementFile member = start(data).startsWith('<')
                                         ? ReadCamt(data, currency)
                                         : StatementFile{{}, {}, QStringLiteral("kein CAMT-Kontoauszug")};
        if (!member.error.isEmpty()) {
            file.statements.clear();
            file.error = QStringLiteral("Die Datei \"%1\" in der ZIP-Datei: %2").arg(name, member.error);
            return file;
        }
        file.statements += member.statements;
    }
    if (file.statements.isEmpty())
        file.error = QStringLiteral("Die ZIP-Datei enthält keinen CAMT-Kontoauszug.");
    return file;
}

} // namespace

StatementFile ReadBankStatement(const QByteArray& bytes, const QString& currency) {
    if (bytes.size() > MaxStatementBytes) {
        StatementFile refused;
        refused.error = QStringLiteral("Die Datei ist größer als 50 MB und wird nicht gelesen.");
        return refused;
    }
    const QByteArray head = start(bytes);
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06"))
        return readZip(bytes, currency);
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
