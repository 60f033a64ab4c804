#pragma once

#include <QDate>
#include <QWidget>

class QComboBox;
class QLabel;
class QToolButton;

namespace wbq {
class Database;
}

namespace wbq::gui {

struct GuiContext;

// The calendar's navigation bar: "<", the month's title, ">", "Monat" (a
// month picker below the button) and the account list ("[Alle Konten]" first).
class CCalNaviDlg : public QWidget {
    Q_OBJECT
public:
    CCalNaviDlg(const GuiContext& context, Database& db, const QDate& today, QWidget* parent);

    const QDate& date() const { return date_; }
    qint64 accountId() const;
    QComboBox* accountList() const { return accounts_; }
    QLabel* title() const { return title_; }

public slots:
    void previousMonth();
    void nextMonth();
    void setDate(const QDate& date);

signals:
    // the month or the account changed
    void changed();

private:
    void pickMonth();

    QDate date_;
    QLabel* title_;
    QComboBox* accounts_;
    QToolButton* month_;
};

} // namespace wbq::gui
