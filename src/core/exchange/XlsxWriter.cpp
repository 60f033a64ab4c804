#include "XlsxWriter.h"

#include "data/Conversions.h"
#include "data/DbError.h"
#include "data/Statement.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <vector>
#include <xlsxwriter.h>

namespace wbq {

QString SheetName(const QString& clientName) {
    QString name = clientName;
    for (const QChar c : QStringLiteral("[]:*?/\\"))
        name.replace(c, QLatin1Char('_'));
    name = name.trimmed().left(31);
    if (name.startsWith(QLatin1Char('\'')))
        name[0] = QLatin1Char('_');
    return name.isEmpty() ? QStringLiteral("Belege") : name;
}

int WriteXlsx(Statement& st, const QString& path, bool columnNames, const QString& clientName) {
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go to disk as they are written
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    if (!book)
        throw FileError(
            QStringLiteral("Die Exportdatei \"%1\" kann nicht erstellt werden.").arg(path));
    const QByteArray sheetName = SheetName(clientName).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.constData());
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd.mm.yyyy");
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, "#,##0.00");

    const int columns = st.columnCount();
    std::vector<double> widths(size_t(columns), 8.0);
    const auto widen = [&widths](int c, qsizetype chars) {
        widths[size_t(c)] = std::min(60.0, std::max(widths[size_t(c)], double(chars) + 2.0));
    };
    lxw_row_t row = 0;
    if (columnNames) {
        for (int c = 0; c < columns; ++c) {
            const QByteArray name = st.columnName(c).toUtf8();
            worksheet_write_string(sheet, 0, lxw_col_t(c), name.constData(), bold);
            widen(c, st.columnName(c).size());
        }
        row = 1;
    }
    int rows = 0;
    for (; !st.eof(); st.moveNext(), ++row, ++rows) {
        for (int c = 0; c < columns; ++c) {
            const QVariant v = st.value(c);
            const auto col = lxw_col_t(c);
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
                worksheet_write_number(sheet, row, col, double(v.toLongLong()), nullptr);
                widen(c, v.toString().size());
                break;
            case QMetaType::Double:
                worksheet_write_number(sheet, row, col, v.toDouble(), money);
                widen(c, QString::number(v.toDouble(), 'f', 2).size() + 2);
                break;
            case QMetaType::QDateTime: {
                const QDateTime t = v.toDateTime();
                lxw_datetime d{t.date().year(), t.date().month(),  t.date().day(),
                               t.time().hour(), t.time().minute(), double(t.time().second())};
                worksheet_write_datetime(sheet, row, col, &d, date);
                widen(c, 10);
                break;
            }
            default:
                if (!v.isNull()) {
                    const QString text = VariantToString(v);
                    const QByteArray utf8 = text.toUtf8();
                    worksheet_write_string(sheet, row, col, utf8.constData(), nullptr);
                    widen(c, text.size());
                }
                break;
            }
        }
    }
    for (int c = 0; c < columns; ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[size_t(c)], nullptr);
    if (columnNames) {
        worksheet_freeze_panes(sheet, 1, 0);
        if (columns > 0)
            worksheet_autofilter(sheet, 0, 0, row > 0 ? row - 1 : 0, lxw_col_t(columns - 1));
    }
    const lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR)
        throw FileError(QStringLiteral("Die Exportdatei \"%1\" kann nicht geschrieben werden: %2")
                            .arg(path, QString::fromUtf8(lxw_strerror(rc))));
    return rows;
}

} // namespace wbq
