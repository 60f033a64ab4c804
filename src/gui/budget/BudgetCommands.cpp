/*
 * Ties the budget, pivot, history and chart command numbers to the dialogs and panes that carry
 * them out. Each handler takes the document, the child frame and the dialog parent from the
 * CommandTarget it is given when the command runs, so one registration serves whichever window is
 * the target. The budget dialog works on the document's connection, the others on the target's
 * child frame. The chart command also brings a test of whether it can run and a text giving the
 * reason when it cannot.
 */
#include "BudgetCommands.h"

#include "BudgetDlg.h"
#include "BudgetView.h"
#include "ChartDlg.h"
#include "ProcessView.h"
#include "app/AppCore.h"
#include "app/AppOptions.h"
#include "app/GuiContext.h"
#include "data/DocumentHooks.h"
#include "data/WBQDoc.h"
#include "doc/GuiDocument.h"
#include "frame/ChildFrame.h"
#include "frame/CommandHandlers.h"
#include "frame/Commands.h"
#include "vouchers/WBQView.h"

namespace wbq::gui {

void RegisterBudgetCommands(CommandHandlers& handlers) {
    handlers.add(ID_BUDGET, {[](const CommandTarget& t) {
                                 CBudgetDlg dlg(t.context, *t.document->core().connection(),
                                                t.dialogParent());
                                 // False means the file has no groups, which has been reported
                                 // already, so the dialog is not opened.
                                 if (!dlg.startBudgets())
                                     return;
                                 dlg.exec();
                                 // The result of exec() is not used: changed() decides, however
                                 // the dialog was closed. Without automatic refresh the panes keep
                                 // their old figures.
                                 if (dlg.changed() && t.context.app.options().autoRefresh &&
                                     t.document->frame())
                                     t.document->frame()->refresh(RefreshBudget | RefreshHistory);
                             },
                             {}});
    handlers.add(ID_PIVOT,
                 {[](const CommandTarget& t) { t.child->budgetView()->showPivot(); }, {}});
    // One handler body serves both commands, with the number captured by value because the loop
    // variable is gone when it runs. It sets the state instead of toggling it, so choosing the
    // same command twice changes nothing more.
    for (int id : {int(ID_PROCESS_SPREAD), int(ID_PROCESS_CUMULATIVE)})
        handlers.add(id, {[id](const CommandTarget& t) {
                              t.child->history()->setCumulative(id == ID_PROCESS_CUMULATIVE);
                          },
                          {}});
    handlers.add(ID_PROCESS_DIFF,
                 {[](const CommandTarget& t) { t.child->history()->toggleDifferences(); }, {}});
    handlers.add(ID_PROCESS_CURYEAR,
                 {[](const CommandTarget& t) { t.child->history()->toggleCurrentYear(); }, {}});
    handlers.add(ID_PROCESS_FORECAST, {[](const CommandTarget& t) {
                                           // shown where it is asked for
                                           const bool on = !t.child->history()->forecast();
                                           // togglePane would close a pane that is open, hence the
                                           // test first. Switching the forecast off leaves the
                                           // pane as it is.
                                           if (on && !t.child->isPaneOpen(CChildFrame::HistoryPane))
                                               t.child->togglePane(CChildFrame::HistoryPane);
                                           t.child->history()->setForecast(on);
                                       },
                                       {}});
    handlers.add(ID_CHARTS, {[](const CommandTarget& t) {
                                 // one chart window per list: a new one replaces the old
                                 CChildFrame* child = t.child;
                                 if (QWidget* old = child->chartWindow())
                                     old->close();
                                 // Made with new and owned by the child, because the window stays
                                 // open after this handler returns. It is given the list's
                                 // selection and account as they are now, or a default query when
                                 // the list has no selection.
                                 auto* chart = new CChartDlg(
                                     t.context, *child->document().connection(),
                                     child->document().fileTitle(), child->caption(),
                                     child->view()->listSelection().value_or(VoucherQuery{}),
                                     child->view()->listAccount(), child);
                                 if (!chart->start())
                                     chart->close();
                             },
                             // a statement with more than one voucher
                             [](const CommandTarget& t) {
                                 // The child is tested first because the calls after it go through
                                 // the pointer.
                                 return t.child && !t.child->view()->GetListQuery().sql.isEmpty() &&
                                        t.child->view()->GetListVoucherCount() > 1;
                             },
                             {},
                             [](const CommandTarget&) {
                                 // The wording follows the count in the test above; change both
                                 // together.
                                 return QStringLiteral("die Liste zeigt weniger als zwei Belege");
                             }});
}

} // namespace wbq::gui
