// The "ToolbarState" setting (and the -t switch of the command line): a state is applied only
// when valid, and every change made to a state gives a valid state again.

#include "FuzzSupport.h"

#include "commands/ToolbarState.h"

#include <algorithm>
#include <array>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString given = Fuzz::Text(data, size);

    bool replaced = false;
    const QString state = ToolbarState::Validated(given, &replaced);
    FUZZ_CHECK(replaced == !ToolbarState::IsValid(given));
    FUZZ_CHECK(ToolbarState::IsValid(state));
    FUZZ_CHECK(replaced ? state == ToolbarState::Default : state == given);

    const ToolbarState::Layout layout = ToolbarState::Parse(given);
    // Each band has a place of its own.
    for (int band = 0; band < ToolbarState::BandCount; ++band)
        FUZZ_CHECK(std::count(layout.bandOrder.begin(), layout.bandOrder.end(),
                              ToolbarState::Band(band)) == 1);
    FUZZ_CHECK(layout.appearance >= ToolbarState::TextOnly &&
               layout.appearance <= ToolbarState::TextAndIcons);

    // The changes the menus and the editor make, picked by the input's bytes.
    const unsigned char pick = size > 0 ? data[0] : 0;
    const auto band = ToolbarState::Band(pick % ToolbarState::BandCount);
    FUZZ_CHECK(ToolbarState::IsValid(ToolbarState::WithBand(given, band, pick & 4)));
    FUZZ_CHECK(ToolbarState::IsValid(ToolbarState::WithBand(state, band, pick & 8)));
    FUZZ_CHECK(ToolbarState::IsValid(ToolbarState::WithStatusBar(given, pick & 16)));
    FUZZ_CHECK(ToolbarState::IsValid(ToolbarState::WithLogo(given, pick & 32)));
    std::array<bool, ToolbarState::ButtonCount> buttons{};
    for (int i = 0; i < ToolbarState::ButtonCount; ++i)
        buttons[size_t(i)] = size > size_t(i + 1) && (data[i + 1] & 1);
    FUZZ_CHECK(ToolbarState::IsValid(ToolbarState::WithEditorChoice(
        given, buttons, ToolbarState::Appearance(pick % 3), pick & 64, pick & 128)));
    return 0;
}
