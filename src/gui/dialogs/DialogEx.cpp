#include "DialogEx.h"

#include "app/GuiContext.h"
#include "app/ScreenFit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>

namespace wbq::gui {

CDialogEx::CDialogEx(const GuiContext& context, int helpContext, QWidget* parent)
    : QDialog(parent), context_(context), helpContext_(helpContext) {
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void CDialogEx::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        context_.showHelp(helpContext_);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDialogEx::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // the title in the title bar's font, the window's buttons and the icon beside it
    const int needed =
        QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(windowTitle()) +
        150;
    const int available = screen() ? screen()->availableGeometry().width() - 40 : needed;
    if (width() < needed)
        resize(std::min(needed, available), height());
    // never larger than the screen: what does not fit at its smallest scrolls
    ScrollWhenTooLarge(this);
    FitToScreen(this);
}

} // namespace wbq::gui
