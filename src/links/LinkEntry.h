#pragma once

#include <QList>
#include <QString>

// One link of the links bar: the button caption, the address it opens (which may be an internal
// "nic:" command address) and its tool tip. An entry with an empty name is a placeholder: it is
// kept and saved but never becomes a button.
struct LinkEntry {
    QString name;
    QString url;
    QString tip;

    bool operator==(const LinkEntry&) const = default;
};

// The links in bar order from index 1; entry 0 exists but is never shown.
using LinksList = QList<LinkEntry>;
