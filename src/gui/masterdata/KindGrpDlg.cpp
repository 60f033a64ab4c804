/*
 * Maintains the groups, each with a name and a remark, on top of the shared maintenance form. The
 * base class drives the cycle and calls the overrides here for the list, the fields and the
 * database. From here the user can also open the assignment of kinds to groups, whose changes
 * count as changes of this dialog.
 */
#include "KindGrpDlg.h"

#include "Kind2GrpDlg.h"
#include "RemarkEdit.h"
#include "masterdata/Groups.h"
#include "vouchers/AdoList.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace wbq::gui {

CKindGrpDlg::CKindGrpDlg(const GuiContext& context, Database& db, QWidget* parent)
    : CMaintenanceDlg(context, db, Id, QStringLiteral("Beleggruppen"), QStringLiteral("KindGrpDlg"),
                      parent) {
    setObjectName(QStringLiteral("KindGrpDlg"));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("name"));
    name_->setMaxLength(50);
    remark_ = makeRemarkEdit(this);
    auto* assignment = new QPushButton(QStringLiteral("Gruppen-\nzuordnung"), this);
    assignment->setObjectName(QStringLiteral("assignment"));
    assignment->setAutoDefault(false);
    connect(assignment, &QPushButton::clicked, this, &CKindGrpDlg::openAssignment);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Name:"), this), 0, 0);
    fields->addWidget(name_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Bemerkung:"), this), 1, 0, Qt::AlignTop);
    fields->addWidget(remark_, 1, 1);
    // The assignment button goes into the browse row but is not registered with addRowButton, so
    // it needs no selected row.
    buildLayout(fields, {name_, remark_}, {assignment});
}

void CKindGrpDlg::openAssignment() {
    CKind2GrpDlg dlg(context(), db_, this);
    if (!dlg.start())
        return;
    dlg.exec();
    // Passes the nested dialog's change on, so the caller refreshes even if no group was edited
    // here.
    if (dlg.changed())
        markChanged();
}

bool CKindGrpDlg::fillList() {
    return list_->Fill(db_, GroupListQuery(), -1, 2) >= 0;
}

void CKindGrpDlg::loadRow(QTreeWidgetItem* item) {
    name_->setText(item->text(0));
    remark_->setPlainText(item->text(1));
}

void CKindGrpDlg::clearFields() {
    name_->clear();
    remark_->clear();
}

SaveResult CKindGrpDlg::saveFields(qint64 editId) {
    // An editId of -1 marks a new group, another value the row being edited.
    return SaveGroup(db_, {editId, name_->text(), remark_->toPlainText()});
}

QWidget* CKindGrpDlg::fieldWidget(int) const {
    return name_;
}

void CKindGrpDlg::deleteRow(qint64 id) {
    DeleteGroup(db_, id);
}

} // namespace wbq::gui
