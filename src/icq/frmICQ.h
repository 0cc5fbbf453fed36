#pragma once

#include <QWidget>
#include <functional>

class MessageBox;
class cBrowser;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The ICQ form's progress bar: a filled share of its width.
class IcqProgress : public QWidget {
public:
    explicit IcqProgress(QWidget* parent = nullptr);
    int percent() const { return m_percent; }
    void setPercent(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_percent = 0;
};

struct IcqServices {
    std::function<cBrowser*(QWidget* parent)> makePage; // the hidden page control, set up
    MessageBox* messages = nullptr;
    QString user;    // the profile's user name
    QString service; // the pager service's address
};

// The ICQ message form `frmICQ`. The message goes out as a request address loaded in the
// hidden page control `webICQ`; the title of the page that comes back says whether it was
// delivered.
class frmICQ : public QWidget {
    Q_OBJECT
public:
    explicit frmICQ(IcqServices services, QWidget* parent = nullptr);

    QComboBox* txtICQNUM() const { return m_number; }
    QLineEdit* txtSender() const { return m_sender; }
    QLineEdit* txtEmail() const { return m_email; }
    QLineEdit* txtSubject() const { return m_subject; }
    QPlainTextEdit* txtBody() const { return m_body; }
    QLabel* txtChars() const { return m_chars; }
    IcqProgress* picProgress() const { return m_progress; }
    QPushButton* cmd(int index) const { return m_cmd[index]; }
    cBrowser* webICQ() const { return m_web; }
    bool IcqSending() const { return m_sending; }

    // "&Send".
    void SendIcqMessage();
    void ShowSendProgress(int percent);
    // Leaving the number field: the number joins the field's list.
    void txtICQNUM_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void titleKnown(const QString& title, const QString& url);

    IcqServices m_services;
    QComboBox* m_number;
    QLineEdit* m_sender;
    QLineEdit* m_email;
    QLineEdit* m_subject;
    QPlainTextEdit* m_body;
    QLabel* m_chars;
    IcqProgress* m_progress;
    QPushButton* m_cmd[2];
    cBrowser* m_web = nullptr;
    bool m_sending = false;
    bool m_answerLoaded = false; // the page sent back has loaded
    bool m_placed = false;       // put over its main window once
};
