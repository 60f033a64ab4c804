#include "DialogEx.h"

#include "app/GuiContext.h"

#include <QKeyEvent>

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

} // namespace wbq::gui
