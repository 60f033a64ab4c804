#pragma once

#include "dialogs/DialogEx.h"
#include "vouchers/Booking.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wbq::gui {

class CDateEdit;

class CAdoCombo;
class CDocumentStrip;

// "Belegeingabe": books new income or expense vouchers (several in a row),
// edits a voucher or copies one into a new voucher.
class CInOutDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 152;
    CInOutDlg(const GuiContext& context, Database& db, VoucherMode mode, qint64 voucherId,
              QWidget* parent);

    // "Bitte zuerst mind. ein Konto anlegen !!!" without accounts; then the
    // lists and (edit, copy) the voucher. False when the dialog cannot open.
    bool start();
    bool booked() const { return booked_; }
    VoucherMode mode() const { return mode_; }

    CDateEdit* dateEdit() const { return date_; }
    CAdoCombo* kindList() const { return kinds_; }
    CAdoCombo* accountList() const { return accounts_; }
    QLineEdit* amountEdit() const { return amount_; }
    QComboBox* remarkBox() const { return remark_; }
    QCheckBox* multipleBox() const { return multiple_; }
    QCheckBox* specialBox() const { return special_; }
    QCheckBox* splitBox() const { return split_; }
    // the labour share, shown for kinds on a line of § 35a
    QLineEdit* labourEdit() const { return labour_; }
    // "nicht steuerrelevant", shown for kinds on a line of the tax return
    QCheckBox* noTaxBox() const { return noTax_; }
    QPushButton* toggleButton() const { return toggle_; }
    QLabel* statusLine() const { return status_; }
    // the voucher's receipts
    CDocumentStrip* documentStrip() const { return strip_; }

    // The entries as a voucher (for booking and for the split).
    VoucherInput entries() const;

public slots:
    void book();
    void toggle();
    void openCalculator();
    void newKind();

private:
    bool load();
    void clearEntries();
    void showDirection();
    bool fillRemarks();
    // Shows the tax fields the chosen kind takes.
    void showTaxFields();
    // Links the documents held for a new voucher to the vouchers booked;
    // false after a reported failure.
    bool attachHeld(const QList<qint64>& vouchers);

    Database& db_;
    VoucherMode mode_;
    qint64 voucherId_;
    int income_ = 0;
    bool booked_ = false;
    QTime timeOfDay_;
    CDateEdit* date_;
    QCheckBox* multiple_;
    CAdoCombo* kinds_;
    CAdoCombo* accounts_;
    QLineEdit* amount_;
    QCheckBox* special_;
    QLabel* directionIcon_;
    QComboBox* remark_;
    QCheckBox* split_;
    QLabel* labourLabel_;
    QLineEdit* labour_;
    QLabel* labourHint_;
    QCheckBox* noTax_;
    QPushButton* toggle_;
    QLabel* status_;
    CDocumentStrip* strip_;
};

} // namespace wbq::gui
