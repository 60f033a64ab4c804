/*
 * The maintenance form for groups; start comes unchanged from the base class, as no check is
 * needed before the list is filled.
 */
#pragma once

#include "MaintenanceDlg.h"

class QLineEdit;
class QPlainTextEdit;

namespace wbq::gui {

// "Beleggruppen": the groups of kinds.
class CKindGrpDlg : public CMaintenanceDlg {
    Q_OBJECT
public:
    static constexpr int Id = 144;
    CKindGrpDlg(const GuiContext& context, Database& db, QWidget* parent);

    QLineEdit* nameEdit() const { return name_; }

public slots:
    void openAssignment();

protected:
    bool fillList() override;
    void loadRow(QTreeWidgetItem* item) override;
    void clearFields() override;
    SaveResult saveFields(qint64 editId) override;
    // Gives the name field for whatever field number is passed.
    QWidget* fieldWidget(int field) const override;
    void deleteRow(qint64 id) override;

private:
    QLineEdit* name_;
    QPlainTextEdit* remark_;
};

} // namespace wbq::gui
