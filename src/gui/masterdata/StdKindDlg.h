#pragma once

#include "dialogs/DialogEx.h"

namespace wbq {
class Database;
}

namespace wbq::gui {

class CAdoList;

// "Belegarten erstellen": the standard kinds, ticked ones become kinds.
class CStdKindDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 183;
    CStdKindDlg(const GuiContext& context, Database& db, QWidget* parent);

    bool start(); // false when the list could not be filled
    CAdoList* list() const { return list_; }
    void setAllChecked(bool checked);

public slots:
    void accept() override;

private:
    Database& db_;
    CAdoList* list_;
};

} // namespace wbq::gui
