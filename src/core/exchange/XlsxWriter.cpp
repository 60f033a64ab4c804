/*
 * Writes the remaining rows of a statement to an Excel workbook with one sheet and returns how
 * many there were. The workbook code sits in a shared library found at run time, so a missing
 * library, a file that can't be created and a failed close each end in a FileError. Cells go out
 * row by row while the column widths are collected, and widths and header range follow once the
 * last row is known.
 */
#include "XlsxWriter.h"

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

// Excel refuses these characters in sheet names and allows at most 31 characters, so "A/B: 1"
// becomes "A_B_ 1". Blanks are trimmed before the cut so they don't use up the length; a name with
// nothing left becomes "Belege".
QString SheetName(const QString& clientName) {
    QString name = clientName;
    for (const QChar c : QStringLiteral("[]:*?/\\"))
        name.replace(c, QLatin1Char('_'));
    name = name.trimmed().left(31);
    if (name.startsWith(QLatin1Char('\'')))
        name[0] = QLatin1Char('_');
    return name.isEmpty() ? QStringLiteral("Belege") : name;
}

namespace {

using OpenBook = wbq::XlsxBook* (*)(const char*, const char*);

} // namespace

int WriteXlsx(Statement& st, const QString& path, bool columnNames, const QString& clientName,
              const QString& shownName) {
    // Used only in error messages; the file is always created at path.
    const QString shown = shownName.isEmpty() ? path : shownName;
    // Looked up on the first call only; a failed lookup is kept too, so later calls throw as well.
    static const auto open = reinterpret_cast<OpenBook>(
        ModuleFunction(QStringLiteral("libwbqxlsx.so"), "WbqOpenXlsxBook"));
    if (!open)
        throw FileError(QStringLiteral("Der Excel-Export ist nicht verfügbar: \"libwbqxlsx.so\" "
                                       "fehlt neben dem Programm."));
    const QByteArray file = QFile::encodeName(path);
    const QByteArray sheetName = SheetName(clientName).toUtf8();
    const std::unique_ptr<XlsxBook> book(open(file.constData(), sheetName.constData()));
    if (!book)
        throw FileError(
            QStringLiteral("Die Exportdatei \"%1\" kann nicht erstellt werden.").arg(shown));

    const int columns = st.columnCount();
    std::vector<double> widths(size_t(columns), 8.0);
    const auto widen = [&widths](int c, qsizetype chars) {
        // Widths only grow, from 8 up to 60: 5 characters keep 8, 20 give 22, 100 give 60.
        widths[size_t(c)] = std::min(60.0, std::max(widths[size_t(c)], double(chars) + 2.0));
    };
    unsigned row = 0;
    if (columnNames) {
        for (int c = 0; c < columns; ++c) {
            const QByteArray name = st.columnName(c).toUtf8();
            book->text(0, unsigned(c), name.constData(), true);
            widen(c, st.columnName(c).size());
        }
        row = 1;
    }
    int rows = 0;
    // Starts at the statement's current row and leaves it at the end. row is the sheet position
    // including the header, rows counts data alone.
    for (; !st.eof(); st.moveNext(), ++row, ++rows) {
        for (int c = 0; c < columns; ++c) {
            const QVariant v = st.value(c);
            const auto col = unsigned(c);
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
                book->number(row, col, double(v.toLongLong()), false);
                widen(c, v.toString().size());
                break;
            case QMetaType::Double:
                book->number(row, col, v.toDouble(), true);
                widen(c, QString::number(v.toDouble(), 'f', 2).size() + 2);
                break;
            case QMetaType::QDateTime: {
                const QDateTime t = v.toDateTime();
                book->dateTime(row, col, t.date().year(), t.date().month(), t.date().day(),
                               t.time().hour(), t.time().minute(), double(t.time().second()));
                widen(c, 10);
                break;
            }
            default:
                // A null leaves its cell unwritten and the width as it was.
                if (!v.isNull()) {
                    const QString text = VariantToString(v);
                    const QByteArray utf8 = text.toUtf8();
                    book->text(row, col, utf8.constData(), false);
                    widen(c, text.size());
                }
                break;
            }
        }
    }
    for (int c = 0; c < columns; ++c)
        book->columnWidth(unsigned(c), widths[size_t(c)]);
    // row is already one past the last written row, so 3 data rows under the header give 4 and the
    // range ends at row 3.
    if (columnNames && columns > 0)
        book->headerRow(row > 0 ? row - 1 : 0, unsigned(columns - 1));
    // Must come after all cells and widths; the count is returned only if closing reports no
    // error.
    const std::string error = book->close();
    if (!error.empty())
        throw FileError(QStringLiteral("Die Exportdatei \"%1\" kann nicht geschrieben werden: %2")
                            .arg(shown, QString::fromLocal8Bit(error.c_str())));
    return rows;
}

} // namespace wbq
