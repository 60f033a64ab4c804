/*
 * Shows an HTML page of hints with a box for not showing it again. The dialog only reports the
 * box's state; acting on it is left to the caller.
 */
#include "StartTipDlg.h"

#include "data/HtmlResource.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace wbq::gui {

CStartTipDlg::CStartTipDlg(const GuiContext& context, QWidget* parent)
    : CDialogEx(context, Id, parent) {
    setObjectName(QStringLiteral("StartTipDlg"));
    setWindowTitle(QStringLiteral("Hinweise zur Anwendung"));
    page_ = new QTextBrowser(this);
    page_->setOpenExternalLinks(true);
    // If the page cannot be loaded, the browser stays blank and the dialog still works.
    page_->setHtml(LoadHtmlResource(StartPage).value_or(QString()));
    dontShow_ =
        new QCheckBox(QStringLiteral(" diesen Dialog in Zukunft nicht mehr anzeigen"), this);
    dontShow_->setObjectName(QStringLiteral("dontShow"));
    auto* next = new QPushButton(QStringLiteral("weiter"), this);
    next->setDefault(true);
    connect(next, &QPushButton::clicked, this, &CStartTipDlg::accept);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(dontShow_);
    bottom->addStretch();
    bottom->addWidget(next);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page_, 1);
    layout->addLayout(bottom);
    resize(640, 520);
}

// Does not depend on how the dialog was closed: a tick counts after Escape as well as after
// "weiter".
bool CStartTipDlg::dontShowAgain() const {
    return dontShow_->isChecked();
}

} // namespace wbq::gui
