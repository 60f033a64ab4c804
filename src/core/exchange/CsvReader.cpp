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

namespace {

bool isLineEnd(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// The index after the line end at 'i' (CR LF, LF or a lone CR).
qsizetype afterLineEnd(const QString& text, qsizetype i) {
    if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
        return i + 2;
    return i + 1;
}

// Whether a quote at 'i' can close a field: a separator, a line end, the
// end of the text or blanks before one of them follow it.
bool canClose(const QString& text, qsizetype i, QChar separator) {
    for (qsizetype j = i + 1; j < text.size(); ++j) {
        const QChar c = text[j];
        if (c == separator || isLineEnd(c))
            return true;
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

} // namespace

QList<CsvRecord> ReadCsvRecords(const QString& text, QChar separator, QChar quote, int skipLines) {
    QList<CsvRecord> records;
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 1;
    // the lines that are not read
    while (line <= skipLines && i < n) {
        while (i < n && !isLineEnd(text[i]))
            ++i;
        if (i < n)
            i = afterLineEnd(text, i);
        ++line;
    }
    CsvRecord record;
    QString field;
    bool quoted = false;   // inside quotes
    bool anything = false; // the record has content
    bool gap = false;      // an empty line since the last record
    qsizetype start = i;   // where the record begins
    // the state at the opening quote, to read its line again when it never closes
    struct Opening {
        qsizetype at = -1;
        CsvRecord record;
        int line = 0;
        bool anything = false;
    } opening;
    qsizetype literalUntil = -1; // a quote before this index is a plain character
    const auto endField = [&] {
        record.fields << field.trimmed();
        field.clear();
    };
    const auto endRecord = [&](qsizetype end) {
        endField();
        if (anything) {
            record.afterEmptyLine = gap && !records.isEmpty();
            record.text = text.mid(start, end - start).simplified();
            records << record;
            gap = false;
        } else {
            gap = true;
        }
        record = CsvRecord();
        anything = false;
    };
    // the quote opened at 'opening' never closes: back to it, and its line
    // is read with the quote as a plain character
    const auto reopen = [&] {
        i = opening.at;
        record = opening.record;
        line = opening.line;
        anything = opening.anything;
        record.unclosedQuote = true;
        field.clear();
        quoted = false;
        literalUntil = i;
        while (literalUntil < n && !isLineEnd(text[literalUntil]))
            ++literalUntil;
    };
    record.line = line;
    for (;;) {
        if (i >= n) {
            if (!quoted)
                break;
            reopen(); // the file ends inside the quotes
            continue;
        }
        const QChar c = text[i];
        if (quoted) {
            if (c == quote) {
                if (i + 1 < n && text[i + 1] == quote) {
                    field += quote; // a doubled quote is one
                    i += 2;
                    continue;
                }
                if (line != opening.line && !canClose(text, i, separator)) {
                    reopen(); // a quote of a later line, taken for the closing one
                    continue;
                }
                quoted = false;
                ++i;
                continue;
            }
            if (isLineEnd(c)) {
                field += QLatin1Char('\n');
                i = afterLineEnd(text, i);
                ++line;
                continue;
            }
            field += c;
            ++i;
            continue;
        }
        if (!quote.isNull() && c == quote && i >= literalUntil && field.trimmed().isEmpty()) {
            opening = {i, record, line, anything};
            field.clear();
            quoted = true;
            anything = true;
            ++i;
            continue;
        }
        if (c == separator) {
            endField();
            anything = true;
        } else if (isLineEnd(c)) {
            endRecord(i);
            i = afterLineEnd(text, i);
            ++line;
            record.line = line;
            start = i;
            continue;
        } else {
            field += c;
            if (!c.isSpace())
                anything = true;
        }
        ++i;
    }
    endRecord(n);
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
        if (m.captured(3).size() == 2)
            year += 2000; // "24"; "0024" is the year 24 and no date of a voucher
        date = QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
    } else if (const auto m2 = iso.match(text); m2.hasMatch()) {
        date = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
    }
    if (!date.isValid() || date.year() < 1900 || date.year() > 9999)
        return std::nullopt;
    return date;
}

} // namespace wbq
