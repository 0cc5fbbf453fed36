#include "window/AddressBarController.h"

#include "common/StartupState.h"
#include "pagecontrol/cBrowser.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace AddressBar;

AddressBarController::AddressBarController(cBrowser& page, const StartupState& state,
                                           WindowSide window, QWidget* parent)
    : QObject(parent), m_page(page), m_state(state), m_window(std::move(window)) {
    m_bar = new QWidget(parent);
    m_bar->setObjectName(QStringLiteral("tbrAddress"));
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(4, 2, 4, 2);
    m_label = new QLabel(LabelLocation, m_bar);
    m_label->setMinimumWidth(m_label->fontMetrics().horizontalAdvance(LabelSearch + "  "));
    m_box = new QComboBox(m_bar);
    m_box->setObjectName(QStringLiteral("cboAddress"));
    m_box->setEditable(true);
    m_box->setInsertPolicy(QComboBox::NoInsert);
    m_box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // What is typed is what Enter goes to: the visited addresses are suggested in a list below
    // the box, never filled into the typed text. A suggestion is taken with the mouse, or
    // with the arrow keys and Enter.
    auto* suggestions = new QCompleter(m_box->model(), m_box);
    suggestions->setCompletionMode(QCompleter::PopupCompletion);
    suggestions->setCaseSensitivity(Qt::CaseInsensitive);
    suggestions->setFilterMode(Qt::MatchContains);
    m_box->lineEdit()->setCompleter(suggestions);
    suggestions->popup()->installEventFilter(this); // after the completer's own: ours goes first
    connect(suggestions, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& chosen) {
                m_box->setEditText(chosen);
                KeyPress(Qt::Key_Return);
            });
    // Enter belongs to the address bar's rules alone, once per key press (eventFilter): the
    // box would pick a list entry that matches the text without case and go there as well,
    // and hands an Enter that its text box passed on back to that text box a second time.
    disconnect(m_box->lineEdit(), &QLineEdit::returnPressed, nullptr, nullptr);
    // The box hands its keys to its text box directly, past any filter of the text box.
    m_box->installEventFilter(this);
    m_box->lineEdit()->installEventFilter(this);
    connect(m_box, &QComboBox::activated, this, [this](int index) {
        if (m_rebuildingList) return;
        const QString chosen = m_box->itemText(index);
        if (chosen != m_page.LocationURL()) m_page.Navigate(chosen);
    });
    auto* go = new QToolButton(m_bar);
    go->setObjectName(QStringLiteral("GoNet"));
    go->setText(QStringLiteral("GoNet"));
    go->setToolTip(QStringLiteral("Go Kelvaning!"));
    connect(go, &QToolButton::clicked, this, &AddressBarController::GoNet);
    auto* browse = new QToolButton(m_bar);
    browse->setObjectName(QStringLiteral("Browse"));
    browse->setText(QStringLiteral("Browse"));
    browse->setToolTip(QStringLiteral("Opens a file - local or on the net"));
    connect(browse, &QToolButton::clicked, this, &AddressBarController::Browse);
    m_mode = new QComboBox(m_bar);
    m_mode->setObjectName(QStringLiteral("cboMode"));
    m_mode->addItems({QStringLiteral("Url Mode"), QStringLiteral("Search Mode")});
    m_mode->setCurrentIndex(UrlMode);
    m_mode->setEnabled(false); // locked: only the address bar's rules change it

    row->addWidget(m_label);
    row->addWidget(m_box, 1);
    row->addWidget(go);
    row->addWidget(browse);
    row->addWidget(m_mode);
}

QString AddressBarController::text() const {
    return m_box->currentText();
}

void AddressBarController::KeyPress(Qt::Key key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    Guarded(
        [&] {
            const EnterResult r = Enter(m_box->currentText(), m_state.defaultHome);
            if (r.caption) m_window.setCaption(*r.caption);
            if (r.mode) m_mode->setCurrentIndex(*r.mode);
            if (!r.label.isEmpty()) m_label->setText(r.label);
            if (r.boxText) m_box->setEditText(*r.boxText);
            if (r.stopHeadlines) m_window.stopHeadlines();
            if (r.status) m_window.setStatusText(*r.status);
            if (r.goNet) GoNet();
        },
        m_window.reportError);
}

void AddressBarController::GoNet() {
    m_window.showStatusText();
    const QString typed = m_box->currentText();
    if (!typed.isEmpty() || m_mode->currentIndex() == SearchMode)
        m_page.Navigate(
            GoNetAddress(m_mode->currentIndex(), typed, m_state.siteSearch, m_state.searchRequest));
    m_mode->setCurrentIndex(UrlMode);
}

void AddressBarController::Browse() {
    m_window.openLocation();
    m_mode->setCurrentIndex(UrlMode);
}

void AddressBarController::showAddress(const QString& url) {
    m_box->setEditText(url.compare(m_state.blankPage, Qt::CaseInsensitive) == 0
                           ? QStringLiteral("about:blank")
                           : ShownAddress(url));
}

void AddressBarController::addRecent(const QString& address, const QString& title,
                                     bool selectText) {
    const RecentAddresses::Update u = m_recent.add(address, title);
    m_window.recentPagesChanged(m_recent.pages(), u.currentPosition);
    if (!u.listChanged) return;
    // The box shows the list's top entry: the completed page's cleaned address.
    m_rebuildingList = true;
    m_box->clear();
    m_box->addItems(m_recent.dropDown());
    m_box->setCurrentIndex(0);
    m_box->setEditText(u.key);
    m_rebuildingList = false;
    if (selectText && m_box->isEnabled() && m_box->isVisible()) m_box->lineEdit()->selectAll();
}

bool AddressBarController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QCompleter* suggestions = m_box->lineEdit()->completer();
        QAbstractItemView* list = suggestions ? suggestions->popup() : nullptr;
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter &&
            (watched == m_box || watched == m_box->lineEdit() || (list && watched == list))) {
            // Enter in the list takes the suggestion highlighted there, if any.
            const QModelIndex chosen =
                list && watched == list ? list->currentIndex() : QModelIndex();
            if (list) list->hide();
            if (chosen.isValid()) m_box->setEditText(chosen.data().toString());
            KeyPress(Qt::Key_Return);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
