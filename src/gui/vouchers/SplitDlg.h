#pragma once

#include "dialogs/DialogEx.h"
#include "vouchers/Booking.h"

class QTableWidget;

namespace wbq::gui {

// "Beleg aufteilen": divides a new voucher's amount over several accounts;
// "Buchen" books one voucher per share.
class CSplitDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 212;
    CSplitDlg(const GuiContext& context, Database& db, const VoucherInput& voucher,
              QWidget* parent);

    bool start(); // reads the accounts; false after a reported error
    QTableWidget* grid() const { return grid_; }
    int rowCount() const;
    void setRow(int row, qint64 accountId, double share);

public slots:
    void addRow();
    void equalShares();
    void accept() override;

private:
    Database& db_;
    VoucherInput voucher_;
    QList<QPair<qint64, QString>> accounts_;
    QTableWidget* grid_;
};

} // namespace wbq::gui
