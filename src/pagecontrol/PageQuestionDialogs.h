#pragma once

#include "pagecontrol/PageQuestions.h"

#include <QDialog>

class QLineEdit;

// The log-in dialog: the request in words, a user name (with the keyboard focus) and a
// masked password, OK (the default button) and Cancel.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    LoginDialog(QWidget* parent, const PageQuestions::LoginRequest& request);
    QLineEdit* userEdit() const { return m_user; }
    QLineEdit* passwordEdit() const { return m_password; }

private:
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
};

// The program's questions: real dialogs.
class DialogPageQuestions : public PageQuestions {
public:
    std::optional<Login> askLogin(QWidget* parent, const LoginRequest& request) override;
    bool askCertificate(QWidget* parent, const QString& host, const QString& problem) override;
    Answer askPermission(QWidget* parent, const QString& site,
                         SitePermissions::Feature feature) override;
};
