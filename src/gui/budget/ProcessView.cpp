/*
 * Shows either the history of a budget or the course of an account's balance in one chart viewer,
 * with forecast_ choosing between them. Refresh() reads the figures of the chosen view into
 * history_ or course_, and redraw() paints what is held there without a query. Loading waits until
 * the pane is first shown, or shown again after markStale(). The view options are taken from the
 * user settings on construction and written back on destruction.
 */
#include "ProcessView.h"

#include "ChartBuilders.h"
#include "ChartViewer.h"
#include "app/AppCore.h"
#include "app/AppOptions.h"
#include "app/Clock.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "data/WBQDoc.h"
#include "frame/ChildFrame.h"
#include "frame/WaitCursor.h"

#include <QMenu>
#include <QSettings>
#include <QVBoxLayout>

namespace wbq::gui {

CProcessView::CProcessView(const GuiContext& context, CWBQDoc& document, CChildFrame& frame,
                           QWidget* parent)
    : QWidget(parent), context_(context), document_(document), frame_(frame),
      viewer_(new charts::CChartViewer(this)) {
    setObjectName(QStringLiteral("processView"));
    options_ = StoredHistoryOptions();
    QSettings settings = SettingsStore::userSettings();
    settings.beginGroup(QStringLiteral("Settings"));
    // Only a stored 1 switches the option on; a missing value or any other number leaves it off.
    differences_ = settings.value(QStringLiteral("ProcessDiff"), 0).toInt() == 1;
    forecast_ = settings.value(QStringLiteral("ProcessForecast"), 0).toInt() == 1;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(viewer_);
    setFocusProxy(viewer_);
    viewer_->setFocusPolicy(Qt::StrongFocus);
    connect(viewer_, &charts::CChartViewer::rightClicked, this, [this](const QPoint& at) {
        viewer_->setFocus();
        // Finds the window's action by object name, such as "cmd32802", at each click. An action
        // that is not found is left out of the menu. The menu does not own the actions, so they
        // survive its end.
        const auto command = [this](int id) {
            return window()->findChild<QAction*>(QStringLiteral("cmd%1").arg(id));
        };
        QMenu menu(QStringLiteral("Verlauf"), this);
        if (QAction* a = command(32802))
            menu.addAction(a);
        QMenu* view = menu.addMenu(QStringLiteral("Ansicht"));
        for (int id : {32828, 32829, 32834, 32843, 32862})
            if (QAction* a = command(id))
                view->addAction(a);
        for (int id : {32789, 32826, 32797})
            if (QAction* a = command(id))
                menu.addAction(a);
        menu.exec(at);
    });
}

CProcessView::~CProcessView() {
    QSettings settings = SettingsStore::userSettings();
    settings.beginGroup(QStringLiteral("Settings"));
    // Stored the other way round from the flags below: 0 is cumulative, 1 is per month.
    settings.setValue(QStringLiteral("ProcessMode"), options_.cumulative ? 0 : 1);
    settings.setValue(QStringLiteral("ProcessDiff"), differences_ ? 1 : 0);
    settings.setValue(QStringLiteral("ProcessCurYear"), options_.currentYear ? 1 : 0);
    settings.setValue(QStringLiteral("ProcessForecast"), forecast_ ? 1 : 0);
}

void CProcessView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!loaded_)
        Refresh();
}

void CProcessView::showBudget(qint64 id) {
    budget_ = id;
    forecast_ = false; // a budget's history is asked for
    Refresh();
}

bool CProcessView::Refresh() {
    // Set before loading, so a failed attempt counts too: showing the pane again does not repeat
    // the error, and only markStale() or another Refresh() reads anew.
    loaded_ = true;
    try {
        WaitCursor wait;
        // Only the visible view is loaded; the other member keeps its former content, so a change
        // of forecast_ has to be followed by Refresh().
        if (forecast_)
            course_ = LoadBalanceCourse(*document_.connection(), frame_.selectedAccount(),
                                        context_.app.clock().today());
        else
            history_ =
                LoadHistory(*document_.connection(), context_.app.clock(), budget_, options_);
    } catch (const DbError& e) {
        ReportComError(context_.prompter, context_.app.log(), e, QStringLiteral("ProcessView"),
                       __LINE__);
        // Both results are emptied and drawn, so figures from before the error do not stay on
        // screen as if they were current.
        history_ = {};
        course_ = {};
        redraw();
        return false;
    }
    // The caption comes from the loaded figures and can only be set after the query.
    frame_.setPaneCaption(CChildFrame::HistoryPane, forecast_ ? course_.caption() : history_.title);
    redraw();
    return true;
}

void CProcessView::redraw() {
    if (forecast_)
        charts::ShowBalanceCourse(*viewer_, course_);
    else
        charts::ShowHistory(*viewer_, history_, differences_);
}

void CProcessView::setForecast(bool on) {
    if (forecast_ == on)
        return;
    forecast_ = on;
    Refresh();
}

// The history is loaded without an account, so only the balance course is affected. A hidden pane
// is marked and left to showEvent(), which saves a query nobody sees.
void CProcessView::accountChosen() {
    if (!forecast_)
        return;
    if (isVisible())
        Refresh();
    else
        markStale();
}

void CProcessView::setCumulative(bool on) {
    if (options_.cumulative == on)
        return;
    // Part of the options given to LoadHistory(), so the figures must be read again; a redraw
    // alone would show the old ones.
    options_.cumulative = on;
    Refresh();
}

void CProcessView::toggleDifferences() {
    differences_ = !differences_;
    redraw(); // the same figures, another view
}

void CProcessView::toggleCurrentYear() {
    options_.currentYear = !options_.currentYear;
    Refresh();
}

} // namespace wbq::gui
