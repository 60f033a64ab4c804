/*
 * Edits the kinds of vouchers on top of the shared maintenance dialog, which drives browsing and
 * editing and calls the overrides here. A row's name, remark and direction come from the list, its
 * symbol and tax line from the database. The symbol lives in symbol_ rather than in a widget, so
 * code that changes it must call showSymbol to keep the picture in step. saveFields gathers the
 * fields and hands them to SaveKind.
 */
#include "KindDlg.h"

#include "DirectionIcons.h"
#include "IconsDlg.h"
#include "RemarkEdit.h"
#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/GuiContext.h"
#include "app/IconLibrary.h"
#include "app/Prompter.h"
#include "data/DbError.h"
#include "data/SqlValues.h"
#include "masterdata/Kinds.h"
#include "tax/TaxLines.h"
#include "vouchers/AdoList.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace wbq::gui {

CKindDlg::CKindDlg(const GuiContext& context, Database& db, QWidget* parent)
    : CMaintenanceDlg(context, db, Id, QStringLiteral("Belegarten"), QStringLiteral("KindDlg"),
                      parent) {
    setObjectName(QStringLiteral("KindDlg"));
    list_->setImages(directionIcons());
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("name"));
    name_->setMaxLength(50);
    remark_ = makeRemarkEdit(this);
    expense_ = new QRadioButton(QStringLiteral("Ausgaben"), this);
    expense_->setObjectName(QStringLiteral("expense"));
    income_ = new QRadioButton(QStringLiteral("Einnahmen"), this);
    income_->setObjectName(QStringLiteral("income"));
    auto* direction = new QButtonGroup(this);
    direction->addButton(expense_);
    direction->addButton(income_);
    symbolButton_ = new QPushButton(QStringLiteral("Symbol wählen..."), this);
    symbolButton_->setObjectName(QStringLiteral("chooseSymbol"));
    // Without this, Enter in a field could press this button, as push buttons in a dialog are
    // auto-default.
    symbolButton_->setAutoDefault(false);
    symbolLabel_ = new QLabel(this);
    symbolLabel_->setObjectName(QStringLiteral("symbolPicture"));
    // Fixed at slightly more than the 32 pixel picture, so the row keeps its layout when there is
    // no symbol.
    symbolLabel_->setFixedSize(34, 34);
    connect(symbolButton_, &QPushButton::clicked, this, &CKindDlg::chooseSymbol);
    tax_ = new QComboBox(this);
    tax_->setObjectName(QStringLiteral("taxLine"));
    tax_->setToolTip(QStringLiteral("Die Zeile der Einkommensteuererklärung, auf der die "
                                    "Belege dieser Art in der Steuerübersicht stehen; eine "
                                    "Einnahmenart auf einer Ausgabenzeile ist eine Erstattung."));
    // The width follows the 20 characters set below instead of the longest catalogue text, which
    // would stretch the dialog.
    tax_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    tax_->setMinimumContentsLength(20);
    // Must stay the first entry, because clearFields selects it by index 0.
    tax_->addItem(QStringLiteral("(keine)"), QString());
    // The catalogue is that of the current year by the program's clock. The visible text is only
    // for reading; the code in the item data is what gets looked up and saved.
    for (const TaxLine& l : LoadTaxCatalogue(context.app.clock().now().date().year()).lines)
        tax_->addItem(QStringLiteral("%1 – %2: %3").arg(l.code, l.section, l.name), l.code);

    auto* directionRow = new QHBoxLayout;
    directionRow->addWidget(expense_);
    directionRow->addWidget(income_);
    directionRow->addStretch();
    directionRow->addWidget(symbolLabel_);
    directionRow->addWidget(symbolButton_);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Name:"), this), 0, 0);
    fields->addWidget(name_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Buchungsart:"), this), 1, 0);
    fields->addLayout(directionRow, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Steuer:"), this), 2, 0);
    fields->addWidget(tax_, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("Bemerkung:"), this), 3, 0, Qt::AlignTop);
    fields->addWidget(remark_, 3, 1);
    buildLayout(fields, {name_, expense_, income_, tax_, remark_, symbolButton_});
}

// Hides the base's start, which is not virtual, so it has to be called on a CKindDlg for the
// account check to run. A refusal and a database error both return false before the list is
// filled.
bool CKindDlg::start() {
    try {
        if (const auto refusal = CheckKindsAvailable(db_)) {
            context().prompter.warning(refusal->message);
            return false;
        }
    } catch (const DbError& e) {
        reportDbError(e, __LINE__);
        return false;
    }
    return CMaintenanceDlg::start();
}

bool CKindDlg::fillList() {
    // A negative result means failure; zero or more lets the dialog open.
    return list_->Fill(db_, KindListQuery(), 2, 3) >= 0;
}

// Relies on the column order of KindListQuery: name first, remark second. The direction is read
// back from the row's image, where 1 is income and everything else counts as expense.
void CKindDlg::loadRow(QTreeWidgetItem* item) {
    name_->setText(item->text(0));
    remark_->setPlainText(item->text(1));
    (CAdoList::itemImage(item) == 1 ? income_ : expense_)->setChecked(true);
    try {
        symbol_ = KindSymbol(db_, CAdoList::itemId(item));
        selectTaxLine(KindTaxLine(db_, CAdoList::itemId(item)));
    } catch (const DbError& e) {
        reportDbError(e, __LINE__);
        symbol_ = 0;
    }
    showSymbol();
}

// An added entry shows the bare code and stays in the box, so saving the row keeps its code. With
// "(keine)" and 30 lines the count is 31; an unknown code makes it 32 and is selected at index 31.
void CKindDlg::selectTaxLine(const QString& code) {
    int index = tax_->findData(code);
    if (index < 0) {
        tax_->addItem(code, code);
        index = tax_->count() - 1;
    }
    tax_->setCurrentIndex(index);
}

void CKindDlg::clearFields() {
    name_->clear();
    remark_->clear();
    for (QRadioButton* b : {expense_, income_}) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    symbol_ = 0;
    tax_->setCurrentIndex(0);
    showSymbol();
}

// SelectSymbol writes its choice into symbol_ directly, and the database sees it only through
// saveFields. The picture is redrawn only if the picker was confirmed.
void CKindDlg::chooseSymbol() {
    if (SelectSymbol(context(), symbol_, this))
        showSymbol();
}

void CKindDlg::showSymbol() {
    // Without an icon library, or with no picture for the number, the label is emptied.
    const QIcon icon = context().icons ? context().icons->GetIcon(symbol_) : QIcon();
    symbolLabel_->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(32, 32));
}

SaveResult CKindDlg::saveFields(qint64 editId) {
    // Three states: 1 for income, 0 for expense and -1 when neither button is checked, which
    // leaves the judgement to SaveKind.
    const int income = income_->isChecked() ? 1 : (expense_->isChecked() ? 0 : -1);
    return SaveKind(db_, {editId, name_->text(), income, remark_->toPlainText(), symbol_,
                          tax_->currentData().toString()});
}

QWidget* CKindDlg::fieldWidget(int) const {
    // The name field is given for every field number.
    return name_;
}

std::optional<Refusal> CKindDlg::checkDelete(qint64 id) {
    // A kind that is in use is refused here; DeleteKind can still refuse in deleteRow, and its
    // message is then shown as a warning.
    if (CountKindUsage(db_, context().prompter, int(id)) > 0)
        return Refusal{
            QStringLiteral("Belegart wird bereits verwendet und kann nicht gelöscht werden !!!")};
    return std::nullopt;
}

void CKindDlg::deleteRow(qint64 id) {
    if (const auto refusal = DeleteKind(db_, id))
        context().prompter.warning(refusal->message);
}

} // namespace wbq::gui
