#pragma once

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace wbq {

// The text of a statement file: UTF-8 (with or without byte-order mark) when
// the bytes are valid UTF-8, else Windows-1252 (which German banks' older
// exports write), so that umlauts come out right in both.
QString DecodeStatementText(const QByteArray& bytes);

// One record of a delimited file: its logical fields and the number of the
// line it starts on (from 1).
struct CsvRecord {
    QStringList fields;
    int line = 0;
    bool afterEmptyLine = false; // an empty line stands between it and the record before
    QString text;                // the record as it stands in the file, on one line
    bool unclosedQuote = false;  // a quote that never closes: read to its line's end
};

// Splits a text into records as CSV does: with a quote character, a
// separator or line break inside quotes belongs to the field, a doubled
// quote is one quote, and a record may span lines; without one (QChar()),
// every line is a record. CR LF, LF and a lone CR end a line; empty lines
// are skipped; the first 'skipLines' physical lines are not read. Fields are
// trimmed. A quote that never closes (the file ends inside it, or it "closes"
// where no field can end) takes nothing beyond its own line: its record is
// read to the line's end with the quote as a plain character and marked.
QList<CsvRecord> ReadCsvRecords(const QString& text, QChar separator, QChar quote, int skipLines);

// A booking date as statements write it: d.m.yy, dd.mm.yyyy (a time may
// follow the year) or ISO yyyy-mm-dd; a two-digit year is 2000 + year, a
// four-digit one is taken as written. nullopt when unreadable or outside
// the dates a voucher may have (1900 to 9999).
std::optional<QDate> ReadImportDate(const QString& text);

} // namespace wbq
