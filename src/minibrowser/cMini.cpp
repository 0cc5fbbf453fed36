/*
 * A floating frame with a caption of buttons and a page control made on first show. Caption mouse
 * events drive a drag that MiniPlacement clamps, and parent resizes trigger the same clamp. Pixel
 * positions are multiplied into twips with the screen's ratio, clamped, then divided back into
 * pixels.
 */
#include "minibrowser/cMini.h"

#include "minibrowser/MiniPlacement.h"
#include "pagecontrol/cBrowser.h"
#include "platform/MessageBox.h"
#include "platform/ScreenMetrics.h"

#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>

namespace {
// One caption button: its object name and click key, its text, its tooltip, and its fixed left in
// twips.
struct CaptionButton {
    const char* key;
    const char* caption;
    const char* toolTip;
    int leftTwips; // -1: after the one before
};
constexpr CaptionButton kButtons[] = {
    {"back", "Back", "Navigate Back", -1},
    {"forward", "Forward", "Navigate Forward", -1},
    {"stop", "Stop", "Stop navigation", -1},
    {"refresh", "Refresh", "Refresh page", -1},
    {"address", "Address", "Choose a web address", -1},
    {"?", "?", "Help", 4580},
    {"x", "X", "Hide MiniBrowser", 4820},
};
// Caption height in pixels; the buttons are two pixels shorter and sit one pixel down.
constexpr int kCaptionHeight = 20;
} // namespace

cMini::cMini(MiniHost& host, QWidget* parent) : QFrame(parent), m_host(host) {
    setObjectName(QStringLiteral("zuriZevezi"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    m_caption = new QWidget(this);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setAutoFillBackground(true);
    m_caption->setBackgroundRole(QPalette::Highlight);
    m_caption->setCursor(Qt::SizeAllCursor);
    m_caption->installEventFilter(this);
    // A smaller main window pulls the frame back inside as a drag would.
    if (parent) parent->installEventFilter(this);
    QFont small = font();
    // One point smaller than the frame's font, but never below 6 points.
    small.setPointSizeF(qMax(6.0, small.pointSizeF() - 1));
    for (const CaptionButton& b : kButtons) {
        auto* button = new QToolButton(m_caption);
        button->setObjectName(QString::fromLatin1(b.key));
        button->setText(QString::fromLatin1(b.caption));
        button->setToolTip(QString::fromLatin1(b.toolTip));
        button->setAutoRaise(true);
        button->setFont(small);
        button->setCursor(Qt::ArrowCursor);
        const QString key = QString::fromLatin1(b.key);
        // The key is captured by value, so each button reports its own key to ButtonClick.
        connect(button, &QToolButton::clicked, this, [this, key] { ButtonClick(key); });
    }
    hide();
}

QToolButton* cMini::button(const QString& key) const {
    return m_caption->findChild<QToolButton*>(key, Qt::FindDirectChildrenOnly);
}

int cMini::twipsPerPixel() const {
    return Twips::PerPixel(screen());
}

// With a 30-pixel rebar and 15 twips per pixel, the rect is (100, 550, 5200, 3600) twips, set as
// (6, 36, 346, 240) pixels after integer division.
void cMini::placeBelowBars(int rebarPixels) {
    const int tpp = twipsPerPixel();
    const QRect r = MiniPlacement::Initial(rebarPixels * tpp);
    setGeometry(r.x() / tpp, r.y() / tpp, r.width() / tpp, r.height() / tpp);
}

void cMini::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    // Clamped on each show because the window may have shrunk while the frame was hidden, and the
    // resize filter skips a hidden frame.
    keepInside();
    if (!m_web) createPage();
    raise();
}

void cMini::createPage() {
    // Made on first show: a window that never shows the frame never pays for a second view.
    m_web = m_host.makeMiniPage(this);
    if (!m_web) return;
    m_web->setObjectName(QStringLiteral("webMini"));
    // Closing from the page is cancelled and only hides the frame, so the page control survives
    // for the next show.
    connect(m_web, &cBrowser::WindowClosing, this, [this](bool, bool& cancel) {
        cancel = true; // the frame stays; it is only hidden
        hideFrame();
    });
    connect(m_web, &cBrowser::NavigateError, this,
            [](const QString&, const QString&, bool& cancel) { cancel = false; });
    layOut();
    m_web->show();
}

void cMini::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    layOut();
}

void cMini::layOut() {
    const QRect inside = contentsRect();
    m_caption->setGeometry(inside.x(), inside.y(), inside.width(), kCaptionHeight);
    const int tpp = twipsPerPixel();
    int x = 2;
    for (const CaptionButton& b : kButtons) {
        QToolButton* button = this->button(QString::fromLatin1(b.key));
        // Packed buttons take their size hint, starting from x = 2. The fixed ones get 240 twips
        // at their twips left; at 15 twips per pixel, "?" sits at 305 and "X" at 321, both 16
        // pixels wide.
        const int width = b.leftTwips < 0 ? button->sizeHint().width() : 240 / tpp;
        const int left = b.leftTwips < 0 ? x : b.leftTwips / tpp;
        button->setGeometry(left, 1, width, kCaptionHeight - 2);
        x = left + width;
    }
    if (m_web)
        m_web->setGeometry(inside.x(), inside.y() + kCaptionHeight, inside.width(),
                           qMax(0, inside.height() - kCaptionHeight));
}

void cMini::ButtonClick(const QString& key) {
    if (key == u"back") {
        if (m_web) m_web->GoBack();
    } else if (key == u"forward") {
        if (m_web) m_web->GoForward();
    } else if (key == u"stop") {
        if (m_web) m_web->Stop();
    } else if (key == u"refresh") {
        if (m_web) m_web->Refresh();
    } else if (key == u"address") {
        const QString address = m_host.askText(AddressPrompt);
        update();
        if (!address.isEmpty() && m_web) m_web->Navigate(address);
    } else if (key == u"?") {
        const QString help = m_host.helpFile();
        if (!help.isEmpty())
            m_host.showInWebInfo(QStringLiteral("Help"),
                                 QStringLiteral("Page in Page (or ZuriZevezi)"),
                                 help + QStringLiteral("#zurizevezi"), QStringLiteral("help"));
        else
            m_host.setWebInfoSubtitle(NoHelp);
    } else if (key == u"x") {
        hideFrame();
    }
}

void cMini::hideFrame() {
    // Stops the page before hiding, then tells the host so it can un-press its button.
    if (m_web) m_web->Stop();
    hide();
    m_host.miniBrowserHidden();
}

void cMini::keepInside() {
    if (!parentWidget()) return;
    const int tpp = twipsPerPixel();
    const QSize area = parentWidget()->size();
    const MiniPlacement::DragResult r =
        MiniPlacement::KeepInside(x() * tpp, y() * tpp, area.width() * tpp, area.height() * tpp);
    // Moves only when the clamp changed something, so a frame already inside keeps its pixel
    // position despite rounding.
    if (r.limitHit) move(r.left / tpp, r.top / tpp);
}

void cMini::beginDrag() {
    m_dragging = true;
}

void cMini::endDrag() {
    m_dragging = false;
}

void cMini::dragBy(int dx, int dy) {
    if (!m_dragging || !parentWidget()) return;
    const int tpp = twipsPerPixel();
    const QSize area = parentWidget()->size();
    const MiniPlacement::DragResult r = MiniPlacement::Drag(
        x() * tpp, y() * tpp, dx * tpp, dy * tpp, area.width() * tpp, area.height() * tpp);
    // The move happens even at the limit, to the clamped place; then the drag ends, so the hint
    // shows once per press.
    move(r.left / tpp, r.top / tpp);
    if (!r.limitHit) return;
    m_dragging = false; // this attempt ends here: one hint, no more moves
    m_host.miniMessages().show(HideHint, MessageBox::Information, ProgramTitle);
}

bool cMini::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Parent resizes reach here because the constructor filters the parent too; a hidden frame is
    // left where it is.
    if (watched == parentWidget() && type == QEvent::Resize && isVisible()) keepInside();
    if (watched == m_caption && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                                 type == QEvent::MouseButtonRelease)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        switch (type) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton) {
                // Global positions are used because the caption moves with the frame, and local
                // positions would shift under each move.
                m_dragFrom = mouse->globalPosition().toPoint();
                beginDrag();
                return true;
            }
            break;
        case QEvent::MouseMove:
            if (m_dragging) {
                const QPoint at = mouse->globalPosition().toPoint();
                // The step is taken from the last position, so each move adds only its own delta.
                const QPoint by = at - m_dragFrom;
                m_dragFrom = at;
                dragBy(by.x(), by.y());
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // Any button release ends the drag, and the event is not consumed.
            endDrag();
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}
