#pragma once

#include "dialogs/DialogEx.h"

class QPushButton;

namespace wbq {
class Database;
}

namespace wbq::gui {

class CAdoCombo;
class CAdoList;

// "Gruppenzuordnung": moves kinds into and out of one group.
class CKind2GrpDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 148;
    CKind2GrpDlg(const GuiContext& context, Database& db, QWidget* parent);

    // The refusals without groups or kinds, and the group list; false when
    // the dialog cannot be shown.
    bool start();
    bool changed() const { return changed_; }

    CAdoCombo* groupList() const { return groups_; }
    CAdoList* availableList() const { return available_; }
    CAdoList* assignedList() const { return assigned_; }

public slots:
    void assignSelected();
    void unassignSelected();
    void refill();
    void openGroups();

private:
    void updateEnabling();

    Database& db_;
    CAdoCombo* groups_;
    CAdoList* available_;
    CAdoList* assigned_;
    QPushButton* assign_;
    QPushButton* unassign_;
    bool changed_ = false;
};

} // namespace wbq::gui
