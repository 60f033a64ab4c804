/*
 * Builds the dialog with the product name, version, terms and a mail link, all in the constructor.
 * The widgets are created first with the dialog as parent and then arranged in nested layouts.
 */
#include "AboutDlg.h"

#include "InfoTexts.h"
#include "app/AppCore.h"
#include "app/GuiContext.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace wbq::gui {

CAboutDlg::CAboutDlg(const GuiContext& context, QWidget* parent) : CDialogEx(context, Id, parent) {
    setObjectName(QStringLiteral("AboutDlg"));
    setWindowTitle(QStringLiteral("Über WBQ"));
    auto* icon = new QLabel(this);
    // The pixmap can be smaller than 48 by 48 if the icon has no such size, and the label stays
    // blank without an application icon.
    icon->setPixmap(QApplication::windowIcon().pixmap(48, 48));
    auto* name =
        new QLabel(QStringLiteral("<b>%1</b>").arg(QString::fromUtf8(texts::ProductName)), this);
    version_ = new QLabel(AppCore::versionText(), this);
    version_->setObjectName(QStringLiteral("version"));
    // the same terms as the agreement
    auto* property = new QLabel(
        QStringLiteral("<p>%1</p><p>%2</p>")
            .arg(QString::fromUtf8(texts::Property), QString::fromUtf8(texts::Disclaimer)),
        this);
    property->setObjectName(QStringLiteral("terms"));
    property->setWordWrap(true);
    // The visible text is the link target without its first seven characters, so the prefix of
    // that constant must keep this length.
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                                .arg(QString::fromUtf8(texts::MailAddress),
                                     QString::fromUtf8(texts::MailAddress).mid(7)),
                            this);
    link->setObjectName(QStringLiteral("mail"));
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // A QLabel does not open links by itself unless told to, so the target is passed to the
    // context. The explicit this-> is needed because the constructor's parameter hides the member
    // function of the same name.
    connect(link, &QLabel::linkActivated, this,
            [this](const QString& url) { this->context().openUrl(QUrl(url)); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAboutDlg::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    auto* versionRow = new QHBoxLayout;
    versionRow->addWidget(new QLabel(QStringLiteral("Version"), this));
    versionRow->addWidget(version_, 1);
    texts->addLayout(versionRow);
    texts->addWidget(property);
    texts->addWidget(link);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    // Only this layout is installed on the dialog; the inner ones get their owner when they are
    // added to an outer layout.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    resize(460, 260);
}

} // namespace wbq::gui
