/*
 * Lets the user pick one symbol from a grid of icons, or drop the symbol altogether. SelectSymbol
 * runs the modal dialog and copies the number back once it was accepted, so cancelling leaves the
 * caller's value as it was. Inside the dialog symbol_ carries the result: accept takes it from the
 * selected item, removeSymbol sets it to 0.
 */
#include "IconsDlg.h"

#include "app/GuiContext.h"
#include "app/IconLibrary.h"
#include "app/Prompter.h"
#include "frame/WaitCursor.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace wbq::gui {

CIconsDlg::CIconsDlg(const GuiContext& context, const IconLibrary& icons, int symbol,
                     QWidget* parent)
    : CDialogEx(context, Id, parent), symbol_(symbol) {
    setObjectName(QStringLiteral("IconsDlg"));
    setWindowTitle(QStringLiteral("Symbolauswahl"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("symbols"));
    list_->setViewMode(QListView::IconMode);
    list_->setIconSize(QSize(32, 32));
    list_->setGridSize(QSize(56, 56));
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    {
        WaitCursor wait;
        // The range starts out empty: with 0 and -1 the loop makes no pass if GetRange leaves both
        // values alone. The last number belongs to the range, so 1 to 3 gives three items.
        int first = 0, last = -1;
        icons.GetRange(first, last);
        for (int id = first; id <= last; ++id) {
            auto* item = new QListWidgetItem(icons.GetIcon(id), QString::number(id), list_);
            item->setData(Qt::UserRole, id);
            if (id == symbol)
                list_->setCurrentItem(item);
        }
    }
    connect(list_, &QListWidget::itemDoubleClicked, this, &CIconsDlg::accept);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    // The reset role raises neither accepted nor rejected on the box, so this button needs its own
    // connection to removeSymbol.
    QPushButton* remove =
        buttons->addButton(QStringLiteral("Symbol entfernen"), QDialogButtonBox::ResetRole);
    remove->setObjectName(QStringLiteral("remove"));
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CIconsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CIconsDlg::reject);
    connect(remove, &QPushButton::clicked, this, &CIconsDlg::removeSymbol);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    resize(620, 480);
}

void CIconsDlg::accept() {
    const auto items = list_->selectedItems();
    if (items.isEmpty()) {
        context().prompter.warning(QStringLiteral("Bitte zuerst ein Symbol auswählen !!!"));
        return;
    }
    symbol_ = items.first()->data(Qt::UserRole).toInt();
    CDialogEx::accept();
}

void CIconsDlg::removeSymbol() {
    // The base class's accept is called directly, because the override would ask for a selection
    // and replace the 0 by the selected number.
    symbol_ = 0;
    CDialogEx::accept();
}

bool SelectSymbol(const GuiContext& context, int& symbol, QWidget* parent) {
    if (!context.icons || !context.icons->isLoaded())
        return false;
    CIconsDlg dlg(context, *context.icons, symbol, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    symbol = dlg.symbol();
    return true;
}

} // namespace wbq::gui
