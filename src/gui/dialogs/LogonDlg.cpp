/*
 * Collects a client name and password for a logon or a password change. The constructor decides
 * from the mode and the given name which fields are open, and accept() checks just those before
 * closing. The caller reads clientName() and password() after exec() has returned Accepted.
 */
#include "LogonDlg.h"

#include "app/GuiContext.h"
#include "app/Prompter.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace wbq::gui {

CLogonDlg::CLogonDlg(const GuiContext& context, Mode mode, const QString& clientName,
                     const QString& fileTitle, QWidget* parent)
    : CDialogEx(context, Id, parent) {
    setObjectName(QStringLiteral("LogonDlg"));
    client_ = new QLineEdit(clientName, this);
    client_->setObjectName(QStringLiteral("client"));
    client_->setMaxLength(254);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("password"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(254);
    repeat_ = new QLineEdit(this);
    repeat_->setObjectName(QStringLiteral("repeat"));
    repeat_->setEchoMode(QLineEdit::Password);
    repeat_->setMaxLength(254);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Mandant:"), client_);
    form->addRow(QStringLiteral("&Passwort:"), password_);
    // The label is made by hand so that it can be hidden together with its field; the buddy makes
    // its Alt shortcut reach that field.
    repeatLabel_ = new QLabel(QStringLiteral("&Wiederholen:"), this);
    repeatLabel_->setBuddy(repeat_);
    form->addRow(repeatLabel_, repeat_);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLogonDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLogonDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // The client name is typed once, at the first logon; the repetition is
    // asked for a first logon and for a new password.
    const bool first = clientName.isEmpty();
    // With an empty name both the client and the repetition are open. With a name given, a Logon
    // asks for the password alone and ChangePassword adds the repetition. A disabled client field
    // keeps its text, so clientName() still returns the given name.
    client_->setEnabled(first);
    const bool repeat = first || mode == ChangePassword;
    repeat_->setEnabled(repeat);
    repeat_->setVisible(repeat);
    repeatLabel_->setVisible(repeat);

    if (mode == ChangePassword)
        setWindowTitle(QStringLiteral("Passwort ändern"));
    else if (!fileTitle.isEmpty())
        setWindowTitle(QStringLiteral("Anmelden an %1").arg(fileTitle));
    else
        setWindowTitle(QStringLiteral("Anmelden"));

    (first ? client_ : password_)->setFocus();
    setMinimumWidth(320);
    // Comes after the repetition row is hidden or shown, so the height fits the rows in use.
    adjustSize();
}

QString CLogonDlg::clientName() const {
    return client_->text();
}
QString CLogonDlg::password() const {
    return password_->text();
}

// Each failed check warns, puts the focus on the field concerned and leaves the dialog open with
// its input. Nothing is trimmed: a single space counts as filled in, and the repetition must match
// exactly.
void CLogonDlg::accept() {
    if (client_->text().isEmpty() || password_->text().isEmpty()) {
        context().prompter.warning(QStringLiteral("Bitte Mandant und Passwort angeben !!!"));
        (client_->text().isEmpty() ? client_ : password_)->setFocus();
        return;
    }
    // A disabled repetition is empty and would never match, so it is compared only when it was
    // asked for.
    if (repeat_->isEnabled() && repeat_->text() != password_->text()) {
        context().prompter.warning(QStringLiteral("Passworte stimmen nicht überein !!!"));
        repeat_->setFocus();
        return;
    }
    CDialogEx::accept();
}

} // namespace wbq::gui
