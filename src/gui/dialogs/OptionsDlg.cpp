/*
 * Edits the program options in a dialog built largely from one table, in which each row ties a
 * check box to a bool member of AppOptions. The constructor fills the controls from the live
 * options. accept() checks the text fields first, then copies everything back, applies the trace
 * flag and writes the settings. Cancelling leaves the options untouched, since nothing is written
 * to them before OK.
 */
#include "OptionsDlg.h"

#include "data/Amount.h"
#include "data/Conversions.h"

#include "app/AppCore.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace wbq::gui {

namespace {

struct Option {
    const char* valueName;
    const char* text;
    // A pointer to member lets one loop read and another write every switch without naming it.
    bool AppOptions::*member;
};

// The row order is the order on screen and also links the table to boxes_: accept() pairs row i
// with box i. A new row therefore needs no further code in this dialog.
const Option Options[] = {
    {"OpenLastFile", "zuletzt geöffnete Datei beim Start wieder öffnen", &AppOptions::openLastFile},
    {"DayName", "Wochentag zum Datum anzeigen", &AppOptions::dayName},
    {"ShowKind", "Beleggruppe anzeigen", &AppOptions::showKind},
    {"LogOn", "an Datenbasis anmelden", &AppOptions::logOn},
    {"AutoRefresh", "Fenster automatisch aktualisieren", &AppOptions::autoRefresh},
    {"Trace", "Anwendung protokollieren", &AppOptions::trace},
    {"Sik", "Sicherungskopie erstellen", &AppOptions::sik},
    {"Symbol", "Symbole anzeigen", &AppOptions::symbol},
};

} // namespace

COptionsDlg::COptionsDlg(const GuiContext& context, QWidget* parent)
    : CDialogEx(context, Id, parent) {
    setObjectName(QStringLiteral("OptionsDlg"));
    setWindowTitle(QStringLiteral("Programmoptionen"));
    const AppOptions& options = context.app.options();
    auto* layout = new QVBoxLayout(this);
    for (const Option& o : Options) {
        auto* box = new QCheckBox(QString::fromUtf8(o.text), this);
        // The value name doubles as the object name, by which box() finds the check box.
        box->setObjectName(QString::fromLatin1(o.valueName));
        box->setChecked(options.*o.member);
        boxes_ << box;
        layout->addWidget(box);
    }
    // The trace flag of this run (the "trace" switch may have turned it on).
    box("Trace")->setChecked(context.app.log().trace());
    // A disabled box keeps its check mark, so OK stores the symbol option unchanged.
    box("Symbol")->setEnabled(context.iconLibraryLoaded);

    currency_ = new QLineEdit(options.currency, this);
    currency_->setObjectName(QStringLiteral("currency"));
    currency_->setMaxLength(10);
    startNode_ = new QComboBox(this);
    startNode_->setObjectName(QStringLiteral("startNode"));
    // The position is what gets stored in startNav: 0 is "Top 100", 3 is "aktuelles Jahr".
    // Inserting an entry before others would change the meaning of values already saved.
    startNode_->addItems({QStringLiteral("Top 100"), QStringLiteral("aktueller Monat"),
                          QStringLiteral("aktuelles Quartal"), QStringLiteral("aktuelles Jahr")});
    startNode_->setCurrentIndex(options.startNav);
    receipt_ = new QLineEdit(GermanCentsText(options.receiptCents), this);
    receipt_->setObjectName(QStringLiteral("receiptFrom"));
    receipt_->setToolTip(QStringLiteral("\"ohne Beleg\" in der Navigation zeigt die Ausgaben "
                                        "dieses Jahres ab diesem Betrag, die kein Dokument haben"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Währungskürzel:"), currency_);
    form->addRow(QStringLiteral("&Startnavigation:"), startNode_);
    form->addRow(QStringLiteral("&Beleg fehlt ab:"), receipt_);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &COptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COptionsDlg::reject);
    layout->addWidget(buttons);
}

// Returns null for a name that is not in the table. The constructor uses the result unchecked, so
// "Trace" and "Symbol" must remain there.
QCheckBox* COptionsDlg::box(const char* valueName) const {
    for (QCheckBox* b : boxes_)
        if (b->objectName() == QLatin1String(valueName))
            return b;
    return nullptr;
}

void COptionsDlg::accept() {
    // Blanks alone count as empty, matching the trimmed text stored below.
    if (currency_->text().trimmed().isEmpty()) {
        context().prompter.warning(QStringLiteral("Bitte ein Währungskürzel angeben !!!"));
        currency_->setFocus();
        return;
    }
    const auto receipt = ReadAmountCents(receipt_->text());
    // Unreadable and negative amounts are refused, zero is accepted. Both checks return before any
    // option is changed and leave the dialog open with the focus on the field concerned.
    if (!receipt || *receipt < 0) {
        context().prompter.warning(InvalidAmountMessage());
        receipt_->setFocus();
        return;
    }
    // A reference to the program's own options, so the new values apply at once, even before they
    // are written.
    AppOptions& options = context().app.options();
    options.receiptCents = *receipt;
    for (int i = 0; i < boxes_.size(); ++i)
        options.*Options[i].member = boxes_[i]->isChecked();
    options.currency = currency_->text().trimmed();
    options.startNav = startNode_->currentIndex();
    // Has to follow the loop, which has just put the box's state into options.trace.
    context().app.log().setTrace(options.trace);
    // A failed write is reported but not undone: the dialog still closes as accepted and the
    // options in memory keep the new values.
    if (!context().app.settings().writeOptions(options))
        context().prompter.error(
            QStringLiteral("Die Einstellungen konnten nicht gespeichert werden !!!\n"
                           "Sie gelten nur bis zum Ende des Programms."));
    CDialogEx::accept();
}

} // namespace wbq::gui
