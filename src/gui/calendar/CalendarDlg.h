#pragma once

#include <QDialog>

class QAction;

namespace wbq {
class CWBQDoc;
}

namespace wbq::gui {

struct GuiContext;
class CCalendarView;

// "Kalenderansicht": the modeless calendar of one document window, placed
// over it, with the menu "Datei" (Schließen), "Ansicht" (Summenzeilen) and
// "?" (Hilfe).
class CCalendarDlg : public QDialog {
    Q_OBJECT
public:
    CCalendarDlg(const GuiContext& context, CWBQDoc& document, QWidget* documentWindow);

    CCalendarView* view() const { return view_; }
    QAction* sumRowsAction() const { return sums_; }

private:
    CCalendarView* view_;
    QAction* sums_;
};

} // namespace wbq::gui
