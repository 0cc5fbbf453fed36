#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "toolbars/ToolbarSignals.h"

class QMenu;
class QToolButton;
class QWidget;
class ToolbarHost;
class cMenu;
class cRebar;
class cSkin;
class cToolbar;

// The bars of one main window: the rebar `cReBar1` with its four bands (the window's menu bar,
// the navigation toolbar `tbrMain`, the location bar in the skin, the window's links bar), the
// logo `ani`, and the full-screen toolbar `tbrFullScrn` (hidden). It applies and reads back the
// "ToolbarState", runs the View > Toolbars switches and the toolbar editor, and sends button
// clicks to the host. Saving the state is the window's: it follows `stateChanged`.
class MainBars : public QObject {
public:
    // The bars are children of `window` (the rebar and the full-screen toolbar unplaced).
    explicit MainBars(QWidget* window);

    cRebar* rebar() const { return m_rebar; }
    cToolbar* mainToolbar() const { return m_main; }
    cToolbar* fullScreenToolbar() const { return m_fullScreen; }
    cSkin* skin() const { return m_skin; }
    QToolButton* logo() const { return m_logo; }
    // The background picture "rid_starmarble" was loaded (the window says so when not).
    bool hasBackground() const { return m_hasBackground; }

    void setMenuBar(QWidget* menuBar);    // the "Menubar" band
    void setAddressBar(QWidget* address); // into the skin: the "Address" band
    void setLinksBar(QWidget* links);     // the "Links" band
    void setHost(ToolbarHost* host);      // receives the button clicks (not owned)
    // The drop-down menus come from the menu object (Back/Forward trail and the menus built by
    // NavigationButtons::BuildDropDownMenus); `translate` is offered for "Translate!" in the
    // overflow popup. Kept across every later apply.
    void attachMenus(const cMenu& menu, QMenu* translate);

    // Applies a state (blank or invalid: the default) to the toolbar and the rebar. Returns
    // whether the given state was replaced by the default (the window then saves it).
    bool ApplyState(const QString& state);
    QString State() const;

    // View > Toolbars: the item `name` got the check mark `checked`; returns the new state.
    // Names: "MenuBar", "Navigation Toolbar", "Kelvane Logo", "Location Toolbar",
    // "Links Toolbar", "StatusBar", "WebInfo", "MiniBrowser".
    QString ToggleBar(const QString& name, bool checked);
    // The check mark of a View > Toolbars item.
    bool BarVisible(const QString& name) const;
    // "Kelvane Logo" is enabled while the navigation toolbar is shown.
    bool LogoItemEnabled() const;

    // Runs the toolbar editor over the current state; a changed choice is applied. Returns the
    // new state, or an empty string when nothing changed.
    QString Customize(QWidget* owner);

    // Back/Forward of both toolbars (enabled state and tool tip).
    void setTrailButton(const QString& key, bool enabled, const QString& toolTip);
    // Enabled state of a main toolbar button (and its full-screen twin).
    void setButtonEnabled(const QString& key, bool enabled);
    // Check state of "WebInfo" / "MiniBrowser" without running them (start-up, panel closed).
    void setButtonChecked(const QString& key, bool checked);

    // The about text shown when the logo is clicked.
    static QString AboutText(const QString& version);

    // stateChanged(state) after every change of the bars, statusBarChanged(visible).
    BarsSignals* notifier() const { return m_signals; }

private:
    void buttonClicked(cToolbar* bar, const QString& key, Qt::KeyboardModifiers modifiers);
    void attachToolbarMenus();

    QWidget* m_window;
    BarsSignals* m_signals;
    cRebar* m_rebar;
    cToolbar* m_main;
    cToolbar* m_fullScreen;
    cSkin* m_skin;
    QToolButton* m_logo;
    ToolbarHost* m_host = nullptr;
    const cMenu* m_menu = nullptr;
    QPointer<QMenu> m_translate;
    bool m_webInfo = false, m_miniBrowser = false;
    bool m_hasBackground = false;
};
