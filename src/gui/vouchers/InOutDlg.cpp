/*
 * Enters, edits and copies vouchers in one dialog. start() must succeed before the dialog is
 * shown; it calls load(), which sets up the fields for the mode and the direction, income or
 * expense. book() gathers the fields with entries(), books them directly or through the split
 * dialog, then attaches the documents held in the strip. In the new and copy modes the dialog
 * stays open for the next voucher, while an edit closes it. The selected kind decides which tax
 * fields are visible, and entries() passes on only what is visible.
 */
#include "InOutDlg.h"

#include "AdoCombo.h"
#include "SplitDlg.h"
#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "data/Conversions.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "data/SqlValues.h"
#include "data/UndoHistory.h"
#include "documents/DocumentStrip.h"

#include "extras/CalcDlg.h"
#include "frame/WaitCursor.h"
#include "masterdata/Accounts.h"
#include "masterdata/DirectionIcons.h"
#include "masterdata/KindDlg.h"
#include "masterdata/Kinds.h"
#include <QListWidget>

#include "dialogs/DateEdit.h"
#include <QCheckBox>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace wbq::gui {

namespace {

QString captionOf(VoucherMode mode) {
    switch (mode) {
    case VoucherMode::NewExpense:
        return QStringLiteral("Buchungsbeleg Ausgaben");
    case VoucherMode::NewIncome:
        return QStringLiteral("Buchungsbeleg Einnahmen");
    case VoucherMode::Edit:
        return QStringLiteral("Buchungsbeleg bearbeiten");
    case VoucherMode::Copy:
        return QStringLiteral("Buchungsbeleg kopieren");
    }
    // Reached only for a value outside the enumeration; the switch has no default, so a compiler
    // can warn when a new mode lacks a caption.
    return {};
}

} // namespace

// Builds the widgets and their connections only. The lists stay empty until load() fills them, so
// the dialog is of no use before start().
CInOutDlg::CInOutDlg(const GuiContext& context, Database& db, VoucherMode mode, qint64 voucherId,
                     QWidget* parent)
    : CDialogEx(context, Id, parent), db_(db), mode_(mode), voucherId_(voucherId) {
    setObjectName(QStringLiteral("InOutDlg"));
    const QDateTime now = context.app.clock().now();
    // The dialog shows no time, yet a booking date has one. It is kept here and joined with the
    // date in entries(); load() replaces it with the voucher's own time when one is edited or
    // copied.
    timeOfDay_ = now.time();
    date_ = new CDateEdit(now.date(), context.app.clock(), this);
    date_->setObjectName(QStringLiteral("date"));
    multiple_ = new QCheckBox(QStringLiteral("Beleg mehrfach buchen"), this);
    kinds_ = new CAdoCombo(context, this);
    kinds_->setObjectName(QStringLiteral("kinds"));
    auto* newKind = new QPushButton(QStringLiteral("Neue Belegart"), this);
    accounts_ = new CAdoCombo(context, this);
    accounts_->setObjectName(QStringLiteral("accounts"));
    amount_ = new QLineEdit(this);
    amount_->setObjectName(QStringLiteral("amount"));
    auto* currency = new QLabel(context.app.options().currency, this);
    special_ = new QCheckBox(QStringLiteral("Sonderbetrag"), this);
    directionIcon_ = new QLabel(this);
    directionIcon_->setFixedSize(18, 18);
    remark_ = new QComboBox(this);
    remark_->setObjectName(QStringLiteral("remark"));
    remark_->setEditable(true);
    // A typed remark is not put into the list by Enter. The list is filled from the database
    // alone, in fillRemarks().
    remark_->setInsertPolicy(QComboBox::NoInsert);
    // Works only after setEditable(true), as a combo box has no line edit before that.
    remark_->lineEdit()->setMaxLength(250);
    split_ = new QCheckBox(QStringLiteral("Beleg aufteilen"), this);
    labourLabel_ = new QLabel(QStringLiteral("Arbeitskosten:"), this);
    labour_ = new QLineEdit(this);
    labour_->setObjectName(QStringLiteral("labour"));
    labour_->setToolTip(QStringLiteral("Der Anteil der Rechnung für Arbeits-, Maschinen- und "
                                       "Fahrtkosten mit ihrer Umsatzsteuer: nur er zählt für "
                                       "die Steuerermäßigung nach § 35a EStG."));
    labourLabel_->setBuddy(labour_);
    labourHint_ = new QLabel(
        QStringLiteral("%1 (Arbeit, Maschinen, Fahrt; § 35a)").arg(context.app.options().currency),
        this);
    noTax_ = new QCheckBox(QStringLiteral("nicht steuerrelevant"), this);
    noTax_->setObjectName(QStringLiteral("noTax"));
    noTax_->setToolTip(QStringLiteral("Der Beleg bleibt aus der Steuerübersicht, z. B. der "
                                      "private Teil einer gemischten Rechnung."));
    auto* bookButton = new QPushButton(QStringLiteral("Beleg buchen"), this);
    bookButton->setObjectName(QStringLiteral("book"));
    bookButton->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    toggle_ = new QPushButton(this);
    toggle_->setObjectName(QStringLiteral("toggle"));
    auto* calculator = new QPushButton(QStringLiteral("Rechner"), this);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    strip_ = new CDocumentStrip(context, db, this);
    // a change of an edited voucher's documents is kept at once
    connect(strip_, &CDocumentStrip::changed, this, [this] { booked_ = true; });
    // Buttons in a dialog become the default button when they get the focus. Switching that off
    // keeps Enter on "Beleg buchen" even while one of these has the focus.
    for (QPushButton* b : {newKind, close, toggle_, calculator})
        b->setAutoDefault(false);

    connect(bookButton, &QPushButton::clicked, this, &CInOutDlg::book);
    connect(close, &QPushButton::clicked, this, &CInOutDlg::reject);
    connect(toggle_, &QPushButton::clicked, this, &CInOutDlg::toggle);
    connect(calculator, &QPushButton::clicked, this, &CInOutDlg::openCalculator);
    connect(newKind, &QPushButton::clicked, this, &CInOutDlg::newKind);

    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Buchungsdatum:"), this), row, 0);
    grid->addWidget(date_, row, 1);
    grid->addWidget(multiple_, row++, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Belegart:"), this), row, 0);
    grid->addWidget(kinds_, row, 1, 1, 2);
    grid->addWidget(newKind, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("Konto:"), this), row, 0);
    grid->addWidget(accounts_, row++, 1, 1, 3);
    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(directionIcon_);
    amountRow->addWidget(amount_, 1);
    amountRow->addWidget(currency);
    grid->addWidget(new QLabel(QStringLiteral("Betrag:"), this), row, 0);
    grid->addLayout(amountRow, row, 1);
    grid->addWidget(special_, row, 2);
    grid->addWidget(calculator, row++, 3);
    grid->addWidget(labourLabel_, row, 0);
    grid->addWidget(labour_, row, 1);
    grid->addWidget(labourHint_, row++, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Bemerkung:"), this), row, 0);
    grid->addWidget(remark_, row++, 1, 1, 3);
    grid->addWidget(split_, row, 1);
    grid->addWidget(noTax_, row++, 2, 1, 2);
    auto* documentsLabel = new QLabel(QStringLiteral("Be&lege:"), this);
    documentsLabel->setBuddy(strip_->list());
    grid->addWidget(documentsLabel, row, 0, Qt::AlignTop);
    grid->addWidget(strip_, row++, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(toggle_);
    buttons->addWidget(status_, 1);
    buttons->addWidget(bookButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(560, 390);

    // the order a voucher is typed in
    QWidget* order[] = {date_,      kinds_,     accounts_, amount_, labour_,        remark_,
                        special_,   multiple_,  split_,    noTax_,  strip_->list(), newKind,
                        calculator, bookButton, close,     toggle_};
    // Links each widget to the one before it, so the array alone sets the order and a new field
    // only needs its place there.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    connect(kinds_, &QComboBox::currentIndexChanged, this, &CInOutDlg::showTaxFields);
    // No kind is selected yet and no signal has come, so this call hides the tax fields at the
    // start.
    showTaxFields();
}

// Shows the tax fields the selected kind takes. The labour fields need both a tax line and a
// labour kind; the "nicht steuerrelevant" box needs only the tax line. Without a selection
// everything is hidden.
void CInOutDlg::showTaxFields() {
    bool labour = false, onLine = false;
    try {
        const qint64 kind = kinds_->selectedId();
        if (kind > 0) {
            onLine = !KindTaxLine(db_, kind).isEmpty();
            labour = onLine && IsLabourKind(db_, kind);
        }
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("InOutDlg"),
                       __LINE__);
    }
    // Hiding keeps the typed text, so it is there again if the user returns to a labour kind.
    // entries() leaves out the text of a hidden field.
    for (QWidget* w : std::initializer_list<QWidget*>{labourLabel_, labour_, labourHint_})
        w->setVisible(labour);
    noTax_->setVisible(onLine);
}

// False means the dialog must not be shown: there is no account to book on, the database failed,
// or the voucher to load was not found.
bool CInOutDlg::start() {
    try {
        if (CountAccounts(db_) == 0) {
            context().prompter.warning(QStringLiteral("Bitte zuerst mind. ein Konto anlegen !!!"));
            return false;
        }
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("InOutDlg"),
                       __LINE__);
        return false;
    }
    return load();
}

// Serves start() and toggle(). It reads mode_, so that must be set before the call, and it sets
// income_ before the kinds and remarks are filled, since both queries depend on the direction.
bool CInOutDlg::load() {
    WaitCursor wait;
    setWindowTitle(captionOf(mode_));
    if (mode_ == VoucherMode::NewExpense || mode_ == VoucherMode::NewIncome) {
        income_ = mode_ == VoucherMode::NewIncome ? 1 : 0;
        toggle_->setText(income_ ? QStringLiteral("Ausgaben") : QStringLiteral("Einnahmen"));
        showDirection();
        clearEntries();
        strip_->setVoucher(0);
        // The kinds belong to one direction and start without a selection, while the chosen
        // account is carried over when toggle() switches direction. The first failing step ends
        // the chain and makes load() fail.
        return kinds_->Fill(db_, KindChoiceQuery(income_), -1) &&
               accounts_->Fill(db_, AccountLabelQuery(), accounts_->selectedId()) && fillRemarks();
    }
    // An existing voucher keeps its direction and is booked once and whole, so switching,
    // repeating and splitting are off for editing and copying.
    toggle_->setEnabled(false);
    toggle_->hide();
    multiple_->setEnabled(false);
    multiple_->hide();
    split_->setEnabled(false);
    std::optional<VoucherInput> voucher;
    try {
        voucher = LoadVoucher(db_, voucherId_, mode_);
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("InOutDlg"),
                       __LINE__);
        return false;
    }
    // The voucher was not found; this ends without a message, unlike a database error.
    if (!voucher)
        return false;
    income_ = voucher->income;
    showDirection();
    if (!kinds_->Fill(db_, KindChoiceQuery(income_), voucher->kindId) ||
        !accounts_->Fill(db_, AccountLabelQuery(), voucher->accountId) || !fillRemarks())
        return false;
    date_->setDate(voucher->bookingDate.date());
    // Keeps the time of the stored voucher, so saving an edit without touching the date leaves the
    // full timestamp as it was.
    timeOfDay_ = voucher->bookingDate.time();
    amount_->setText(voucher->amountText);
    special_->setChecked(voucher->special);
    remark_->setEditText(voucher->remark);
    labour_->setText(voucher->labourText);
    noTax_->setChecked(voucher->noTax);
    // an edited voucher shows its own documents; a copy starts without
    strip_->setVoucher(mode_ == VoucherMode::Edit ? voucherId_ : 0);
    // Sets the tax fields for the loaded kind without relying on a change signal from the list.
    showTaxFields();
    return true;
}

// Reloads the suggestions for the current direction without losing what stands in the field.
bool CInOutDlg::fillRemarks() {
    // clear() also empties the text of an editable combo box, so the text is saved here and put
    // back at the end.
    const QString typed = remark_->currentText();
    auto* combo = static_cast<QComboBox*>(remark_);
    combo->clear();
    try {
        for (Statement st = db_.ExecSql(RemarkSuggestionsQuery(income_)); !st.eof(); st.moveNext())
            combo->addItem(VariantToString(st.value(1)));
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("InOutDlg"),
                       __LINE__);
        return false;
    }
    // Adding the first entry to an empty combo box selects it and puts its text into the field.
    // The selection is taken back before the typed text returns.
    combo->setCurrentIndex(-1);
    combo->setEditText(typed);
    return true;
}

void CInOutDlg::showDirection() {
    // income_ serves as the index: 0 is an expense, 1 an income.
    const QIcon icon = directionIcons().value(income_);
    directionIcon_->setPixmap(icon.pixmap(16, 16));
    directionIcon_->setToolTip(income_ ? QStringLiteral("Einnahme") : QStringLiteral("Ausgabe"));
}

// Leaves the date and the account alone, so a series of vouchers for the same day and account
// needs them only once. Dropping the kind also hides the tax fields, through the change signal.
void CInOutDlg::clearEntries() {
    kinds_->setCurrentIndex(-1);
    remark_->setCurrentIndex(-1);
    remark_->setEditText(QString());
    amount_->clear();
    multiple_->setChecked(false);
    special_->setChecked(false);
    split_->setChecked(false);
    labour_->clear();
    noTax_->setChecked(false);
}

VoucherInput CInOutDlg::entries() const {
    VoucherInput v;
    v.mode = mode_;
    v.voucherId = voucherId_;
    v.income = income_;
    v.kindId = kinds_->selectedId();
    v.accountId = accounts_->selectedId();
    // Joins the visible date with the time kept from opening or loading.
    v.bookingDate = QDateTime(date_->date(), timeOfDay_);
    v.amountText = amount_->text();
    v.special = special_->isChecked();
    v.remark = remark_->currentText();
    // what the kind does not take is not kept
    if (labour_->isVisibleTo(this))
        v.labourText = labour_->text();
    // isVisibleTo() asks whether the field would show inside the dialog, so the answer does not
    // depend on the dialog itself being on screen. A box ticked for one kind does not count after
    // a change to a kind without a tax line.
    v.noTax = noTax_->isVisibleTo(this) && noTax_->isChecked();
    return v;
}

// Books the fields as they stand. Each early return leaves the dialog open with its entries, so
// the user can correct them and try again.
void CInOutDlg::book() {
    const VoucherInput v = entries();
    const Clock& clock = context().app.clock();
    const bool splitting = split_->isChecked() &&
                           (mode_ == VoucherMode::NewExpense || mode_ == VoucherMode::NewIncome);
    // Stays as it is when a split succeeds: no refusal and not declined, so the code after the
    // branches treats the split as booked.
    BookResult result;
    // the voucher and the documents held for it are one step
    UndoStep step(db_, {});
    if (splitting) {
        // The whole voucher is checked before the split dialog opens, so a refusal comes before
        // the user has divided anything.
        if (const auto refusal = CheckVoucher(v, clock)) {
            result.refusal = refusal;
        } else {
            // The split dialog does not hand back IDs, so its vouchers are recognised as those
            // above the highest ID from before. With 41 as the highest, a split into three gives
            // 42, 43 and 44. An empty table gives 0.
            qint64 before = 0;
            try {
                before = GetSqlMax(db_, QStringLiteral("ID"), QStringLiteral("VOUCHER"), {})
                             .toLongLong();
            } catch (const DbError& e) {
                ReportComError(context().prompter, context().app.log(), e,
                               QStringLiteral("InOutDlg"), __LINE__);
                return;
            }
            CSplitDlg split(context(), db_, v, this);
            // A cancelled split returns to this dialog with the entries kept.
            if (!split.start() || split.exec() != QDialog::Accepted)
                return;
            // one invoice for every voucher of the split
            if (!attachHeld([&] {
                    QList<qint64> ids;
                    for (Statement st = db_.ExecSql(
                             QStringLiteral("SELECT ID FROM VOUCHER WHERE ID>? ORDER BY ID"),
                             {before});
                         !st.eof(); st.moveNext())
                        ids << st.value(0).toLongLong();
                    return ids;
                }()))
                return;
        }
    } else {
        try {
            WaitCursor wait;
            // BookVoucher() calls back with this question for a voucher of equal amount and date;
            // the answer decides whether it is booked.
            result = BookVoucher(db_, clock, v, [this] {
                return context().prompter.askYesNo(
                    QStringLiteral("Ein gleicher Buchungsbetrag zu diesem Datum ist bereits "
                                   "vorhanden !!!\nDennoch buchen?"));
            });
        } catch (const DbError& e) {
            ReportComError(context().prompter, context().app.log(), e, QStringLiteral("InOutDlg"),
                           __LINE__);
            return;
        }
        // An edited voucher is left out, because its document changes are already stored when they
        // are made. New and copied vouchers have theirs held in the strip until an ID exists.
        if (result.booked() && mode_ != VoucherMode::Edit && !attachHeld({result.id}))
            return;
    }
    if (result.refusal) {
        context().prompter.warning(result.refusal->message);
        // The order is that of the field numbers in a refusal: 0 is the kind, 2 the amount, 5 the
        // labour cost. A number outside the array shows the message and leaves the focus where it
        // is.
        QWidget* focus[] = {kinds_, accounts_, amount_, date_, remark_, labour_};
        if (result.refusal->field >= 0 && result.refusal->field < int(std::size(focus)))
            focus[result.refusal->field]->setFocus();
        return;
    }
    // The user has just answered no to the question about an equal voucher, so no further message
    // is needed.
    if (result.declined)
        return;
    booked_ = true;
    if (mode_ == VoucherMode::Edit) {
        accept();
        return;
    }
    // Brings a remark just booked into the suggestions. The typed text survives this, which
    // matters when the entries are kept below.
    fillRemarks();
    status_->setText(QStringLiteral(" %1").arg(QStringLiteral("Buchung gespeichert...")));
    date_->setFocus();
    // With "Beleg mehrfach buchen" ticked the entries stay, and the focus on the date lets the
    // same voucher be booked again for another day.
    if (!multiple_->isChecked())
        clearEntries();
}

// Gives every voucher in the list the documents held in the strip. True also when there is nothing
// held or no voucher to give it to; false only after an error, which has then been shown.
bool CInOutDlg::attachHeld(const QList<qint64>& vouchers) {
    if (strip_->heldCount() == 0 || vouchers.isEmpty())
        return true;
    try {
        WaitCursor wait;
        strip_->attachHeld(vouchers);
        return true;
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("InOutDlg"),
                       __LINE__);
    } catch (const std::invalid_argument& e) {
        // Here the exception's own text is the message for the user, whereas a database error goes
        // through the error report.
        context().prompter.warning(QString::fromStdString(e.what()));
    }
    return false;
}

// Switches a new voucher between expense and income; other modes are left alone. The mode changes
// first because load() takes the caption, the direction and the lists from it. The entries are
// cleared, the date and the account stay.
void CInOutDlg::toggle() {
    if (mode_ != VoucherMode::NewExpense && mode_ != VoucherMode::NewIncome)
        return;
    mode_ = mode_ == VoucherMode::NewExpense ? VoucherMode::NewIncome : VoucherMode::NewExpense;
    load();
}

void CInOutDlg::openCalculator() {
    CCalcDlg calc(context(), this);
    // The result replaces the amount, written with two decimals: 12.5 becomes 12.50. Cancelling
    // the calculator leaves the amount as typed.
    if (calc.exec() == QDialog::Accepted)
        amount_->setText(QString::asprintf("%.2f", calc.result()));
}

void CInOutDlg::newKind() {
    CKindDlg dlg(context(), db_, this);
    if (!dlg.start())
        return;
    dlg.exec();
    // Asks whether something was saved, not how the dialog was closed. If so, the list is read
    // again and the kind saved last is selected; if not, the list and the selection stay.
    if (dlg.changed())
        kinds_->Fill(db_, KindChoiceQuery(income_), dlg.lastSavedId());
}

} // namespace wbq::gui
