#pragma once

#include "budget/BudgetStatus.h"

#include <QPointer>
#include <QWidget>

namespace wbq {
class CWBQDoc;
}
namespace wbq::charts {
class CChartViewer;
}

namespace wbq::gui {

struct GuiContext;
class CChildFrame;
class CPrintFrm;

// The budget pane: how far each budget valid today has been used, and the
// balance of all expenses against all income. A click on a budget lists its
// vouchers and shows its history; a click elsewhere goes back.
class CBudgetView : public QWidget {
    Q_OBJECT
public:
    static constexpr int HelpId = 4001;
    CBudgetView(const GuiContext& context, CWBQDoc& document, CChildFrame& frame, QWidget* parent);

    // Loads the bars and draws them; false after a reported database error.
    bool Refresh();
    // The figures changed while the pane was hidden: read when it is shown.
    void markStale() { loaded_ = false; }
    const QList<BudgetBar>& bars() const { return bars_; }
    charts::CChartViewer* viewer() const { return viewer_; }

    // A click on the bar with this parameter (a budget's ID; -1 or none:
    // the balance or an empty spot).
    void onBarClicked(const QVariant& parameter);
    // "Pivot": the monthly sums per budget in the print window.
    void showPivot();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const GuiContext& context_;
    CWBQDoc& document_;
    CChildFrame& frame_;
    charts::CChartViewer* viewer_;
    static constexpr int BarHeight = 19; // the least height of a legible bar
    QList<BudgetBar> bars_;
    QPointer<CPrintFrm> pivot_;
    bool loaded_ = false;
};

} // namespace wbq::gui
