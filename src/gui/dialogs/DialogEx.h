#pragma once

#include <QDialog>

namespace wbq::gui {

struct GuiContext;

// Base of every dialog: resizable, and F1 opens the help page of the
// dialog's number.
class CDialogEx : public QDialog {
    Q_OBJECT
public:
    CDialogEx(const GuiContext& context, int helpContext, QWidget* parent);
    int helpContext() const { return helpContext_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A small dialog is made wide enough for its whole title.
    void showEvent(QShowEvent* event) override;
    const GuiContext& context() const { return context_; }

private:
    const GuiContext& context_;
    int helpContext_;
};

} // namespace wbq::gui
