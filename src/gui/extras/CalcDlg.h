/*
 * Declares the calculator dialog; its result is a copy made on accepting, not a live view of the
 * calculator.
 */
#pragma once

#include "dialogs/DialogEx.h"

namespace wbq::gui {

class CCalculatorCtrl;

// "Rechner": the calculator; "Ergebnis übernehmen" hands its value back.
class CCalcDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 223;
    CCalcDlg(const GuiContext& context, QWidget* parent);

    CCalculatorCtrl* calculator() const { return calculator_; }
    double result() const { return result_; }

public slots:
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CCalculatorCtrl* calculator_;
    // Stays 0 when the dialog is cancelled.
    double result_ = 0;
};

} // namespace wbq::gui
