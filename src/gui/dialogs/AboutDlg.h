#pragma once

#include "DialogEx.h"

class QLabel;

namespace wbq::gui {

// "Über WBQ": product, version text, property statement and the maker's address.
class CAboutDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 100;
    CAboutDlg(const GuiContext& context, QWidget* parent);
    QLabel* versionLabel() const { return version_; }

private:
    QLabel* version_;
};

} // namespace wbq::gui
