/*
 * Turns query rows or ready-made value rows into an Excel workbook through the XlsxBook interface,
 * whose implementation is fetched from a module at run time. Both writers follow one path: open
 * the book, pass every value through writeCell, which also records the needed width in a Widths
 * object, then apply the widths and close. The widths can only be set after the last row, since
 * any row may widen a column. Failures to open or close the book leave as FileError with the name
 * the caller wants shown.
 */
#include "XlsxWriter.h"

#include "ExportWriters.h"
#include "XlsxBook.h"
#include "app/ProcessSetup.h"

#include "data/Conversions.h"
#include "data/DbError.h"
#include "data/Statement.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <memory>
#include <vector>

namespace wbq {

// Blanks are trimmed before the cut and the empty test, so a name of blanks only becomes "Belege";
// "Haus/Garten" becomes "Haus_Garten".
QString SheetName(const QString& clientName) {
    QString name = clientName;
    for (const QChar c : QStringLiteral("[]:*?/\\"))
        name.replace(c, QLatin1Char('_'));
    name = name.trimmed().left(31);
    // Excel refuses a sheet name that begins with an apostrophe.
    if (name.startsWith(QLatin1Char('\'')))
        name[0] = QLatin1Char('_');
    return name.isEmpty() ? QStringLiteral("Belege") : name;
}

namespace {

using OpenBook = wbq::XlsxBook* (*)(const char*, const char*);

} // namespace

namespace {

// The book of the module for a file; throws FileError naming 'shown'.
std::unique_ptr<XlsxBook> openBook(const QString& path, const QString& clientName,
                                   const QString& shown) {
    // Looked up on the first call only; a failed lookup is kept as well, so every later export in
    // this run throws too.
    static const auto open = reinterpret_cast<OpenBook>(
        ModuleFunction(QStringLiteral("libwbqxlsx.so"), "WbqOpenXlsxBook"));
    if (!open)
        throw FileError(QStringLiteral("Der Excel-Export ist nicht verfügbar: \"libwbqxlsx.so\" "
                                       "fehlt neben dem Programm."));
    // Named buffers, because the module receives bare pointers into them that must hold during the
    // call.
    const QByteArray file = QFile::encodeName(path);
    const QByteArray sheetName = SheetName(clientName).toUtf8();
    std::unique_ptr<XlsxBook> book(open(file.constData(), sheetName.constData()));
    if (!book)
        throw FileError(
            QStringLiteral("Die Exportdatei \"%1\" kann nicht erstellt werden.").arg(shown));
    return book;
}

// The column widths after their contents, up to 60 characters.
class Widths {
public:
    // Grows the list on demand; columns skipped over start at 8. Two characters are added as
    // margin and a column never shrinks: 3 characters give 8, 10 give 12, 70 give 60.
    void widen(int c, qsizetype chars) {
        if (size_t(c) >= widths_.size())
            widths_.resize(size_t(c) + 1, 8.0);
        widths_[size_t(c)] = std::min(60.0, std::max(widths_[size_t(c)], double(chars) + 2.0));
    }
    void apply(XlsxBook& book) const {
        for (size_t c = 0; c < widths_.size(); ++c)
            book.columnWidth(unsigned(c), widths_[c]);
    }

private:
    std::vector<double> widths_;
};

// One value in the cell of its type: integers and doubles (money) as
// numbers, date-times as dates, anything else as text; nothing for NULL.
void writeCell(XlsxBook& book, unsigned row, int c, const QVariant& v, bool bold, Widths& widths) {
    const auto col = unsigned(c);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        book.number(row, col, double(v.toLongLong()), false);
        widths.widen(c, v.toString().size());
        break;
    case QMetaType::Double:
        book.number(row, col, v.toDouble(), true);
        // Measured as shown with two decimals, not as stored: 1234.5 counts as "1234.50", 7
        // characters plus 2 extra.
        widths.widen(c, QString::number(v.toDouble(), 'f', 2).size() + 2);
        break;
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        book.dateTime(row, col, t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                      t.time().minute(), double(t.time().second()));
        // A date shown as dd.mm.yyyy takes ten characters, whatever time of day the cell also
        // holds.
        widths.widen(c, 10);
        break;
    }
    default:
        if (!v.isNull()) {
            const QString text = VariantToString(v);
            const QByteArray utf8 = text.toUtf8();
            book.text(row, col, utf8.constData(), bold);
            widths.widen(c, text.size());
        }
        break;
    }
}

// Closes explicitly rather than leaving it to the destructor, because the error text comes back
// from close(); an empty text means success.
void closeBook(XlsxBook& book, const QString& shown) {
    const std::string error = book.close();
    if (!error.empty())
        throw FileError(QStringLiteral("Die Exportdatei \"%1\" kann nicht geschrieben werden: %2")
                            .arg(shown, QString::fromLocal8Bit(error.c_str())));
}

} // namespace

int WriteXlsx(Statement& st, const QString& path, bool columnNames, const QString& clientName,
              const QString& shownName, const ExportProgress& progress) {
    const QString shown = shownName.isEmpty() ? path : shownName;
    const std::unique_ptr<XlsxBook> book = openBook(path, clientName, shown);
    const int columns = st.columnCount();
    Widths widths;
    // Gives every column the minimum width, even one whose values are all NULL or a result without
    // rows.
    for (int c = 0; c < columns; ++c)
        widths.widen(c, 0);
    unsigned row = 0;
    if (columnNames) {
        for (int c = 0; c < columns; ++c) {
            const QByteArray name = st.columnName(c).toUtf8();
            book->text(0, unsigned(c), name.constData(), true);
            widths.widen(c, st.columnName(c).size());
        }
        row = 1;
    }
    int rows = 0;
    // 'row' is the sheet's row and 'rows' the count of records; with column names the first runs
    // one ahead. The statement stands at its end afterwards.
    for (; !st.eof(); st.moveNext(), ++row) {
        for (int c = 0; c < columns; ++c)
            writeCell(*book, row, c, st.value(c), false, widths);
        TellExportProgress(progress, ++rows);
    }
    widths.apply(*book);
    // 'row' is already one past the last written row: names plus 3 records leave it at 4, so the
    // range ends at row 3, counted from 0.
    if (columnNames && columns > 0)
        book->headerRow(row > 0 ? row - 1 : 0, unsigned(columns - 1));
    closeBook(*book, shown);
    return rows;
}

void WriteXlsxSheet(const QList<QVariantList>& rows, const QSet<int>& boldRows, const QString& path,
                    const QString& clientName, const QString& shownName) {
    const QString shown = shownName.isEmpty() ? path : shownName;
    const std::unique_ptr<XlsxBook> book = openBook(path, clientName, shown);
    Widths widths;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            writeCell(*book, unsigned(r), c, rows[r][c], boldRows.contains(r), widths);
    widths.apply(*book);
    closeBook(*book, shown);
}

} // namespace wbq
