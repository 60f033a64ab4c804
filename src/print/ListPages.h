#pragma once

#include "exchange/PrintPage.h"

#include <QList>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace wbq {

// The voucher list as it is printed: the page of the print template (client
// and caption, the time of issue), the table's header repeated on every
// sheet, the sum row, then every row.
struct ListPages {
    QString clientName;
    QString header; // the caption of the list
    QString issued; // "dd.MM.yyyy hh:mm"
    QStringList captions;
    QList<bool> rightAligned;
    QString currency;
    QString sumText;
    PrintRows rows;
};

// Paints the list straight onto the sheets of 'device' (PDF, printer,
// preview), A4 as the template lays it out: a year of vouchers in about a
// second, where laying the HTML page out takes a fraction of a millisecond
// per row. Remarks are broken between words; every other row is shaded; each
// sheet is numbered at its foot. With 'maxSheets' the sheets end there, the
// last one saying so at its foot (a preview, which records every sheet it
// shows). Needs a QGuiApplication.
void PaintListPages(const ListPages& list, QPagedPaintDevice& device, int maxSheets = 0);

// Writes the list as a PDF file beside 'path', checked and then moved in
// (never onto the open data file 'dataFile'). Returns the error text, empty
// on success; nothing is left behind on failure.
QString WriteListPdf(const ListPages& list, const QString& path, const QString& dataFile = {});

} // namespace wbq
