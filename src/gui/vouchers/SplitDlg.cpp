/*
 * Divides one voucher among several accounts and books the parts. start() loads the accounts and
 * prepares two rows, addRow() appends more, and equalShares() spreads the amount over the rows
 * with an account. accept() reads the rows back from the cell widgets, hands them to BookSplit and
 * closes only on success. The shares live in those widgets alone; there is no second copy to keep
 * in step.
 */
#include "SplitDlg.h"

#include "app/AppCore.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "data/Conversions.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "frame/WaitCursor.h"
#include "masterdata/Accounts.h"
#include "vouchers/Split.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace wbq::gui {

CSplitDlg::CSplitDlg(const GuiContext& context, Database& db, const VoucherInput& voucher,
                     QWidget* parent)
    : CDialogEx(context, Id, parent), db_(db), voucher_(voucher) {
    setObjectName(QStringLiteral("SplitDlg"));
    setWindowTitle(QStringLiteral("Beleg aufteilen"));
    grid_ = new QTableWidget(0, 2, this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Konto"), QStringLiteral("Anteil")});
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid_->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid_->verticalHeader()->hide();
    auto* bookButton = new QPushButton(QStringLiteral("Buchen"), this);
    bookButton->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    auto* newRow = new QPushButton(QStringLiteral("Neue Zeile"), this);
    newRow->setObjectName(QStringLiteral("newRow"));
    auto* equal = new QPushButton(QStringLiteral("gleiche Anteile"), this);
    equal->setObjectName(QStringLiteral("equal"));
    // Return is meant to book, so the other buttons must not take it when they have the focus.
    for (QPushButton* b : {cancel, newRow, equal})
        b->setAutoDefault(false);
    connect(bookButton, &QPushButton::clicked, this, &CSplitDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSplitDlg::reject);
    connect(newRow, &QPushButton::clicked, this, &CSplitDlg::addRow);
    connect(equal, &QPushButton::clicked, this, &CSplitDlg::equalShares);
    auto* side = new QHBoxLayout;
    side->addWidget(newRow);
    side->addWidget(equal);
    side->addStretch();
    side->addWidget(bookButton);
    side->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Beleg aufteilen auf Konten:"), this));
    layout->addWidget(grid_, 1);
    layout->addLayout(side);
    resize(440, 300);
}

bool CSplitDlg::start() {
    try {
        // The accounts must be loaded before the first addRow(), which fills each row's combo box
        // from this list.
        for (Statement st = db_.ExecSql(AccountLabelQuery()); !st.eof(); st.moveNext())
            accounts_.append({st.value(0).toLongLong(), VariantToString(st.value(1))});
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("SplitDlg"),
                       __LINE__);
        return false;
    }
    addRow();
    // The first row starts with the voucher's own account and the whole amount, the second one
    // empty. For "100,00" that is 100.00 in row 0 and 0.00 in row 1. The sign is dropped because
    // the share fields begin at 0, and an unreadable amount counts as 0.
    setRow(0, voucher_.accountId, std::fabs(ParseAmountText(voucher_.amountText).value_or(0)));
    addRow();
    return true;
}

int CSplitDlg::rowCount() const {
    return grid_->rowCount();
}

// Every row needs a QComboBox in column 0 and a QDoubleSpinBox in column 1, since the other
// methods cast the cell widgets to these types without a check.
void CSplitDlg::addRow() {
    const int row = grid_->rowCount();
    grid_->insertRow(row);
    auto* account = new QComboBox(grid_); // chosen from the list, never typed
    for (const auto& [id, text] : accounts_)
        account->addItem(text, id);
    // The first item added becomes current by itself; a new row should start without an account.
    account->setCurrentIndex(-1);
    grid_->setCellWidget(row, 0, account);
    auto* share = new QDoubleSpinBox(grid_);
    share->setLocale(moneyLocale());
    share->setDecimals(2);
    // The largest share is one cent below the limit: a limit of 100000 cents would allow 999.99.
    // The conversion to double comes before the division, so the cents are not cut off.
    share->setRange(0, double(AmountLimitCents - 1) / 100.0);
    share->setAlignment(Qt::AlignRight);
    share->setButtonSymbols(QAbstractSpinBox::NoButtons);
    grid_->setCellWidget(row, 1, share);
}

void CSplitDlg::setRow(int row, qint64 accountId, double share) {
    auto* account = static_cast<QComboBox*>(grid_->cellWidget(row, 0));
    // findData gives -1 for an ID that is not in the list, which leaves the row without an
    // account.
    account->setCurrentIndex(account->findData(accountId));
    static_cast<QDoubleSpinBox*>(grid_->cellWidget(row, 1))->setValue(share);
}

void CSplitDlg::equalShares() {
    QList<int> rows;
    // Rows without an account are skipped and keep their share. If rows 0 and 2 have one, rows
    // holds 0 and 2, and shares[1] goes to row 2. With no account chosen nothing changes.
    for (int r = 0; r < grid_->rowCount(); ++r)
        if (static_cast<QComboBox*>(grid_->cellWidget(r, 0))->currentIndex() >= 0)
            rows << r;
    const QList<double> shares =
        EqualShares(std::fabs(ParseAmountText(voucher_.amountText).value_or(0)), int(rows.size()));
    for (int i = 0; i < rows.size(); ++i)
        static_cast<QDoubleSpinBox*>(grid_->cellWidget(rows[i], 1))->setValue(shares[i]);
}

void CSplitDlg::accept() {
    QList<SplitShare> shares;
    for (int r = 0; r < grid_->rowCount(); ++r) {
        auto* account = static_cast<QComboBox*>(grid_->cellWidget(r, 0));
        // Rows without an account are handed over too, marked with -1, so BookSplit decides what
        // to do with them.
        shares << SplitShare{account->currentIndex() < 0 ? -1 : account->currentData().toLongLong(),
                             static_cast<QDoubleSpinBox*>(grid_->cellWidget(r, 1))->value()};
    }
    SaveResult result;
    try {
        // The cursor object lives only inside the try block, so it is gone before an error or
        // refusal is shown.
        WaitCursor wait;
        result = BookSplit(db_, context().app.clock(), voucher_, shares);
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("SplitDlg"),
                       __LINE__);
        return;
    }
    // After a refusal, as after a database error, the dialog stays open with its rows unchanged,
    // so the shares can be corrected and booked again.
    if (result.refusal) {
        context().prompter.warning(result.refusal->message);
        return;
    }
    CDialogEx::accept();
}

} // namespace wbq::gui
