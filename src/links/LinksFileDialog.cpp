/*
 * Converts a '|'-separated filter of alternating text and pattern parts into Qt name filters, one
 * per pair.
 */
#include "links/LinksFileDialog.h"

QStringList QtNameFilters(const QString& filter) {
    QStringList result;
    const QStringList parts = filter.split(u'|');
    // Parts go in pairs; an unpaired last part, such as the empty one after a final '|', is
    // dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) continue;
        QString text = parts[i];
        const qsizetype paren = text.indexOf(u'(');
        if (paren >= 0) text = text.left(paren);
        QStringList patterns;
        for (QString p : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
            p = p.trimmed();
            patterns << (p == QStringLiteral("*.*") ? QStringLiteral("*") : p);
        }
        result << text.trimmed() + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return result;
}
