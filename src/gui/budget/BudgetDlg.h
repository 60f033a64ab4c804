#pragma once

#include "masterdata/MaintenanceDlg.h"

class QLineEdit;

namespace wbq::gui {

class CAdoCombo;
class CDateEdit;

// "Budgets verwalten": the budgets of the groups, each for a period of at
// most a year, with a copy one year on.
class CBudgetDlg : public CMaintenanceDlg {
    Q_OBJECT
public:
    static constexpr int Id = 177;
    CBudgetDlg(const GuiContext& context, Database& db, QWidget* parent);

    // Refuses a file without groups (reported); fills list and group box.
    bool startBudgets();

    CAdoCombo* groupList() const { return group_; }
    QLineEdit* codeEdit() const { return code_; }
    CDateEdit* fromEdit() const { return from_; }
    CDateEdit* toEdit() const { return to_; }
    QLineEdit* amountEdit() const { return amount_; }

public slots:
    void onCopy();

protected:
    bool fillList() override;
    void loadRow(QTreeWidgetItem* item) override;
    void clearFields() override;
    SaveResult saveFields(qint64 editId) override;
    QWidget* fieldWidget(int field) const override;
    void deleteRow(qint64 id) override;

private:
    CAdoCombo* group_;
    QLineEdit* code_;
    CDateEdit* from_;
    CDateEdit* to_;
    QLineEdit* amount_;
};

} // namespace wbq::gui
