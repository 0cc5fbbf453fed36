/*
 * Shows the page's questions as modal dialogs: each is made on the heap, watched through a
 * QPointer, run with exec and then deleted. The QPointer turns null if the parent window, and with
 * it the dialog, is destroyed while exec runs, so a result is read only from a dialog that still
 * exists. Every text from a page or server goes into a label or box set to plain text.
 */
#include "pagecontrol/PageQuestionDialogs.h"

#include "platform/MessageBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

LoginDialog::LoginDialog(QWidget* parent, const PageQuestions::LoginRequest& request)
    : QDialog(parent) {
    // The label is plain text because host and realm come from the server and must not be read as
    // markup.
    setWindowTitle(request.proxy ? tr("Proxy Log-in") : tr("Log In"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(this);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setText(PageQuestions::LoginText(request));
    layout->addWidget(text);
    auto* form = new QFormLayout;
    m_user = new QLineEdit(this);
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(tr("&User name:"), m_user);
    form->addRow(tr("&Password:"), m_password);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(380);
    // The focus set here takes effect when exec shows the dialog.
    m_user->setFocus();
}

std::optional<PageQuestions::Login> DialogPageQuestions::askLogin(QWidget* parent,
                                                                  const LoginRequest& request) {
    QPointer<LoginDialog> dialog = new LoginDialog(parent, request);
    const bool ok = dialog->exec() == QDialog::Accepted;
    if (!dialog) return std::nullopt; // its window went while it was asked
    std::optional<Login> login;
    // OK yields both fields as typed, even when empty; Cancel leaves the optional empty.
    if (ok) login = Login{dialog->userEdit()->text(), dialog->passwordEdit()->text()};
    delete dialog.data();
    return login;
}

namespace {
// A question box whose every text is plain text.
QMessageBox* questionBox(QWidget* parent, const QString& text) {
    auto* box = new QMessageBox(parent);
    box->setWindowTitle(kTitleInfo);
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    return box;
}
} // namespace

bool DialogPageQuestions::askCertificate(QWidget* parent, const QString& host,
                                         const QString& problem) {
    QPointer<QMessageBox> box = questionBox(parent, CertificateQuestion(host, problem));
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // No is both the default and the escape button, so Enter or Esc declines the certificate.
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    const int answer = box->exec();
    delete box.data();
    return answer == QMessageBox::Yes;
}

PageQuestions::Answer DialogPageQuestions::askPermission(QWidget* parent, const QString& site,
                                                         SitePermissions::Feature feature) {
    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setWindowTitle(kTitleInfo);
    auto* layout = new QVBoxLayout(dialog);
    auto* text = new QLabel(dialog);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setText(SitePermissions::Question(site, feature));
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* allow = buttons->addButton(QObject::tr("&Allow"), QDialogButtonBox::ActionRole);
    QPushButton* block = buttons->addButton(QObject::tr("&Block"), QDialogButtonBox::ActionRole);
    block->setDefault(true);
    // The codes 1 and 2 are this dialog's own results for Allow and Block; with the dialog as
    // connection context these slots go when it is destroyed.
    QObject::connect(allow, &QPushButton::clicked, dialog, [d = dialog.data()] { d->done(1); });
    QObject::connect(block, &QPushButton::clicked, dialog, [d = dialog.data()] { d->done(2); });
    layout->addWidget(buttons);
    dialog->setMinimumWidth(380);
    // Esc and the window's close button answer "not now": denied, nothing remembered.
    const int answer = dialog->exec();
    if (dialog) delete dialog.data();
    // Any other result, such as 0 from Esc or the close button, maps to Closed.
    return answer == 1 ? Answer::Allow : answer == 2 ? Answer::Block : Answer::Closed;
}
