/*
 * Moves vouchers from one kind to another or from one account to another, and can delete the
 * emptied source. The mode buttons decide which half of the form is enabled, and move reads its
 * values from that half alone. The kind lists depend on the direction and are filled again when it
 * is clicked, while the account lists are filled once by start. The dialog accepts itself after a
 * successful move; errors and refusals leave it open with the input intact.
 */
#include "MoveKindDlg.h"

#include "app/AppCore.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "frame/WaitCursor.h"
#include "masterdata/Accounts.h"
#include "masterdata/Kinds.h"
#include "masterdata/MoveVouchers.h"
#include "vouchers/AdoCombo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace wbq::gui {

CMoveKindDlg::CMoveKindDlg(const GuiContext& context, Database& db, QWidget* parent)
    : CDialogEx(context, Id, parent), db_(db) {
    setObjectName(QStringLiteral("MoveKindDlg"));
    setWindowTitle(QStringLiteral("Belege verschieben"));
    kindMode_ = new QRadioButton(QStringLiteral("Buchungsart"), this);
    accountMode_ = new QRadioButton(QStringLiteral("Konto"), this);
    kindMode_->setChecked(true);
    // The four radio buttons have the same parent and would exclude one another without groups.
    // Two groups keep the mode and the direction independent.
    auto* modes = new QButtonGroup(this);
    modes->addButton(kindMode_);
    modes->addButton(accountMode_);
    expense_ = new QRadioButton(QStringLiteral("Ausgaben"), this);
    income_ = new QRadioButton(QStringLiteral("Einnahmen"), this);
    expense_->setChecked(true);
    auto* directions = new QButtonGroup(this);
    directions->addButton(expense_);
    directions->addButton(income_);
    fromKind_ = new CAdoCombo(context, this);
    toKind_ = new CAdoCombo(context, this);
    fromAccount_ = new CAdoCombo(context, this);
    toAccount_ = new CAdoCombo(context, this);
    deleteKind_ = new QCheckBox(QStringLiteral("Buchungsart nach dem Verschieben löschen"), this);
    deleteAccount_ = new QCheckBox(QStringLiteral("Konto nach dem Verschieben löschen"), this);
    auto* moveButton = new QPushButton(QStringLiteral("Verschieben"), this);
    moveButton->setObjectName(QStringLiteral("move"));
    moveButton->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setAutoDefault(false);

    // The click signal reacts to the user and not to setChecked. It also comes when the active
    // mode is clicked again, which clears that mode's choices once more.
    connect(modes, &QButtonGroup::buttonClicked, this, [this] { applyMode(); });
    connect(directions, &QButtonGroup::buttonClicked, this, [this] { fillKinds(); });
    connect(moveButton, &QPushButton::clicked, this, &CMoveKindDlg::move);
    connect(close, &QPushButton::clicked, this, &CMoveKindDlg::reject);

    auto* grid = new QGridLayout;
    // row goes up with the last widget of a grid row, so a label and its field share one number:
    // the modes take row 0, the direction 1, the kinds 2 to 4 and the accounts 5 to 7.
    int row = 0;
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(kindMode_);
    modeRow->addWidget(accountMode_);
    modeRow->addStretch();
    grid->addLayout(modeRow, row++, 0, 1, 2);
    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(expense_);
    dirRow->addWidget(income_);
    dirRow->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("Buchungsart:"), this), row, 0);
    grid->addLayout(dirRow, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("von Buchungsart:"), this), row, 0);
    grid->addWidget(fromKind_, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("nach Buchungsart:"), this), row, 0);
    grid->addWidget(toKind_, row++, 1);
    grid->addWidget(deleteKind_, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("von Konto:"), this), row, 0);
    grid->addWidget(fromAccount_, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("nach Konto:"), this), row, 0);
    grid->addWidget(toAccount_, row++, 1);
    grid->addWidget(deleteAccount_, row++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(moveButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(480, 340);
    // Sets the enabling for the preselected kind mode; the lists are still empty until start fills
    // them.
    applyMode();
}

bool CMoveKindDlg::start() {
    // Fills the lists of both modes, so switching between them needs no query. The first fill that
    // fails ends the chain and gives false.
    return fillKinds() && fromAccount_->Fill(db_, AccountChoiceQuery(), -1) &&
           toAccount_->Fill(db_, AccountChoiceQuery(), -1);
}

bool CMoveKindDlg::fillKinds() {
    // 1 selects the income kinds and 0 the expense kinds. Source and target use the same query, so
    // the two lists offer kinds of one direction.
    const int income = income_->isChecked() ? 1 : 0;
    return fromKind_->Fill(db_, KindChoiceQuery(income), -1) &&
           toKind_->Fill(db_, KindChoiceQuery(income), -1);
}

void CMoveKindDlg::applyMode() {
    const bool byKind = kindMode_->isChecked();
    // The list type is written out because radio buttons, combos and check boxes are different
    // pointer types, from which none could be deduced.
    for (QWidget* w :
         std::initializer_list<QWidget*>{expense_, income_, fromKind_, toKind_, deleteKind_})
        w->setEnabled(byKind);
    for (QWidget* w : std::initializer_list<QWidget*>{fromAccount_, toAccount_, deleteAccount_})
        w->setEnabled(!byKind);
    // the lists of the mode switched to lose their selection
    if (byKind) {
        fromKind_->setCurrentIndex(-1);
        toKind_->setCurrentIndex(-1);
        // The wish to delete is taken back with the selection, so it cannot carry over to a source
        // chosen later.
        deleteKind_->setChecked(false);
    } else {
        fromAccount_->setCurrentIndex(-1);
        toAccount_->setCurrentIndex(-1);
        deleteAccount_->setChecked(false);
    }
}

// Carries out the move for the active mode. No selection is checked here: the ids go to
// MoveVouchers as they are, and a refusal comes back as a message in the result.
void CMoveKindDlg::move() {
    const bool byKind = kindMode_->isChecked();
    // Every value is picked by the same flag, so a choice left over in the disabled half does not
    // get into the request.
    const MoveRequest request{byKind ? MoveRequest::ByKind : MoveRequest::ByAccount,
                              byKind ? fromKind_->selectedId() : fromAccount_->selectedId(),
                              byKind ? toKind_->selectedId() : toAccount_->selectedId(),
                              byKind ? deleteKind_->isChecked() : deleteAccount_->isChecked()};
    MoveResult result;
    try {
        WaitCursor wait;
        // Questions that come up during the move are asked through this callback, which hands the
        // user's yes or no back to MoveVouchers.
        result = MoveVouchers(db_, request, [this](const QString& question) {
            return context().prompter.askYesNo(question);
        });
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("MoveKindDlg"),
                       __LINE__);
        return;
    }
    if (result.refusal) {
        context().prompter.warning(result.refusal->message);
        return;
    }
    // Shows the number of vouchers moved, such as "3 Beleg(e) verschoben !!!" for 3, before the
    // dialog closes.
    context().prompter.information(QStringLiteral("%1 Beleg(e) verschoben !!!").arg(result.moved),
                                   QStringLiteral("Informationen"));
    // The accepted result is what the caller takes as the sign to refresh.
    accept();
}

} // namespace wbq::gui
