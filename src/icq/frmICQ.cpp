/*
 * The ICQ message form and the strip that draws its send progress. Send turns the typed fields
 * into the pager request address and navigates a hidden auxiliary browser page to it. m_sending
 * marks a send in flight, and m_answerLoaded that its top frame completed: title changes are
 * judged only after that. An engine navigation error ends the send with an error message; a title
 * that is the service's answer ends it with a delivered or not-delivered message, and delivery
 * closes the form. A number typed in the combo box becomes one of its items when its edit loses
 * focus.
 */
#include "icq/frmICQ.h"

#include "icq/IcqMessage.h"
#include "pagecontrol/cBrowser.h"
#include "platform/MessageBox.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// "rid_icq": a green flower with one red petal.
QPixmap IcqPicture() {
    QPixmap picture(48, 48);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawing is about the picture's centre. Each petal is centred 13 pixels above it and then
    // turned by a seventh of a circle, so the seven petals go round; the first petal is red.
    p.translate(24, 24);
    for (int i = 0; i < 7; ++i) {
        p.setBrush(i == 0 ? QColor(0xd0, 0x20, 0x20) : QColor(0x30, 0xa0, 0x30));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(0, -13), 6.5, 9.5);
        p.rotate(360.0 / 7);
    }
    // The yellow centre is drawn last, over the inner ends of the petals.
    p.setBrush(QColor(0xf0, 0xd0, 0x30));
    p.drawEllipse(QPointF(0, 0), 6, 6);
    return picture;
}

// A title the engine made up from the address: the page has none of its own.
bool IsAddressTitle(const QString& title, const QString& url) {
    if (url.isEmpty()) return false;
    if (title == url) return true;
    const QUrl u(url);
    const QString bare = u.toString(QUrl::RemoveScheme).mid(2); // without "//"
    return title == bare || title == u.toDisplayString() ||
           title == u.toDisplayString(QUrl::RemoveScheme).mid(2);
}
} // namespace

IcqProgress::IcqProgress(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picProgress"));
    setMinimumHeight(12);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void IcqProgress::setPercent(int percent) {
    // Out-of-range values are bounded; update() schedules a repaint with the new share.
    m_percent = qBound(0, percent, 100);
    update();
}

void IcqProgress::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    p.setPen(palette().mid().color());
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The fill is inside the one-pixel frame: width 202 at 50% gives 100 pixels; 0 leaves only the
    // frame.
    if (m_percent > 0)
        p.fillRect(QRect(1, 1, (width() - 2) * m_percent / 100, height() - 2),
                   palette().highlight());
}

frmICQ::frmICQ(IcqServices services, QWidget* parent)
    : QWidget(parent, Qt::Window), m_services(std::move(services)) {
    setObjectName(QStringLiteral("frmICQ"));
    // Closing destroys the form, including the close() after a delivered message.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Icq::FormTitle);
    if (parent) setWindowIcon(parent->windowIcon());

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setPixmap(IcqPicture());
    m_number = new QComboBox(this);
    m_number->setObjectName(QStringLiteral("txtICQNUM"));
    m_number->setEditable(true);
    // Enter adds no items; a number becomes an item when the edit loses focus
    // (txtICQNUM_LostFocus).
    m_number->setInsertPolicy(QComboBox::NoInsert);
    // The filter catches the focus leaving the combo box's edit, which the combo box reports no
    // signal for.
    m_number->lineEdit()->installEventFilter(this);
    m_sender = new QLineEdit(this);
    m_sender->setObjectName(QStringLiteral("txtSender"));
    m_email = new QLineEdit(this);
    m_email->setObjectName(QStringLiteral("txtEmail"));
    m_subject = new QLineEdit(this);
    m_subject->setObjectName(QStringLiteral("txtSubject"));
    m_body = new QPlainTextEdit(this);
    m_body->setObjectName(QStringLiteral("txtBody"));
    m_chars = new QLabel(QStringLiteral("0"), this);
    m_chars->setObjectName(QStringLiteral("txtChars"));
    m_progress = new IcqProgress(this);
    m_cmd[0] = new QPushButton(QStringLiteral("&Send"), this);
    m_cmd[1] = new QPushButton(QStringLiteral("&Cancel"), this);
    for (int i = 0; i < 2; ++i)
        m_cmd[i]->setObjectName(QStringLiteral("cmd%1").arg(i));

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    auto* number = new QFormLayout;
    number->addRow(QStringLiteral("ICQ#:"), m_number);
    top->addLayout(number, 1);
    auto* from = new QGroupBox(QStringLiteral("From:"), this);
    auto* fromRows = new QFormLayout(from);
    fromRows->addRow(QStringLiteral("Nick:"), m_sender);
    fromRows->addRow(QStringLiteral("Email:"), m_email);
    auto* subject = new QFormLayout;
    subject->addRow(QStringLiteral("Subject:"), m_subject);
    auto* bodyCaption = new QHBoxLayout;
    bodyCaption->addWidget(new QLabel(QStringLiteral("Enter Message:          Chars:"), this));
    bodyCaption->addWidget(m_chars);
    bodyCaption->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_progress, 1);
    buttons->addWidget(m_cmd[0]);
    buttons->addWidget(m_cmd[1]);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(from);
    column->addLayout(subject);
    column->addLayout(bodyCaption);
    column->addWidget(m_body, 1);
    column->addLayout(buttons);
    resize(360, 420);

    connect(m_body, &QPlainTextEdit::textChanged, this,
            [this] { m_chars->setText(QString::number(m_body->toPlainText().size())); });
    connect(m_cmd[0], &QPushButton::clicked, this, &frmICQ::SendIcqMessage);
    connect(m_cmd[1], &QPushButton::clicked, this, &QWidget::close);
    // Esc is Cancel, as in any dialog.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, m_cmd[1], &QPushButton::click);

    // makePage may be absent or give no page; then none of the page's signals are connected below.
    if (m_services.makePage) m_web = m_services.makePage(this);
    if (m_web) {
        m_web->setObjectName(QStringLiteral("webICQ"));
        m_web->setAuxiliary(true);
        m_web->hide();
        // The answer is the title of a page that loaded: a failed load shows a page of the
        // engine's own, whose title may come before the error is reported.
        connect(m_web, &cBrowser::TitleChange, this,
                [this](const QString& title, const QString& url) {
                    // Titles reported before the top frame completed may belong to the engine's
                    // own error page, so they are not judged.
                    if (m_answerLoaded) titleKnown(title, url);
                });
        connect(m_web, &cBrowser::DocumentComplete, this,
                [this](bool topFrame, const QString& url, bool) {
                    // Only the top frame's completion during a send counts. Its title may already
                    // be known, so it is judged here as well as on later title changes.
                    if (!topFrame || !m_sending) return;
                    m_answerLoaded = true;
                    titleKnown(m_web->LocationName(), url);
                });
        connect(m_web, &cBrowser::ProgressChange, this, [this](int progress, int maximum) {
            if (!m_sending) return;
            const int percent = Icq::ProgressPercent(progress, maximum);
            // -1 (progress 0) leaves the bar as it is.
            if (percent >= 0) ShowSendProgress(percent);
        });
        connect(
            m_web, &cBrowser::NavigateError, this, [this](const QString&, const QString&, bool&) {
                if (!m_sending) return;
                // The error page's title is no answer of the service.
                m_sending = false;
                ShowSendProgress(0);
                if (m_services.messages)
                    m_services.messages->show(Icq::SendError, MessageBox::Exclamation, kTitleInfo);
            });
    }
    // The bar starts empty.
    ShowSendProgress(0);
}

void frmICQ::showEvent(QShowEvent* event) {
    // Opened the first time, the form stands over the middle of its main window (inside the
    // screen), not wherever the window manager would put a new window.
    if (!m_placed && parentWidget()) {
        // Set on the first show, so later shows keep wherever the form was moved.
        m_placed = true;
        const QRect owner = parentWidget()->window()->frameGeometry();
        QRect placed(QPoint(), frameGeometry().size());
        placed.moveCenter(owner.center());
        if (const QScreen* screen = parentWidget()->screen()) {
            const QRect area = screen->availableGeometry();
            // Kept on the screen's free area: with the area 0 to 1919 wide and the form 400 wide,
            // a centred left of 1700 becomes 1519.
            placed.moveLeft(qMax(area.left(), qMin(placed.left(), area.right() - placed.width())));
            placed.moveTop(qMax(area.top(), qMin(placed.top(), area.bottom() - placed.height())));
        }
        move(placed.topLeft());
    }
    QWidget::showEvent(event);
}

void frmICQ::ShowSendProgress(int percent) {
    m_progress->setPercent(percent);
}

bool frmICQ::eventFilter(QObject* watched, QEvent* event) {
    // The event is passed on, so the edit still handles its focus change.
    if (watched == m_number->lineEdit() && event->type() == QEvent::FocusOut) txtICQNUM_LostFocus();
    return QWidget::eventFilter(watched, event);
}

void frmICQ::txtICQNUM_LostFocus() {
    const QString text = m_number->currentText();
    if (text.trimmed().isEmpty()) return;
    // An identical item is selected rather than added again; a new number is appended and
    // selected.
    int index = m_number->findText(text, Qt::MatchExactly);
    if (index < 0) {
        m_number->addItem(text);
        index = m_number->count() - 1;
    }
    m_number->setCurrentIndex(index);
}

void frmICQ::SendIcqMessage() {
    // Nothing is sent without a number; blank or spaces-only text counts as none.
    if (m_number->currentText().trimmed().isEmpty()) {
        if (m_services.messages)
            m_services.messages->show(Icq::MissingNumber, MessageBox::Information, kTitleInfo);
        return;
    }
    // Fields in Message's order: user, nick, email, subject, body, number.
    Icq::Message message{m_services.user,   m_sender->text(),      m_email->text(),
                         m_subject->text(), m_body->toPlainText(), m_number->currentText()};
    const QString address = Icq::RequestAddress(m_services.service, message);
    // Set before navigating, so this load's events count. m_answerLoaded is reset so that titles
    // of an earlier page are not judged.
    m_sending = true;
    m_answerLoaded = false;
    if (m_web) m_web->Navigate(address);
}

void frmICQ::titleKnown(const QString& title, const QString& url) {
    // Titles are ignored outside a send, when empty, or when made up from the address.
    if (!m_sending || title.isEmpty() || IsAddressTitle(title, url)) return;
    const Icq::Verdict verdict = Icq::Judge(title);
    if (verdict == Icq::Verdict::NotYet) return;
    // Cleared before the message, so events during or after it change nothing.
    m_sending = false;
    if (m_services.messages)
        m_services.messages->show(verdict == Icq::Verdict::Delivered ? Icq::Delivered
                                                                     : Icq::NotDelivered,
                                  MessageBox::Information, kTitleInfo);
    // Stops the answer page's load; the bar is emptied.
    if (m_web) m_web->Stop();
    ShowSendProgress(0);
    // A failure leaves the form open with its text for another try.
    if (verdict == Icq::Verdict::Delivered) close();
}
