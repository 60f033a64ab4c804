#pragma once

#include "dialogs/DialogEx.h"

namespace wbq {
class Database;
}

class QLabel;

namespace wbq::gui {

class CAdoList;

// "Auswahl Kontonummer": chooses an account.
class CSelKtnrDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 196;
    CSelKtnrDlg(const GuiContext& context, Database& db, QWidget* parent);

    // Without accounts the message is shown and the list stays empty; false
    // only when the list could not be filled.
    bool start();
    // What the user is asked (the statement whose account is chosen).
    void setQuestion(const QString& text);
    qint64 accountId() const { return accountId_; } // -1 until one is chosen
    CAdoList* list() const { return list_; }

public slots:
    void accept() override;

private:
    Database& db_;
    CAdoList* list_;
    QLabel* question_;
    qint64 accountId_ = -1;
};

} // namespace wbq::gui
