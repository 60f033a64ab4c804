/*
 * Shows the budgets as bars and turns a click on a bar into a list of that budget's vouchers.
 * Refresh loads the bars from the document's database and hands them to the chart viewer; the
 * first showing triggers it. A click builds a query from the budget's period and group, fills the
 * frame's voucher list and then sets the history pane to the same budget. The pivot table is
 * separate HTML output that does not use the bars. Loading the bars, handling a click and building
 * the pivot table each catch and report DbError themselves.
 */
#include "BudgetView.h"

#include "ChartBuilders.h"
#include "ChartViewer.h"
#include "ProcessView.h"
#include "app/AppCore.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "budget/Budgets.h"
#include "budget/Pivot.h"
#include "data/Conversions.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "data/WBQDoc.h"
#include "exchange/PrintOutput.h"
#include "frame/ChildFrame.h"
#include "frame/WaitCursor.h"
#include "navigation/NaviView.h"
#include "navigation/VoucherQuery.h"
#include "vouchers/WBQView.h"

#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

namespace wbq::gui {

CBudgetView::CBudgetView(const GuiContext& context, CWBQDoc& document, CChildFrame& frame,
                         QWidget* parent)
    : QWidget(parent), context_(context), document_(document), frame_(frame),
      viewer_(new charts::CChartViewer(this)) {
    setObjectName(QStringLiteral("budgetView"));
    // each bar keeps a legible height: the pane scrolls when there is no room
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("budgetScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The viewer fills the pane but is not squeezed below its minimum height, which Refresh sets
    // from the number of bars; beyond that the pane scrolls.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(viewer_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    setFocusProxy(viewer_);
    viewer_->setFocusPolicy(Qt::StrongFocus);
    connect(viewer_, &charts::CChartViewer::clicked, this, &CBudgetView::onBarClicked);
    connect(viewer_, &charts::CChartViewer::rightClicked, this, [this](const QPoint& at) {
        viewer_->setFocus();
        // "Budget": the program's own commands, so texts and states match the ribbon
        QMenu menu(QStringLiteral("Budget"), this);
        // The actions are looked up by object name in the whole window. A command without an
        // action is left out, and a menu that stays empty is not opened.
        for (int id : {32802, 32837, 32789, 32804, 32797})
            if (QAction* a = window()->findChild<QAction*>(QStringLiteral("cmd%1").arg(id)))
                menu.addAction(a);
        if (!menu.isEmpty())
            menu.exec(at);
    });
}

void CBudgetView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!loaded_)
        Refresh(); // drawn when first shown
}

bool CBudgetView::Refresh() {
    // Set before loading, so a failed load is not repeated, with its message, at every showing. A
    // Refresh made before the first showing also spares the one in showEvent.
    loaded_ = true;
    try {
        // Lives only inside the try block, so the normal cursor is back before an error message
        // appears.
        WaitCursor wait;
        bars_ = LoadBudgetBars(*document_.connection());
    } catch (const DbError& e) {
        ReportComError(context_.prompter, context_.app.log(), e, QStringLiteral("BudgetView"),
                       __LINE__);
        // Empties the chart too, so that no outdated bars stay on view after a failed load.
        bars_.clear();
        charts::ShowBudgetBars(*viewer_, bars_);
        return false;
    }
    charts::ShowBudgetBars(*viewer_, bars_);
    viewer_->setMinimumHeight(int(bars_.size()) * BarHeight + 16);
    return true;
}

void CBudgetView::onBarClicked(const QVariant& parameter) {
    // A click that carries no value becomes -1 and is handled like the balance.
    const qint64 id = parameter.isValid() ? parameter.toLongLong() : -1;
    if (id <= 0) {
        // the balance or an empty spot: back to what the tree selects
        if (CProcessView* history = frame_.history())
            history->showBudget(-1);
        if (frame_.navigation())
            frame_.navigation()->reselect();
        return;
    }
    try {
        const auto budget = LoadBudget(*document_.connection(), id);
        // The budget may have been deleted since the bars were loaded; the click then does
        // nothing.
        if (!budget)
            return;
        VoucherQuery query;
        // The leading + on KIND_ID keeps SQLite from using an index for that term, which leaves
        // the choice to the BUDAT range.
        query.conditions << QStringLiteral("BUDAT>=? AND BUDAT<?")
                         // the period through the date index, not every voucher of the kinds
                         << QStringLiteral(
                                "+KIND_ID IN (SELECT KIND_ID FROM GRP2KIND WHERE GRP_ID=?)")
                         << QStringLiteral("+KIND_ID>0");
        // The values must follow the order of the question marks across all conditions: start,
        // end, group. The upper bound is exclusive, so the end goes through DayEndKey; the bare
        // date of a budget ending on 31 December would leave out that day's vouchers.
        query.params << budget->from.toString(Qt::ISODate) << DayEndKey(budget->to)
                     << budget->groupId;
        // the caption first: the list adds its count to it
        frame_.setCaption(QStringLiteral("Belege Budget %1").arg(budget->code));
        // The history pane follows only when the list was filled, so both show the same budget.
        if (frame_.view()->FillList(query)) {
            if (CProcessView* history = frame_.history())
                history->showBudget(id);
        }
    } catch (const DbError& e) {
        ReportComError(context_.prompter, context_.app.log(), e, QStringLiteral("BudgetView"),
                       __LINE__);
    }
}

void CBudgetView::showPivot() {
    QString html;
    try {
        WaitCursor wait;
        html = PivotTableHtml(LoadPivotTable(*document_.connection()),
                              context_.app.options().currency);
    } catch (const DbError& e) {
        ReportComError(context_.prompter, context_.app.log(), e, QStringLiteral("BudgetView"),
                       __LINE__);
        return;
    }
    // Reached only when the table was loaded and built; by now the wait cursor is gone.
    ShowPrintOutput(context_, pivot_, &frame_, QStringLiteral("Pivot-Ansicht Budget"), html,
                    document_.clientName(), document_.path(), QStringLiteral("BudgetView"));
}

} // namespace wbq::gui
