/*
 * Collects the criteria for a voucher search; the search itself is left to the caller. start()
 * must fill the account list before the dialog is shown. The user then types bounds or lets
 * quickRange() set both dates, and accept() closes the dialog only if criteria() passes
 * CheckSearchCriteria. Afterwards the caller reads criteria(), which is built afresh from the
 * widgets at every call.
 */
#include "SearchDlg.h"

#include "AdoCombo.h"
#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "masterdata/Accounts.h"

#include "dialogs/DateEdit.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace wbq::gui {

CSearchDlg::CSearchDlg(const GuiContext& context, Database& db, QWidget* parent)
    : CDialogEx(context, Id, parent), db_(db) {
    setObjectName(QStringLiteral("SearchDlg"));
    setWindowTitle(QStringLiteral("Belege Suchen"));
    // Default criteria supply the first date range, so the dialog and the criteria type start from
    // the same days.
    const SearchCriteria defaults;
    text_ = new QLineEdit(this);
    amountFrom_ = new QLineEdit(this);
    amountTo_ = new QLineEdit(this);
    auto makeDate = [this, &context](const QDate& d) {
        auto* edit = new CDateEdit(d, context.app.clock(), this);
        edit->setDateRange(QDate(1900, 1, 1), QDate(2500, 12, 31));
        return edit;
    };
    dateFrom_ = makeDate(defaults.from);
    dateTo_ = makeDate(defaults.to);
    accounts_ = new CAdoCombo(context, this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Suchtext:"), this), 0, 0);
    grid->addWidget(text_, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Betrag von:"), this), 1, 0);
    grid->addWidget(amountFrom_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("bis"), this), 1, 2);
    grid->addWidget(amountTo_, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Datum von:"), this), 2, 0);
    grid->addWidget(dateFrom_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("bis"), this), 2, 2);
    grid->addWidget(dateTo_, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Konten:"), this), 3, 0);
    grid->addWidget(accounts_, 3, 1, 1, 3);

    auto* quick = new QHBoxLayout;
    const struct {
        QuickRange range;
        const char* text;
    } ranges[] = {{QuickRange::Week, "aktuelle Woche"},
                  {QuickRange::Month, "aktueller Monat"},
                  {QuickRange::Quarter, "aktuelles Quartal"},
                  {QuickRange::Year, "aktuelles Jahr"}};
    for (const auto& r : ranges) {
        auto* b = new QPushButton(QString::fromUtf8(r.text), this);
        // Keeps Return on the search button, even while a range button has the focus.
        b->setAutoDefault(false);
        // The range is captured by value because the array and the loop variable are gone when the
        // button is clicked.
        connect(b, &QPushButton::clicked, this, [this, range = r.range] { quickRange(range); });
        quick->addWidget(b);
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Suchen"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSearchDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSearchDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(quick);
    layout->addWidget(buttons);
    resize(520, 220);
}

bool CSearchDlg::start() {
    accounts_->clear();
    // The row for all accounts carries the ID 0 and must be added first. Fill has to leave it in
    // place, because index 0 is selected below.
    accounts_->addItem(QStringLiteral("[Alle Konten]"), 0);
    if (!accounts_->Fill(db_, AccountLabelQuery(), -1, false))
        return false;
    accounts_->setCurrentIndex(0);
    return true;
}

// Only sets the two date fields; the search still has to be started by the user.
void CSearchDlg::quickRange(QuickRange range) {
    const auto [from, to] = QuickRangeDates(range, context().app.clock().today());
    dateFrom_->setDate(from);
    dateTo_->setDate(to);
}

void CSearchDlg::accept() {
    if (const auto refusal = CheckSearchCriteria(criteria())) {
        context().prompter.warning(refusal->message);
        QWidget* fields[] = {amountFrom_, amountTo_, dateFrom_, dateTo_};
        // Field numbers follow the array: 0 and 1 are the amounts, 2 and 3 the dates. Clamping
        // keeps the index valid, so -1 would go to the lower amount and 7 to the upper date.
        fields[std::clamp(refusal->field, 0, 3)]->setFocus();
        return;
    }
    CDialogEx::accept();
}

SearchCriteria CSearchDlg::criteria() const {
    SearchCriteria c;
    c.text = text_->text();
    // read by the core as typed ("12,5", "1.234,56")
    c.amountFrom = amountFrom_->text();
    c.amountTo = amountTo_->text();
    c.from = dateFrom_->date();
    c.to = dateTo_->date();
    // No selection and the row for all accounts both give 0, which means no restriction to one
    // account. The account text is filled only for a real ID, so the label for all accounts is
    // never passed on as a name.
    c.accountId = accounts_->currentIndex() < 0 ? 0 : accounts_->currentData().toLongLong();
    c.accountText = c.accountId > 0 ? accounts_->currentText() : QString();
    return c;
}

} // namespace wbq::gui
