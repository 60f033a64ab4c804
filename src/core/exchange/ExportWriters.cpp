/*
 * Writes the rows of a statement as CSV, XML or HTML. The three writers work alike: they start at
 * the statement's current row, run forward to its end, build each row as text and pass it to a
 * Sink, which must be flushed at the end. Cell text comes from the stored date text where it has
 * the expected form, otherwise from the converted value, and is escaped for its format last.
 * Progress is told after each row and can end the export by an exception.
 */
#include "ExportWriters.h"

#include "data/Conversions.h"
#include "data/DbError.h"
#include "data/Statement.h"

namespace wbq {

namespace {

// Collects output and hands it to the device in large pieces.
class Sink {
public:
    // Reserves 1 MiB, the size at which the buffer is handed on, so it seldom has to grow.
    explicit Sink(QIODevice& out) : out_(out) { buffer_.reserve(1 << 20); }
    // Does not flush: what is still in the buffer is lost unless the writer called flush(). After
    // an exception that is harmless, as the export is abandoned anyway.
    ~Sink() = default;
    Sink& operator<<(const QString& text) {
        buffer_ += text.toUtf8();
        if (buffer_.size() >= (1 << 20))
            flush();
        return *this;
    }
    // Takes the bytes as they are, so they must already be UTF-8. The size is not tested here; the
    // next QString passed in does that.
    Sink& operator<<(const char* text) {
        buffer_ += text;
        return *this;
    }
    // A short write counts as a failure just like an error, since the rest would be missing from
    // the file.
    void flush() {
        if (!buffer_.isEmpty() && out_.write(buffer_) != buffer_.size())
            throw FileError(QStringLiteral("Die Exportdatei kann nicht geschrieben werden: %1")
                                .arg(out_.errorString()));
        buffer_.clear();
    }

private:
    QIODevice& out_;
    QByteArray buffer_;
};

constexpr const char* Eol = "\r\n";

} // namespace

// With ';' as separator, Miete; Mai becomes "Miete; Mai" and 5" Rohr becomes "5"" Rohr". The inner
// quotes are doubled before the outer ones are added, else those would be doubled too.
QString CsvValue(const QString& v, QChar separator) {
    if (!v.contains(separator) && !v.contains(QLatin1Char('"')) && !v.contains(QLatin1Char('\n')) &&
        !v.contains(QLatin1Char('\r')))
        return v;
    QString quoted = v;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString SpreadsheetText(QString text) {
    // The test for empty text comes first because at(0) needs a character to read. "-5 Euro"
    // becomes "'-5 Euro".
    if (!text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.at(0)))
        text.prepend(QLatin1Char('\''));
    return text;
}

namespace {

QString xmlValue(const QVariant& v) {
    QString text = v.typeId() == QMetaType::QDateTime
                       ? VariantToString(v, QStringLiteral("%Y-%m-%dT%H%M%S"))
                       : VariantToString(v);
    if (text.contains(QLatin1Char('&')) || text.contains(QLatin1Char('<')) ||
        text.contains(QLatin1Char('>')) || text.contains(QLatin1Char('/'))) {
        // The ampersand must go first: "a<b" becomes "a&#060;b", and replacing "&" afterwards
        // would turn that into "a&#038;#060;b".
        text.replace(QLatin1String("&"), QLatin1String("&#038;"));
        text.replace(QLatin1String("<"), QLatin1String("&#060;"));
        text.replace(QLatin1String(">"), QLatin1String("&#062;"));
        text.replace(QLatin1String("/"), QLatin1String("&#047;"));
    }
    return text;
}

// A date as stored ("2021-03-05 14:05:09") in the export's form, straight
// from the text: "05.03.2021 14:05:09", for XML "2021-03-05T140509"; empty
// when the text is no such date.
QString storedDate(const Statement& st, int c, bool xml) {
    // An empty result tells the caller to use the converted value instead.
    if (!st.isDateColumn(c))
        return {};
    const QString raw = st.rawText(c);
    // The length is tested first, which keeps the fixed positions read here and below inside the
    // text.
    if (raw.size() != 19 || raw[4] != QLatin1Char('-') || raw[7] != QLatin1Char('-') ||
        raw[10] != QLatin1Char(' ') || raw[13] != QLatin1Char(':') || raw[16] != QLatin1Char(':'))
        return {};
    if (xml)
        return raw.left(10) + QLatin1Char('T') + raw.mid(11, 2) + raw.mid(14, 2) + raw.mid(17, 2);
    return raw.mid(8, 2) + QLatin1Char('.') + raw.mid(5, 2) + QLatin1Char('.') + raw.left(4) +
           QLatin1Char(' ') + raw.mid(11);
}

QString cellText(const Statement& st, int c) {
    const QString date = storedDate(st, c, false);
    return date.isEmpty() ? VariantToString(st.value(c)) : date;
}

// A text that a spreadsheet would take for a formula ("=HYPERLINK(...)" as a
// payee's text) gets a leading apostrophe; numbers stay numbers.
QString spreadsheetCellText(const Statement& st, int c) {
    const QString text = cellText(st, c);
    // The type of the value decides, not the look of the text: a number -12.5 keeps its minus
    // without an apostrophe, while the same characters held as text get one.
    return st.value(c).typeId() == QMetaType::QString ? SpreadsheetText(text) : text;
}

} // namespace

// The declared type is matched by its beginning, so "INTEGER" and "INT" give the same number. The
// first value is consulted only for a column without a declared type, such as a computed one.
int AdoTypeOf(const QString& declaredType, const QVariant& firstValue) {
    const QString t = declaredType.toUpper();
    if (t.startsWith(QLatin1String("INT")))
        return 3;
    if (t.startsWith(QLatin1String("DOUBLE")) || t.startsWith(QLatin1String("REAL")))
        return 5;
    if (t.startsWith(QLatin1String("DATETIME")))
        return 7;
    // Any other declared type, such as "VARCHAR(50)", is settled here without a look at the value.
    if (!t.isEmpty())
        return 202;
    switch (firstValue.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return 3;
    case QMetaType::Double:
        return 5;
    case QMetaType::QDateTime:
        return 7;
    default:
        return 202;
    }
}

// With a callback set, it is called at 2000, 4000 and so on. Callers pass the count after raising
// it, because 0 would also pass the modulo test. The exception leaves the writer before its final
// flush.
void TellExportProgress(const ExportProgress& progress, int rows) {
    if (progress && rows % ExportProgressRows == 0 && !progress(rows))
        throw ExportCancelled();
}

int WriteCsv(Statement& st, QIODevice& out, QChar separator, bool columnNames,
             const ExportProgress& progress) {
    Sink sink(out);
    sink << "\xEF\xBB\xBF"; // byte-order mark: spreadsheets read the umlauts right
    const int columns = st.columnCount();
    if (columnNames) {
        QStringList names;
        for (int c = 0; c < columns; ++c)
            names << CsvValue(st.columnName(c), separator);
        // The header ends its own line, so the loop has to put a line end only before the second
        // and later rows.
        sink << names.join(separator) << Eol;
    }
    int rows = 0;
    for (; !st.eof(); st.moveNext()) {
        if (rows > 0)
            sink << Eol; // no line end after the last row
        QString line;
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                line += separator;
            // The apostrophe goes in before the quoting, so it ends up inside the quotes and
            // belongs to the field.
            line += CsvValue(spreadsheetCellText(st, c), separator);
        }
        sink << line;
        TellExportProgress(progress, ++rows);
    }
    // Hands over the last piece, which for a small export is the whole file.
    sink.flush();
    return rows;
}

int WriteXml(Statement& st, QIODevice& out, const ExportProgress& progress) {
    Sink sink(out);
    sink << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>" << Eol;
    sink << "<Rowsets Version=\"1.0\">" << Eol << "\t<Rowset>" << Eol << "\t\t<Columns>" << Eol;
    const int columns = st.columnCount();
    QStringList names;
    for (int c = 0; c < columns; ++c) {
        const QString name = st.columnName(c);
        names << name;
        // The type comes from the first row, so this must happen before the loop moves the
        // statement on. Without a row there is no value to ask for, and an empty one stands in.
        const int type = AdoTypeOf(st.declaredType(c), st.eof() ? QVariant() : st.value(c));
        sink << QStringLiteral("\t\t\t<Column Description=\"%1\" Name=\"%1\" SQLDataType=\"%2\" "
                               "SourceColumn=\"%1\" />")
                    .arg(name)
                    .arg(type)
             << Eol;
    }
    sink << "\t\t</Columns>" << Eol << Eol;
    int rows = 0;
    for (; !st.eof(); st.moveNext()) {
        QString row = QStringLiteral("\t\t<Row>\r\n");
        // The two-argument form of arg() fills both places in one pass, so a "%1" inside a remark
        // is not replaced by mistake.
        for (int c = 0; c < columns; ++c)
            row += QStringLiteral("\t\t\t<%1>%2</%1>\r\n").arg(names[c], [&] {
                const QString date = storedDate(st, c, true);
                return date.isEmpty() ? xmlValue(st.value(c)) : date;
            }());
        row += QStringLiteral("\t\t</Row>\r\n");
        sink << row;
        TellExportProgress(progress, ++rows);
    }
    sink << "\t</Rowset>" << Eol << "</Rowsets>" << Eol;
    sink.flush();
    return rows;
}

// 'excel' changes two things: the ProgId line in the head and the apostrophe before cell texts
// that look like formulas. The rest of the page is the same for both formats.
int WriteHtml(Statement& st, QIODevice& out, bool excel, bool columnNames,
              const QString& clientName, const ExportProgress& progress) {
    Sink sink(out);
    sink << "<html>" << Eol << "<head>" << Eol;
    if (excel)
        sink << "<meta name=ProgId content=Excel.Sheet>" << Eol;
    sink << "<meta charset=\"utf-8\">" << Eol;
    sink << QStringLiteral("<title>Mandant: %1</title>").arg(clientName.toHtmlEscaped()) << Eol
         << "</head>" << Eol << "<body>" << Eol << "<table border='1'>" << Eol;
    const int columns = st.columnCount();
    if (columnNames) {
        sink << "<tr bgcolor='#dddddd'>" << Eol;
        for (int c = 0; c < columns; ++c)
            sink << QStringLiteral("<th>%1</th>\r\n").arg(st.columnName(c).toHtmlEscaped());
        sink << "</tr>" << Eol;
    }
    int rows = 0;
    for (; !st.eof(); st.moveNext()) {
        QString row = QStringLiteral("<tr>\r\n");
        // Escaping comes last, so it covers the finished cell text including an added apostrophe.
        for (int c = 0; c < columns; ++c)
            row += QStringLiteral("<td>%1</td>\r\n")
                       .arg((excel ? spreadsheetCellText(st, c) : cellText(st, c)).toHtmlEscaped());
        row += QStringLiteral("</tr>\r\n");
        sink << row;
        TellExportProgress(progress, ++rows);
    }
    sink << "</table>" << Eol << "</body></html>" << Eol;
    sink.flush();
    return rows;
}

} // namespace wbq
