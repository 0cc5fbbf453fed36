#pragma once

#include <QList>
#include <QString>
#include <array>
#include <functional>

// The Back/Forward trail of a window: ten slots of recorded pages and the current one. Each
// recorded page either becomes current where it already is, or takes the first free slot, or,
// with all ten used, pushes out the oldest.
class BackForwardTrail {
public:
    static constexpr int Slots = 10;
    static constexpr int ListLength = 5;
    static constexpr int TitleWidth = 2400; // twips

    struct Entry {
        QString address;
        QString title; // shortened to TitleWidth; the address when the page has no title
    };
    // What one toolbar button ("Back" or "Forward") shows after an update.
    struct Button {
        QList<Entry> items; // its drop-down menu, nearest page first
        bool enabled = false;
        QString toolTip;
    };
    struct Update {
        Button back, forward;
    };

    // Width of a text in twips; the program measures with the menu font.
    using Measure = std::function<int(const QString&)>;
    explicit BackForwardTrail(Measure measure);

    // Records a completed page and returns what the Back and Forward buttons show now.
    Update add(const QString& address, const QString& title);

    int current() const { return m_current; } // 1..10, 0 before the first page
    const Entry& slot(int number) const { return m_slots[number - 1]; } // 1..10
    Update state() const;

private:
    std::array<Entry, Slots> m_slots;
    int m_current = 0;
    Measure m_measure;
};
