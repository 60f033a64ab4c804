/*
 * Holds the state of a dialog that moves vouchers from one kind to another or from one account to
 * another. One radio pair picks kinds or accounts, a second one expense or income, and each mode
 * has its own from and to combos and its own delete box. Construction alone is not enough: the
 * caller runs start() and goes on only if it returns true.
 */
#pragma once

#include "dialogs/DialogEx.h"

class QCheckBox;
class QRadioButton;

namespace wbq {
class Database;
}

namespace wbq::gui {

class CAdoCombo;

// "Belege verschieben": all vouchers of one kind or account to another.
class CMoveKindDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 156;
    CMoveKindDlg(const GuiContext& context, Database& db, QWidget* parent);

    bool start(); // false when the lists could not be filled

    QRadioButton* kindMode() const { return kindMode_; }
    QRadioButton* accountMode() const { return accountMode_; }
    QRadioButton* incomeButton() const { return income_; }
    CAdoCombo* fromKind() const { return fromKind_; }
    CAdoCombo* toKind() const { return toKind_; }
    CAdoCombo* fromAccount() const { return fromAccount_; }
    CAdoCombo* toAccount() const { return toAccount_; }
    QCheckBox* deleteKind() const { return deleteKind_; }
    QCheckBox* deleteAccount() const { return deleteAccount_; }

public slots:
    void move();

private:
    bool fillKinds();
    void applyMode();

    // Kept as a reference, so the database must outlive the dialog.
    Database& db_;
    // The widget pointers have no initialisers here, so the constructor has to set each one before
    // an accessor is used.
    QRadioButton* kindMode_;
    QRadioButton* accountMode_;
    QRadioButton* expense_;
    QRadioButton* income_;
    CAdoCombo* fromKind_;
    CAdoCombo* toKind_;
    CAdoCombo* fromAccount_;
    CAdoCombo* toAccount_;
    QCheckBox* deleteKind_;
    QCheckBox* deleteAccount_;
};

} // namespace wbq::gui
