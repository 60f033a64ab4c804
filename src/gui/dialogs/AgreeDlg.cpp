/*
 * Asks for consent to the terms before the program goes on. The constructor ties the "Weiter"
 * button to the tick box, and accept() checks the tick again, so a path that skips the button
 * cannot close the dialog as accepted. "Abbrechen" goes through reject().
 */
#include "AgreeDlg.h"

#include "InfoTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace wbq::gui {

CAgreeDlg::CAgreeDlg(const GuiContext& context, QWidget* parent) : CDialogEx(context, Id, parent) {
    setObjectName(QStringLiteral("AgreeDlg"));
    setWindowTitle(QStringLiteral("Vereinbarung"));

    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().pixmap(48, 48));
    // The four texts go into one arg() call, which fills all the places in a single pass, so a
    // "%1" inside a text would stay as it is.
    auto* text = new QLabel(
        QStringLiteral("<b>%1</b><p>%2</p><p>%3</p><p>%4</p>")
            .arg(QString::fromUtf8(texts::ProductName), QString::fromUtf8(texts::Property),
                 QString::fromUtf8(texts::Disclaimer), QString::fromUtf8(texts::BackupAdvice)),
        this);
    text->setWordWrap(true);
    agree_ = new QCheckBox(QStringLiteral("Ich verstehe und stimme zu..."), this);
    agree_->setObjectName(QStringLiteral("agree"));
    continue_ = new QPushButton(QStringLiteral("Weiter"), this);
    continue_->setObjectName(QStringLiteral("continue"));
    continue_->setDefault(true);
    // toggled is emitted only on a change, so the button has to start disabled to match the box,
    // which starts unticked.
    continue_->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);

    connect(agree_, &QCheckBox::toggled, continue_, &QPushButton::setEnabled);
    connect(continue_, &QPushButton::clicked, this, &CAgreeDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CAgreeDlg::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(agree_);
    buttons->addStretch();
    buttons->addWidget(continue_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    resize(520, 220);
}

void CAgreeDlg::accept() {
    // Enter without the tick does nothing.
    if (agree_->isChecked())
        CDialogEx::accept();
}

} // namespace wbq::gui
