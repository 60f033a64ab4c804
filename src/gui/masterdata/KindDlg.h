#pragma once

#include "MaintenanceDlg.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace wbq::gui {

// "Belegarten": the kinds of the data file with direction, remark and symbol.
class CKindDlg : public CMaintenanceDlg {
    Q_OBJECT
public:
    static constexpr int Id = 142;
    CKindDlg(const GuiContext& context, Database& db, QWidget* parent);

    // "Bitte zuerst mind. ein Konto anlegen !!!" without accounts; false then.
    bool start();

    QLineEdit* nameEdit() const { return name_; }
    QPlainTextEdit* remarkEdit() const { return remark_; }
    QRadioButton* expenseButton() const { return expense_; }
    QRadioButton* incomeButton() const { return income_; }
    // "Steuer": "(keine)" or a line of this year's catalogue (its code as data)
    QComboBox* taxBox() const { return tax_; }
    int symbol() const { return symbol_; }

public slots:
    void chooseSymbol();

protected:
    bool fillList() override;
    void loadRow(QTreeWidgetItem* item) override;
    void clearFields() override;
    SaveResult saveFields(qint64 editId) override;
    // Gives the name field whatever the refused field is, so the focus goes there after a refused
    // save.
    QWidget* fieldWidget(int field) const override;
    std::optional<Refusal> checkDelete(qint64 id) override;
    void deleteRow(qint64 id) override;

private:
    void showSymbol();
    // Selects the line of this code, adding it when this year's catalogue
    // has it no longer.
    void selectTaxLine(const QString& code);

    QLineEdit* name_;
    QPlainTextEdit* remark_;
    QRadioButton* expense_;
    QRadioButton* income_;
    QPushButton* symbolButton_;
    QLabel* symbolLabel_;
    QComboBox* tax_;
    int symbol_ = 0;
};

} // namespace wbq::gui
