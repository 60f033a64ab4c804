/*
 * Assigns kinds to a group by moving them between two lists, the available and the assigned ones.
 * The group chosen in the combo drives everything: a change of it runs refill, which queries both
 * lists anew. The two move methods write the selected ids to the database and then call refill
 * too, so the lists show what is stored and are not edited by hand. start must succeed before the
 * dialog is run, and changed_ tells the caller afterwards whether a refresh is due.
 */
#include "Kind2GrpDlg.h"

#include "DirectionIcons.h"
#include "KindGrpDlg.h"
#include "app/AppCore.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "masterdata/Groups.h"
#include "vouchers/AdoCombo.h"
#include "vouchers/AdoList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace wbq::gui {

CKind2GrpDlg::CKind2GrpDlg(const GuiContext& context, Database& db, QWidget* parent)
    : CDialogEx(context, Id, parent), db_(db) {
    setObjectName(QStringLiteral("Kind2GrpDlg"));
    setWindowTitle(QStringLiteral("Gruppenzuordnung"));
    groups_ = new CAdoCombo(context, this);
    groups_->setObjectName(QStringLiteral("groups"));
    auto* more = new QPushButton(QStringLiteral("..."), this);
    more->setObjectName(QStringLiteral("more"));
    more->setAutoDefault(false);
    available_ = new CAdoList(context, this);
    available_->setObjectName(QStringLiteral("available"));
    assigned_ = new CAdoList(context, this);
    assigned_->setObjectName(QStringLiteral("assigned"));
    for (CAdoList* list : {available_, assigned_}) {
        // the columns of the lists' queries, also while no group is chosen
        list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Bemerkung")});
        list->setImages(directionIcons());
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Both lists report to the same slot, since each arrow button depends on the selection of
        // its own list.
        connect(list, &QTreeWidget::itemSelectionChanged, this, &CKind2GrpDlg::updateEnabling);
    }
    assign_ = new QPushButton(QStringLiteral(">"), this);
    assign_->setObjectName(QStringLiteral("assign"));
    unassign_ = new QPushButton(QStringLiteral("<"), this);
    unassign_->setObjectName(QStringLiteral("unassign"));
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    connect(assign_, &QPushButton::clicked, this, &CKind2GrpDlg::assignSelected);
    connect(unassign_, &QPushButton::clicked, this, &CKind2GrpDlg::unassignSelected);
    // A double click takes the same way as the arrow button and so moves the whole selection of
    // that list.
    connect(available_, &QTreeWidget::itemDoubleClicked, this, &CKind2GrpDlg::assignSelected);
    connect(assigned_, &QTreeWidget::itemDoubleClicked, this, &CKind2GrpDlg::unassignSelected);
    connect(groups_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CKind2GrpDlg::refill);
    connect(more, &QPushButton::clicked, this, &CKind2GrpDlg::openGroups);
    connect(close, &QPushButton::clicked, this, &CKind2GrpDlg::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Beleggruppe:"), this));
    top->addWidget(groups_, 1);
    top->addWidget(more);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(assign_);
    middle->addWidget(unassign_);
    middle->addStretch();
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("verfügbare Belegarten"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("zugeordnete Belegarten"), this), 0, 2);
    lists->addWidget(available_, 1, 0);
    lists->addLayout(middle, 1, 1);
    lists->addWidget(assigned_, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);
    resize(640, 440);
    updateEnabling();
}

// Asks for a possible refusal first and fills the combo last, so a dialog that cannot be used is
// turned down with a message before it appears. A database error during the check is reported and
// also gives false.
bool CKind2GrpDlg::start() {
    try {
        if (const auto refusal = CheckAssignmentAvailable(db_)) {
            context().prompter.warning(refusal->message);
            return false;
        }
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("Kind2GrpDlg"),
                       __LINE__);
        return false;
    }
    // Filling the combo can change its current index, which would run refill in the middle of it.
    // The blocker holds the combo's signals back until the method returns.
    const QSignalBlocker block(groups_);
    return groups_->Fill(db_, GroupChoiceQuery(), -1);
}

// A negative id means that no group is chosen; both lists are emptied then. Otherwise they are
// read again for the group, which also drops their selections, so the arrow buttons are set anew
// on either path.
void CKind2GrpDlg::refill() {
    const qint64 group = groups_->selectedId();
    if (group < 0) {
        available_->clear(); // the rows; the headers stay
        assigned_->clear();
        updateEnabling();
        return;
    }
    // A negative result counts as failure and skips the second query; 0 passes, so a group without
    // kinds still gets its available ones.
    if (assigned_->Fill(db_, AssignedKindsQuery(group), 2, 3) >= 0)
        available_->Fill(db_, AvailableKindsQuery(group), 2, 3);
    updateEnabling();
}

void CKind2GrpDlg::assignSelected() {
    const qint64 group = groups_->selectedId();
    // The ids are copied out before anything is written, because refill replaces the rows they
    // come from.
    const QList<qint64> kinds = available_->selectedIds();
    if (group < 0 || kinds.isEmpty())
        return;
    try {
        AssignKinds(db_, group, kinds);
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("Kind2GrpDlg"),
                       __LINE__);
    }
    // Runs after a reported error as well, so that the lists show the database's state again.
    refill();
    changed_ = true;
    available_->setFocus();
}

// The counterpart of assignSelected: it takes its ids from the right list and gives that list the
// focus back, so several moves can follow each other from the keyboard.
void CKind2GrpDlg::unassignSelected() {
    const qint64 group = groups_->selectedId();
    const QList<qint64> kinds = assigned_->selectedIds();
    if (group < 0 || kinds.isEmpty())
        return;
    try {
        UnassignKinds(db_, group, kinds);
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("Kind2GrpDlg"),
                       __LINE__);
    }
    refill();
    changed_ = true;
    assigned_->setFocus();
}

// Maintains the groups in a nested dialog. If nothing changed there, the chosen group and both
// lists stay as they are.
void CKind2GrpDlg::openGroups() {
    CKindGrpDlg dlg(context(), db_, this);
    if (!dlg.start())
        return;
    dlg.exec();
    if (!dlg.changed())
        return;
    {
        const QSignalBlocker block(groups_);
        groups_->Fill(db_, GroupChoiceQuery(), -1);
    }
    // The blocked signals kept refill from running, so the rows of the group chosen before have to
    // be removed here.
    available_->clear();
    assigned_->clear();
    changed_ = true;
    updateEnabling();
}

void CKind2GrpDlg::updateEnabling() {
    assign_->setEnabled(!available_->selectedItems().isEmpty());
    unassign_->setEnabled(!assigned_->selectedItems().isEmpty());
}

} // namespace wbq::gui
