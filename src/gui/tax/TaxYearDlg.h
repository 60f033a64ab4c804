#pragma once

#include "dialogs/DialogEx.h"

class QSpinBox;

namespace wbq::gui {

// "Steuerübersicht": asks for the tax year whose summary is shown (the
// year before by default: the return is made for the year past).
class CTaxYearDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 197;
    CTaxYearDlg(const GuiContext& context, QWidget* parent);

    int year() const;
    QSpinBox* yearBox() const { return year_; }

private:
    QSpinBox* year_;
};

} // namespace wbq::gui
