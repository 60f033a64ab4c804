/*
 * Runs the cycle shared by the maintenance dialogs, which is either browsing the list or editing
 * one row. editing_ holds the state and updateEnabling derives the buttons, the list and the
 * fields from it. onNew and onEdit start an edit and onSave or onCancel ends it, with editId_
 * telling which row is meant and -1 a new one. A derived class creates its fields, hands them to
 * buildLayout in its constructor and supplies the database work through the virtual methods; start
 * then fills the list.
 */
#include "MaintenanceDlg.h"

#include "app/AppCore.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "frame/WaitCursor.h"
#include "vouchers/AdoList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace wbq::gui {

CMaintenanceDlg::CMaintenanceDlg(const GuiContext& context, Database& db, int helpId,
                                 const QString& title, const QString& module, QWidget* parent)
    : CDialogEx(context, helpId, parent), db_(db), list_(new CAdoList(context, this)),
      module_(module) {
    setWindowTitle(title);
    list_->setObjectName(QStringLiteral("list"));
    auto make = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default otherwise, and Enter could then press
        // whichever has the focus. Only the save button is made the default, and only while
        // editing.
        b->setAutoDefault(false);
        return b;
    };
    new_ = make("new", QStringLiteral("&Neu"));
    edit_ = make("edit", QStringLiteral("&Bearbeiten"));
    delete_ = make("delete", QStringLiteral("&Löschen"));
    save_ = make("save", QStringLiteral("&Speichern"));
    cancel_ = make("cancel", QStringLiteral("Abbrechen"));
    close_ = make("close", QStringLiteral("Schließen"));
    connect(new_, &QPushButton::clicked, this, &CMaintenanceDlg::onNew);
    connect(edit_, &QPushButton::clicked, this, &CMaintenanceDlg::onEdit);
    connect(delete_, &QPushButton::clicked, this, &CMaintenanceDlg::onDelete);
    connect(save_, &QPushButton::clicked, this, &CMaintenanceDlg::onSave);
    connect(cancel_, &QPushButton::clicked, this, &CMaintenanceDlg::onCancel);
    connect(close_, &QPushButton::clicked, this, &CMaintenanceDlg::reject);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &CMaintenanceDlg::updateEnabling);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!editing_)
            onEdit();
    });
}

void CMaintenanceDlg::buildLayout(QGridLayout* fields, const QList<QWidget*>& editWidgets,
                                  QList<QPushButton*> extraButtons) {
    // Has to be stored before setEditing at the end, which disables these widgets for browsing.
    editWidgets_ = editWidgets;
    auto* browse = new QHBoxLayout;
    for (QPushButton* b : {new_, edit_, delete_})
        browse->addWidget(b);
    for (QPushButton* b : extraButtons)
        browse->addWidget(b);
    browse->addStretch();
    browse->addWidget(close_);
    auto* edit = new QHBoxLayout;
    edit->addStretch();
    edit->addWidget(save_);
    edit->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(browse);
    layout->addLayout(fields);
    layout->addLayout(edit);
    resize(560, 480);
    setEditing(false);
}

// Kept out of the constructor because fillList is virtual and the derived part does not exist yet
// at that point.
bool CMaintenanceDlg::start() {
    return fillList();
}

// Finds a button by its object name, such as "save" or "edit", and gives null if there is none.
QPushButton* CMaintenanceDlg::button(const QString& objectName) const {
    return findChild<QPushButton*>(objectName);
}

void CMaintenanceDlg::setEditing(bool editing) {
    editing_ = editing;
    // The state is set first because updateEnabling reads it, and the focus comes last because a
    // disabled widget does not accept it.
    updateEnabling();
    if (editing && !editWidgets_.isEmpty())
        editWidgets_.first()->setFocus();
}

void CMaintenanceDlg::updateEnabling() {
    const bool rowSelected = !list_->selectedItems().isEmpty();
    // The list is locked during an edit, so the selection cannot move away from the row whose
    // values are in the fields.
    list_->setEnabled(!editing_);
    close_->setEnabled(!editing_);
    new_->setEnabled(!editing_);
    edit_->setEnabled(!editing_ && rowSelected);
    delete_->setEnabled(!editing_ && rowSelected);
    for (QPushButton* b : std::as_const(rowButtons_))
        b->setEnabled(!editing_ && rowSelected);
    save_->setEnabled(editing_);
    cancel_->setEnabled(editing_);
    save_->setDefault(editing_);
    for (QWidget* w : editWidgets_)
        w->setEnabled(editing_);
}

void CMaintenanceDlg::onNew() {
    // The fields are not cleared here; onSave and onCancel call clearFields when they end an edit.
    editId_ = -1;
    setEditing(true);
}

void CMaintenanceDlg::onEdit() {
    const auto items = list_->selectedItems();
    if (items.isEmpty())
        return;
    editId_ = CAdoList::itemId(items.first());
    loadRow(items.first());
    setEditing(true);
}

void CMaintenanceDlg::onSave() {
    SaveResult result;
    try {
        WaitCursor wait;
        result = saveFields(editId_);
    } catch (const DbError& e) {
        reportDbError(e, __LINE__);
        // Editing goes on after an error, and likewise after a refusal below, so the input is kept
        // and can be corrected or saved again.
        return;
    }
    if (result.refusal) {
        context().prompter.warning(result.refusal->message);
        if (QWidget* w = fieldWidget(result.refusal->field))
            w->setFocus();
        return;
    }
    // The id is kept because fillList reads the rows anew; the saved row is then found and
    // selected by it, also when it was just added.
    lastSaved_ = result.id;
    clearFields();
    editId_ = -1;
    setEditing(false);
    fillList();
    list_->selectId(lastSaved_);
    markChanged();
}

void CMaintenanceDlg::onCancel() {
    clearFields();
    editId_ = -1;
    setEditing(false);
}

// Asks checkDelete first, then the user, and deletes last. The checks stay inside the try block
// because they may query the database too.
void CMaintenanceDlg::onDelete() {
    const auto items = list_->selectedItems();
    if (items.isEmpty())
        return;
    QTreeWidgetItem* item = items.first();
    const qint64 id = CAdoList::itemId(item);
    try {
        if (const auto refusal = checkDelete(id)) {
            context().prompter.warning(refusal->message);
            return;
        }
        if (!context().prompter.askYesNo(QStringLiteral("Markiertes Element wirklich löschen?")))
            return;
        // Set up after the question, so that the user does not answer it under a wait cursor.
        WaitCursor wait;
        deleteRow(id);
    } catch (const DbError& e) {
        reportDbError(e, __LINE__);
        return;
    }
    // Destroying the item also takes it out of the list, which saves a new query. The selection
    // may differ afterwards, so the buttons are updated.
    delete item;
    markChanged();
    updateEnabling();
}

// An edit has to be ended by saving or cancelling before the dialog can be closed.
void CMaintenanceDlg::reject() {
    if (!editing_)
        CDialogEx::reject();
}

// The line is passed in by the caller, so the report names the place that caught the error and not
// this helper.
void CMaintenanceDlg::reportDbError(const DbError& error, int line) {
    ReportComError(context().prompter, context().app.log(), error, module_, line);
}

} // namespace wbq::gui
