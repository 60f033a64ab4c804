#pragma once

#include "DialogEx.h"

class QLabel;
class QLineEdit;

namespace wbq::gui {

// "Anmelden": client name, password and (for a first logon or a new
// password) its repetition.
class CLogonDlg : public CDialogEx {
    Q_OBJECT
public:
    enum Mode { Logon = 0, ChangePassword = 1 };
    static constexpr int Id = 137;

    CLogonDlg(const GuiContext& context, Mode mode, const QString& clientName,
              const QString& fileTitle, QWidget* parent);

    QString clientName() const;
    QString password() const;

    QLineEdit* clientEdit() const { return client_; }
    QLineEdit* passwordEdit() const { return password_; }
    QLineEdit* repeatEdit() const { return repeat_; }

public slots:
    void accept() override;

private:
    QLineEdit* client_;
    QLineEdit* password_;
    QLineEdit* repeat_;
    QLabel* repeatLabel_;
};

} // namespace wbq::gui
