/*
 * Shows the vouchers a query selects, with sorting, grouping, a sum row, printing and the commands
 * on single vouchers. One VoucherListModel feeds two views: a tree behind a sort proxy and, when
 * grouped, a group proxy, and a table straight on the model for lists of LazyFrom vouchers or
 * more. FillList shows the first rows at once; a timer then reads the remaining IDs in portions,
 * and finishReading swaps in the whole list while keeping the user's place. Indexes of the shown
 * view must go through sourceRow and viewIndexOfSource, because the chain of proxies changes with
 * the view. The shown header carries the sort and the column widths, which showView hands from one
 * view to the other.
 */
#include "WBQView.h"
#include "data/TextUtil.h"

#include "GroupByArea.h"
#include "GroupByProxyModel.h"
#include "InOutDlg.h"
#include "LazyVoucherRows.h"
#include "ListPages.h"
#include "VoucherListModel.h"
#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/GuiContext.h"
#include "app/IconLibrary.h"
#include "app/Prompter.h"
#include "data/Conversions.h"
#include "data/DbError.h"
#include "data/DocumentHooks.h"
#include "data/ErrorReport.h"
#include "data/SqlValues.h"
#include "data/WBQDoc.h"
#include "documents/DocumentCommands.h"
#include "documents/DocumentStrip.h"
#include "documents/Documents.h"
#include "exchange/PrintOutput.h"
#include "exchange/PrintPage.h"
#include "frame/ChildFrame.h"
#include "frame/Commands.h"
#include "frame/WaitCursor.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace wbq::gui {

// Builds both views with the same behaviour and wires them to shared slots. The tree is the first
// page and so the one shown at the start; showView changes that later. No rows are read here, this
// waits for FillList.
CWBQView::CWBQView(const GuiContext& context, CWBQDoc& document, CChildFrame& frame)
    : QWidget(&frame), context_(context), document_(document), frame_(frame),
      model_(new VoucherListModel(this)), sorted_(new QSortFilterProxyModel(this)),
      grouped_(new GroupByProxyModel(this)), groupArea_(new CGroupByArea(this)),
      views_(new QStackedWidget(this)), tree_(new QTreeView(views_)),
      table_(new QTableView(views_)), empty_(new QLabel(QStringLiteral("keine Belege vorhanden"))),
      sum_(new QLabel(this)), menu_(new QMenu(this)), readTimer_(new QTimer(this)) {
    // Single shot, because readMore starts it again itself after each portion that did not end the
    // reading.
    readTimer_->setSingleShot(true);
    connect(readTimer_, &QTimer::timeout, this, &CWBQView::readMore);
    setObjectName(QStringLiteral("voucherList"));
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(tree_);
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(VoucherListModel::SortRole);
    sorted_->setSortLocaleAware(true);
    // The chain is model_, sorted_, grouped_. Grouping sits on top of the sort, so the rows inside
    // a group keep the sorted order, and sourceRow has to undo the two steps from the top down.
    grouped_->setSourceModel(sorted_);
    tree_->setHeader(new CGroupingHeader(tree_));
    tree_->setModel(sorted_);
    tree_->setObjectName(QStringLiteral("voucherTree"));
    tree_->setRootIsDecorated(false);
    tree_->setItemsExpandable(true);
    tree_->setUniformRowHeights(true); // many rows scroll smoothly
    tree_->setAllColumnsShowFocus(true);
    // sorting always goes to the flat rows, so groups keep it
    tree_->setSortingEnabled(false);
    // A very long list: a table of the tree's look straight on the rows,
    // sorted by the data file and never grouped.
    table_->setObjectName(QStringLiteral("voucherTable"));
    table_->setHorizontalHeader(new CGroupingHeader(table_));
    table_->setModel(model_);
    table_->verticalHeader()->hide();
    // The height of a row comes from the default section size alone, so no row has to be measured;
    // showView sets that size from the first row.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Lowers the floor for the row height, so that the style's own minimum does not hold rows
    // above the height showView asks for.
    table_->verticalHeader()->setMinimumSectionSize(1);
    table_->setShowGrid(false);
    table_->setWordWrap(false);
    table_->setCornerButtonEnabled(false);
    // Tab then leaves the table for the next widget instead of walking from cell to cell.
    table_->setTabKeyNavigation(false);
    // selectedRows() reports rows that are selected in all their columns, and selectedIds is built
    // on it; with single cells selected the commands would find no voucher.
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setHorizontalScrollMode(tree_->horizontalScrollMode());
    table_->horizontalHeader()->setHighlightSections(false);
    table_->horizontalHeader()->setDefaultAlignment(tree_->header()->defaultAlignment());
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(tree_), static_cast<QAbstractItemView*>(table_)}) {
        view->setAlternatingRowColors(true);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        // Mouse, wheel, resize and drag events arrive at the viewport, key presses at the view
        // itself, which is why eventFilter is installed on both.
        view->viewport()->installEventFilter(this);
        // files dropped onto a row are kept with that voucher
        view->viewport()->setAcceptDrops(true);
        view->installEventFilter(this);
        // actionTriggered comes from the user's scrolling. valueChanged would also come from
        // scrollTo in showRow and would drop the row just kept there.
        connect(view->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
                [this] { pendingRow_ = QPersistentModelIndex(); }); // the user scrolls
        connect(view->horizontalScrollBar(), &QAbstractSlider::valueChanged, this,
                &CWBQView::placeSumRow);
        connect(view, &QAbstractItemView::customContextMenuRequested, this,
                [this, view](const QPoint& pos) {
                    const QModelIndex index = view->indexAt(pos);
                    // A right click moves the current row to the one under the mouse as long as at
                    // most one row is selected. A larger selection is left alone, so that Löschen
                    // still applies to all of it.
                    if (index.isValid() && view->selectionModel()->selectedRows().size() <= 1)
                        view->setCurrentIndex(index);
                    addWindowCommands();
                    // Window commands carry an object name ("cmd" and their number) and are
                    // skipped, they keep the state the window gave them. Of the list's own
                    // commands Aktualisieren stays enabled, Beleg anzeigen needs a document, and
                    // the others need a selected voucher.
                    for (QAction* a : menu_->actions())
                        if (a->data().toInt() != ID_REFRESH && a->objectName().isEmpty())
                            a->setEnabled(a->data().toInt() == ID_SHOW_DOCUMENT
                                              ? selectionHasDocuments()
                                              : hasSelection());
                    menu_->popup(view->viewport()->mapToGlobal(pos));
                });
        connect(view, &QAbstractItemView::doubleClicked, this, [this] { editSelected(false); });
        views_->addWidget(view);
    }
    connect(groupArea_, &CGroupByArea::groupRequested, this, &CWBQView::groupBy);
    // A reset of the model makes the tree forget which rows are spanned and expanded, so both are
    // set again afterwards.
    connect(grouped_, &QAbstractItemModel::modelReset, this, &CWBQView::markGroupRows);
    setUpHeader(tree_->header());
    setUpHeader(table_->horizontalHeader());
    // shown over the empty list (a very long list is never empty)
    empty_->setParent(tree_->viewport());
    empty_->setObjectName(QStringLiteral("emptyText"));
    empty_->setAlignment(Qt::AlignCenter);
    // Clicks over the text reach the viewport below, so the context menu works in an empty list
    // too.
    empty_->setAttribute(Qt::WA_TransparentForMouseEvents);
    empty_->hide();

    // the sum row: "Summe" right-aligned in the kind's column, the sum under
    // the amounts, following the columns as they are sized, moved and scrolled
    footer_ = new QWidget(this);
    footer_->setObjectName(QStringLiteral("sumRow"));
    // its own colour through the palette: a style sheet of its own would be
    // applied again to the whole list whenever the window is re-parented
    footer_->setAutoFillBackground(true);
    QPalette footerColours = footer_->palette();
    footerColours.setColor(QPalette::Window, QColor(236, 233, 216));
    footer_->setPalette(footerColours);
    sumCaption_ = new QLabel(QStringLiteral("<b>Summe</b>"), footer_);
    sumCaption_->setObjectName(QStringLiteral("sumCaption"));
    sum_->setParent(footer_);
    footer_->setFixedHeight(fontMetrics().height() + 8);
    footer_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(groupArea_);
    layout->addWidget(views_, 1);
    layout->addWidget(footer_);

    // "Belege": the list's own commands, then those of the document and window
    for (const auto& [id, text] : std::initializer_list<std::pair<int, const char*>>{
             {ID_REFRESH, "&Aktualisieren\tF5"},
             {ID_EDIT, "&Bearbeiten"},
             {ID_COPY, "&Kopieren"},
             {ID_DELETE, "&Löschen"},
             {ID_VOUCHERS_OF_KIND, "Belege zur Belegart"},
             {ID_SHOW_DOCUMENT, "Beleg anzeigen"},
             {ID_ADD_DOCUMENT, "Beleg hinzufügen..."}}) {
        // The ID is kept as the action's data, where the context menu looks it up to decide what
        // is enabled. The lambda copies it as "id = id", since a structured binding cannot be
        // captured by its plain name in C++17.
        QAction* a = menu_->addAction(QString::fromUtf8(text));
        a->setData(id);
        connect(a, &QAction::triggered, this, [this, id = id] { onCommand(id); });
    }
    // The connection belongs to the present selection model. The tree gets a new one when its
    // model changes, so groupBy connects again.
    connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CWBQView::selectionChanged);
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CWBQView::selectionChanged);
}

// Gives the headers of tree and table the same columns and reactions, so that the state of one can
// be restored on the other. The order matters: sizes and sort indicator are set before their
// signals are connected, because placeSumRow needs footer_, which the constructor creates after
// this call.
void CWBQView::setUpHeader(QHeaderView* header) {
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Section -1 means sorted by no column: the list starts in the order the query gives.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    connect(header, &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) {
                // A very long list is sorted by the data file, since the proxy would have to read
                // every row to compare them; shorter ones are sorted in memory.
                if (model_->lazyRows())
                    sortLongList(column, order);
                else
                    sorted_->sort(column, order);
            });
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, this,
            [this, header](const QPoint& pos) {
                // It is -1 to the right of the last column, where grouping is then disabled.
                const int column = header->logicalIndexAt(pos);
                QMenu menu;
                QAction* group = menu.addAction(QStringLiteral("Nach dieser Spalte gruppieren"));
                group->setEnabled(column >= 0);
                QAction* ungroup = menu.addAction(QStringLiteral("Gruppierung aufheben"));
                ungroup->setEnabled(grouped_->groupColumn() >= 0);
                // Null when the menu is closed without a choice; it then equals neither action and
                // nothing changes.
                QAction* chosen = menu.exec(header->mapToGlobal(pos));
                if (chosen == group)
                    groupBy(column);
                else if (chosen == ungroup)
                    groupBy(-1);
            });
    header->setSectionsMovable(true);
    header->resizeSection(VoucherListModel::Direction, 30);
    header->resizeSection(VoucherListModel::Date, 110);
    header->resizeSection(VoucherListModel::Kind, 200);
    header->resizeSection(VoucherListModel::Amount, 125); // "Betrag (EUR)" and the sort arrow
    header->resizeSection(VoucherListModel::Confirmed, 42);
    header->resizeSection(VoucherListModel::Documents, 26);
    header->resizeSection(VoucherListModel::Account, 110);
    header->setStretchLastSection(true);
    connect(header, &QHeaderView::sectionResized, this, &CWBQView::placeSumRow);
    // kindWidth_ remembers the width the user gave the column. Changes made by fitColumns are left
    // out through fitting_, otherwise a window made narrow once would keep the column narrow after
    // it is widened again.
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column == VoucherListModel::Kind && !fitting_)
            kindWidth_ = size;
    });
    connect(header, &QHeaderView::sectionMoved, this, &CWBQView::placeSumRow);
    connect(header, &QHeaderView::geometriesChanged, this, &CWBQView::placeSumRow);
}

QAbstractItemView* CWBQView::itemView() const {
    return views_->currentWidget() == table_ ? static_cast<QAbstractItemView*>(table_) : tree_;
}

QHeaderView* CWBQView::header() const {
    return views_->currentWidget() == table_ ? table_->horizontalHeader() : tree_->header();
}

// Can be model_ (table), sorted_ (tree) or grouped_ (tree with groups). Callers compare the
// pointer to know how an index must be mapped.
const QAbstractItemModel* CWBQView::shownModel() const {
    return itemView()->model();
}

// Switches between tree and table and carries over columns, sort indicator and focus. Until
// setCurrentWidget runs, itemView() and header() still mean the old view, and the copying of the
// header state depends on that.
void CWBQView::showView(QAbstractItemView* view) {
    QAbstractItemView* shown = itemView();
    if (view == shown)
        return;
    // Asked before the switch, because a widget loses the focus when it is hidden.
    const bool focused = shown->hasFocus();
    QHeaderView* to = view == table_ ? table_->horizontalHeader() : tree_->header();
    // The cast to the base class is needed because QTableView declares sizeHintForRow protected.
    if (view == table_) {
        // rows as high as the tree's, set while there are few (every row is resized)
        const int height = static_cast<const QAbstractItemView*>(table_)->sizeHintForRow(0);
        if (height > 0)
            table_->verticalHeader()->setDefaultSectionSize(height);
    }
    // The tree's proxy leaves the rows of the table alone: it would map
    // each of them.
    if (view == tree_)
        sorted_->setSourceModel(model_);
    {
        // the columns as the user sized and moved them, the sort shown
        const QSignalBlocker quiet(to);
        // With signals on, the restored sort indicator would start another sort and the restored
        // widths would overwrite kindWidth_. placeSumRow misses these signals too and is therefore
        // called at the end.
        to->restoreState(header()->saveState());
    }
    if (view == table_)
        sorted_->setSourceModel(nullptr);
    views_->setCurrentWidget(view);
    setFocusProxy(view);
    if (focused)
        view->setFocus();
    placeSumRow();
}

// Appends the window's commands when the context menu is first opened. The actions stay owned by
// the window and are merely shown here, so their text, state and effect are the same in both
// places.
void CWBQView::addWindowCommands() {
    if (windowCommandsAdded_)
        return;
    windowCommandsAdded_ = true;
    menu_->addSeparator();
    for (int id : {ID_SEARCH, ID_CALENDAR, ID_CHARTS, ID_FILE_PRINT, ID_EXPORT, ID_BUDGET_PANE,
                   ID_HISTORY_PANE, ID_HELP})
        if (QAction* a = window()->findChild<QAction*>(QStringLiteral("cmd%1").arg(id)))
            menu_->addAction(a);
}

// An empty query until FillList has been given one. The account is taken from the frame at each
// call, so a changed selection there counts at once.
SqlQuery CWBQView::GetListQuery() const {
    return base_ ? base_->sql(frame_.selectedAccount()) : SqlQuery{};
}

qint64 CWBQView::listAccount() const {
    return frame_.selectedAccount();
}

// While the rest of a list is still being read, this is the number of first rows shown and not
// that of the whole list; completeList ends that state.
int CWBQView::GetListVoucherCount() const {
    return count_;
}

// Reads the list anew. A given query replaces base_ and stays in force for later calls without
// one, which is how refresh, sorting and deleting repeat the same list. Database errors are
// reported here and do not reach the caller, so the result is true in every case.
bool CWBQView::FillList(const std::optional<VoucherQuery>& query) {
    if (query)
        base_ = query;
    if (!base_)
        return true;
    const AppOptions& options = context_.app.options();
    model_->setCurrency(options.currency);
    model_->setDayName(options.dayName);
    model_->setSymbols(
        options.symbol && context_.icons && context_.icons->isLoaded() ? context_.icons : nullptr);
    // Timer and reader belong to the previous query; left running they would put its rows over the
    // new list.
    readTimer_->stop();
    reader_.reset();
    VoucherListResult result;
    bool complete = true;
    {
        WaitCursor wait;
        try {
            Database& db = *document_.connection();
            const qint64 account = frame_.selectedAccount();
            // A query with a limit is loaded in one go, without the later reading in portions.
            if (base_->limit > 0) {
                result = LoadVoucherRows(db, *base_, account, options.showKind);
            } else {
                // the newest rows first; when there are more, the whole list
                // is read after them
                result = LoadFirstVoucherRows(db, *base_, account, options.showKind, FirstRows + 1);
                // One row more than FirstRows was requested, so getting it proves that the list
                // goes on. If FirstRows were 100, 100 rows would be a complete list and 101 would
                // start the reader.
                if (result.rows.size() > FirstRows) {
                    reader_ = std::make_unique<VoucherIdReader>(db, *base_, account);
                    complete = false;
                }
            }
        } catch (const DbError& e) {
            // When loading the rows throws, result is still empty and no reader may follow, so the
            // list is shown as finished instead of waiting with the ellipsis in the sum row.
            reader_.reset();
            complete = true;
            ReportComError(context_.prompter, context_.app.log(), e, QStringLiteral("WBQView"),
                           __LINE__);
        }
    }
    showDocumentMarks();
    showRows(std::move(result), complete, true);
    // A timer of 0 fires once the waiting window events are handled, so the first rows are painted
    // before the reading goes on.
    if (reader_)
        readTimer_->start(0);
    return true;
}

// Shows rows held in memory, in the tree. first tells whether to jump to the newest voucher;
// finishReading passes false when the rows already shown stay in place.
void CWBQView::showRows(VoucherListResult result, bool complete, bool first) {
    // Count, newest row and sum are taken before the rows are moved into the model, which leaves
    // the vector without usable content. When several rows are marked newest, the last of them
    // wins.
    count_ = int(result.rows.size());
    int newestRow = -1;
    for (int i = 0; i < count_; ++i)
        if (result.rows[i].newest)
            newestRow = i;
    const double sum = result.sum;
    model_->setRows(std::move(result.rows));
    showView(tree_);
    // a list short enough is sorted as the header shows, in memory
    const QHeaderView* shown = header();
    // The header may have brought a sort column along from the table, and showLazyRows has
    // switched the proxy's sort off. Sorting again is skipped when proxy and header already agree.
    if (sorted_->sortColumn() != shown->sortIndicatorSection() ||
        sorted_->sortOrder() != shown->sortIndicatorOrder())
        sorted_->sort(shown->sortIndicatorSection(), shown->sortIndicatorOrder());
    showCountAndSum(sum, complete, newestRow, first);
}

// Shows a very long list in the table, which reads rows as they come into view. The steps depend
// on their order: ungrouping needs the old state of the tree, and count and newest row are taken
// before the IDs are moved away.
void CWBQView::showLazyRows(VoucherIds ids, double sum, qint64 newestId, bool first) {
    count_ = int(ids.size());
    const int newestRow = int(ids.indexOf(newestId));
    // neither sorted nor grouped in memory: both would read every row
    if (grouped_->groupColumn() >= 0)
        groupBy(-1);
    // the table before the rows: the tree, hidden, reads none of them
    showView(table_);
    // Switches the proxy's sort off, so that it does not sort the rows when the tree gets its
    // source model back; showRows then sorts as the header demands.
    sorted_->sort(-1);
    model_->setLazyRows(std::make_shared<LazyVoucherRows>(*document_.connection(), std::move(ids),
                                                          context_.app.options().showKind));
    showCountAndSum(sum, true, newestRow, first);
}

void CWBQView::showCountAndSum(double sum, bool complete, int newestRow, bool first) {
    // Kept for printList, which prints this value instead of adding the rows up again.
    listSum_ = sum;
    empty_->setGeometry(tree_->viewport()->rect());
    empty_->setVisible(count_ == 0);
    if (complete) {
        // The label shows rich text, so the amount is escaped. A sum of 0 counts as not negative
        // and is green.
        sum_->setText(QStringLiteral("<b><span style=\"color:%1\">%2</span></b>")
                          .arg(sum < 0 ? QStringLiteral("#CC0000") : QStringLiteral("#009900"),
                               FormatCurrency(sum).toHtmlEscaped()));
        frame_.setCaptionAddition(QStringLiteral("- (%1)").arg(VoucherCountText(count_)));
    } else {
        sum_->setText(QStringLiteral("<b>…</b>"));
        // count_ includes the one extra row that was loaded as a probe. With 101 rows loaded the
        // caption therefore says more than 100.
        frame_.setCaptionAddition(
            QStringLiteral("- (mehr als %1 …)").arg(VoucherCountText(count_ - 1)));
    }
    placeSumRow();
    // The newest voucher becomes the current row without being selected: NoUpdate leaves the
    // selection empty, yet editSelected can work on it through the current index.
    if (first && newestRow >= 0) {
        const QModelIndex index = viewIndexOfSource(model_->index(newestRow, 0));
        itemView()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        showRow(index);
    }
    // A model reset clears the selection without a signal from the selection model, so listeners
    // are told here.
    emit selectionChanged();
}

// Sorts a very long list by having the data file return the IDs in the new order. On an error the
// rows shown before stay.
void CWBQView::sortLongList(int column, Qt::SortOrder order) {
    if (!base_)
        return;
    if (column < 0) {
        FillList(); // the list's own order
        return;
    }
    VoucherIds ids;
    try {
        WaitCursor wait;
        ids = SortedVoucherIds(*document_.connection(), *base_, frame_.selectedAccount(),
                               VoucherListColumns::Column(column), order == Qt::AscendingOrder);
    } catch (const DbError& e) {
        ReportComError(context_.prompter, context_.app.log(), e, QStringLiteral("WBQView"),
                       __LINE__);
        return;
    }
    // The same vouchers in another order: count and sum remain valid, so showCountAndSum is not
    // called again.
    model_->setLazyRows(std::make_shared<LazyVoucherRows>(*document_.connection(), std::move(ids),
                                                          context_.app.options().showKind));
    itemView()->scrollToTop();
    emit selectionChanged();
}

// Reads one portion for each timer tick. read returns false while more is to come; once it returns
// true the list is exchanged.
void CWBQView::readMore() {
    if (!reader_)
        return;
    try {
        if (!reader_->read(ReadPortion)) {
            readTimer_->start(0); // the window answers between the portions
            return;
        }
    } catch (const DbError& e) {
        // Without the reader the exchange does not take place and the first rows stay as they are.
        reader_.reset();
        ReportComError(context_.prompter, context_.app.log(), e, QStringLiteral("WBQView"),
                       __LINE__);
        return;
    }
    finishReading();
}

// Finishes the reading at once for callers that need every row, such as printList. Does nothing
// when the list is already complete.
void CWBQView::completeList() {
    if (!reader_)
        return;
    readTimer_->stop();
    WaitCursor wait;
    finishReading();
}

// Replaces the first rows by the whole list. It reads all it needs first, so that an error leaves
// the present list untouched, then notes the user's place, exchanges the rows and restores the
// place if the beginning is unchanged.
void CWBQView::finishReading() {
    VoucherIdList full;
    VoucherListResult rows;
    bool lazy = false;
    try {
        full = reader_->finish();
        reader_.reset();
        // A list of exactly LazyFrom vouchers already counts as very long; groupBy names LazyFrom
        // - 1 as the largest list it can group.
        lazy = int(full.ids.size()) >= LazyFrom;
        const QHeaderView* shown = header();
        // The reader delivers the list's own order. A shorter list needs no second query here, as
        // showRows sorts it in the proxy.
        if (lazy && shown->sortIndicatorSection() >= 0) // sorted by a column: by the data file
            full.ids = SortedVoucherIds(*document_.connection(), *base_, frame_.selectedAccount(),
                                        VoucherListColumns::Column(shown->sortIndicatorSection()),
                                        shown->sortIndicatorOrder() == Qt::AscendingOrder);
        if (!lazy) {
            const std::vector<qint64> all = full.ids.toVector();
            rows = LoadVoucherRowsById(*document_.connection(), all.data(), qsizetype(all.size()),
                                       context_.app.options().showKind);
            rows.sum = full.sum;
        }
    } catch (const DbError& e) {
        reader_.reset();
        ReportComError(context_.prompter, context_.app.log(), e, QStringLiteral("WBQView"),
                       __LINE__);
        return;
    }
    // The first rows shown are the first rows of the whole list: the user's
    // place in them (current row, selection, scroll position) stays.
    const int shown = count_;
    // The place is noted as rows of model_, since view and proxies may be different after the
    // exchange. This has to happen before the new rows are set, which would invalidate the
    // indexes.
    QList<int> selected;
    QAbstractItemView* before = itemView();
    for (const QModelIndex& index : before->selectionModel()->selectedRows())
        if (const int r = sourceRow(index); r >= 0)
            selected << r;
    const int current = sourceRow(before->currentIndex());
    const int currentColumn = std::max(0, before->currentIndex().column());
    const int scroll = before->verticalScrollBar()->value();
    // Compares the IDs row by row in the order of model_, so a sort in the proxy does not matter.
    // Shown 9, 8, 7 and read 9, 8, 7, 6 is the same beginning; read 10, 9, 8, 7, after a voucher
    // was added meanwhile, is not.
    bool same = int(full.ids.size()) >= shown;
    for (int r = 0; same && r < shown; ++r)
        same = full.ids[size_t(r)] == model_->id(r);
    if (lazy)
        showLazyRows(std::move(full.ids), full.sum, full.newestId, !same);
    else
        showRows(std::move(rows), true, !same);
    // The old row numbers would now point at other vouchers, so nothing is restored; the list has
    // gone to its newest voucher instead.
    if (!same)
        return;
    QAbstractItemView* view = itemView();
    {
        // Selecting row by row would tell listeners about every single row; they get one signal at
        // the end.
        const QSignalBlocker quiet(view->selectionModel());
        if (current >= 0)
            view->selectionModel()->setCurrentIndex(
                viewIndexOfSource(model_->index(current, currentColumn)),
                QItemSelectionModel::NoUpdate);
        for (const int r : selected)
            view->selectionModel()->select(viewIndexOfSource(model_->index(r, 0)),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    view->verticalScrollBar()->setValue(scroll);
    emit selectionChanged();
}

// Maps an index of whichever view is shown to its row in model_, one proxy at a time. Returns -1
// for an invalid index, a group's heading or an index of some other model, so callers test for r
// >= 0.
int CWBQView::sourceRow(const QModelIndex& viewIndex) const {
    if (!viewIndex.isValid())
        return -1;
    QModelIndex source = viewIndex;
    if (source.model() == grouped_) {
        source = grouped_->mapToSource(source);
        if (!source.isValid())
            return -1; // a group's row
    }
    if (source.model() == sorted_)
        source = sorted_->mapToSource(source);
    return source.isValid() && source.model() == model_ ? source.row() : -1;
}

void CWBQView::showRow(const QModelIndex& index) {
    // kept until the user scrolls, so that the list's final size (known only
    // once the window is laid out) gets the same start position
    pendingRow_ = QPersistentModelIndex(index);
    // Going to the top first makes the result independent of the earlier position. With room for
    // 20 rows, row 5 leaves the list at its top, while row 49 is scrolled just far enough to be
    // seen at the lower edge.
    itemView()->scrollToTop();
    itemView()->scrollTo(index, QAbstractItemView::EnsureVisible);
}

CPrintFrm* CWBQView::printWindow() const {
    return print_;
}

// Prints the rows as the shown view orders and groups them, not as the model holds them. Returns
// false when ShowPrintOutput does.
bool CWBQView::printList() {
    completeList(); // every row is printed
    PrintRows rows;
    rows.reserve(count_);
    const QAbstractItemModel* shown = shownModel();
    const auto addVoucher = [&](const QModelIndex& viewIndex) {
        const int source = sourceRow(viewIndex);
        const VoucherRow r = model_->passRow(source);
        rows.append(
            {false, {}, r.income, model_->dateText(r), r.kindText, r.amount, r.account, r.remark});
    };
    for (int i = 0; i < shown->rowCount(); ++i) {
        const QModelIndex index = shown->index(i, 0);
        // With groups a top-level row that has children is a heading and gives its text; its
        // vouchers follow below it.
        if (shown == grouped_ && shown->rowCount(index) > 0) {
            rows.append({true, index.data().toString()});
            for (int j = 0; j < shown->rowCount(index); ++j)
                addVoucher(shown->index(j, 0, index));
        } else {
            addVoucher(index);
        }
    }
    QStringList captions;
    QList<bool> right;
    // captions and right run in parallel, one entry for each printed column, so a column left out
    // must be left out of both.
    for (int c = 0; c < VoucherListModel::ColumnCount; ++c) {
        if (c == VoucherListModel::Confirmed || c == VoucherListModel::Documents)
            continue; // the printed list keeps its columns
        captions << model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        right << (c == VoucherListModel::Amount);
    }
    const QString currency = context_.app.options().currency;
    const QString sum = FormatCurrency(listSum_);
    // the whole list goes into the page file in portions
    const ListHtmlWriter table = [&](const std::function<void(const QString&)>& portion) {
        // The lambda refers to the local variables of printList and can therefore be run only
        // until printList returns.
        WriteVoucherListPrintHtml(captions, right, currency, sum, rows, portion);
    };
    // a very long list: the window shows its beginning, the print all of it
    QString beginning;
    if (rows.size() > ShownPrintRows) {
        // The sum here is that of the whole list, although only its first rows are shown.
        beginning =
            VoucherListPrintHtml(captions, right, currency, sum, rows.mid(0, ShownPrintRows)) +
            QStringLiteral("<p><i>Angezeigt werden die ersten %1 von %2 Zeilen; Drucken und "
                           "Speichern geben alle aus.</i></p>")
                .arg(moneyLocale().toString(ShownPrintRows), moneyLocale().toString(rows.size()));
    }
    // Success does not promise a print window, so print_ is tested again before it is used, here
    // and in onCommand.
    if (!ShowPrintOutput(context_, print_, &frame_, frame_.caption(), table, document_.clientName(),
                         document_.path(), QStringLiteral("WBQView"), beginning))
        return false;
    // printed and saved as PDF row by row
    if (print_)
        print_->setListPages(std::make_shared<const ListPages>(
            ListPages{document_.clientName(), frame_.caption(),
                      context_.app.clock().now().toString(QStringLiteral("dd.MM.yyyy hh:mm")),
                      captions, right, currency, sum, rows}));
    return true;
}

// Puts caption and sum so that they end where the texts of their columns end. Called whenever a
// column, the scroll position or the label text changes, and always for the header of the shown
// view.
void CWBQView::placeSumRow() {
    const QHeaderView* header = this->header();
    // The left edge of the viewport in the footer's coordinates, since the section positions count
    // from the viewport.
    const int left = itemView()->viewport()->mapTo(this, QPoint(0, 0)).x() - footer_->x();
    // the right edge of a column, less the cells' margin
    const auto rightOf = [&](int column) {
        if (header->isSectionHidden(column))
            return -1;
        return left + header->sectionViewportPosition(column) + header->sectionSize(column) - 6;
    };
    for (const auto& [label, column] : {std::pair{sumCaption_, int(VoucherListModel::Kind)},
                                        std::pair{sum_, int(VoucherListModel::Amount)}}) {
        label->adjustSize();
        const int right = rightOf(column);
        label->setVisible(right >= 0);
        // With left 0 and the initial widths, the amounts start at 30 + 110 + 200 = 340 and end at
        // 340 + 125 - 6 = 459. A sum 80 wide then stands at 379. A hidden column gives -1, which
        // hides the label.
        label->move(right - label->width(), (footer_->height() - label->height()) / 2);
    }
}

// Shrinks or widens the kind's column so that the last column keeps some room when the window
// changes its width.
void CWBQView::fitColumns() {
    QHeaderView* header = this->header();
    // The last column as it stands on the screen. The user can move columns, and it is the last
    // one shown that stretches.
    const int last = header->logicalIndex(header->count() - 1);
    int others = 0;
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c) && c != VoucherListModel::Kind && c != last)
            others += header->sectionSize(c);
    const int remarkRoom = 60;
    // With the initial widths the others take 443. A viewport of 650 leaves 650 - 443 - 60 = 147
    // for the kind; 800 would leave 297 but is held at the user's width, say 200; 500 gives -3 and
    // is raised to 80. The inner max keeps the upper bound from falling below 80, which std::clamp
    // does not allow.
    const int kind = std::clamp(itemView()->viewport()->width() - others - remarkRoom, 80,
                                std::max(80, kindWidth_));
    if (header->sectionSize(VoucherListModel::Kind) != kind) {
        fitting_ = true;
        header->resizeSection(VoucherListModel::Kind, kind);
        fitting_ = false;
    }
}

// Handles what the two views and the sum row have in common. Returning true ends the event here;
// everything else goes on to the widget as usual.
bool CWBQView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == footer_ && event->type() == QEvent::Resize)
        placeSumRow();
    QAbstractItemView* view = itemView();
    if (watched == tree_->viewport() || watched == table_->viewport()) {
        if (event->type() == QEvent::Resize) {
            empty_->setGeometry(tree_->viewport()->rect());
            // The hidden view may be resized as well, but header() and view mean the shown one, so
            // there is nothing to fit.
            if (watched != view->viewport())
                return QWidget::eventFilter(watched, event);
            fitColumns();
            // Repeats the scrolling of showRow for the new height. The model is compared because
            // the kept index may stem from before a change of view or grouping.
            if (pendingRow_.isValid() && pendingRow_.model() == view->model()) {
                view->scrollToTop();
                view->scrollTo(pendingRow_, QAbstractItemView::EnsureVisible);
            }
        } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel) {
            pendingRow_ = QPersistentModelIndex();
        } else if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // The enter and move events of a drag are derived from QDropEvent, so one cast serves
            // both.
            auto* drag = static_cast<QDropEvent*>(event);
            const QModelIndex row = view->indexAt(drag->position().toPoint());
            // Only a row with a voucher's ID takes files; the empty space below the rows gives an
            // invalid index and is refused.
            if (CarriesDocuments(drag->mimeData()) && row.data(VoucherListModel::IdRole).isValid())
                drag->acceptProposedAction();
            else
                drag->ignore();
            // Ends the event, so that the view's own drag handling does not overrule the decision.
            return true;
        } else if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            dropDocuments(view->indexAt(drop->position().toPoint()), drop->mimeData());
            drop->acceptProposedAction();
            return true;
        }
    } else if ((watched == tree_ || watched == table_) && event->type() == QEvent::KeyPress) {
        pendingRow_ = QPersistentModelIndex();
        const auto* key = static_cast<QKeyEvent*>(event);
        // Delete with a modifier, or without a selected voucher, is left to the view.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier && hasSelection()) {
            deleteSelected();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Looks at the first selected voucher alone, even when several are selected.
bool CWBQView::selectionHasDocuments() const {
    const QList<qint64> ids = selectedIds();
    return !ids.isEmpty() && model_->hasDocuments(ids.first());
}

// Keeps the dropped files with the voucher of the row. The marks are read again only when at least
// one document was added.
void CWBQView::dropDocuments(const QModelIndex& row, const QMimeData* mime) {
    const QVariant id = row.data(VoucherListModel::IdRole);
    if (!id.isValid())
        return;
    Database& db = *document_.connection();
    if (AttachDocuments(context_, db, {id.toLongLong()}, ReadDroppedDocuments(context_, mime)) > 0)
        showDocumentMarks();
}

// Reads the marks of all vouchers anew. On an error the previous marks remain, because the model
// is not touched.
void CWBQView::showDocumentMarks() {
    try {
        model_->setDocumentVouchers(VouchersWithDocuments(*document_.connection()));
    } catch (const DbError& e) {
        ReportComError(context_.prompter, context_.app.log(), e, QStringLiteral("WBQView"),
                       __LINE__);
    }
}

// The IDs come in the order of the selection, which need not be that of the list. Commands for a
// single voucher take the first.
QList<qint64> CWBQView::selectedIds() const {
    QList<qint64> ids;
    // the IDs without the rows' texts, which a very long list would read
    for (const QModelIndex& index : itemView()->selectionModel()->selectedRows())
        if (const int row = sourceRow(index); row >= 0) // group rows carry no voucher
            ids << model_->id(row);
    return ids;
}

// The way back from sourceRow. Under the table the index is returned as it is: sorted_ has no
// source model then and could not map it.
QModelIndex CWBQView::viewIndexOfSource(const QModelIndex& source) const {
    const QAbstractItemModel* shown = shownModel();
    if (shown == model_)
        return source;
    const QModelIndex sorted = sorted_->mapFromSource(source);
    return shown == grouped_ ? grouped_->mapFromSource(sorted) : sorted;
}

// Groups by a column, or ends the grouping with -1. Ending it is allowed for a very long list too.
void CWBQView::groupBy(int column) {
    if (column >= 0 && model_->lazyRows()) {
        context_.prompter.information(
            QStringLiteral("Eine Liste von %1 wird nicht gruppiert: wählen Sie eine kleinere "
                           "Auswahl (höchstens %2 Belege).")
                .arg(VoucherCountText(count_))
                .arg(moneyLocale().toString(LazyFrom - 1)));
        return;
    }
    grouped_->setGroupColumn(column);
    tree_->setModel(column >= 0 ? static_cast<QAbstractItemModel*>(grouped_) : sorted_);
    tree_->setRootIsDecorated(column >= 0);
    // Changing the tree's model brought a new selection model. When the tree was already grouped
    // and only the column changes, the old one stays, and UniqueConnection prevents a second
    // connection to it.
    connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CWBQView::selectionChanged, Qt::UniqueConnection);
    groupArea_->showGrouping(
        column >= 0 ? model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()
                    : QString());
    markGroupRows();
    // The selection went with the old selection model, without a signal from it.
    emit selectionChanged();
}

// Lets each group's heading run across all columns and opens the groups. groupBy sets the column
// before it changes the tree's model, so a reset can arrive while the tree still shows sorted_;
// that call is ignored and groupBy makes its own afterwards.
void CWBQView::markGroupRows() {
    if (tree_->model() != grouped_)
        return;
    for (int r = 0; r < grouped_->rowCount(); ++r)
        tree_->setFirstColumnSpanned(r, QModelIndex(), true);
    tree_->expandAll();
}

// Returns true for the commands handled here, even if they had nothing to do, and false for all
// others, so that the caller can pass those on.
bool CWBQView::onCommand(int id) {
    switch (id) {
    case ID_REFRESH:
        FillList();
        return true;
    case ID_EDIT:
        editSelected(false);
        return true;
    case ID_COPY:
        editSelected(true);
        return true;
    case ID_DELETE:
        deleteSelected();
        return true;
    case ID_VOUCHERS_OF_KIND:
        showKindOfSelected();
        return true;
    case ID_FILE_PRINT:
        printList();
        return true;
    case ID_FILE_PRINT_PREVIEW:
        if (printList() && print_)
            print_->preview();
        return true;
    case ID_SHOW_DOCUMENT:
    case ID_ADD_DOCUMENT:
        // the commands of the documents, also from the list's own menu
        if (QAction* a = window()->findChild<QAction*>(QStringLiteral("cmd%1").arg(id)))
            a->trigger();
        return true;
    default:
        return false;
    }
}

// Without automatic refresh neither the list nor the balance changes until the user refreshes.
void CWBQView::afterChange() {
    if (!context_.app.options().autoRefresh)
        return;
    FillList();
    frame_.computeBalance();
    frame_.refresh(RefreshBudget | RefreshHistory);
}

// Takes the first selected voucher, otherwise the current row, which is how the newest voucher can
// be opened before anything is selected. Without either, the ID is -1 and nothing happens.
void CWBQView::editSelected(bool copy) {
    const QList<qint64> ids = selectedIds();
    const QModelIndex current = itemView()->currentIndex();
    const qint64 id = !ids.isEmpty()      ? ids.first()
                      : current.isValid() ? current.data(VoucherListModel::IdRole).toLongLong()
                                          : -1;
    if (id < 0)
        return;
    CInOutDlg dlg(context_, *document_.connection(), copy ? VoucherMode::Copy : VoucherMode::Edit,
                  id, this);
    if (!dlg.start())
        return;
    const bool accepted = dlg.exec() == QDialog::Accepted;
    // For a copy booked() counts and not how the dialog was closed; an edit counts when it was
    // accepted.
    if (copy ? dlg.booked() : accepted)
        afterChange();
}

void CWBQView::deleteSelected() {
    const QList<qint64> ids = selectedIds();
    if (ids.isEmpty())
        return;
    if (!context_.prompter.askYesNo(QStringLiteral("Markierte Belege wirklich löschen?\n"
                                                   "(Transferbelege werden immer paarweise "
                                                   "gelöscht)")))
        return;
    try {
        WaitCursor wait;
        DeleteVouchers(*document_.connection(), ids);
    } catch (const DbError& e) {
        ReportComError(context_.prompter, context_.app.log(), e, QStringLiteral("WBQView"),
                       __LINE__);
    }
    // Done whatever the refresh option says and also after an error: the rows must match the data
    // file, and deleting one half of a transfer removes its other half too.
    FillList();
    frame_.computeBalance();
    if (context_.app.options().autoRefresh)
        frame_.refresh(RefreshBudget | RefreshHistory);
}

// Turns the list into that of all vouchers of the first selected voucher's kind. The catch covers
// the two lookups, since FillList reports its own errors.
void CWBQView::showKindOfSelected() {
    const QList<qint64> ids = selectedIds();
    if (ids.isEmpty())
        return;
    try {
        Database& db = *document_.connection();
        const qint64 kind = GetSqlValue(db, QStringLiteral("KIND_ID"), QStringLiteral("VOUCHER"),
                                        QStringLiteral("ID=?"), {ids.first()})
                                .toLongLong();
        const QString name = VariantToString(GetSqlValue(
            db, QStringLiteral("KNAME"), QStringLiteral("KIND"), QStringLiteral("ID=?"), {kind}));
        NaviNode node;
        node.type = NaviNodeType::Kind;
        node.id = kind;
        node.ownerText = name;
        // Set before FillList, which adds the count to the caption.
        frame_.setCaption(QStringLiteral("Belege zur Belegart '%1'").arg(name));
        // The new query becomes base_, so later refreshes stay with this kind.
        FillList(NaviSelection(node, NaviMode::ByKind, QDate()).query);
    } catch (const DbError& e) {
        ReportComError(context_.prompter, context_.app.log(), e, QStringLiteral("WBQView"),
                       __LINE__);
    }
}

} // namespace wbq::gui
