#pragma once

#include "DialogEx.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace wbq::gui {

// "Programmoptionen": edits the program's options; OK stores them.
class COptionsDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 181;
    COptionsDlg(const GuiContext& context, QWidget* parent);

    QCheckBox* box(const char* valueName) const; // by the option's value name
    QLineEdit* currencyEdit() const { return currency_; }
    QComboBox* startNodeList() const { return startNode_; }
    QLineEdit* receiptEdit() const { return receipt_; }

public slots:
    void accept() override;

private:
    QList<QCheckBox*> boxes_;
    QLineEdit* currency_;
    QComboBox* startNode_;
    QLineEdit* receipt_;
};

} // namespace wbq::gui
