#pragma once

#include "dialogs/DialogEx.h"

#include <QElapsedTimer>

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

protected:
    // a blank typed within a name ("Haus Strom") searches on, and only a
    // blank on its own ticks the row
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QElapsedTimer typing_; // since the last letter typed into the list
    Database& db_;
    CAdoList* list_;
};

} // namespace wbq::gui
