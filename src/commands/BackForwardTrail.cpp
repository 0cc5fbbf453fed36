/*
 * Keeps ten slots that fill from the front and are never emptied, plus the number of the current
 * slot. add places a page and moves current onto it; state builds both buttons from the slots on
 * either side of current.
 */
#include "commands/BackForwardTrail.h"

#include "common/FileUtils.h"

BackForwardTrail::BackForwardTrail(Measure measure) : m_measure(std::move(measure)) {}

BackForwardTrail::Update BackForwardTrail::add(const QString& address, const QString& title) {
    if (address.isEmpty()) return state();
    int found = 0;
    // The loop stops at the first slot holding the address or at the first empty slot. Filled
    // slots always form a prefix, so an empty slot means the address is stored nowhere later. A
    // page that is found keeps its old title.
    for (int i = 0; i < Slots && !found; ++i) {
        if (m_slots[i].address == address)
            found = i + 1;
        else if (m_slots[i].address.isEmpty()) {
            bool truncated = false;
            const QString shown = title.isEmpty() ? address : title;
            m_slots[i] = {address, ShortenText(shown, truncated, TitleWidth, false, m_measure)};
            found = i + 1;
        }
    }
    if (!found) {
        // All ten slots hold other pages, so slot 1 is dropped, the rest move down one, and the
        // page takes slot 10.
        for (int i = 0; i + 1 < Slots; ++i)
            m_slots[i] = m_slots[i + 1];
        bool truncated = false;
        const QString shown = title.isEmpty() ? address : title;
        m_slots[Slots - 1] = {address, ShortenText(shown, truncated, TitleWidth, false, m_measure)};
        found = Slots;
    }
    m_current = found;
    return state();
}

BackForwardTrail::Update BackForwardTrail::state() const {
    Update u;
    // Back walks down from current and Forward walks up, each capped at five entries. For example,
    // with current 8 of 10 filled slots, Back lists slots 7 to 3 and Forward lists 9 and 10.
    for (int n = m_current - 1; n >= 1 && u.back.items.size() < ListLength; --n)
        if (!m_slots[n - 1].address.isEmpty()) u.back.items.append(m_slots[n - 1]);
    for (int n = m_current + 1; n <= Slots && u.forward.items.size() < ListLength; ++n)
        if (!m_slots[n - 1].address.isEmpty()) u.forward.items.append(m_slots[n - 1]);
    u.back.enabled = !u.back.items.isEmpty();
    u.forward.enabled = !u.forward.items.isEmpty();
    u.back.toolTip = u.back.enabled ? QStringLiteral("Back to: ") + u.back.items.first().title
                                    : QStringLiteral("Navigate Back");
    u.forward.toolTip = u.forward.enabled
                            ? QStringLiteral("Forward to: ") + u.forward.items.first().title
                            : QStringLiteral("Navigate Forward");
    return u;
}
