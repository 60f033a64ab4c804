/*
 * Recognises a bank statement by its bytes, passes it to the reader for its format, and checks
 * single amounts, references, years and balances. ReadBankStatement tests in a fixed order: size,
 * UTF-16 mark, ZIP signature, a leading '<', then MT940 tags. UTF-16 input becomes UTF-8 and goes
 * through the same tests once more. A ZIP is unpacked in memory through a library function whose
 * callback collects the members before the first one is parsed. A refusal made here leaves its
 * reason in 'error' and no statements.
 */
#include "BankStatement.h"

#include <QRegularExpression>

#include "ZipMembers.h"
#include "app/ProcessSetup.h"

namespace wbq {

// Works on the digits as text, so no rounding can occur. With ',' "80," gives 8000; with '.'
// "123.450" gives 12345, while "123.456" is refused.
std::optional<qint64> StatementAmountCents(const QString& text, QChar decimal) {
    const QString t = text.trimmed();
    const qsizetype point = t.indexOf(decimal);
    const QString whole = point < 0 ? t : t.left(point);
    const QString fraction = point < 0 ? QString() : t.mid(point + 1);
    // At least one digit must stand before the decimal sign, so ",50" is refused. Twelve digits
    // times 100 stay far inside a qint64.
    if (whole.isEmpty() || whole.size() > 12)
        return std::nullopt;
    // This also refuses a sign, a grouping mark or a second decimal sign; the direction must come
    // from elsewhere.
    for (const QChar c : whole + fraction)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    // digits beyond the cents must be zeros
    for (qsizetype i = 2; i < fraction.size(); ++i)
        if (fraction[i] != QLatin1Char('0'))
            return std::nullopt;
    // Padding before cutting makes "5" into "50" and an empty fraction into "00".
    const QString cents = (fraction.left(2) + QStringLiteral("00")).left(2);
    return whole.toLongLong() * 100 + cents.toLongLong();
}

bool IsBankReference(const QString& reference) {
    const QString r = reference.trimmed();
    if (r.isEmpty())
        return false;
    bool zeros = true;
    for (const QChar c : r)
        zeros = zeros && (c == QLatin1Char('0') || c == QLatin1Char(' '));
    if (zeros)
        return false;
    // The whole text is compared, so "NONREF123" still counts as a reference.
    for (const char* none : {"NONREF", "NOTPROVIDED", "NONE", "NOREF", "N/A"})
        if (r.compare(QLatin1String(none), Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

int FullYear(int twoDigits, const QDate& today) {
    if (!today.isValid())
        return 2000 + twoDigits;
    // The two digits first go into today's century. With today in 2025, 26 stays 2026, but 27
    // would be 2027 and becomes 1927.
    int year = today.year() / 100 * 100 + twoDigits;
    if (year > today.year() + 1)
        year -= 100;
    return year;
}

std::optional<bool> StatementAddsUp(const BankStatement& statement) {
    if (!statement.opening || !statement.closing)
        return std::nullopt;
    qint64 sum = statement.opening->cents;
    // An unreadable entry that has an amount still counts. Opening 10000, a booked -2500 and a
    // pending -1000 match a closing of 7500.
    for (const StatementEntry& e : statement.entries)
        if (e.state != EntryState::Pending && e.cents)
            sum += *e.cents;
    return sum == statement.closing->cents;
}

namespace {

// A file in UTF-16 with its byte order mark, as UTF-8 (XML readers take
// the declaration's encoding from the bytes: the declaration is dropped).
QByteArray fromUtf16(const QByteArray& bytes) {
    // The caller has already found one of the two marks, so anything but FF FE is big-endian and
    // at least two bytes exist.
    const bool little = bytes.startsWith("\xFF\xFE");
    QString text;
    const qsizetype units = (bytes.size() - 2) / 2;
    text.reserve(units);
    for (qsizetype i = 0; i < units; ++i) {
        // Bytes 41 00 in little-endian order give 0x0041. Surrogate halves are appended one by one
        // and joined by toUtf8().
        const uchar a = uchar(bytes[2 + 2 * i]), b = uchar(bytes[3 + 2 * i]);
        text += QChar(little ? ushort(a | (b << 8)) : ushort((a << 8) | b));
    }
    static const QRegularExpression declaration(QStringLiteral("^\\s*<\\?xml[^>]*\\?>"));
    text.remove(declaration);
    return text.toUtf8();
}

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

// Called by the ZIP reader for a member, with the ZipContent passed as 'context'. The QByteArray
// constructor copies the data, so the entry doesn't depend on the reader's buffer.
void takeMember(void* context, const char* name, const char* data, size_t size) {
    static_cast<ZipContent*>(context)->members.append(
        {QString::fromUtf8(name), QByteArray(data, qsizetype(size))});
}

// The CAMT files of a ZIP, read in memory, as one file of statements.
StatementFile readZip(const QByteArray& bytes, const QString& currency) {
    StatementFile file;
    file.format = QStringLiteral("CAMT");
    // Looked up on the first call only; a null result is also kept until the program ends.
    static const auto read = reinterpret_cast<decltype(&WbqReadZipMembers)>(
        ModuleFunction(QStringLiteral("libwbqzip.so"), "WbqReadZipMembers"));
    if (!read) {
        file.error = QStringLiteral("ZIP-Dateien können nicht gelesen werden: \"libwbqzip.so\" "
                                    "fehlt neben dem Programm.");
        return file;
    }
    ZipContent content;
    switch (read(bytes.constData(), size_t(bytes.size()), MaxZipMembers, size_t(MaxStatementBytes),
                 takeMember, &content)) {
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
        if (name.endsWith(QLatin1Char('/')))
            continue; // a folder
        // what a Mac adds beside each file, and empty members, are no statements
        const QString base = name.section(QLatin1Char('/'), -1);
        if (name.startsWith(QLatin1String("__MACOSX/")) || base.startsWith(QLatin1String("._")) ||
            data.trimmed().isEmpty()) {
            file.skipped << name;
            continue;
        }
        // a ZIP holds CAMT files only (no ZIP inside a ZIP)
        const StatementFile member =
            start(data).startsWith('<')
                ? ReadCamt(data, currency)
                : StatementFile{{}, {}, QStringLiteral("kein CAMT-Kontoauszug")};
        // One unreadable member refuses the whole ZIP: statements already taken from earlier
        // members are dropped, so no partial import looks complete.
        if (!member.error.isEmpty()) {
            file.statements.clear();
            file.error =
                QStringLiteral("Die Datei \"%1\" in der ZIP-Datei: %2").arg(name, member.error);
            return file;
        }
        file.statements += member.statements;
    }
    if (file.statements.isEmpty())
        file.error = QStringLiteral("Die ZIP-Datei enthält keinen CAMT-Kontoauszug.");
    return file;
}

} // namespace

StatementFile ReadBankStatement(const QByteArray& bytes, const QString& currency,
                                const QDate& today) {
    if (bytes.size() > MaxStatementBytes) {
        StatementFile refused;
        refused.error = QStringLiteral("Die Datei ist größer als 50 MB und wird nicht gelesen.");
        return refused;
    }
    // UTF-8 never contains the bytes FF or FE, so this recursion goes one level deep. The size
    // limit is applied again to the converted text, which can be longer than the input.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return ReadBankStatement(fromUtf16(bytes), currency, today);
    const QByteArray head = start(bytes);
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06"))
        return readZip(bytes, currency);
    if (head.startsWith('<'))
        return ReadCamt(bytes, currency);
    // A ":20:" alone is not enough, as other text may hold it; an account, opening balance or
    // entry tag must appear too.
    if (head.startsWith(":20:") || head.startsWith("{1:") || bytes.contains("\n:20:"))
        if (bytes.contains(":61:") || bytes.contains(":60F:") || bytes.contains(":25:"))
            return ReadMt940(bytes, currency, today);
    StatementFile refused;
    refused.error = QStringLiteral("Die Datei ist kein Kontoauszug: erwartet wird ein "
                                   "CAMT-Kontoauszug (XML, auch in einer ZIP-Datei) oder "
                                   "ein MT940-Kontoauszug.");
    return refused;
}

} // namespace wbq
