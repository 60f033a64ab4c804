#pragma once

#include "data/Database.h"
#include "dialogs/DialogEx.h"

class QLineEdit;
class QTreeWidget;

namespace wbq::gui {

class CAdoCombo;

// "Zuordnungsregeln": the texts that give imported statement rows their
// kind, for every account or for one.
class CImpRuleDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 230;
    // accountId: the account proposed for a new rule (0: every account)
    CImpRuleDlg(const GuiContext& context, Database& db, qint64 accountId, QWidget* parent);

    bool start(); // false after a reported database error
    bool changed() const { return changed_; }

    QTreeWidget* list() const { return list_; }
    QLineEdit* textEdit() const { return text_; }
    CAdoCombo* kindList() const { return kinds_; }
    CAdoCombo* accountList() const { return accounts_; }

public slots:
    void addRule();
    void deleteRule();

private:
    bool fillList();

    Database& db_;
    qint64 accountId_;
    QTreeWidget* list_;
    QLineEdit* text_;
    CAdoCombo* kinds_;
    CAdoCombo* accounts_;
    bool changed_ = false;
};

} // namespace wbq::gui
