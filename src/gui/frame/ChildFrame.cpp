/*
 * Forms the window of one open document: the voucher list under its message bar, with the title,
 * navigation, budget and history panes docked around it. The account chosen in the message bar is
 * the shared state: the balance and the bank comparison are computed for it, and choosing another
 * one reruns the list and informs the history chart. Changes arrive through refresh as a set of
 * bits, where hidden charts are only marked stale. Closing first shuts the windows that belong to
 * the document and then emits aboutToClose.
 */
#include "ChildFrame.h"
#include "reconcile/Reconciliation.h"

#include "ChartViewer.h"
#include "budget/BudgetView.h"
#include "budget/ProcessView.h"

#include "Commands.h"
#include "MessageBar.h"
#include "WaitCursor.h"
#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/GuiContext.h"
#include "data/DbError.h"
#include "data/DocumentHooks.h"
#include "data/ErrorReport.h"
#include "data/WBQDoc.h"
#include "navigation/NaviView.h"
#include "navigation/VoucherQuery.h"
#include "vouchers/WBQView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace wbq::gui {

CChildFrame::CChildFrame(const GuiContext& context, CWBQDoc& document, QWidget* parent)
    : QMainWindow(parent), context_(context), document_(document) {
    setObjectName(QStringLiteral("ChildFrame"));
    setWindowTitle(QStringLiteral("%1 (%2)").arg(document.clientName(), document.fileTitle()));
    setDockOptions(QMainWindow::AnimatedDocks);

    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    messageBar_ = new CWBQMessageBar(centre);
    view_ = new CWBQView(context, document, *this);
    view_->setParent(centre);
    list_ = view_;
    connect(view_, &CWBQView::selectionChanged, this, &CChildFrame::listSelectionChanged);
    layout->addWidget(messageBar_);
    layout->addWidget(list_, 1);
    setCentralWidget(centre);

    // Panes in the order title, history, navigation, budget.
    QDockWidget* title = addPane(TitlePane, QString(), Qt::TopDockWidgetArea,
                                 QDockWidget::NoDockWidgetFeatures, {210, 30});
    // An empty widget as title bar takes away the caption strip, so the pane shows nothing but its
    // label.
    title->setTitleBarWidget(new QWidget(title));
    title_ = new QLabel(title);
    title_->setObjectName(QStringLiteral("titleText"));
    title_->setTextFormat(Qt::RichText);
    title_->setContentsMargins(6, 4, 6, 4);
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // a long caption gives way
    title->setWidget(title_);
    QDockWidget* historyPane =
        addPane(HistoryPane, QStringLiteral("Verlauf"), Qt::BottomDockWidgetArea,
                QDockWidget::DockWidgetClosable, {210, 160});
    QDockWidget* navigation =
        addPane(NavigationPane, QStringLiteral("Navigation"), Qt::LeftDockWidgetArea,
                QDockWidget::NoDockWidgetFeatures, {210, 120});
    QDockWidget* budget = addPane(BudgetPane, QStringLiteral("Budget"), Qt::LeftDockWidgetArea,
                                  QDockWidget::DockWidgetClosable, {210, 50});
    // Both panes were added to the left area; the split puts the budget below the navigation.
    splitDockWidget(navigation, budget, Qt::Vertical);
    navigation_ = new CNaviView(context, document, *this, navigation);
    // addPane put a placeholder into the dock. It is deleted here because setWidget would only
    // replace it and leave it behind as a child.
    delete navigation->widget();
    navigation->setWidget(navigation_);
    // the budget and history charts, drawn when their panes are first shown
    budget_ = new CBudgetView(context, document, *this, budget);
    // The minimum size set by addPane went with the placeholder, so the chart gets it again: {210,
    // 50} halved is 105 x 25.
    budget_->setMinimumSize(105, 25);
    delete budget->widget();
    budget->setWidget(budget_);
    history_ = new CProcessView(context, document, *this, historyPane);
    history_->setMinimumSize(105, 80);
    delete historyPane->widget();
    historyPane->setWidget(history_);

    // activated comes only from a choice by the user, so filling the selector or setting its index
    // in code does not run this.
    connect(messageBar_->accountSelector(), QOverload<int>::of(&QComboBox::activated), this,
            [this](int) {
                refresh(RefreshList);
                computeBalance();
                if (history_)
                    history_->accountChosen();
                list_->setFocus();
            });
    QComboBox* selector = messageBar_->accountSelector();
    selector->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(selector, &QWidget::customContextMenuRequested, this, [this, selector](QPoint pos) {
        if (QMenu* menu = accountMenu())
            menu->exec(selector->mapToGlobal(pos));
    });
}

// Built at the first call and then kept, so the commands must exist in the main window by that
// time. The menu only refers to these actions and does not own them. Null tells the caller that
// there is nothing to show.
QMenu* CChildFrame::accountMenu() {
    if (!accountMenu_) {
        accountMenu_ = new QMenu(QStringLiteral("Konto"), this);
        for (int id : {int(ID_RECONCILE), int(ID_ACCOUNTS)})
            if (QAction* a = window()->findChild<QAction*>(QStringLiteral("cmd%1").arg(id)))
                accountMenu_->addAction(a);
    }
    return accountMenu_->isEmpty() ? nullptr : accountMenu_;
}

QDockWidget* CChildFrame::addPane(int id, const QString& caption, Qt::DockWidgetArea area,
                                  QDockWidget::DockWidgetFeatures features, const QSize& size) {
    auto* dock = new QDockWidget(caption, this);
    dock->setObjectName(QStringLiteral("pane%1").arg(id));
    dock->setFeatures(features);
    dock->setAllowedAreas(Qt::AllDockWidgetAreas);
    auto* content = new QWidget(dock);
    content->setObjectName(QStringLiteral("paneContent%1").arg(id));
    // Half the given size is the least the pane can shrink to: {210, 160} allows 105 x 80.
    content->setMinimumSize(size.width() / 2, size.height() / 2);
    content->setFocusPolicy(Qt::StrongFocus);
    dock->setWidget(content);
    dock->setProperty("initialSize", size);
    addDockWidget(area, dock);
    connect(dock->toggleViewAction(), &QAction::toggled, this,
            [this, id] { emit paneToggled(id); });
    panes_.insert(id, dock);
    return dock;
}

// The entry for all accounts carries the id 0 and is added before the database is read. After a
// reported error the selector therefore still has a valid choice.
bool CChildFrame::fillAccountSelector() {
    QComboBox* selector = messageBar_->accountSelector();
    selector->clear();
    selector->addItem(QStringLiteral("[Alle Konten]"), 0);
    selector->setCurrentIndex(0);
    WaitCursor wait;
    try {
        for (const AccountChoice& a : AccountChoices(*document_.connection()))
            selector->addItem(a.text, a.id);
        return true;
    } catch (const DbError& e) {
        WBQ_REPORT_COM_ERROR(context_.prompter, context_.app.log(), e);
        return false;
    }
}

// A selector without a current entry gives an invalid value, which becomes 0 and so means all
// accounts.
int CChildFrame::selectedAccount() const {
    return messageBar_->accountSelector()->currentData().toInt();
}

// Leaves out the entry for all accounts.
int CChildFrame::accountCount() const {
    return messageBar_->accountSelector()->count() - 1;
}

// An error is reported and the message bar keeps what it showed last. If only the bank comparison
// fails, the new balance is already in place.
void CChildFrame::computeBalance() {
    try {
        balance_ = ComputeBalance(*document_.connection(), selectedAccount());
        messageBar_->showBalance(balance_);
        // for one account: what its bank last said beside the program
        const auto bank = selectedAccount() > 0
                              ? CompareWithBank(*document_.connection(), selectedAccount())
                              : std::nullopt;
        // Without a comparison the text is empty and the state counts as agreeing, so no
        // difference is signalled.
        messageBar_->showBankComparison(bank ? bank->text() : QString(),
                                        bank ? bank->day.agrees() : true);
    } catch (const DbError& e) {
        WBQ_REPORT_COM_ERROR(context_.prompter, context_.app.log(), e);
    }
}

void CChildFrame::showStartSelection() {
    // The selection below is the fallback for when there is no navigation tree or its rebuild
    // returns false.
    if (navigation_ && navigation_->Rebuild())
        return;
    static const NaviNodeType startNodes[] = {NaviNodeType::Top100, NaviNodeType::CurrentMonth,
                                              NaviNodeType::CurrentQuarter,
                                              NaviNodeType::CurrentYear};
    NaviNode node;
    // A stored option outside 0 to 3 is pulled to the nearest end: 7 gives the current year, -1
    // the Top100 node.
    node.type = startNodes[qBound(0, context_.app.options().startNav, 3)];
    const VoucherSelection selection =
        NaviSelection(node, NaviMode::ByDate, context_.app.clock().today());
    setCaption(selection.caption);
    view_->FillList(selection.query);
}

void CChildFrame::drawOpenPanes() {
    if (budget_ && isPaneOpen(BudgetPane))
        budget_->Refresh();
    if (history_ && isPaneOpen(HistoryPane))
        history_->Refresh();
}

void CChildFrame::refresh(int bits) {
    // the accounts first: the list shows the chosen one, or all when it is gone
    if (bits & RefreshAccounts) {
        // Remembered by id and not by index, because filling the selector again may move the
        // account to another place.
        const int chosen = selectedAccount();
        QComboBox* selector = messageBar_->accountSelector();
        const QSignalBlocker quiet(selector);
        fillAccountSelector();
        const int index = selector->findData(chosen);
        // findData gives -1 when the account no longer exists, and the maximum turns this into 0,
        // the entry for all accounts. List and balance then still belong to the lost account, so
        // their bits are added even if the caller did not ask for them; the tests for these bits
        // must therefore stay below.
        selector->setCurrentIndex(std::max(0, index));
        if (index < 0)
            bits |= RefreshList | RefreshBalance;
    }
    // A hidden budget or history pane is drawn when it is shown again.
    if (bits & RefreshList)
        view_->FillList();
    if ((bits & RefreshNavigation) && navigation_)
        navigation_->Rebuild();
    if (bits & RefreshBalance)
        computeBalance();
    if ((bits & RefreshBudget) && budget_) {
        // isVisible is also false for an open pane while the whole frame is hidden, so the chart
        // is only marked in that case too.
        if (budget_->isVisible())
            budget_->Refresh();
        else
            budget_->markStale();
    }
    if ((bits & RefreshHistory) && history_) {
        if (history_->isVisible())
            history_->Refresh();
        else
            history_->markStale();
    }
}

QWidget* CChildFrame::chartWindow() const {
    return ownWindow(QStringLiteral("ChartDlg"));
}

bool CChildFrame::chartPaneHasFocus() const {
    QWidget* focus = QApplication::focusWidget();
    return focus && ((budget_ && budget_->isAncestorOf(focus)) ||
                     (history_ && history_->isAncestorOf(focus)));
}

void CChildFrame::setCaption(const QString& caption) {
    // Kept without markup, so that setCaptionAddition can build the label again from it.
    caption_ = caption;
    // The label reads rich text, so a "<" in the caption would be taken for a tag if it were not
    // escaped. Only a null caption clears the label.
    title_->setText(caption.isNull() ? QString()
                                     : QStringLiteral("<b>%1</b>").arg(caption.toHtmlEscaped()));
}

// Starts from the stored caption each time, so a second addition replaces the first, and the next
// setCaption drops it.
void CChildFrame::setCaptionAddition(const QString& addition) {
    title_->setText(QStringLiteral("<b>%1</b>&nbsp;&nbsp;%2")
                        .arg(caption_.toHtmlEscaped(), addition.toHtmlEscaped()));
}

QString CChildFrame::captionMarkup() const {
    return title_->text();
}

void CChildFrame::setPaneCaption(int paneId, const QString& caption) {
    if (QDockWidget* dock = pane(paneId))
        dock->setWindowTitle(caption);
}

bool CChildFrame::isPaneOpen(int paneId) const {
    const QDockWidget* dock = pane(paneId);
    // isHidden asks for the dock's own state. isVisible would call every pane closed while the
    // frame itself is not on screen.
    return dock && !dock->isHidden();
}

void CChildFrame::togglePane(int paneId) {
    if (QDockWidget* dock = pane(paneId)) {
        dock->setVisible(dock->isHidden());
        emit paneToggled(paneId);
    }
}

void CChildFrame::focusNextPane(bool forward) {
    // The round goes list, navigation, budget, history, and closed panes are skipped.
    QList<QWidget*> order{list_};
    for (int id : {NavigationPane, BudgetPane, HistoryPane})
        if (isPaneOpen(id))
            order << pane(id)->widget();
    const int current = int(order.indexOf(QApplication::focusWidget()));
    // Going back adds size - 1 instead of subtracting 1, which keeps the sum from turning
    // negative: with three entries, back from 0 is (0 + 2) % 3 = 2, and forward from 2 is 3 % 3 =
    // 0. If the focus is on none of the entries, current is -1 and the list gets it.
    const int next = int((current + (forward ? 1 : order.size() - 1)) % order.size());
    order.at(current < 0 ? 0 : next)->setFocus();
}

int CChildFrame::helpContextOfFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return 0;
    if (focus == list_ || list_->isAncestorOf(focus))
        return 4004;
    const QList<QPair<int, int>> panes = {
        {NavigationPane, 4003}, {BudgetPane, 4001}, {HistoryPane, 4002}};
    // The whole dock is tested, not just its content. The lookup is used unchecked and relies on
    // the constructor having added these panes.
    for (const auto& [id, context] : panes)
        if (pane(id)->isAncestorOf(focus))
            return context;
    return 0;
}

QWidget* CChildFrame::calendar() const {
    return ownWindow(QStringLiteral("CalendarDlg"));
}

// Names the same ids that onCommand carries out; a new command has to go into both switches.
bool CChildFrame::handles(int id) {
    switch (id) {
    case ID_BUDGET_PANE:
    case ID_HISTORY_PANE:
    case ID_REFRESH:
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
        return true;
    default:
        return false;
    }
}

bool CChildFrame::onCommand(int id) {
    switch (id) {
    case ID_BUDGET_PANE:
        togglePane(BudgetPane);
        return true;
    case ID_HISTORY_PANE:
        togglePane(HistoryPane);
        return true;
    case ID_REFRESH:
        // F5 in the navigation pane rebuilds the tree, in a chart pane redraws
        // it; elsewhere the list reruns
        if (navigation_ && navigation_->isAncestorOf(QApplication::focusWidget()))
            navigation_->Rebuild();
        else if (budget_ && budget_->isAncestorOf(QApplication::focusWidget()))
            budget_->Refresh();
        else if (history_ && history_->isAncestorOf(QApplication::focusWidget()))
            history_->Refresh();
        else
            refresh(RefreshList | RefreshBalance);
        return true;
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
        focusNextPane(id == ID_NEXT_PANE);
        return true;
    default:
        return false;
    }
}

// Children are found in the order they were added, so the last match is the newest. Windows that
// are closed but not yet deleted are passed over by the visibility test.
QWidget* CChildFrame::ownWindow(const QString& objectName) const {
    QWidget* found = nullptr;
    for (QWidget* w : findChildren<QWidget*>(objectName, Qt::FindDirectChildrenOnly))
        if (w->isWindow() && w->isVisible())
            found = w; // the newest
    return found;
}

// Floating panes and the account menu count as windows as well and are deleted with the rest, so
// this is meant only for the end of the document.
void CChildFrame::closeOwnWindows() {
    // the calendar, the charts and the print windows read this document: they
    // go before its connection does
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isWindow()) {
            // hidden at once, so that nothing reaches it; deleted once the
            // event that closes the document has returned
            w->close();
            // Runs whether or not the window accepted the close. For one that deletes itself on
            // closing, asking a second time does no harm.
            w->deleteLater();
        }
}

void CChildFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (sized_)
        return;
    // Done once only, so that showing the frame again keeps the sizes the user has set.
    sized_ = true;
    // The panes' first sizes: the navigation 210 wide, title and history as high as given.
    resizeDocks({pane(NavigationPane)}, {210}, Qt::Horizontal);
    // The two values act as shares of the column: at a height of 600 the navigation gets about 360
    // and the budget about 240.
    resizeDocks({pane(NavigationPane), pane(BudgetPane)}, {240, 160}, Qt::Vertical);
    resizeDocks({pane(TitlePane), pane(HistoryPane)}, {30, 160}, Qt::Vertical);
}

void CChildFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!sized_)
        return;
    // the list keeps most of the height: the history pane gives way first
    QDockWidget* history = pane(HistoryPane);
    if (history->isVisible() && !history->isFloating()) {
        // A quarter of the frame, but at least 90: a height of 1000 allows 250, a height of 300
        // allows 90 instead of 75. The pane is only made smaller here, never larger.
        const int most = std::max(90, height() / 4);
        if (history->height() > most)
            resizeDocks({history}, {most}, Qt::Vertical);
    }
    // the budget's bars and the tree share their column: the bars get up to
    // half of it
    QDockWidget* navigation = pane(NavigationPane);
    QDockWidget* budget = pane(BudgetPane);
    if (navigation->isVisible() && budget->isVisible() && !navigation->isFloating() &&
        !budget->isFloating() && dockWidgetArea(navigation) == dockWidgetArea(budget)) {
        const int column = navigation->height() + budget->height();
        // The chart's minimum height plus what the dock needs around its content, such as the
        // title bar. With a column of 500, a chart minimum of 180 and a dock of 120 around a
        // content of 95, this is min(250, 180 + 25) = 205, and the navigation keeps 295.
        const int wanted = std::min(column / 2, budget_->viewer()->minimumHeight() +
                                                    budget->height() - budget->widget()->height());
        // Only enlarges the budget; a pane that is already higher keeps its height.
        if (budget->height() < wanted)
            resizeDocks({navigation, budget}, {column - wanted, wanted}, Qt::Vertical);
    }
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    // The windows go before the signal, since its receivers may release the document those windows
    // read.
    closeOwnWindows();
    emit aboutToClose(this);
    event->accept();
}

} // namespace wbq::gui
