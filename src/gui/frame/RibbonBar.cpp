/*
 * Builds the ribbon from a fixed table that assigns command ids to groups and groups to tabs. The
 * constructor walks that table once and has makeGroup turn each entry into a framed box of
 * buttons. Ribbon buttons and quick access entries use the QAction objects of the CommandRegistry,
 * so a command's state is kept there and not in the buttons. The quick access toolbar can be
 * refilled later, whereas the tabs stay as first built.
 */
#include "RibbonBar.h"

#include "app/LazyIcon.h"

#include "CommandRegistry.h"
#include "Commands.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace wbq::gui {

namespace {

// One box on a tab. Entries with the same tab text share a page, so the text is a key as well as a
// caption and must be spelled alike in each of them.
struct Group {
    const char* tab;
    const char* name;
    QList<int> ids;
    int rows = 0; // 0: large buttons; else small ones, text beside the icon, in that many rows
};

// The order here is what the user sees: a tab takes its place from the first entry that names it,
// groups run left to right, and buttons follow their ids. makeGroup expects the registry to have
// an action for each id.
const QList<Group>& layoutTable() {
    static const QList<Group> groups = {
        {"Home", "Datei", {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_PRINT, ID_APP_ABOUT, ID_HELP}},
        {"Bearbeiten", "Rückgängig", {ID_EDIT_UNDO, ID_EDIT_REDO}, 2},
        {"Bearbeiten",
         "Belege",
         {ID_INCOME, ID_EXPENSE, ID_TRANSFER, ID_EDIT, ID_COPY, ID_SEARCH, ID_DELETE}},
        {"Bearbeiten", "Dokumente", {ID_SHOW_DOCUMENT, ID_ADD_DOCUMENT}, 2},
        {"Bearbeiten", "Bank", {ID_RECONCILE, ID_PROCESS_FORECAST}, 2},
        {"Bearbeiten",
         "Stammdaten",
         {ID_ACCOUNTS, ID_KIND, ID_KIND_GROUP, ID_KIND_TO_GROUP, ID_BUDGET, ID_CRON,
          ID_IMPORT_RULES},
         3},
        {"Ansicht", "Navigation", {ID_NAVI_DATE, ID_NAVI_KIND, ID_NAVI_GROUP}},
        {"Ansicht",
         "Fenster",
         {ID_REFRESH, ID_CALENDAR, ID_CHARTS, ID_BUDGET_PANE, ID_HISTORY_PANE, ID_WINDOW_LIST}},
        {"Ansicht", "Auswertung", {ID_TAX_SUMMARY}},
        {"Extras",
         "Datenbasis",
         {ID_CHANGE_PASSWORD, ID_REORGANIZE, ID_BACKUP, ID_EXPORT, ID_IMPORT, ID_MOVE_VOUCHERS,
          ID_DELETE_ALL}},
        {"Extras", "Programm", {ID_OPTIONS, ID_UPDATE, ID_SUDOKU}},
    };
    return groups;
}

QWidget* makeGroup(CommandRegistry& commands, const Group& group, QWidget* parent) {
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("ribbonGroup"));
    box->setProperty("groupName", QString::fromUtf8(group.name));
    box->setFrameShape(QFrame::StyledPanel);
    auto* buttons = new QGridLayout;
    buttons->setSpacing(2);
    int index = 0;
    for (int id : group.ids) {
        auto* button = new QToolButton(box);
        QAction* action = commands.action(id);
        button->setDefaultAction(action);
        // Must follow setDefaultAction, which puts the action's own text on the button.
        button->setText(CommandRegistry::caption(action));
        if (group.rows > 0) {
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setIconSize(QSize(16, 16));
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // Fills column by column: with 3 rows, index 4 lands in row 1, column 1, and index 6
            // starts column 2 at row 0.
            buttons->addWidget(button, index % group.rows, index / group.rows);
        } else {
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setIconSize(QSize(32, 32));
            button->setMinimumWidth(64);
            buttons->addWidget(button, 0, index);
        }
        ++index;
        button->setAutoRaise(true);
        // the short caption stays when the action's state changes
        QObject::connect(action, &QAction::changed, button,
                         [button, action] { button->setText(CommandRegistry::caption(action)); });
    }
    // The buttons use rows 0 to rows - 1; the empty row after them takes the spare height, so
    // small buttons stay packed at the top.
    if (group.rows > 0)
        buttons->setRowStretch(group.rows, 1);
    auto* label = new QLabel(QString::fromUtf8(group.name), box);
    label->setAlignment(Qt::AlignCenter);
    label->setObjectName(QStringLiteral("ribbonGroupLabel"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(0);
    layout->addLayout(buttons);
    layout->addWidget(label);
    return box;
}

} // namespace

// The registry is kept by reference for later toolbar changes and must outlive the ribbon. The
// menu is only attached to the button, which does not take ownership of it.
CRibbonBar::CRibbonBar(CommandRegistry& commands, QMenu* applicationMenu, QWidget* parent)
    : QWidget(parent), commands_(commands) {
    setObjectName(QStringLiteral("RibbonBar"));
    auto* appButton = new QToolButton(this);
    appButton->setObjectName(QStringLiteral("applicationButton"));
    appButton->setText(QStringLiteral("WBQ"));
    appButton->setToolTip(QStringLiteral("Anwendungsmenü"));
    appButton->setIcon(
        LazyFileIcon({{32, QStringLiteral(":/theme/icons/32/application-menu.png")}}));
    appButton->setIconSize(QSize(24, 24));
    appButton->setMenu(applicationMenu);
    appButton->setPopupMode(QToolButton::InstantPopup);

    quickAccess_ = new QToolBar(QStringLiteral("Schnellzugriff"), this);
    quickAccess_->setObjectName(QStringLiteral("quickAccess"));
    quickAccess_->setIconSize(QSize(16, 16));

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("ribbonTabs"));
    // Looks up a tab's row of groups by its text, so entries of one tab need not be adjacent in
    // the table.
    QHash<QString, QHBoxLayout*> pages;
    for (const Group& g : layoutTable()) {
        const QString tab = QString::fromUtf8(g.tab);
        if (!pages.contains(tab)) {
            auto* page = new QWidget(tabs_);
            auto* row = new QHBoxLayout(page);
            row->setContentsMargins(2, 2, 2, 2);
            tabs_->addTab(page, tab);
            pages.insert(tab, row);
        }
        // Adding the box to the row's layout makes the page its parent in place of tabs_.
        pages.value(tab)->addWidget(makeGroup(commands, g, tabs_));
    }
    // Done only after all groups are in place, so that the stretch comes last in each row and
    // pushes the groups to the left.
    for (QHBoxLayout* row : pages)
        row->addStretch();

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(appButton);
    top->addWidget(quickAccess_);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(tabs_);
    // Both calls work on widgets created above, so they come last.
    setQuickAccessIds(defaultQuickAccessIds());
    setFolded(false);
}

// Folding caps the tab widget at the height its tab bar asks for, which leaves no room for the
// pages; they are kept, and unfolding just lifts the cap.
void CRibbonBar::setFolded(bool folded) {
    folded_ = folded;
    tabs_->setMaximumHeight(folded ? tabs_->tabBar()->sizeHint().height() : QWIDGETSIZE_MAX);
    tabs_->tabBar()->setToolTip(
        folded ? QStringLiteral("Doppelklick oder Strg+F1: Menüband wieder zeigen")
               : QStringLiteral("Doppelklick oder Strg+F1: Menüband minimieren"));
}

// Closing a file and leaving the program are offered here although the ribbon table has no button
// for them.
QList<int> CRibbonBar::defaultQuickAccessIds() {
    return {ID_FILE_NEW,  ID_FILE_OPEN,  ID_FILE_PRINT, ID_EDIT_UNDO,
            ID_EDIT_REDO, ID_FILE_CLOSE, ID_APP_EXIT};
}

// Replaces the whole selection; an empty list empties the toolbar. An id without an action is left
// out of the remembered list too, so three ids with one unknown leave two in quickAccessIds.
void CRibbonBar::setQuickAccessIds(const QList<int>& ids) {
    quickAccess_->clear();
    quickIds_.clear();
    for (int id : ids)
        if (QAction* a = commands_.action(id)) {
            quickAccess_->addAction(a);
            quickIds_ << id;
        }
}

} // namespace wbq::gui
