/*
 * Shows the vouchers of a month in a table with one column for the week number and seven for the
 * days from Monday. Refresh() empties the table and builds all rows anew from the loaded weeks;
 * changes of month, account or sum rows all end there. The helper functions create the formatted
 * cells, which belong to the table once they are set. Day cells carry their date and amount cells
 * a voucher ID as user data.
 */
#include "CalendarView.h"

#include "CalNaviDlg.h"
#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/GuiContext.h"
#include "app/IconLibrary.h"
#include "calendar/CalendarMonth.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "frame/WaitCursor.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace wbq::gui {

namespace {

QTableWidgetItem* kwCell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    QFont bold = item->font();
    bold.setBold(true);
    item->setFont(bold);
    item->setTextAlignment(Qt::AlignCenter);
    item->setBackground(QColor(220, 220, 220));
    // Enabled but not selectable, so that only amount cells can be selected.
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

QTableWidgetItem* dayCell(const QDate& day) {
    auto* item = new QTableWidgetItem(CalendarDayHeader(day));
    QFont bold = item->font();
    bold.setBold(true);
    item->setFont(bold);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    item->setBackground(QColor(200, 200, 200));
    // The same role holds an ID in amount cells, so a reader of this data must first know which
    // type of row it is in.
    item->setData(Qt::UserRole, day);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

// Takes an ID of -1 where no voucher stands behind the cell. Negative amounts are red and positive
// ones green; zero keeps the default colour.
QTableWidgetItem* amountCell(double amount, qint64 id, bool sumRow) {
    auto* item = new QTableWidgetItem(CalendarAmountText(amount));
    QFont bold = item->font();
    bold.setBold(true);
    item->setFont(bold);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (amount < 0)
        item->setForeground(QColor(204, 0, 0));
    else if (amount > 0)
        item->setForeground(QColor(0, 153, 0));
    if (sumRow)
        item->setBackground(QColor(220, 220, 220));
    item->setData(Qt::UserRole, id);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

CCalendarView::CCalendarView(const GuiContext& context, Database& db, QWidget* parent)
    : QWidget(parent), context_(context), db_(db),
      navi_(new CCalNaviDlg(context, db, context.app.clock().today(), this)),
      grid_(new QTableWidget(this)), empty_(new QLabel(QStringLiteral("keine Belege vorhanden"))) {
    setObjectName(QStringLiteral("CalendarView"));
    grid_->setObjectName(QStringLiteral("calendarGrid"));
    grid_->setColumnCount(8);
    grid_->setHorizontalHeaderLabels({QStringLiteral("KW"), QStringLiteral("Montag"),
                                      QStringLiteral("Dienstag"), QStringLiteral("Mittwoch"),
                                      QStringLiteral("Donnerstag"), QStringLiteral("Freitag"),
                                      QStringLiteral("Samstag"), QStringLiteral("Sonntag")});
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setFrameShape(QFrame::StyledPanel);
    // As a child of the viewport the label lies over the cells, and mouse events pass through it
    // to the grid.
    empty_->setParent(grid_->viewport());
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setAttribute(Qt::WA_TransparentForMouseEvents);
    empty_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(navi_);
    layout->addWidget(grid_, 1);
    // The bar's date is read when the signal arrives; the account is read by Refresh() itself.
    connect(navi_, &CCalNaviDlg::changed, this, [this] { Refresh(navi_->date()); });
}

void CCalendarView::setSumRows(bool on) {
    sums_ = on;
    Refresh(navi_->date());
}

bool CCalendarView::Refresh(const QDate& date) {
    WaitCursor wait;
    // Emptied before loading, so after a database error no rows of the previous month remain.
    grid_->setRowCount(0);
    QVector<CalendarWeek> weeks;
    bool ok = true;
    try {
        weeks = LoadCalendarMonth(db_, date, navi_->accountId());
    } catch (const DbError& e) {
        ReportComError(context_.prompter, context_.app.log(), e, QStringLiteral("CalendarView"),
                       __LINE__);
        ok = false;
    }
    // The order matters: the icon library may be null and is tested before it is asked whether it
    // is loaded.
    const bool symbols =
        context_.app.options().symbol && context_.icons && context_.icons->isLoaded();
    int vouchers = 0;
    for (const CalendarWeek& week : weeks) {
        int row = grid_->rowCount();
        grid_->insertRow(row);
        // The week number is padded to two digits: week 5 appears as "05".
        grid_->setItem(row, 0,
                       kwCell(QStringLiteral("%1").arg(week.weekNumber, 2, 10, QLatin1Char('0'))));
        for (int d = 0; d < 7; ++d)
            grid_->setItem(row, d + 1, dayCell(week.monday.addDays(d)));
        for (const auto& cells : week.rows) {
            row = grid_->rowCount();
            grid_->insertRow(row);
            grid_->setItem(row, 0, kwCell(QString()));
            // A row has one entry per day, and day d goes to column d + 1 because column 0 holds
            // the week number. A negative ID marks a day with no voucher in this row; it gets an
            // amount of 0, no tooltip and no icon, and is not counted.
            for (int d = 0; d < 7; ++d) {
                const CalendarCell& c = cells[size_t(d)];
                QTableWidgetItem* item = amountCell(c.id < 0 ? 0 : c.amount, c.id, false);
                if (c.id >= 0) {
                    ++vouchers;
                    item->setToolTip(c.remark);
                    if (symbols && c.symbol > 0)
                        item->setIcon(context_.icons->GetIcon(c.symbol));
                }
                grid_->setItem(row, d + 1, item);
            }
        }
        // The sums are whole hundredths: 12345 is shown as the amount 123.45. The ID -1 keeps
        // these cells distinct from vouchers.
        if (sums_) {
            row = grid_->rowCount();
            grid_->insertRow(row);
            grid_->setItem(row, 0, kwCell(QStringLiteral("Sum")));
            for (int d = 0; d < 7; ++d)
                grid_->setItem(row, d + 1,
                               amountCell(double(week.sums[size_t(d)]) / 100.0, -1, true));
        }
    }
    // The label is in no layout, so it takes the viewport's size at each refresh. Visibility
    // depends on the vouchers counted, not on the rows, since weeks without vouchers still produce
    // header rows.
    empty_->setGeometry(grid_->viewport()->rect());
    empty_->setVisible(vouchers == 0);
    return ok;
}

} // namespace wbq::gui
