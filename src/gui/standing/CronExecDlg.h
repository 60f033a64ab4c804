#pragma once

#include "dialogs/DialogEx.h"

class QTreeWidget;

namespace wbq {
class Database;
}

namespace wbq::gui {

// "Daueraufträge buchen": the due standing orders, offered when a data file
// opens; ticked ones are posted with every missed date.
class CCronExecDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 161;
    CCronExecDlg(const GuiContext& context, Database& db, QWidget* parent);

    // Fills the list; false when nothing is due (the dialog is not shown).
    bool start();
    QTreeWidget* list() const { return list_; }
    void setAllChecked(bool checked);

public slots:
    void post();
    void postWithoutVoucher();

private:
    bool fill();

    Database& db_;
    QTreeWidget* list_;
};

} // namespace wbq::gui
