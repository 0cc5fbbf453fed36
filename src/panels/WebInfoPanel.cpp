/*
 * Builds the side panel as one column: a row with the mode combo and the close button, a bold
 * clickable title, a wrapping subtitle, and then the page control. The page control is reparented
 * into the panel and takes all spare height. The user's combo choices, close clicks and title
 * releases are passed on as signals. The panel changes its labels only through setTitle and
 * setSubtitle.
 */
#include "panels/WebInfoPanel.h"

#include "common/PlainToolTip.h"
#include "pagecontrol/cBrowser.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

WebInfoPanel::WebInfoPanel(cBrowser* page, QWidget* parent) : QWidget(parent), m_page(page) {
    setObjectName(QStringLiteral("WebInfoPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(4, 2, 2, 0);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("WebInfoCombo"));
    m_combo->addItems({QStringLiteral("<Start page>"), QStringLiteral("Bookmarks"),
                       QStringLiteral("History"), QStringLiteral("Instructions"),
                       QStringLiteral("Compare")});
    m_combo->setCurrentIndex(0);
    // activated fires for the user's choices, not for setCurrentIndex, so setting the mode from
    // code emits no modeChosen.
    connect(m_combo, &QComboBox::activated, this, &WebInfoPanel::modeChosen);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("closeWIBut"));
    m_close->setAutoRaise(true);
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setToolTip(QStringLiteral("Close"));
    connect(m_close, &QToolButton::clicked, this, &WebInfoPanel::closeClicked);
    top->addWidget(m_combo, 1);
    top->addWidget(m_close);
    column->addLayout(top);

    m_title = new QLabel(QStringLiteral("WebInfo"), this);
    m_title->setObjectName(QStringLiteral("WebinfoLabel"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setCursor(Qt::PointingHandCursor);
    m_title->setContentsMargins(4, 0, 4, 0);
    // A label has no click signal, so eventFilter below catches presses and releases on the title.
    m_title->installEventFilter(this);
    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(QStringLiteral("WIsubtitle"));
    m_subtitle->setContentsMargins(4, 0, 4, 0);
    // An error's address and reason can be long: they wrap instead of being cut off.
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setWordWrap(true);
    column->addWidget(m_title);
    column->addWidget(m_subtitle);

    m_page->setParent(this);
    m_page->setObjectName(QStringLiteral("webInfo"));
    column->addWidget(m_page, 1);
    // Run once here so that the first title, "WebInfo", also gets its "(Click to Refresh)" tool
    // tip.
    setTitle(m_title->text());
}

void WebInfoPanel::setTitle(const QString& title) {
    m_title->setText(title);
    m_title->setToolTip(PlainToolTip(title + " (Click to Refresh)"));
}

void WebInfoPanel::setSubtitle(const QString& subtitle) {
    m_subtitle->setText(subtitle);
    m_subtitle->setToolTip(PlainToolTip(subtitle));
}

bool WebInfoPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_title) {
        if (event->type() == QEvent::MouseButtonPress) {
            // While the button is held, the title looks pushed in and the subtitle is hidden. The
            // press itself is not consumed and still reaches the label.
            m_title->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            m_subtitle->hide();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_title->setFrameStyle(QFrame::NoFrame);
            m_subtitle->show();
            emit titleClicked();
            // The release is consumed once titleClicked is out.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
