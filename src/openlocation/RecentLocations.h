#pragma once

#include <QStringList>

// The addresses opened with Open Location, most recent first: at most 15, and an address
// typed again in another case is listed once (at the top, as last typed).
class RecentLocations {
public:
    static constexpr int Limit = 15;

    void add(const QString& address);
    const QStringList& entries() const { return m_entries; }

private:
    QStringList m_entries;
};

// What the main window keeps between openings of the dialog.
struct OpenLocationMemory {
    RecentLocations recent;
    QString browseFolder;
    int filterIndex = 2; // 1-based, into OpenLocationFilters()
};

// The Browse... dialog's file types, in Qt's form; index 1 is the first.
QStringList OpenLocationFilters();
