#pragma once

#include "dialogs/DialogEx.h"

#include <QTime>

class QLineEdit;

namespace wbq {
class Database;
}

namespace wbq::gui {

class CDateEdit;

class CAdoCombo;

// "Transfer": moves an amount from one account to another as a pair of vouchers.
class CTransDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 220;
    CTransDlg(const GuiContext& context, Database& db, QWidget* parent);

    bool start(); // false after a reported error
    CDateEdit* dateEdit() const { return date_; }
    QLineEdit* amountEdit() const { return amount_; }
    CAdoCombo* fromList() const { return from_; }
    CAdoCombo* toList() const { return to_; }
    QLineEdit* remarkEdit() const { return remark_; }

public slots:
    void accept() override;

private:
    Database& db_;
    QTime timeOfDay_;
    CDateEdit* date_;
    QLineEdit* amount_;
    CAdoCombo* from_;
    CAdoCombo* to_;
    QLineEdit* remark_;
};

} // namespace wbq::gui
