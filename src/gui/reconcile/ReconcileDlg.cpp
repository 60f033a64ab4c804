/*
 * Shows where the bank's stated balances and the program's part for one account, and which rows
 * lie behind the gap. The constructor offers the accounts that have bank balances and ends with
 * refresh(), which compares every stated day afresh and selects a row. That selection, like a
 * click on a row, runs showDay(), which fills the lower table with that day's pairs. The button
 * instead runs showUnconfirmed(), which fills the same lower table through showVouchers(). Nothing
 * is kept between calls except the widgets: the chosen account lives in the drop-down and the
 * chosen day is read back from its table cell.
 */
#include "ReconcileDlg.h"

#include "app/AppCore.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "app/ScreenFit.h"
#include "data/Amount.h"
#include "data/Conversions.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "data/WBQDoc.h"
#include "reconcile/BankRows.h"
#include "reconcile/Reconciliation.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace wbq::gui {

namespace {

// Both tables are for reading only: no cell can be edited, and a click takes one whole row. They
// start without rows; the callers set the row count or insert rows before they place items.
QTableWidget* makeTable(const QStringList& headers, QWidget* parent) {
    auto* t = new QTableWidget(0, int(headers.size()), parent);
    t->setHorizontalHeaderLabels(headers);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// The item has no owner until setItem() hands it to a table, which then deletes it. An item that
// is made but never placed would leak.
QTableWidgetItem* cell(const QString& text, bool right = false) {
    auto* item = new QTableWidgetItem(text);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Amounts stay whole cents until they are shown, so sums and differences have no rounding of their
// own; 1250 becomes an amount of 12.50 only here.
QString money(qint64 cents) {
    return FormatCurrency(CentsToAmount(cents));
}

} // namespace

// The connection is held as a reference, not owned, and so is the context, so both must outlive
// the window. The document window is the Qt parent and takes this window along when it is
// destroyed.
CReconcileDlg::CReconcileDlg(const GuiContext& context, CWBQDoc& document, qint64 account,
                             QWidget* documentWindow)
    : QDialog(documentWindow, Qt::Window), context_(context), db_(*document.connection()),
      account_(new QComboBox(this)), summary_(new QLabel(this)),
      days_(makeTable({QStringLiteral("Tag"), QStringLiteral("laut Bank"),
                       QStringLiteral("im Programm"), QStringLiteral("Differenz")},
                      this)),
      below_(new QLabel(this)),
      vouchers_(makeTable({QStringLiteral("Datum"), QStringLiteral("Belegart"),
                           QStringLiteral("im Programm"), QStringLiteral("bestätigt"),
                           QStringLiteral("Bemerkung"), QStringLiteral("laut Bank"),
                           QStringLiteral("Umsatz der Bank")},
                          this)),
      unconfirmed_(new QPushButton(QStringLiteral("&Nicht bestätigte Belege"), this)) {
    setObjectName(QStringLiteral("ReconcileDlg"));
    // The window deletes itself when closed, so it has to be created with new, and a caller that
    // keeps a pointer must reckon with it going away.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("%1 - Abgleich mit der Bank").arg(document.fileTitle()));
    auto* menu = new QMenuBar(this);
    QMenu* file = menu->addMenu(QStringLiteral("&Datei"));
    file->addAction(QStringLiteral("&Schließen"), QKeySequence::Close, this, &QDialog::close);
    QMenu* help = menu->addMenu(QStringLiteral("?"));
    // The lambda refers to the caller's context object itself, not to a copy.
    help->addAction(QStringLiteral("&Hilfe"), QKeySequence::HelpContents, this,
                    [&context] { context.showHelp(194); });

    // the accounts the bank has stated balances for
    try {
        // Only accounts with at least one row in BANKBAL are offered, in the order of their KTNR.
        // The ID travels as item data, and chosenAccount() reads it from there. After an error the
        // window still opens, with the accounts read so far.
        for (Statement st = db_.ExecSql(QStringLiteral(
                 "SELECT ID, coalesce(ACCOUNT_TEXT(KTNR), '') FROM ACCOUNTS WHERE ID IN (SELECT "
                 "ACCOUNT_ID FROM BANKBAL) ORDER BY KTNR"));
             !st.eof(); st.moveNext())
            account_->addItem(st.value(1).toString(), st.value(0).toLongLong());
    } catch (const DbError& e) {
        ReportComError(context.prompter, context.app.log(), e, QStringLiteral("ReconcileDlg"),
                       __LINE__);
    }
    // findData() gives -1 for an account the bank has stated no balance for; max() turns that into
    // 0, the first entry. If the list is empty, setting index 0 selects nothing.
    account_->setCurrentIndex(std::max(0, account_->findData(account)));
    account_->setObjectName(QStringLiteral("account"));
    summary_->setObjectName(QStringLiteral("summary"));
    // refresh() writes the text with coloured spans, so the format is fixed rather than left to
    // detection.
    summary_->setTextFormat(Qt::RichText);
    summary_->setWordWrap(true);
    days_->setObjectName(QStringLiteral("days"));
    vouchers_->setObjectName(QStringLiteral("vouchers"));
    unconfirmed_->setObjectName(QStringLiteral("unconfirmed"));
    unconfirmed_->setToolTip(QStringLiteral("Belege an Tagen, die die Bank schon gemeldet hat, "
                                            "ohne Umsatz eines Kontoauszugs"));

    auto* top = new QHBoxLayout;
    auto* accountLabel = new QLabel(QStringLiteral("&Konto:"), this);
    accountLabel->setBuddy(account_);
    top->addWidget(accountLabel);
    top->addWidget(account_, 1);
    top->addWidget(unconfirmed_);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(top);
    layout->addWidget(summary_);
    // The two tables share the spare height 3 to 2, the days getting the larger part.
    layout->addWidget(days_, 3);
    layout->addWidget(below_);
    layout->addWidget(vouchers_, 2);

    // activated() comes only from a choice by the user, so the setCurrentIndex() above starts no
    // comparison; the first one is the explicit refresh() at the end.
    connect(account_, QOverload<int>::of(&QComboBox::activated), this, &CReconcileDlg::refresh);
    // Selecting a row from code changes the current cell too, so refresh() needs no call of its
    // own to fill the lower table.
    connect(days_, &QTableWidget::currentCellChanged, this, [this](int row) { showDay(row); });
    connect(unconfirmed_, &QPushButton::clicked, this, &CReconcileDlg::showUnconfirmed);
    // The window opens exactly over the document window. The position is mapped to screen
    // coordinates because this is a top-level window, for which a position inside the parent means
    // nothing.
    if (documentWindow)
        setGeometry(QRect(documentWindow->mapToGlobal(QPoint(0, 0)), documentWindow->size()));
    else
        resize(800, 600);
    FitToScreen(this);
    // Has to come last: it uses the filled drop-down and relies on the connection to showDay() for
    // the lower table.
    refresh();
}

// Gives 0 when no entry is selected, as an invalid variant converts to 0; refresh() therefore
// checks for an empty list first.
qint64 CReconcileDlg::chosenAccount() const {
    return account_->currentData().toLongLong();
}

// Rebuilds the upper table, the summary and, through the row selection, the lower table. It is
// safe to call repeatedly, since each call reads the figures from the database again.
void CReconcileDlg::refresh() {
    // Emptying the table also drops the current cell. The selectRow() further down is then a real
    // change and calls showDay(), even if the same row number was current before.
    days_->setRowCount(0);
    vouchers_->setRowCount(0);
    if (account_->count() == 0) {
        summary_->setText(
            QStringLiteral("Für kein Konto liegen Kontostände der Bank vor: sie "
                           "kommen mit dem Import eines Kontoauszugs (CAMT, MT940)."));
        unconfirmed_->setEnabled(false);
        return;
    }
    Reconciliation r;
    try {
        r = Reconcile(db_, chosenAccount());
    } catch (const DbError& e) {
        ReportComError(context_.prompter, context_.app.log(), e, QStringLiteral("ReconcileDlg"),
                       __LINE__);
        return;
    }
    // The rows must exist before the loop, as setItem() does nothing for a row outside the table.
    days_->setRowCount(int(r.days.size()));
    for (int i = 0; i < r.days.size(); ++i) {
        // A day without programCents lies before the program's opening balance: the third column
        // says so in words and the difference stays blank, as there is nothing to subtract from.
        const ReconcileDay& d = r.days[i];
        const QList<QTableWidgetItem*> cells{
            cell(d.day.toString(QStringLiteral("dd.MM.yyyy"))), cell(money(d.bankCents), true),
            cell(d.programCents ? money(*d.programCents) : QStringLiteral("vor dem Anfangsbestand"),
                 true),
            cell(d.programCents ? money(d.differenceCents()) : QString(), true)};
        for (int c = 0; c < cells.size(); ++c) {
            // Red marks every day that does not agree, bold only the first of them. With
            // differences in rows 2 and 4, both are red and row 2 alone is bold.
            if (!d.agrees())
                cells[c]->setForeground(QColor(0xCC, 0, 0));
            if (i == r.firstDifference) {
                QFont bold = cells[c]->font();
                bold.setBold(true);
                cells[c]->setFont(bold);
            }
            days_->setItem(i, c, cells[c]);
        }
    }
    days_->resizeColumnsToContents();
    // A negative firstDifference means no difference was found, and the last day is selected: with
    // five days, row 4. With firstDifference 2, the summary names the day in row 2 and that row is
    // selected.
    if (r.firstDifference < 0) {
        summary_->setText(
            QStringLiteral("<span style=\"color:#1a7f1a\">Programm und Bank stimmen an allen %1 "
                           "Tagen überein.</span>")
                .arg(r.days.size()));
        days_->selectRow(int(r.days.size()) - 1);
    } else {
        const ReconcileDay& d = r.days[r.firstDifference];
        // The four values go into one arg() call, which replaces all places in a single pass, so a
        // percent sign inside a value could not be taken for a place.
        summary_->setText(QStringLiteral("<span style=\"color:#c00000\">Erster Unterschied am %1: "
                                         "laut Bank %2, im Programm %3 (Differenz %4). Die Belege "
                                         "und die Umsätze der Bank dieses Tages stehen unten."
                                         "</span>")
                              .arg(d.day.toString(QStringLiteral("dd.MM.yyyy")), money(d.bankCents),
                                   money(*d.programCents),
                                   money(d.differenceCents()).toHtmlEscaped()));
        // Comes after the cells are filled, because the selection runs showDay() at once and that
        // reads the date from column 0 of the row.
        days_->selectRow(r.firstDifference);
    }
    unconfirmed_->setEnabled(true);
}

// Fills the lower table with the day's vouchers and bank rows side by side, as CompareDay()
// matched them.
void CReconcileDlg::showDay(int row) {
    // The row is -1 when the table loses its current cell, for example while refresh() empties it.
    // Then there is no day to show.
    const QTableWidgetItem* item = row >= 0 ? days_->item(row, 0) : nullptr;
    if (!item)
        return;
    // The date comes back out of the cell text, so this format must stay the same as the one
    // refresh() writes; otherwise the date would be invalid.
    const QDate day = QDate::fromString(item->text(), QStringLiteral("dd.MM.yyyy"));
    QList<DayLine> lines;
    try {
        lines = CompareDay(db_, chosenAccount(), day);
    } catch (const DbError& e) {
        ReportComError(context_.prompter, context_.app.log(), e, QStringLiteral("ReconcileDlg"),
                       __LINE__);
        return;
    }
    // Counts lines, not amounts: one matched pair, one voucher alone and one bank row alone give
    // 2. The caption mentions the count only when it is above 0.
    const auto alone =
        std::count_if(lines.cbegin(), lines.cend(), [](const DayLine& l) { return !l.paired(); });
    below_->setText(alone == 0
                        ? QStringLiteral("Belege und Umsätze der Bank vom %1:").arg(item->text())
                        : QStringLiteral("Belege und Umsätze der Bank vom %1 – %2 ohne "
                                         "Gegenstück (rot):")
                              .arg(item->text())
                              .arg(alone));
    vouchers_->setRowCount(0);
    vouchers_->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const DayLine& l = lines[r];
        QList<QTableWidgetItem*> cells;
        // The voucher half gives five cells in either branch and the bank half two, so each line
        // has the seven cells the table has columns. A new column needs a cell in both branches.
        if (l.voucher)
            cells << cell(l.voucher->date.toString(QStringLiteral("dd.MM.yyyy")))
                  << cell(l.voucher->kind) << cell(money(l.voucher->cents), true)
                  << cell(l.voucher->confirmed ? QStringLiteral("✓") : QStringLiteral("–"))
                  << cell(l.voucher->remark);
        else
            cells << cell(QString()) << cell(QStringLiteral("(kein Beleg)")) << cell(QString())
                  << cell(QString()) << cell(QString());
        if (l.bank)
            cells << cell(money(l.bank->cents), true) << cell(l.bank->text);
        else
            cells << cell(QString()) << cell(QStringLiteral("(kein Umsatz der Bank)"));
        for (int c = 0; c < cells.size(); ++c) {
            // The whole line turns red, including the text that names the missing half.
            if (!l.paired())
                cells[c]->setForeground(QColor(0xCC, 0, 0));
            vouchers_->setItem(r, c, cells[c]);
        }
    }
    vouchers_->resizeColumnsToContents();
}

// Replaces the day's comparison in the lower table by a list over all days of the account. The
// upper table and its selection stay as they are.
void CReconcileDlg::showUnconfirmed() {
    QList<qint64> ids;
    try {
        ids = UnconfirmedVouchers(db_, chosenAccount());
    } catch (const DbError& e) {
        ReportComError(context_.prompter, context_.app.log(), e, QStringLiteral("ReconcileDlg"),
                       __LINE__);
        return;
    }
    below_->setText(QStringLiteral("Nicht bestätigte Belege (%1): an Tagen, die die Bank schon "
                                   "gemeldet hat, ohne Umsatz eines Kontoauszugs")
                        .arg(ids.size()));
    QStringList list;
    for (qint64 id : ids)
        list << QString::number(id);
    // Without any voucher the list becomes IN (0) instead of an empty pair of brackets, which
    // standard SQL does not allow. IDs 3 and 8 give IN (3,8).
    showVouchers(QStringLiteral("V.ID IN (%1)")
                     .arg(list.isEmpty() ? QStringLiteral("0") : list.join(QLatin1Char(','))),
                 {});
}

// Lists vouchers by a condition on V (VOUCHER) or K (KIND). The condition becomes part of the
// statement text as it stands, while params are passed to ExecSql() beside it.
void CReconcileDlg::showVouchers(const QString& where, const QVariantList& params) {
    vouchers_->setRowCount(0);
    try {
        int row = 0;
        // The sign comes from INCOME: an amount of 12.50 is read as 1250 for an income and as
        // -1250 for an expense. The LEFT JOIN keeps vouchers whose kind is not found. A voucher
        // counts as confirmed when at least one IMPREF row points to it.
        for (Statement st = db_.ExecSql(
                 QStringLiteral("SELECT V.BUDAT, K.KNAME, iif(V.INCOME=1, %1, -%1), EXISTS "
                                "(SELECT 1 FROM IMPREF R WHERE R.VOUCHER_ID=V.ID), V.REM FROM "
                                "VOUCHER V LEFT JOIN KIND K ON K.ID=V.KIND_ID WHERE %2 ORDER BY "
                                "V.BUDAT, V.ID")
                     .arg(CentsSql(QStringLiteral("V.AMOUNT")), where),
                 params);
             !st.eof(); st.moveNext(), ++row) {
            vouchers_->insertRow(row);
            vouchers_->setItem(
                row, 0,
                cell(st.value(0).toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"))));
            vouchers_->setItem(row, 1, cell(VariantToString(st.value(1))));
            vouchers_->setItem(row, 2, cell(money(qint64(st.value(2).toDouble())), true));
            vouchers_->setItem(
                row, 3, cell(st.value(3).toInt() != 0 ? QStringLiteral("✓") : QStringLiteral("–")));
            vouchers_->setItem(row, 4, cell(VariantToString(st.value(4))));
            // This list has no bank side, so the two bank columns are filled with blank cells.
            vouchers_->setItem(row, 5, cell(QString()));
            vouchers_->setItem(row, 6, cell(QString()));
        }
    } catch (const DbError& e) {
        // Rows read before the error stay in the table.
        ReportComError(context_.prompter, context_.app.log(), e, QStringLiteral("ReconcileDlg"),
                       __LINE__);
    }
    vouchers_->resizeColumnsToContents();
}

} // namespace wbq::gui
