#pragma once

#include "PrintRows.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace wbq {

struct VoucherListResult;

// What a printing view hands over for its page.
struct PrintPageInput {
    QString header;      // the caption of the calling document window
    QString listHtml;    // replaces <LIST>
    QString clientName;  // the data file's client
    QDateTime now;       // from the Clock
    QString programPath; // the program file, for <APPLICATION>
};

// The HTML output template (resource 172) filled in: <APPLICATION>, <DATE_EX>
// (German "dd.MM.yyyy hh:mm"), <DATE>, <MANDT>, <HEADER> (client and header
// escaped as text), then <LIST>. <FOOTER> and <STYLEEX> stay. nullopt when
// the template is missing.
std::optional<QString> MakePrintPage(const PrintPageInput& input);
// The same page without its list: what comes before <LIST> and after it
// (input.listHtml is not used), for a list written in portions.
struct PrintPageFrame {
    QString before;
    QString after;
    bool hasList = true; // false: a template without <LIST>, all of it in 'before'
};
std::optional<PrintPageFrame> MakePrintPageFrame(const PrintPageInput& input);

// The rows of a list read from the file as the list shows them (the day
// with its name).
PrintRows PrintRowsOf(const VoucherListResult& list);

// The voucher list's table for <LIST>: the header row (repeated on every
// printed page), the sum row with the currency symbol and the sum's text,
// then every row, even rows shaded. Texts are escaped.
QString VoucherListPrintHtml(const QStringList& captions, const QList<bool>& rightAligned,
                             const QString& currency, const QString& sumText,
                             const PrintRows& rows);
// The same table handed to 'portion' a few hundred rows at a time, so that
// a long list is never held as one text.
void WriteVoucherListPrintHtml(const QStringList& captions, const QList<bool>& rightAligned,
                               const QString& currency, const QString& sumText,
                               const PrintRows& rows,
                               const std::function<void(const QString&)>& portion);

} // namespace wbq
