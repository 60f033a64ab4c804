#pragma once

#include "budget/History.h"
#include "standing/BalanceCourse.h"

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

// The history pane: 13 months of expenses against income, or of one
// budget's group against the budget, per month or running, or only the
// differences; or the chosen account's balance with its forecast
// ("Kontostand mit Vorschau").
class CProcessView : public QWidget {
    Q_OBJECT
public:
    static constexpr int HelpId = 4002;
    CProcessView(const GuiContext& context, CWBQDoc& document, CChildFrame& frame, QWidget* parent);
    ~CProcessView() override;

    // The budget to show (-1: the overall balance), then a refresh.
    void showBudget(qint64 id);
    bool Refresh();
    // The figures changed while the pane was hidden: read when it is shown.
    void markStale() { loaded_ = false; }
    void redraw(); // the last figures again (no query)

    qint64 shownBudget() const { return budget_; }
    const History& history() const { return history_; }
    bool cumulative() const { return options_.cumulative; }
    bool differences() const { return differences_; }
    bool currentYear() const { return options_.currentYear; }
    bool forecast() const { return forecast_; }
    const BalanceCourse& course() const { return course_; }
    // The view options of the context menu.
    void setCumulative(bool on);
    void toggleDifferences();
    void toggleCurrentYear();
    void setForecast(bool on);
    // The account selector chose another account.
    void accountChosen();
    charts::CChartViewer* viewer() const { return viewer_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    const GuiContext& context_;
    CWBQDoc& document_;
    CChildFrame& frame_;
    charts::CChartViewer* viewer_;
    History history_;
    HistoryOptions options_;
    bool differences_ = false;
    bool forecast_ = false;
    BalanceCourse course_;
    qint64 budget_ = -1;
    bool loaded_ = false;
};

} // namespace wbq::gui
