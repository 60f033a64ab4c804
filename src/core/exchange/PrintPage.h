#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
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

// One row of the voucher list as the list shows it.
struct PrintListRow {
    bool groupRow = false; // a group header: only its text
    QString groupText;
    int income = 0;
    QString date;
    QString kind;
    double amount = 0;
    QString account;
    QString remark;
};

// The rows of a list read from the file as the list shows them (the day
// with its name).
QList<PrintListRow> PrintRowsOf(const VoucherListResult& list);

// The voucher list's table for <LIST>: the header row (repeated on every
// printed page), the sum row with the currency symbol and the sum's text,
// then every row, even rows shaded. Texts are escaped.
QString VoucherListPrintHtml(const QStringList& captions, const QList<bool>& rightAligned,
                             const QString& currency, const QString& sumText,
                             const QList<PrintListRow>& rows);

} // namespace wbq
