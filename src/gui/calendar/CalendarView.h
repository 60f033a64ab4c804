#pragma once

#include <QDate>
#include <QWidget>

class QLabel;
class QTableWidget;

namespace wbq {
class Database;
}

namespace wbq::gui {

struct GuiContext;
class CCalNaviDlg;

// The month's grid: per week a row with "KW" and the day headers, the
// voucher rows (the k-th voucher of each day in row k), and with the sum
// rows switched on a row "Sum" with the daily sums.
class CCalendarView : public QWidget {
    Q_OBJECT
public:
    CCalendarView(const GuiContext& context, Database& db, QWidget* parent);

    // Fills the grid for the month of 'date' with the account of the
    // navigation bar; false after a reported database error.
    bool Refresh(const QDate& date);
    void setSumRows(bool on);
    bool sumRows() const { return sums_; }

    CCalNaviDlg* navigation() const { return navi_; }
    QTableWidget* grid() const { return grid_; }

private:
    const GuiContext& context_;
    Database& db_;
    CCalNaviDlg* navi_;
    QTableWidget* grid_;
    QLabel* empty_;
    bool sums_ = false;
};

} // namespace wbq::gui
