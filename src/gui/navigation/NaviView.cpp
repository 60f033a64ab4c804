/*
 * Shows the navigation tree and turns the chosen node into a voucher query for the list in the
 * frame. Rebuild creates the items and stores a NaviNode in each; apply reads that node back, has
 * NaviSelection make caption and query from it and passes both to the frame. applied_ remembers
 * the item last listed, so that repeated signals for it do not run the query again. It points into
 * the tree, so it must be reset whenever the items are deleted.
 */
#include "NaviView.h"

#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/GuiContext.h"
#include "data/Conversions.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "data/SqlValues.h"
#include "data/WBQDoc.h"
#include "frame/ChildFrame.h"
#include "frame/WaitCursor.h"
#include "vouchers/WBQView.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wbq::gui {

namespace {

constexpr int NodeRole = Qt::UserRole;

struct NodeData {
    NaviNode node;
};

// An item without stored data would yield a default node, which is why apply tests the data first.
NaviNode nodeOf(const QTreeWidgetItem* item) {
    return item->data(0, NodeRole).value<NaviNode>();
}

} // namespace

CNaviView::CNaviView(const GuiContext& context, CWBQDoc& document, CChildFrame& frame,
                     QWidget* parent)
    : QWidget(parent), context_(context), document_(document), frame_(frame),
      toolBar_(new QToolBar(this)), tree_(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("naviView"));
    tree_->setObjectName(QStringLiteral("naviTree"));
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(true);
    toolBar_->setIconSize(QSize(16, 16));
    const struct {
        NaviMode mode;
        const char* text;
        const char* icon;
    } modes[] = {{NaviMode::ByDate, "nach Datum", "navi-date"},
                 {NaviMode::ByKind, "nach Belegart", "navi-kind"},
                 {NaviMode::ByGroup, "nach Beleggruppe", "navi-group"}};
    for (const auto& m : modes) {
        QAction* a = toolBar_->addAction(
            QIcon(QStringLiteral(":/theme/icons/16/%1.png").arg(QLatin1String(m.icon))),
            QString::fromUtf8(m.text));
        // Being checkable also marks the mode buttons: the loops that update the check marks skip
        // the separator and the refresh button by it.
        a->setCheckable(true);
        a->setData(int(m.mode));
        // The mode is copied into the lambda, since the table it comes from ends with the
        // constructor.
        connect(a, &QAction::triggered, this, [this, mode = m.mode] { setMode(mode); });
    }
    toolBar_->addSeparator();
    connect(toolBar_->addAction(QIcon(QStringLiteral(":/theme/icons/16/view-refresh.png")),
                                QStringLiteral("Aktualisieren")),
            &QAction::triggered, this, &CNaviView::Rebuild);
    // The first signal covers keyboard moves, the second clicks on an item that is already
    // current. A click on another item raises both, and applied_ makes the second call do nothing.
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { apply(item); });
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { apply(item); });
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The item under the pointer becomes current first, so the list matches it before a
        // command is chosen. Over empty space the current item stays.
        if (QTreeWidgetItem* item = tree_->itemAt(pos))
            tree_->setCurrentItem(item);
        if (QMenu* menu = contextMenu())
            menu->popup(tree_->viewport()->mapToGlobal(pos));
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(tree_, 1);
    setFocusProxy(tree_);
}

// The actions are looked up once, by names such as "cmd32789", in the window that holds the pane.
// The first call must therefore come after they exist: an id not found is left out, and the menu
// is not built again.
QMenu* CNaviView::contextMenu() {
    // "Navigation": the program's own commands, so texts and states match the ribbon
    if (!menu_) {
        menu_ = new QMenu(QStringLiteral("Navigation"), this);
        for (int id : {32789, 32784, 32785, 32788, 32772, 32773, 32814, 32804, 32826, 32797}) {
            if (QAction* a = window()->findChild<QAction*>(QStringLiteral("cmd%1").arg(id)))
                menu_->addAction(a);
            // Separators after these two ids split the ten commands into groups of four, two and
            // four.
            if (id == 32788 || id == 32773)
                menu_->addSeparator();
        }
    }
    // QMenu::isEmpty ignores separators, so a menu in which no command was found gives null and
    // nothing pops up.
    return menu_->isEmpty() ? nullptr : menu_;
}

void CNaviView::setMode(NaviMode mode) {
    // Clicking the active mode's button has already unchecked it. The loop checks it again, and
    // the tree is left as it is.
    if (mode == mode_) {
        for (QAction* a : toolBar_->actions())
            if (a->isCheckable())
                a->setChecked(a->data().toInt() == int(mode_));
        return;
    }
    // Must be set before Rebuild, which reads it for the check marks and the structure.
    mode_ = mode;
    Rebuild();
}

// Adds the quarters below parent, each with its three months. Every node carries the owner's id
// and text, which are 0 and empty in the view by date.
void CNaviView::addDateStructure(QTreeWidgetItem* parent, qint64 id, const QString& ownerText,
                                 const QStringList& quarters) {
    for (const QString& group : quarters) {
        NaviNode q;
        q.type = NaviNodeType::Quarter;
        q.id = id;
        // The group text starts with a four-digit year and ends with the quarter's digit. For 2024
        // and quarter 3 the months run from 3 * 3 - 2 = 7 to 3 * 3 = 9, shown as "2024.07" to
        // "2024.09".
        q.year = group.left(4).toInt();
        q.quarter = group.right(1).toInt();
        q.ownerText = ownerText;
        auto* quarterItem = new QTreeWidgetItem(parent, {group});
        quarterItem->setData(0, NodeRole, QVariant::fromValue(q));
        for (int m = q.quarter * 3 - 2; m <= q.quarter * 3; ++m) {
            // The copy keeps year, quarter and owner; only type and month differ.
            NaviNode month = q;
            month.type = NaviNodeType::Month;
            month.month = m;
            auto* monthItem = new QTreeWidgetItem(
                quarterItem, {QStringLiteral("%1.%2").arg(q.year).arg(m, 2, 10, QLatin1Char('0'))});
            monthItem->setData(0, NodeRole, QVariant::fromValue(month));
        }
    }
}

bool CNaviView::Rebuild() {
    WaitCursor wait;
    // Keeps clearing and selecting from calling apply through the signals; the start node is
    // applied by hand at the end.
    const QSignalBlocker block(tree_);
    tree_->clear();
    // The old items are gone, and a new one could get the same address, which apply would then
    // take for already listed.
    applied_ = nullptr;
    for (QAction* a : toolBar_->actions())
        if (a->isCheckable())
            a->setChecked(a->data().toInt() == int(mode_));
    // These four must be added first and in this order, because startNav counts them as top-level
    // rows 0 to 3.
    const struct {
        NaviNodeType type;
        const char* text;
    } fixed[] = {{NaviNodeType::Top100, "Top 100"},
                 {NaviNodeType::CurrentMonth, "aktueller Monat"},
                 {NaviNodeType::CurrentQuarter, "aktuelles Quartal"},
                 {NaviNodeType::CurrentYear, "aktuelles Jahr"}};
    for (const auto& f : fixed) {
        auto* item = new QTreeWidgetItem(tree_, {QString::fromUtf8(f.text)});
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
        NaviNode node;
        node.type = f.type;
        item->setData(0, NodeRole, QVariant::fromValue(node));
    }
    // Needs a document with an open connection, as the pointer is not checked.
    Database& db = *document_.connection();
    try {
        // once the bank has reported on an account: what it has not confirmed
        if (HasTable(db, QStringLiteral("BANKBAL")) &&
            !db.ExecSql(QStringLiteral("SELECT 1 FROM BANKBAL LIMIT 1")).eof()) {
            auto* item = new QTreeWidgetItem(tree_, {QStringLiteral("nicht bestätigt")});
            item->setToolTip(0, QStringLiteral("Belege an Tagen, die die Bank schon gemeldet "
                                               "hat, die kein Kontoauszug gebucht oder "
                                               "zugeordnet hat"));
            NaviNode node;
            node.type = NaviNodeType::Unconfirmed;
            item->setData(0, NodeRole, QVariant::fromValue(node));
        }
        // this year's expenses that lack their receipt
        auto* missing = new QTreeWidgetItem(tree_, {QStringLiteral("ohne Beleg")});
        missing->setToolTip(0, QStringLiteral("Ausgaben dieses Jahres ab %1 %2 ohne Dokument "
                                              "(Betrag in den Programmoptionen)")
                                   .arg(GermanCentsText(context_.app.options().receiptCents),
                                        context_.app.options().currency));
        NaviNode withoutDocument;
        withoutDocument.type = NaviNodeType::WithoutDocument;
        // The amount is copied into the node, so a changed option reaches node and tooltip only at
        // the next Rebuild.
        withoutDocument.cents = context_.app.options().receiptCents;
        missing->setData(0, NodeRole, QVariant::fromValue(withoutDocument));
        // Read once and repeated under every kind or group, whether or not it has vouchers in a
        // quarter. Three kinds and four quarters make 12 quarter items and 36 month items.
        const QStringList quarters = QuarterGroups(db);
        if (mode_ == NaviMode::ByDate) {
            addDateStructure(tree_->invisibleRootItem(), 0, {}, quarters);
        } else {
            const bool byKind = mode_ == NaviMode::ByKind;
            for (Statement st = db.ExecSql(
                     byKind ? QStringLiteral(
                                  "SELECT ID, KNAME FROM KIND ORDER BY KNAME COLLATE GERMAN")
                            : QStringLiteral(
                                  "SELECT ID, GNAME FROM GRP ORDER BY GNAME COLLATE GERMAN"));
                 !st.eof(); st.moveNext()) {
                NaviNode owner;
                owner.type = byKind ? NaviNodeType::Kind : NaviNodeType::Group;
                owner.id = st.value(0).toLongLong();
                owner.ownerText = VariantToString(st.value(1));
                auto* item = new QTreeWidgetItem(tree_, {owner.ownerText});
                item->setData(0, NodeRole, QVariant::fromValue(owner));
                addDateStructure(item, owner.id, owner.ownerText, quarters);
            }
        }
    } catch (const DbError& e) {
        // After an error the tree keeps the items added so far, and no start node is selected or
        // applied.
        ReportComError(context_.prompter, context_.app.log(), e, QStringLiteral("NaviView"),
                       __LINE__);
        return false;
    }
    // An option outside the range is pulled to the nearest fixed node: -1 gives row 0 and 7 gives
    // row 3.
    QTreeWidgetItem* start = tree_->topLevelItem(qBound(0, context_.app.options().startNav, 3));
    tree_->setCurrentItem(start);
    apply(start);
    return true;
}

void CNaviView::apply(QTreeWidgetItem* item) {
    if (!item || item == applied_ || !item->data(0, NodeRole).isValid())
        return;
    // The date is read at each call and not kept in the tree, because a node such as "aktueller
    // Monat" stores only its type.
    const VoucherSelection selection =
        NaviSelection(nodeOf(item), mode_, context_.app.clock().today());
    frame_.setCaption(selection.caption);
    frame_.view()->FillList(selection.query);
    // Set last, so that an exception on the way leaves the item open to another try.
    applied_ = item;
}

void CNaviView::reselect() {
    // Without this reset apply would skip the item as already listed. With no current item, as
    // after clearSelection, nothing happens.
    applied_ = nullptr;
    apply(tree_->currentItem());
}

void CNaviView::clearSelection() {
    // The frame's list keeps its contents; only the tree loses its selection. As applied_ is
    // cleared too, choosing the same node again lists it anew.
    const QSignalBlocker block(tree_);
    tree_->clearSelection();
    tree_->setCurrentItem(nullptr);
    applied_ = nullptr;
}

} // namespace wbq::gui
