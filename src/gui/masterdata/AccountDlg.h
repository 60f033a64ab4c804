#pragma once

#include "MaintenanceDlg.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QValidator;
class QPlainTextEdit;

namespace wbq::gui {

// "Kontenverwaltung": the accounts of the data file.
class CAccountDlg : public CMaintenanceDlg {
    Q_OBJECT
public:
    static constexpr int Id = 163;
    CAccountDlg(const GuiContext& context, Database& db, QWidget* parent);

    QLineEdit* numberEdit() const { return number_; }
    QLineEdit* bankCodeEdit() const { return bankCode_; }
    QCheckBox* cashBox() const { return cash_; }
    QPlainTextEdit* remarkEdit() const { return remark_; }
    QLineEdit* openingEdit() const { return opening_; }
    QLineEdit* openingDayEdit() const { return openingDay_; }
    QLineEdit* limitEdit() const { return limit_; }

protected:
    bool fillList() override;
    void loadRow(QTreeWidgetItem* item) override;
    void clearFields() override;
    SaveResult saveFields(qint64 editId) override;
    QWidget* fieldWidget(int field) const override;
    std::optional<Refusal> checkDelete(qint64 id) override;
    void deleteRow(qint64 id) override;

private:
    // the bank code follows the number: a German IBAN's own, none for a cash box
    void followNumber();
    QLineEdit* number_;
    QCheckBox* cash_;
    QLabel* alsoFrom_; // the foreign IBANs whose statements go to this account
    QValidator* numberOrIban_;
    QLineEdit* bankCode_;
    QPlainTextEdit* remark_;
    QLineEdit* opening_;
    QLineEdit* openingDay_;
    QLineEdit* limit_;
};

} // namespace wbq::gui
