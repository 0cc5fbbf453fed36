/*
 * Lays out the rebar as a row that holds a column of band widgets followed by the logo, with order
 * and visibility read from the ToolbarState string kept in m_state. Every change starts by parsing
 * that string. arrange rebuilds the column from a parsed layout, while the band and logo switches
 * write a new string through the ToolbarState helpers and adjust only the widgets that changed.
 * setState is the single place that stores the string and emits layoutChanged, and it does so only
 * when the string differs.
 */
#include "toolbars/cRebar.h"

#include <QBoxLayout>

using namespace ToolbarState;

namespace {
bool AnyBandVisibleIn(const Layout& layout) {
    for (bool v : layout.bandVisible)
        if (v) return true;
    return false;
}
// The logo sits beside the navigation toolbar and goes with it.
bool LogoShown(const Layout& layout) {
    return layout.logo && layout.bandVisible[NavigationBar];
}
} // namespace

// The picture becomes the Window brush's texture, which Qt tiles; auto-fill makes the widget paint
// it.
void cRebar::setBackground(const QPixmap& picture) {
    QPalette shown = palette();
    shown.setBrush(QPalette::Window, QBrush(picture));
    setPalette(shown);
    setAutoFillBackground(true);
}

cRebar::cRebar(QWidget* parent) : QWidget(parent), m_signals(new RebarSignals(this)) {
    setObjectName(QStringLiteral("cReBar1"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_column = new QVBoxLayout;
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(1);
    // The column takes all the stretch, so the logo keeps its own size at the right.
    m_row->addLayout(m_column, 1);
}

void cRebar::setBand(Band which, QWidget* widget) {
    QPointer<QWidget>& slot = m_bands[size_t(which)];
    // Setting the same widget again does nothing and emits nothing.
    if (slot == widget) return;
    if (slot) {
        m_column->removeWidget(slot);
        // The old widget stops being a child, so deleting the rebar no longer deletes it.
        slot->setParent(nullptr);
    }
    slot = widget;
    if (widget) {
        widget->setParent(this);
        m_column->addWidget(widget);
    }
    // Arranging again with the current state gives the new widget its place and visibility at
    // once.
    arrange(Parse(m_state));
}

QWidget* cRebar::band(Band which) const {
    return m_bands[size_t(which)];
}

QWidget* cRebar::band(const QString& key) const {
    for (int n = 0; n < BandCount; ++n)
        if (BandKey(Band(n)) == key) return m_bands[size_t(n)];
    // Unknown keys and empty slots both give null.
    return nullptr;
}

void cRebar::setLogo(QWidget* logo) {
    if (m_logo == logo) return;
    if (m_logo) {
        m_row->removeWidget(m_logo);
        m_logo->setParent(nullptr);
    }
    m_logo = logo;
    if (logo) {
        logo->setParent(this);
        m_row->addWidget(logo, 0, Qt::AlignTop | Qt::AlignRight);
    }
    arrange(Parse(m_state));
}

bool cRebar::ApplyState(const QString& given) {
    bool replaced = false;
    // Validated reports through replaced whether the default took the place of given.
    const QString state = Validated(given, &replaced);
    arrange(Parse(state));
    setState(state);
    return replaced;
}

void cRebar::arrange(const Layout& layout) {
    // Every band comes out first so that the adds below set the column order to bandOrder.
    for (const QPointer<QWidget>& w : m_bands)
        if (w) m_column->removeWidget(w);
    for (Band b : layout.bandOrder) {
        QWidget* w = m_bands[size_t(b)];
        if (!w) continue;
        m_column->addWidget(w);
        w->setVisible(layout.bandVisible[size_t(b)]);
    }
    if (m_logo) {
        m_logo->setFixedSize(layout.logoSize());
        m_logo->setVisible(LogoShown(layout));
    }
    // The rebar hides itself when no band is shown.
    setVisible(AnyBandVisibleIn(layout));
}

void cRebar::setState(const QString& state) {
    // An unchanged state emits nothing, so applying the current state again raises no save.
    if (state == m_state) return;
    m_state = state;
    emit m_signals->layoutChanged(m_state);
}

QStringList cRebar::BandKeys() const {
    QStringList keys;
    for (Band b : Parse(m_state).bandOrder)
        keys << BandKey(b);
    return keys;
}

bool cRebar::BandVisible(const QString& key) const {
    for (int n = 0; n < BandCount; ++n)
        if (BandKey(Band(n)) == key) return Parse(m_state).bandVisible[size_t(n)];
    return false;
}

bool cRebar::SetBandVisible(const QString& key, bool visible) {
    for (int n = 0; n < BandCount; ++n) {
        if (BandKey(Band(n)) != key) continue;
        const QString state = WithBand(m_state, Band(n), visible);
        // The band keeps its place until the next full apply, unless the switch had to put
        // every band back in its own place.
        const Layout before = Parse(m_state), after = Parse(state);
        if (before.bandOrder != after.bandOrder) {
            arrange(after);
        } else {
            if (QWidget* w = m_bands[size_t(n)]) w->setVisible(visible);
            if (m_logo) m_logo->setVisible(LogoShown(after));
            setVisible(AnyBandVisibleIn(after));
        }
        // A known key returns true even when its band already had that visibility.
        setState(state);
        return true;
    }
    return false;
}

bool cRebar::AnyBandVisible() const {
    return AnyBandVisibleIn(Parse(m_state));
}

void cRebar::setLogoVisible(bool visible) {
    // Only the logo is touched; the bands keep their places.
    const QString state = WithLogo(m_state, visible);
    if (m_logo) m_logo->setVisible(LogoShown(Parse(state)));
    setState(state);
}

bool cRebar::LogoVisible() const {
    return LogoShown(Parse(m_state));
}

void cRebar::setStatusBarVisible(bool visible) {
    // Nothing on screen changes here, only the state string and its signal.
    setState(WithStatusBar(m_state, visible));
}
