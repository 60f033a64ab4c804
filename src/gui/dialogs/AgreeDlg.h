#pragma once

#include "DialogEx.h"

class QCheckBox;
class QPushButton;

namespace wbq::gui {

// "Vereinbarung": must be accepted once before the program can be used.
class CAgreeDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 179;
    CAgreeDlg(const GuiContext& context, QWidget* parent);

    QCheckBox* agreeBox() const { return agree_; }
    QPushButton* continueButton() const { return continue_; }

public slots:
    void accept() override;

private:
    QCheckBox* agree_;
    QPushButton* continue_;
};

} // namespace wbq::gui
