/*
 * Declares the dialog for standing orders on top of CMaintenanceDlg, which calls the protected
 * overrides to list, load, clear, save and delete orders. The public accessors hand out the
 * controls themselves, and changing those from code does not run the handlers tied to user clicks.
 */
#pragma once

#include "masterdata/MaintenanceDlg.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace wbq::gui {

class CAdoCombo;

// "Daueraufträge": the standing orders with their schedule.
class CCronDlg : public CMaintenanceDlg {
    Q_OBJECT
public:
    static constexpr int Id = 154;
    CCronDlg(const GuiContext& context, Database& db, QWidget* parent);

    // The refusals without accounts or kinds, then the lists; false when
    // the dialog cannot be shown.
    bool start();

    QLineEdit* nameEdit() const { return name_; }
    QRadioButton* expenseButton() const { return expense_; }
    QRadioButton* incomeButton() const { return income_; }
    CAdoCombo* kindList() const { return kinds_; }
    CAdoCombo* accountList() const { return accounts_; }
    QLineEdit* amountEdit() const { return amount_; }
    // The index must be 0 to 3; it is not checked.
    QRadioButton* sequenceButton(int sequence) const { return sequences_[sequence]; }
    QSpinBox* daySpin() const { return day_; }
    QSpinBox* monthSpin() const { return month_; }
    QCheckBox* activeBox() const { return active_; }

protected:
    bool fillList() override;
    void loadRow(QTreeWidgetItem* item) override;
    void clearFields() override;
    SaveResult saveFields(qint64 editId) override;
    QWidget* fieldWidget(int field) const override;
    void deleteRow(qint64 id) override;

private:
    void fillKinds(qint64 select);
    // Chooses the sequence, adapts the month's range to it and then sets the month.
    void setSequence(int sequence, int month);
    int sequence() const;

    QLineEdit* name_;
    QRadioButton* expense_;
    QRadioButton* income_;
    CAdoCombo* kinds_;
    CAdoCombo* accounts_;
    QLineEdit* amount_;
    // Indexed by the stored sequence number: 0 "Monat", 1 "Quartal", 2 "Halbjahr", 3 "Jahr".
    QRadioButton* sequences_[4];
    QSpinBox* day_;
    QSpinBox* month_;
    QCheckBox* active_;
};

} // namespace wbq::gui
