/*
 * Rules that give imported vouchers a kind by a text in their remark are listed, added and deleted
 * here. start() has to run before the dialog is shown: it fills both selection lists and the
 * table. Adding and deleting go straight to the database, and afterwards fillList reads the table
 * anew, so the display comes from the stored rules and not from the input. Each row carries the id
 * of its rule, which is how a deletion finds it.
 */
#include "ImpRuleDlg.h"

#include "app/AppCore.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "data/UndoHistory.h"
#include "exchange/ImportRules.h"
#include "masterdata/Accounts.h"
#include "vouchers/AdoCombo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wbq::gui {

CImpRuleDlg::CImpRuleDlg(const GuiContext& context, Database& db, qint64 accountId,
                         QWidget* parent)
    : CDialogEx(context, Id, parent), db_(db), accountId_(accountId),
      list_(new QTreeWidget(this)), text_(new QLineEdit(this)), kinds_(new CAdoCombo(context, this)),
      accounts_(new CAdoCombo(context, this)) {
    setObjectName(QStringLiteral("ImpRuleDlg"));
    setWindowTitle(QStringLiteral("Zuordnungsregeln"));
    list_->setColumnCount(3);
    list_->setHeaderLabels(
        {QStringLiteral("Suchtext"), QStringLiteral("Belegart"), QStringLiteral("Konto")});
    list_->setRootIsDecorated(false);
    // Several rows can be marked at once, and deleteRule handles them together.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setColumnWidth(0, 200);
    list_->setColumnWidth(1, 180);
    // Limits typing to the length set for rule texts, before AddImportRule sees the text.
    text_->setMaxLength(RuleTextLength);
    text_->setPlaceholderText(QStringLiteral("z. B. EDEKA"));
    text_->setToolTip(QStringLiteral(
        "Enthält die Bemerkung eines eingelesenen Belegs diesen Text (ohne Unterschied von "
        "Groß- und Kleinschreibung), erhält er die Belegart der Regel."));

    auto* add = new QPushButton(QStringLiteral("&Hinzufügen"), this);
    add->setObjectName(QStringLiteral("add"));
    connect(add, &QPushButton::clicked, this, &CImpRuleDlg::addRule);
    connect(text_, &QLineEdit::returnPressed, this, &CImpRuleDlg::addRule);
    auto* remove = new QPushButton(QStringLiteral("&Löschen"), this);
    connect(remove, &QPushButton::clicked, this, &CImpRuleDlg::deleteRule);
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    // Closing accepts the dialog and saves nothing: each rule was already stored when it was
    // added.
    connect(close, &QPushButton::clicked, this, &CImpRuleDlg::accept);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Suchtext:"), this), 0, 0);
    form->addWidget(text_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Belegart:"), this), 1, 0);
    form->addWidget(kinds_, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Konto:"), this), 2, 0);
    form->addWidget(accounts_, 2, 1);
    form->addWidget(add, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(560, 420);
}

bool CImpRuleDlg::start() {
    // Added before the accounts so that it stands at index 0, where the code below selects it. Its
    // id 0 means a rule for every account.
    accounts_->addItem(QStringLiteral("[alle Konten]"), 0);
    // The -1 stands for no preselected id. An account id above 0 is preselected, so accountId_ 7
    // proposes account 7 for a new rule. The first Fill that fails ends the start.
    if (!kinds_->Fill(db_, RuleKindChoiceQuery(), -1) ||
        !accounts_->Fill(db_, AccountChoiceQuery(), accountId_ > 0 ? accountId_ : -1, false))
        return false;
    if (accountId_ <= 0)
        accounts_->setCurrentIndex(0);
    text_->setFocus();
    return fillList();
}

// Clears the table before the load, so after a database error the old rules are no longer shown.
// Clearing also deletes the items, and pointers to them must not be used after this call.
bool CImpRuleDlg::fillList() {
    list_->clear();
    try {
        for (const ImportRule& r : LoadImportRules(db_)) {
            auto* item = new QTreeWidgetItem(
                list_, {r.text, r.kindName,
                        r.accountId > 0 ? r.accountNumber : QStringLiteral("[alle Konten]")});
            // The id is kept with the item because the visible texts need not be unique to one
            // rule.
            item->setData(0, Qt::UserRole, r.id);
        }
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("ImpRuleDlg"),
                       __LINE__);
        return false;
    }
    return true;
}

void CImpRuleDlg::addRule() {
    SaveResult saved;
    try {
        // A negative id from the account list becomes 0, a rule for every account, while a real id
        // such as 7 passes unchanged.
        saved = AddImportRule(db_, text_->text(), kinds_->selectedId(),
                              std::max<qint64>(accounts_->selectedId(), 0));
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("ImpRuleDlg"),
                       __LINE__);
        return;
    }
    // A refusal is an answer about the input and not an exception: its message is shown and the
    // input stays for correction.
    if (saved.refusal) {
        context().prompter.warning(saved.refusal->message);
        QWidget* fields[] = {text_, kinds_, accounts_};
        // The refusal's field number picks the widget: 0 text, 1 kind, 2 account. Clamping keeps
        // other numbers inside the array, so 5 would focus the account list.
        fields[std::clamp(saved.refusal->field, 0, 2)]->setFocus();
        return;
    }
    changed_ = true;
    // Only the text is emptied; kind and account stay chosen for the next rule.
    text_->clear();
    text_->setFocus();
    fillList();
}

void CImpRuleDlg::deleteRule() {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) {
        context().prompter.warning(QStringLiteral("Bitte mind. einen Eintrag markieren !!!"));
        return;
    }
    if (!context().prompter.askYesNo(QStringLiteral("Markierte Regeln löschen?")))
        return;
    try {
        // One rule passes no name of its own for the undo step, while three marked rules give "3
        // Regeln gelöscht". The step is declared before the transaction and so outlives it,
        // because locals are destroyed in reverse order.
        UndoStep step(db_, selected.size() == 1
                               ? QString()
                               : QStringLiteral("%1 Regeln gelöscht").arg(selected.size()));
        Transaction tx(db_);
        for (QTreeWidgetItem* item : selected)
            DeleteImportRule(db_, item->data(0, Qt::UserRole).toLongLong());
        // Reached only when every marked rule was deleted without an exception.
        tx.commit();
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("ImpRuleDlg"),
                       __LINE__);
    }
    changed_ = true;
    fillList();
}

} // namespace wbq::gui
