#pragma once

#include "dialogs/DialogEx.h"
#include "navigation/VoucherQuery.h"

class QLineEdit;

namespace wbq::gui {

class CDateEdit;

class CAdoCombo;

// "Belege Suchen": text, amount range, date range and account.
class CSearchDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 153;
    CSearchDlg(const GuiContext& context, Database& db, QWidget* parent);

    bool start(); // the account list; false after a reported error
    SearchCriteria criteria() const;

    QLineEdit* textEdit() const { return text_; }
    QLineEdit* amountFromEdit() const { return amountFrom_; }
    QLineEdit* amountToEdit() const { return amountTo_; }
    CDateEdit* dateFromEdit() const { return dateFrom_; }
    CDateEdit* dateToEdit() const { return dateTo_; }
    CAdoCombo* accountList() const { return accounts_; }

public slots:
    void quickRange(QuickRange range);
    // a bound that is no amount is refused with its message and focus
    void accept() override;

private:
    Database& db_;
    QLineEdit* text_;
    QLineEdit* amountFrom_;
    QLineEdit* amountTo_;
    CDateEdit* dateFrom_;
    CDateEdit* dateTo_;
    CAdoCombo* accounts_;
};

} // namespace wbq::gui
