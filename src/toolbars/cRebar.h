#pragma once

#include "commands/ToolbarState.h"

#include "toolbars/ToolbarSignals.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QHBoxLayout;
class QVBoxLayout;

// The band container of the main window: the menu bar, navigation toolbar, location bar and
// links bar as four bands stacked in the order and visibility a "ToolbarState" gives, with the
// logo at the right. It keeps the whole state string; band changes go through the band switch,
// which writes the band's digit (own place, visibility) and reports the new state.
class cRebar : public QWidget {
public:
    explicit cRebar(QWidget* parent = nullptr);

    // The widget of a band (it becomes a child of the rebar; a previous one is released).
    void setBand(ToolbarState::Band band, QWidget* widget);
    QWidget* band(ToolbarState::Band band) const;
    QWidget* band(const QString& key) const; // by band key ("Menubar", "Toolbar" ...)
    void setLogo(QWidget* logo);
    // The picture behind the bands, repeated over the whole rebar.
    void setBackground(const QPixmap& picture);
    QWidget* logo() const { return m_logo; }

    // Validates and applies a state: band order and visibility, logo size and visibility. An
    // invalid state applies the default; returns whether the given state was replaced.
    bool ApplyState(const QString& state);
    // The state as applied and changed since.
    QString State() const { return m_state; }

    // The bands from first place to last, as band keys.
    QStringList BandKeys() const;
    bool BandVisible(const QString& key) const;
    // The band switch: shows or hides the band when its visibility differs and writes its digit.
    // Unknown keys do nothing; returns whether the key named a band.
    bool SetBandVisible(const QString& key, bool visible);
    // At least one band is shown (otherwise the rebar itself is hidden).
    bool AnyBandVisible() const;

    // The logo switch (position 24); the logo is shown while it is on and the navigation
    // toolbar is shown.
    void setLogoVisible(bool visible);
    bool LogoVisible() const;
    void setStatusBarVisible(bool visible); // only kept in the state (position 23)

    // layoutChanged(state) after every change.
    RebarSignals* notifier() const { return m_signals; }

private:
    void arrange(const ToolbarState::Layout& layout);
    void setState(const QString& state);

    RebarSignals* m_signals;
    std::array<QPointer<QWidget>, ToolbarState::BandCount> m_bands;
    QPointer<QWidget> m_logo;
    QVBoxLayout* m_column = nullptr;
    QHBoxLayout* m_row = nullptr;
    QString m_state = ToolbarState::Default;
};
