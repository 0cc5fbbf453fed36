/*
 * Builds the main window's twelve-panel status bar and keeps it current. The constructor creates
 * one label per spec row in order and records each by number, and by key where the row has one. It
 * inserts the progress bar right after panel 3. setPicture remembers the picture each panel shows
 * so that a repeat costs nothing. A single-shot timer re-armed by updateClock fills the date and
 * time panels once a minute. An event filter on the mail panel turns a mouse release into
 * mailPanelClicked.
 */
#include "navigation/StatusPanels.h"

#include "navigation/PageStatus.h"

#include <QDateTime>
#include <QEvent>
#include <QLocale>
#include <QProgressBar>
#include <QRegularExpression>

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("Status1"));
    setSizeGripEnabled(true);
    struct Spec {
        const char* key;
        const char* text;
        const char* tip;
        bool stretch;
    } specs[] = {
        {"", "Kelvane Browser", "", false},
        {"Statuspnl", "", "Status", true},
        {"KVpanel", "", "", false},
        {"secure", ">>Secure<<", "Secure server detected", false},
        {"", "", "Busy indicator", false},
        {"Datepanel", "", "Date", false},
        {"timepanel", "", "Time", false},
        {"Indicator", "", "", false},
        {"keypanel", "", "", false},
        {"mailpanel", " Email", "Send message", false},
        {"MenuPanel", "Menu", "Enables menu bar", false},
        {"NormalPanel", "Normal", "", false},
    };
    // The number is increased before use, so the first row becomes panel 1. The rows' order must
    // match the StatusPanel values, or lookups by name will reach the wrong label.
    int number = 0;
    for (const Spec& s : specs) {
        ++number;
        auto* label = new QLabel(QString::fromLatin1(s.text), this);
        label->setObjectName(QStringLiteral("panel%1").arg(number));
        label->setToolTip(QString::fromLatin1(s.tip));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        if (StatusPanel(number) == StatusPanel::Status) label->setMinimumWidth(120);
        m_panels << label;
        // Rows with an empty key (panels 1 and 5) are found only by number or name.
        if (*s.key) m_byKey.insert(QString::fromLatin1(s.key), label);
        const bool beforeProgress = StatusPanel(number) == StatusPanel::Kelvane;
        if (beforeProgress) {
            // The progress bar sits beside the connection state.
            m_progress = new QProgressBar(this);
            m_progress->setObjectName(QStringLiteral("ProgressBar1"));
            m_progress->setMaximumWidth(110);
            m_progress->setMaximumHeight(14);
            m_progress->setTextVisible(false);
            m_progress->setValue(0);
        }
        // Only the status panel stretches; the others keep their text width.
        addWidget(label, s.stretch ? 1 : 0);
        if (beforeProgress) addWidget(m_progress);
    }
    panel(StatusPanel::Mail)->installEventFilter(this);
    panel(StatusPanel::Mail)->setCursor(Qt::PointingHandCursor);
    // These two panels start hidden, and the window shows them when they have something to say.
    setPanelVisible(StatusPanel::Kelvane, false);
    setPanelVisible(StatusPanel::Secure, false);
    panel(StatusPanel::Keyboard)->hide(); // the keyboard indicator has nothing to show here
    // Single-shot, because updateClock computes a new interval each time. The direct call fills
    // the panels at once instead of after the first minute.
    m_clock.setSingleShot(true);
    connect(&m_clock, &QTimer::timeout, this, &StatusPanels::updateClock);
    updateClock();
}

QLabel* StatusPanels::panel(int number) const {
    // A number outside 1..12 gives null, and every setter and getter then does nothing or returns
    // an empty value.
    return (number >= 1 && number <= m_panels.size()) ? m_panels[number - 1] : nullptr;
}

QLabel* StatusPanels::panel(const QString& key) const {
    // The lookup is an exact, case-sensitive key match; an unknown key gives null.
    return m_byKey.value(key);
}

void StatusPanels::setText(StatusPanel which, const QString& text) {
    if (QLabel* p = panel(which)) p->setText(text);
}

void StatusPanels::setPicture(StatusPanel which, PageStatus::StatusPicture picture) {
    QLabel* p = panel(which);
    // The null-pixmap check still draws the first picture, even when it equals the default None
    // recorded for an untouched panel.
    if (!p || (this->picture(which) == picture && !p->pixmap().isNull())) return;
    m_pictures.insert(which, picture);
    p->setPixmap(PageStatus::StatusImage(picture));
}

QString StatusPanels::text(StatusPanel which) const {
    const QLabel* p = panel(which);
    return p ? p->text() : QString();
}

void StatusPanels::setPanelVisible(StatusPanel which, bool visible) {
    if (QLabel* p = panel(which)) p->setVisible(visible);
}

bool StatusPanels::panelVisible(StatusPanel which) const {
    const QLabel* p = panel(which);
    // isHidden rather than isVisible, so the answer reflects the panel's own setting even while
    // the window is not shown.
    return p && !p->isHidden();
}

QString StatusPanels::ClockText(const QTime& time, const QLocale& locale) {
    // Hours and minutes: the panel changes once a minute, so seconds would stand still.
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // Removes ":ss", ".ss" or ":s" from the format, so "HH:mm:ss" becomes "HH:mm". A format
    // without seconds is unchanged.
    format.remove(QRegularExpression(QStringLiteral("[:.]ss?")));
    return locale.toString(time, format);
}

void StatusPanels::updateClock() {
    const QDateTime now = QDateTime::currentDateTime();
    // A default-constructed QLocale follows the application's default locale.
    const QLocale locale;
    setText(StatusPanel::Date, locale.toString(now.date(), QLocale::ShortFormat));
    setText(StatusPanel::Time, ClockText(now.time(), locale));
    // Again at the start of the next minute.
    m_clock.start(60 * 1000 - (now.time().second() * 1000 + now.time().msec()));
}

bool StatusPanels::eventFilter(QObject* watched, QEvent* event) {
    QLabel* mail = panel(StatusPanel::Mail);
    if (watched == mail) {
        if (event->type() == QEvent::MouseButtonPress) {
            mail->setFrameShadow(QFrame::Sunken);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            emit mailPanelClicked();
            mail->setFrameShadow(QFrame::Raised);
            return true;
        }
    }
    return QStatusBar::eventFilter(watched, event);
}
