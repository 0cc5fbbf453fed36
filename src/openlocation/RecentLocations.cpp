/*
 * Keeps the Open Location history, newest first, and the Browse... file types; add removes every
 * case-insensitive match of the address before putting it at the top.
 */
#include "openlocation/RecentLocations.h"

void RecentLocations::add(const QString& address) {
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i)
        if (m_entries[i].compare(address, Qt::CaseInsensitive) == 0) m_entries.removeAt(i);
    m_entries.prepend(address);
    while (m_entries.size() > Limit)
        m_entries.removeLast();
}

QStringList OpenLocationFilters() {
    return {QStringLiteral("All Files (*)"), QStringLiteral("HTML files (*.html *.htm)"),
            QStringLiteral("Text Files (*.txt)"), QStringLiteral("GIF files (*.gif)"),
            QStringLiteral("JPEG files (*.jpg)")};
}
