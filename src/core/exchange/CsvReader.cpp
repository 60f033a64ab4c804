#include "CsvReader.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringDecoder>

namespace wbq {

QString DecodeStatementText(const QByteArray& bytes) {
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(data);
    if (!utf8.hasError())
        return text;
    // Windows-1252; its 0x80..0x9F hold € and the typographic quotes
    static const char16_t high[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    QString latin;
    latin.reserve(data.size());
    for (const char c : data) {
        const auto b = static_cast<unsigned char>(c);
        latin += b >= 0x80 && b < 0xA0 ? QChar(high[b - 0x80]) : QChar(b);
    }
    return latin;
}

QList<CsvRecord> ReadCsvRecords(const QString& text, QChar separator, QChar quote, int skipLines) {
    QList<CsvRecord> records;
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 1;
    // the lines that are not read
    while (line <= skipLines && i < n) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
        i = end < 0 ? n : end + 1;
        ++line;
    }
    CsvRecord record;
    QString field;
    bool quoted = false;   // inside quotes
    bool anything = false; // the record has content
    bool gap = false;      // an empty line since the last record
    const auto endField = [&] {
        record.fields << field.trimmed();
        field.clear();
    };
    const auto endRecord = [&] {
        endField();
        if (anything) {
            record.afterEmptyLine = gap && !records.isEmpty();
            records << record;
            gap = false;
        } else {
            gap = true;
        }
        record = CsvRecord();
        anything = false;
    };
    record.line = line;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == quote) {
                if (i + 1 < n && text[i + 1] == quote) {
                    field += quote; // a doubled quote is one
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                if (c != QLatin1Char('\r'))
                    field += c;
            }
            continue;
        }
        if (!quote.isNull() && c == quote && field.trimmed().isEmpty()) {
            field.clear();
            quoted = true;
            anything = true;
        } else if (c == separator) {
            endField();
            anything = true;
        } else if (c == QLatin1Char('\n')) {
            endRecord();
            ++line;
            record.line = line;
        } else if (c != QLatin1Char('\r')) {
            field += c;
            if (!c.isSpace())
                anything = true;
        }
    }
    endRecord();
    return records;
}

std::optional<QDate> ReadImportDate(const QString& input) {
    const QString text = input.trimmed();
    static const QRegularExpression german(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})(?:[ T].*)?$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T].*)?$"));
    QDate date;
    if (const auto m = german.match(text); m.hasMatch()) {
        int year = m.captured(3).toInt();
        if (year < 100)
            year += 2000;
        date = QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
    } else if (const auto m2 = iso.match(text); m2.hasMatch()) {
        date = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
    }
    if (!date.isValid() || date.year() < 1900 || date.year() > 9999)
        return std::nullopt;
    return date;
}

} // namespace wbq
