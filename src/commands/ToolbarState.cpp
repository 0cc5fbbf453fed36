/*
 * Keeps the toolbar layout as a fixed-length string of digits. The first positions switch the
 * navigation buttons in the order of NavigationButtons(); position 16 is the appearance (0 to 2),
 * 17 tool tips, 18 equal width; 19 to 22 hold one digit per band, whose half is its place and
 * whose low bit is its visibility; 23 is the status bar and 24 the logo. Every reader and writer
 * passes the string through Validated first, so an invalid string is replaced as a whole by
 * Default, never partly read. The With functions return a changed copy.
 */
#include "commands/ToolbarState.h"

namespace ToolbarState {
namespace {
bool isFlag(QChar c) {
    return c == u'0' || c == u'1';
}
QChar flag(bool on) {
    return on ? u'1' : u'0';
}

// position is 1-based, as in IsValid.
QString withChar(QString state, int position, QChar c) {
    state = Validated(state);
    state[position - 1] = c;
    return state;
}
} // namespace

QString BandKey(Band band) {
    static const QString keys[BandCount] = {"Menubar", "Toolbar", "Address", "Links"};
    return keys[band];
}

QString BandMenuName(Band band) {
    static const QString names[BandCount] = {"MenuBar", "Navigation Toolbar", "Location Toolbar",
                                             "Links Toolbar"};
    return names[band];
}

// Entry i is the flag at position i + 1 of the state, separators included.
const std::array<NavigationButton, ButtonCount>& NavigationButtons() {
    static const std::array<NavigationButton, ButtonCount> table = {{
        {"Back", "Back", "Navigate Back", DropDown},
        {"Forward", "Forward", "Navigate Forward", DropDown},
        {"Stop", "Stop", "Stop navigation", Plain},
        {"Reload", "Reload", "Reload this page", DropDown},
        {"Home", "Home", "Go to your HomePage", Plain},
        {"Search", "Search", "Search the Web", DropDown},
        {"sep1", "", "", Separator},
        {"sep2", "", "", Separator},
        {"sep3", "", "", Separator},
        {"Print", "Print", "Print this page", DropDown},
        {"FullScreen", "FullScreen", "Go to FullScreen", Plain},
        {"History", "History", "View your History", Plain},
        {"Translate!", "Translate!", "Translate this page", Plain},
        {"MiniBrowser", "MiniBrowser", "Show/hide MiniBrowser", Check},
        {"WebInfo", "WebInfo", "Show/hide WebInfo", Check},
    }};
    return table;
}

bool IsValid(const QString& state) {
    if (state.trimmed().isEmpty() || state.size() != Length) return false;
    for (int i = 0; i < Length; ++i) {
        const QChar c = state.at(i);
        const int position = i + 1;
        if (position == 16) {
            if (c != u'0' && c != u'1' && c != u'2') return false;
        } else if (position >= 19 && position <= 22) {
            if (c < u'0' || c > u'7') return false;
        } else if (!isFlag(c)) {
            return false;
        }
    }
    // Each band digit 0 to 7 halves to a place from 0 to 3; two bands may not share one, e.g.
    // digits 2 and 3 both mean place 1.
    bool placed[BandCount] = {};
    for (int band = 0; band < BandCount; ++band) {
        const int place = (state.at(18 + band).unicode() - u'0') / 2;
        if (placed[place]) return false;
        placed[place] = true;
    }
    return true;
}

QString Validated(const QString& state, bool* replaced) {
    const bool valid = IsValid(state);
    // replaced tells the caller that Default was used.
    if (replaced) *replaced = !valid;
    return valid ? state : Default;
}

Layout Parse(const QString& given) {
    const QString state = Validated(given);
    Layout layout;
    for (int i = 0; i < ButtonCount; ++i)
        layout.buttons[size_t(i)] = state.at(i) == u'1';
    layout.appearance = Appearance(state.at(15).unicode() - u'0');
    layout.toolTips = state.at(16) == u'1';
    layout.equalWidth = state.at(17) == u'1';
    for (int band = 0; band < BandCount; ++band) {
        const int digit = state.at(18 + band).unicode() - u'0';
        // A digit of 5 puts this band at place 2 (5 / 2) and shows it (5 & 1).
        layout.bandOrder[size_t(digit / 2)] = Band(band);
        layout.bandVisible[size_t(band)] = (digit & 1) != 0;
    }
    layout.statusBar = state.at(22) == u'1';
    layout.logo = state.at(23) == u'1';
    return layout;
}

// The band is written at its own place, 2 × band, plus its visibility bit; e.g. band 2 shown gives
// '5'.
QString WithBand(const QString& state, Band band, bool visible) {
    QString result =
        withChar(state, 19 + int(band), QChar(u'0' + 2 * int(band) + (visible ? 1 : 0)));
    // From a state with the bands in another order, the band taking its own place would share
    // it with another: then every band goes back to its own place, keeping its visibility.
    if (!IsValid(result)) {
        for (int n = 0; n < BandCount; ++n) {
            // Only the low bit of each digit is kept; e.g. '7' on band 0 becomes '1', which is
            // place 0 and visible.
            const int visibleBit = (result.at(18 + n).unicode() - u'0') & 1;
            result[18 + n] = QChar(u'0' + 2 * n + visibleBit);
        }
    }
    return result;
}

QString WithStatusBar(const QString& state, bool visible) {
    return withChar(state, 23, flag(visible));
}

QString WithLogo(const QString& state, bool visible) {
    return withChar(state, 24, flag(visible));
}

// Only the button, appearance, tool-tip and equal-width positions are overwritten in a validated
// copy; the band, status-bar and logo digits are kept.
QString WithEditorChoice(const QString& given, const std::array<bool, ButtonCount>& buttons,
                         Appearance appearance, bool toolTips, bool equalWidth) {
    QString state = Validated(given);
    for (int i = 0; i < ButtonCount; ++i)
        state[i] = flag(buttons[size_t(i)]);
    state[15] = QChar(u'0' + int(appearance));
    state[16] = flag(toolTips);
    state[17] = flag(equalWidth);
    return state;
}

} // namespace ToolbarState
