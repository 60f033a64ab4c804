#pragma once

#include "budget/BudgetStatus.h"
#include "budget/ChartData.h"
#include "budget/History.h"
#include "standing/BalanceCourse.h"

namespace wbq::charts {

class CChartViewer;

// The budget pane: one horizontal bar per budget in the colour of its
// threshold, the balance bar last; each bar's parameter is its budget's ID
// (-1 for the balance).
void ShowBudgetBars(CChartViewer& viewer, const QList<BudgetBar>& bars);
// The history pane: the expenses as bars and the income or budget as a
// thick translucent mark per month, or only the differences in green or red.
void ShowHistory(CChartViewer& viewer, const History& history, bool differences);
// The history pane's "Kontostand mit Vorschau": the past months' balance as
// a line, the forecast from today on dashed, and the threshold the
// forecast falls below in red.
void ShowBalanceCourse(CChartViewer& viewer, const BalanceCourse& course);
// The charts window: expenses per kind as a pie (largest first) or as
// horizontal bars, titled with the list's caption.
void ShowKindPie(CChartViewer& viewer, const QString& title, const QList<KindAmount>& kinds);
void ShowKindBars(CChartViewer& viewer, const QString& title, const QList<KindAmount>& kinds);
// The expenses of the groups over 13 months, stacked, with a legend.
void ShowGroupTrend(CChartViewer& viewer, const GroupTrend& trend);

} // namespace wbq::charts
