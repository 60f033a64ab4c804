/*
 * Wraps the calculator control in a dialog whose button hands the value back. The control keeps
 * the running value, and accept() copies it into result_ before the base class ends the dialog, so
 * a caller reads result() after exec() has returned.
 */
#include "CalcDlg.h"

#include "CalculatorCtrl.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace wbq::gui {

CCalcDlg::CCalcDlg(const GuiContext& context, QWidget* parent)
    : CDialogEx(context, Id, parent), calculator_(new CCalculatorCtrl(this)) {
    setObjectName(QStringLiteral("CalcDlg"));
    setWindowTitle(QStringLiteral("Rechner"));
    calculator_->engine().setNotifyOnRepeatedEquals(true);
    calculator_->engine().setNumberFormat(QStringLiteral("%0.2f"));
    calculator_->setFonts(QStringLiteral("Gill Sans MT"), QStringLiteral("Tahoma"));
    calculator_->setDisplayColors(QColor(255, 255, 255), QColor(128, 128, 128));
    auto* take = new QPushButton(QStringLiteral("Ergebnis übernehmen"), this);
    take->setObjectName(QStringLiteral("take"));
    // A push button in a dialog is auto-default unless told otherwise, and Enter would then take
    // the result instead of computing it.
    take->setAutoDefault(false);
    connect(take, &QPushButton::clicked, this, &CCalcDlg::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calculator_, 1);
    layout->addWidget(take);
    resize(280, 320);
    calculator_->setFocus();
}

void CCalcDlg::accept() {
    result_ = calculator_->value();
    CDialogEx::accept();
}

void CCalcDlg::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape are the calculator's keys ("=" and "CE/C").
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        // Stops here: the base dialog would otherwise treat Escape as cancel.
        event->accept();
        return;
    }
    CDialogEx::keyPressEvent(event);
}

} // namespace wbq::gui
