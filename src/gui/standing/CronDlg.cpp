/*
 * Maintains standing orders through a list and a set of fields for direction, kind, account,
 * amount and schedule. A list row goes into the fields through loadRow, and saveFields collects
 * them again into one StandingOrderInput for SaveStandingOrder. Two fields depend on others: the
 * kinds offered follow the chosen direction, and the month's upper limit follows the chosen
 * sequence. Code that changes a direction button itself must therefore call fillKinds afterwards,
 * and sequences are to be set through setSequence. start() has to succeed before the dialog is
 * shown, since it fills the account list.
 */
#include "CronDlg.h"

#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "data/DbError.h"
#include "data/SqlValues.h"
#include "masterdata/Accounts.h"
#include "masterdata/DirectionIcons.h"
#include "masterdata/Kinds.h"
#include "standing/Schedule.h"
#include "standing/StandingOrders.h"
#include "vouchers/AdoCombo.h"
#include "vouchers/AdoList.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace wbq::gui {

namespace {

// The position in this list is the image number that the order list's image column refers to: 0
// and 1 for active orders, 2 and 3 for the same directions greyed.
QList<QIcon> orderIcons() {
    // expense, income, and both greyed for inactive orders
    QList<QIcon> icons = directionIcons();
    // The bound is the fixed 2 and not the list's size, because the list grows inside the loop.
    for (int i = 0; i < 2; ++i)
        icons << QIcon(icons[i].pixmap(16, 16, QIcon::Disabled));
    return icons;
}

} // namespace

CCronDlg::CCronDlg(const GuiContext& context, Database& db, QWidget* parent)
    : CMaintenanceDlg(context, db, Id, QStringLiteral("Daueraufträge"), QStringLiteral("CronDlg"),
                      parent) {
    setObjectName(QStringLiteral("CronDlg"));
    list_->setImages(orderIcons());
    name_ = new QLineEdit(this);
    name_->setMaxLength(50); // the column's size
    expense_ = new QRadioButton(QStringLiteral("Ausgaben"), this);
    income_ = new QRadioButton(QStringLiteral("Einnahmen"), this);
    // Radio buttons with the same parent exclude each other, so direction and sequence each need a
    // group of their own. Without them, choosing "Quartal" would clear "Ausgaben".
    auto* direction = new QButtonGroup(this);
    direction->addButton(expense_);
    direction->addButton(income_);
    kinds_ = new CAdoCombo(context, this);
    accounts_ = new CAdoCombo(context, this);
    amount_ = new QLineEdit(this);
    auto* sequenceGroup = new QButtonGroup(this);
    const char* names[] = {"Monat", "Quartal", "Halbjahr", "Jahr"};
    auto* sequenceRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        sequences_[i] = new QRadioButton(QString::fromUtf8(names[i]), this);
        sequenceGroup->addButton(sequences_[i], i);
        sequenceRow->addWidget(sequences_[i]);
        // clicked comes from the user and not from setChecked, so loading an order does not reset
        // its month to 1 here.
        connect(sequences_[i], &QRadioButton::clicked, this, [this, i] { setSequence(i, 1); });
    }
    day_ = new QSpinBox(this);
    day_->setRange(1, 31);
    month_ = new QSpinBox(this);
    // Matches "Monat", where only month 1 exists; setSequence widens the range for longer
    // sequences.
    month_->setRange(1, 1);
    // typed or stepped by the arrows; a spin box takes only numbers within its limits
    for (QSpinBox* spin : {day_, month_})
        spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    active_ = new QCheckBox(QStringLiteral("Aktiv"), this);
    // The kinds of the other direction no longer fit, so the list is read again and left without a
    // selection.
    connect(expense_, &QRadioButton::clicked, this, [this] { fillKinds(-1); });
    connect(income_, &QRadioButton::clicked, this, [this] { fillKinds(-1); });

    auto* directionRow = new QHBoxLayout;
    directionRow->addWidget(expense_);
    directionRow->addWidget(income_);
    directionRow->addStretch();
    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(amount_);
    amountRow->addWidget(new QLabel(context.app.options().currency, this));
    auto* dayRow = new QHBoxLayout;
    dayRow->addWidget(new QLabel(QStringLiteral("Tag:"), this));
    dayRow->addWidget(day_);
    dayRow->addWidget(new QLabel(QStringLiteral("Monat:"), this));
    dayRow->addWidget(month_);
    dayRow->addStretch();
    dayRow->addWidget(active_);
    auto* fields = new QGridLayout;
    int row = 0;
    fields->addWidget(new QLabel(QStringLiteral("Bezeichnung:"), this), row, 0);
    fields->addWidget(name_, row++, 1);
    fields->addWidget(new QLabel(QStringLiteral("Buchungsart:"), this), row, 0);
    fields->addLayout(directionRow, row++, 1);
    fields->addWidget(new QLabel(QStringLiteral("Belegart:"), this), row, 0);
    fields->addWidget(kinds_, row++, 1);
    fields->addWidget(new QLabel(QStringLiteral("Konto:"), this), row, 0);
    fields->addWidget(accounts_, row++, 1);
    fields->addWidget(new QLabel(QStringLiteral("Betrag:"), this), row, 0);
    fields->addLayout(amountRow, row++, 1);
    fields->addWidget(new QLabel(QStringLiteral("Sequenz:"), this), row, 0);
    fields->addLayout(sequenceRow, row++, 1);
    fields->addLayout(dayRow, row++, 1);
    buildLayout(fields, {name_, expense_, income_, kinds_, accounts_, amount_, sequences_[0],
                         sequences_[1], sequences_[2], sequences_[3], day_, month_, active_});
    resize(560, 560);
    // Must stay behind the creation of the controls, because it writes to them and already queries
    // the database for the kinds.
    clearFields();
}

bool CCronDlg::start() {
    try {
        // Orders refer to an account and a kind, so without either of them the user gets a warning
        // and the dialog does not open.
        if (CountAccounts(db_) == 0) {
            context().prompter.warning(QStringLiteral("Bitte zuerst mind. ein Konto anlegen !!!"));
            return false;
        }
        if (CountKinds(db_) == 0) {
            context().prompter.warning(
                QStringLiteral("Bitte zuerst mind. eine Belegart anlegen !!!"));
            return false;
        }
    } catch (const DbError& e) {
        reportDbError(e, __LINE__);
        return false;
    }
    // The accounts are read only if the base class could start; -1 leaves the box without a
    // selection.
    return CMaintenanceDlg::start() && accounts_->Fill(db_, AccountLabelQuery(), -1);
}

bool CCronDlg::fillList() {
    // Result column 3 picks the image and column 4 holds the order's ID. An empty list counts as
    // success, only -1 is a failure.
    return list_->Fill(db_, StandingOrderListQuery(), 3, 4) >= 0;
}

// Reads the direction from income_, so the radio buttons must be set before this is called.
void CCronDlg::fillKinds(qint64 select) {
    kinds_->Fill(db_, KindChoiceQuery(income_->isChecked() ? 1 : 0), select);
}

int CCronDlg::sequence() const {
    for (int i = 0; i < 4; ++i)
        if (sequences_[i]->isChecked())
            return i;
    return 0;
}

void CCronDlg::setSequence(int sequence, int month) {
    sequences_[sequence]->setChecked(true);
    // The range comes before the value: while it is still 1 to 1, setting month 7 would be cut to
    // 1.
    month_->setRange(1, CronMonthLimit(sequence));
    month_->setValue(month);
}

void CCronDlg::loadRow(QTreeWidgetItem* item) {
    std::optional<StandingOrderInput> o;
    try {
        o = LoadStandingOrder(db_, CAdoList::itemId(item));
    } catch (const DbError& e) {
        reportDbError(e, __LINE__);
    }
    // Covers the reported database error as well as an order that was not found; the fields then
    // keep their contents.
    if (!o)
        return;
    name_->setText(o->name);
    (o->income == 1 ? income_ : expense_)->setChecked(true);
    // Needs the direction set just above, otherwise the order's kind would be looked up among
    // those of the other direction.
    fillKinds(o->kindId);
    accounts_->SelectEntry(o->accountId);
    amount_->setText(o->amountText);
    // Keeps the index within the four buttons: a stored 7 is shown as 3, "Jahr".
    setSequence(qBound(0, o->sequence, 3), o->month);
    day_->setValue(o->day);
    active_->setChecked(o->active);
}

void CCronDlg::clearFields() {
    name_->clear();
    amount_->clear();
    expense_->setChecked(true); // a new order starts as an expense
    fillKinds(-1);
    accounts_->setCurrentIndex(-1);
    setSequence(0, 1);
    day_->setValue(1);
    active_->setChecked(true);
}

SaveResult CCronDlg::saveFields(qint64 editId) {
    StandingOrderInput o;
    o.id = editId;
    o.name = name_->text();
    // -1 stands for neither button chosen, which keeps that case apart from an expense.
    o.income = income_->isChecked() ? 1 : (expense_->isChecked() ? 0 : -1);
    o.kindId = kinds_->selectedId();
    o.accountId = accounts_->selectedId();
    o.amountText = amount_->text();
    o.sequence = sequence();
    o.day = day_->value();
    o.month = month_->value();
    o.active = active_->isChecked();
    // The amount is handed over as typed. A DbError is not caught here and reaches the caller.
    return SaveStandingOrder(db_, context().app.clock(), o);
}

// Maps a field code of the standing orders to the control it is entered in. Other codes give null,
// so a caller has to check the result.
QWidget* CCronDlg::fieldWidget(int field) const {
    switch (field) {
    case OrderName:
        return name_;
    case OrderKind:
        return kinds_;
    case OrderAccount:
        return accounts_;
    case OrderAmount:
        return amount_;
    case OrderDay:
        return day_;
    case OrderMonth:
        return month_;
    default:
        return nullptr;
    }
}

void CCronDlg::deleteRow(qint64 id) {
    DeleteStandingOrder(db_, id);
}

} // namespace wbq::gui
