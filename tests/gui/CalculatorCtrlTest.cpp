/*
 * Operates the calculator inside its dialog with mouse and key events sent straight to the
 * control, and reads the engine's display after each calculation. The last value must come out as
 * the dialog's result.
 */
#include "extras/CalculatorCtrl.h"
#include "GuiTestEnvironment.h"
#include "extras/CalcDlg.h"

#include <QKeyEvent>
#include <QMouseEvent>

using namespace wbq;
using namespace wbq::gui;
using wbq::test::GuiTestEnvironment;

using CalculatorCtrlTest = GuiTestEnvironment;

namespace {

// Finds the button by its command through buttonRect and sends press and release at its centre, so
// the control's own hit test is exercised too.
void click(CCalculatorCtrl* calc, int command) {
    const QPointF at = calc->buttonRect(command).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, calc->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(calc, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, calc->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(calc, &release);
}

void key(QWidget* w, int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, k, m);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST_F(CalculatorCtrlTest, MouseAndKeyboardReachTheEngine) {
    CCalcDlg dlg(*context, nullptr);
    dlg.show();
    CCalculatorCtrl* calc = dlg.calculator();
    // The chain is worked off from left to right: (2 + 3) * 4 = 20, where multiplication first
    // would give 14.
    for (int command : {Calc2, CalcPlus, Calc3, CalcMultiply, Calc4, CalcEquals})
        click(calc, command);
    EXPECT_EQ(calc->engine().display(), QStringLiteral("20.00"));

    key(calc, Qt::Key_Escape); // CE/C, the dialog stays open
    EXPECT_TRUE(dlg.isVisible());
    key(calc, Qt::Key_1);
    key(calc, Qt::Key_2);
    key(calc, Qt::Key_Plus);
    key(calc, Qt::Key_3);
    key(calc, Qt::Key_Return); // "=", not the dialog's default button
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(calc->engine().display(), QStringLiteral("15.00"));

    // a repeated "=" only notifies
    int notified = 0;
    // Connected after the first "=", so the counter sees just the repeated one; the display must
    // stay at 15.00 and not become 18.00.
    QObject::connect(calc, &CCalculatorCtrl::repeatedEquals, [&] { ++notified; });
    key(calc, Qt::Key_Return);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(calc->engine().display(), QStringLiteral("15.00"));

    dlg.accept();
    EXPECT_DOUBLE_EQ(dlg.result(), 15.0);
}
