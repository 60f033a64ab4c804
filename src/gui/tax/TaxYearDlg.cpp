/*
 * Lets the user pick one year between 1900 and the current one. The application's clock gives the
 * upper bound and the default, the buttons end the dialog as accepted or rejected, and year()
 * gives the choice to the caller.
 */
#include "TaxYearDlg.h"

#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/GuiContext.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace wbq::gui {

CTaxYearDlg::CTaxYearDlg(const GuiContext& context, QWidget* parent)
    : CDialogEx(context, Id, parent) {
    setObjectName(QStringLiteral("TaxYearDlg"));
    setWindowTitle(QStringLiteral("Steuerübersicht"));
    const int thisYear = context.app.clock().now().date().year();
    year_ = new QSpinBox(this);
    year_->setObjectName(QStringLiteral("year"));
    // Has to come before setValue(): a new spin box goes only up to 99 and would cut the year
    // down. With the clock in 2025 the range is 1900 to 2025 and the box starts at 2024.
    year_->setRange(1900, thisYear);
    year_->setValue(thisYear - 1);
    // Shows 2024 and not 2.024.
    year_->setGroupSeparatorShown(false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Steuerjahr:"), year_);
    auto* text = new QLabel(QStringLiteral("Die Belege des Jahres je Zeile der "
                                           "Einkommensteuererklärung, nach ihrem Buchungsdatum."),
                            this);
    text->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Only the captions change; the buttons keep their roles, which drive accepted and rejected.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Anzeigen"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // wide enough for the caption and the text in two lines
    setMinimumWidth(fontMetrics().horizontalAdvance(text->text()) / 2 + 80);
    year_->setFocus();
    // The first digit typed replaces the default year.
    year_->selectAll();
}

int CTaxYearDlg::year() const {
    return year_->value();
}

} // namespace wbq::gui
