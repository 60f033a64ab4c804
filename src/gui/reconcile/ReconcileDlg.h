#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace wbq {
class CWBQDoc;
class Database;
} // namespace wbq

namespace wbq::gui {

struct GuiContext;

// "Abgleich mit der Bank": a window of the document window. Per day the
// bank stated a balance of the account, the bank's balance, the program's
// and the difference, the first day on which they part marked and chosen;
// below, the vouchers of the chosen day beside the bank's rows of the day
// (what has no counterpart in red), or all vouchers the bank has not
// confirmed.
class CReconcileDlg : public QDialog {
    Q_OBJECT
public:
    CReconcileDlg(const GuiContext& context, CWBQDoc& document, qint64 account,
                  QWidget* documentWindow);

    QComboBox* accountBox() const { return account_; }
    QTableWidget* days() const { return days_; }
    QTableWidget* vouchers() const { return vouchers_; }
    QLabel* summary() const { return summary_; }
    QPushButton* unconfirmedButton() const { return unconfirmed_; }
    // Reads the chosen account's days again.
    void refresh();

private:
    void showDay(int row);
    void showUnconfirmed();
    void showVouchers(const QString& where, const QVariantList& params);
    qint64 chosenAccount() const;

    const GuiContext& context_;
    Database& db_;
    QComboBox* account_;
    QLabel* summary_;
    QTableWidget* days_;
    QLabel* below_;
    QTableWidget* vouchers_;
    QPushButton* unconfirmed_;
};

} // namespace wbq::gui
