#pragma once

#include <QSize>
#include <QString>
#include <array>

// The 24-character "ToolbarState" setting: which navigation buttons are on the toolbar (1-15),
// their appearance (16), tool tips (17), equal width (18), the four bands of the rebar with
// their places and visibility (19-22: digit = 2 x place + visible), status bar (23), logo (24).
namespace ToolbarState {

inline const QString Default = QStringLiteral("111111111111111210135711");
constexpr int Length = 24;
constexpr int ButtonCount = 15;
constexpr int BandCount = 4;

// The bands of the rebar, numbered as the state stores them.
enum Band { MenuBar = 0, NavigationBar = 1, LocationBar = 2, LinksBar = 3 };
// Band keys in the rebar ("Menubar", "Toolbar", "Address", "Links").
QString BandKey(Band band);
// The View > Toolbars item of a band ("MenuBar", "Navigation Toolbar", ...).
QString BandMenuName(Band band);

enum Appearance { TextOnly = 0, IconsOnly = 1, TextAndIcons = 2 };
enum ButtonStyle { Plain = 0, Check = 1, DropDown = 2, Separator = 3 };

struct NavigationButton {
    QString key;
    QString caption;
    QString toolTip;
    ButtonStyle style;
};
// The fifteen navigation buttons, in state order.
const std::array<NavigationButton, ButtonCount>& NavigationButtons();

// True when the string is a state the program can apply.
bool IsValid(const QString& state);
// The state itself when valid, else the default; `replaced` tells which.
QString Validated(const QString& state, bool* replaced = nullptr);

// What a (validated) state shows.
struct Layout {
    std::array<bool, ButtonCount> buttons{};
    Appearance appearance = TextAndIcons;
    bool toolTips = true;
    bool equalWidth = false;
    std::array<Band, BandCount> bandOrder{};   // bands from first place to last
    std::array<bool, BandCount> bandVisible{}; // by Band
    bool statusBar = true;
    bool logo = true;

    // The toolbar's text style for the appearance: 2, 1, 0 for text only, icons, both.
    int textStyle() const { return 2 - int(appearance); }
    // The logo box in pixels: 70 x 32, or 90 x 46 with text and icons.
    QSize logoSize() const { return appearance == TextAndIcons ? QSize(90, 46) : QSize(70, 32); }
};
// The layout of a state; an invalid state gives the default's layout.
Layout Parse(const QString& state);

// The band switch: position 19 + band becomes 2 x band + visible (the band's own place).
QString WithBand(const QString& state, Band band, bool visible);
// Position 23 (status bar) and 24 (logo).
QString WithStatusBar(const QString& state, bool visible);
QString WithLogo(const QString& state, bool visible);
// The toolbar editor's result: buttons 1-15, appearance and the two switches; the rest kept.
QString WithEditorChoice(const QString& state, const std::array<bool, ButtonCount>& buttons,
                         Appearance appearance, bool toolTips, bool equalWidth);

} // namespace ToolbarState
