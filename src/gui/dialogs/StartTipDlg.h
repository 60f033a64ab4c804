#pragma once

#include "DialogEx.h"

class QCheckBox;
class QTextBrowser;

namespace wbq::gui {

// "Hinweise zur Anwendung": the first steps after creating a data file.
class CStartTipDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 189;
    static constexpr int StartPage = 190;
    CStartTipDlg(const GuiContext& context, QWidget* parent);

    // State of " diesen Dialog in Zukunft nicht mehr anzeigen".
    bool dontShowAgain() const;
    QCheckBox* dontShowBox() const { return dontShow_; }
    QTextBrowser* page() const { return page_; }

private:
    QTextBrowser* page_;
    QCheckBox* dontShow_;
};

} // namespace wbq::gui
