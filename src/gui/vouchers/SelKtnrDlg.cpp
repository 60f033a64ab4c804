/*
 * Lets the user pick one account and keeps its ID for the caller. start() fills the list and
 * preselects a row, setQuestion() can show a text above it, and accept() stores the ID before
 * closing. After a cancel accountId() is still -1.
 */
#include "SelKtnrDlg.h"

#include "AdoList.h"
#include "app/AppCore.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "data/SqlValues.h"
#include "masterdata/Accounts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace wbq::gui {

CSelKtnrDlg::CSelKtnrDlg(const GuiContext& context, Database& db, QWidget* parent)
    : CDialogEx(context, Id, parent), db_(db), list_(new CAdoList(context, this)),
      question_(new QLabel(this)) {
    setObjectName(QStringLiteral("SelKtnrDlg"));
    setWindowTitle(QStringLiteral("Auswahl Kontonummer"));
    list_->setObjectName(QStringLiteral("list"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelKtnrDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSelKtnrDlg::reject);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &CSelKtnrDlg::accept);
    question_->setWordWrap(true);
    // Takes no room in the layout until setQuestion() supplies a text.
    question_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question_);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    resize(480, 320);
}

bool CSelKtnrDlg::start() {
    try {
        if (CountAccounts(db_) == 0) {
            context().prompter.warning(QStringLiteral("Bitte zuerst mind. ein Konto anlegen !!!"));
            // Having no accounts is not a failure here: the dialog may still open with an empty
            // list, and accept() then finds nothing to take.
            return true;
        }
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("SelKtnrDlg"),
                       __LINE__);
        return false;
    }
    if (list_->Fill(db_, AccountPickerQuery(), -1, 3) < 0)
        return false;
    // the first row chosen: Return takes it
    if (list_->topLevelItemCount() > 0) {
        list_->setCurrentItem(list_->topLevelItem(0));
        list_->topLevelItem(0)->setSelected(true);
    }
    return true;
}

// An empty text hides the label again.
void CSelKtnrDlg::setQuestion(const QString& text) {
    question_->setText(text);
    question_->setVisible(!text.isEmpty());
}

void CSelKtnrDlg::accept() {
    const qint64 id = list_->selectedId();
    // A negative ID means that no row is selected. The dialog stays open and accountId_ keeps its
    // value.
    if (id < 0) {
        context().prompter.warning(QStringLiteral("Bitte zuerst eine Kontonummer markieren !!!"));
        return;
    }
    accountId_ = id;
    CDialogEx::accept();
}

} // namespace wbq::gui
