/*
 * Lets the user choose and order the quick access commands and edit the shortcuts, and brings both
 * back at the next start. The constructor copies the current state into a list and a table, and
 * nothing outside the dialog changes until accept(). That applies the state to the ribbon and the
 * actions first and then saves it, so Cancel needs no undoing. RestoreCommandBars() is the
 * counterpart that create() runs once the ribbon exists.
 */
#include "CustomizeDlg.h"

#include "CommandRegistry.h"
#include "RibbonBar.h"

#include "app/AppOptions.h"
#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QListWidget>

#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace wbq::gui {

namespace {

// text() returns a copy, so the action keeps its '&'; "Druck&vorschau" is listed as
// "Druckvorschau".
QString plainText(const QAction* a) {
    return a->text().remove(QLatin1Char('&'));
}

} // namespace

CCustomizeDlg::CCustomizeDlg(const GuiContext& context, CommandRegistry& commands,
                             CRibbonBar& ribbon, QWidget* parent)
    : CDialogEx(context, 35001, parent), commands_(commands), ribbon_(ribbon) {
    setObjectName(QStringLiteral("CustomizeDlg"));
    setWindowTitle(QStringLiteral("Anpassen"));
    auto* tabs = new QTabWidget(this);

    quick_ = new QListWidget(tabs);
    quick_->setObjectName(QStringLiteral("quickAccessList"));
    const QList<int> shown = ribbon.quickAccessIds();
    // The commands already shown come first in their toolbar order, the others follow in table
    // order. With 32777 and 57600 shown, the list starts with these two and goes on with 57601.
    QList<int> order = shown;
    for (int id : commands.ids())
        if (!order.contains(id))
            order << id;
    for (int id : order) {
        QAction* a = commands.action(id);
        auto* item = new QListWidgetItem(a->icon(), plainText(a), quick_);
        item->setData(Qt::UserRole, id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        item->setCheckState(shown.contains(id) ? Qt::Checked : Qt::Unchecked);
    }
    // Dragging a row changes its place in the list, and accept() reads the places from top to
    // bottom as the toolbar's order.
    quick_->setDragDropMode(QAbstractItemView::InternalMove);
    tabs->addTab(quick_, QStringLiteral("Schnellzugriff"));

    keys_ = new QTableWidget(int(commands.ids().size()), 2, tabs);
    keys_->setObjectName(QStringLiteral("keyTable"));
    keys_->setHorizontalHeaderLabels({QStringLiteral("Befehl"), QStringLiteral("Tastenkürzel")});
    keys_->horizontalHeader()->setStretchLastSection(true);
    keys_->verticalHeader()->hide();
    int row = 0;
    for (int id : commands.ids()) {
        QAction* a = commands.action(id);
        auto* name = new QTableWidgetItem(plainText(a));
        // Enabled but neither selectable nor editable: the name is a label, and its UserRole data
        // tells accept() which command the row belongs to.
        name->setFlags(Qt::ItemIsEnabled);
        name->setData(Qt::UserRole, id);
        keys_->setItem(row, 0, name);
        auto* edit = new QKeySequenceEdit(a->shortcut(), keys_);
        keys_->setCellWidget(row, 1, edit);
        ++row;
    }
    keys_->resizeColumnToContents(0);
    tabs->addTab(keys_, QStringLiteral("Tastatur"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCustomizeDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCustomizeDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    resize(480, 520);
}

void CCustomizeDlg::accept() {
    QList<int> ids;
    for (int i = 0; i < quick_->count(); ++i)
        if (quick_->item(i)->checkState() == Qt::Checked)
            ids << quick_->item(i)->data(Qt::UserRole).toInt();
    ribbon_.setQuickAccessIds(ids);
    for (int row = 0; row < keys_->rowCount(); ++row) {
        const int id = keys_->item(row, 0)->data(Qt::UserRole).toInt();
        auto* edit = static_cast<QKeySequenceEdit*>(keys_->cellWidget(row, 1));
        commands_.action(id)->setShortcut(edit->keySequence());
    }
    QSettings s = SettingsStore::userSettings();
    QStringList list;
    for (int id : ids)
        list << QString::number(id);
    // Saved as numbers in toolbar order, for instance "57600,57601".
    s.setValue(QStringLiteral("CommandBars/QuickAccess"), list.join(QLatin1Char(',')));
    // Reads the keys from the actions, so it has to follow the loop that sets them.
    commands_.saveShortcuts();
    CDialogEx::accept();
}

void RestoreCommandBars(CommandRegistry& commands, CRibbonBar& ribbon) {
    QSettings s = SettingsStore::userSettings();
    const QString saved = s.value(QStringLiteral("CommandBars/QuickAccess")).toString();
    // A user may have unchecked everything, so the test is whether the entry exists, not whether
    // it has content. Without an entry the ribbon keeps the commands it started with.
    if (s.contains(QStringLiteral("CommandBars/QuickAccess"))) {
        QList<int> ids;
        for (const QString& part : saved.split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids << part.toInt();
        ribbon.setQuickAccessIds(ids);
    }
    commands.restoreShortcuts();
}

} // namespace wbq::gui
