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
};

// Splits a text into records as CSV does: with a quote character, a
// separator or line break inside quotes belongs to the field, a doubled
// quote is one quote, and a record may span lines; without one (QChar()),
// every line is a record. CR LF and LF end a line; empty lines are dropped;
// the first 'skipLines' physical lines are not read. Fields are trimmed.
QList<CsvRecord> ReadCsvRecords(const QString& text, QChar separator, QChar quote, int skipLines);

// A booking date as statements write it: d.m.yy, dd.mm.yyyy (a time may
// follow the year) or ISO yyyy-mm-dd; a year below 100 is 2000 + year.
// nullopt when unreadable or outside 1900 to 9999.
std::optional<QDate> ReadImportDate(const QString& text);

} // namespace wbq
