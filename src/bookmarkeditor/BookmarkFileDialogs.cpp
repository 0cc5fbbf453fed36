/*
 * Builds the titles and filters that the bookmark editor's file dialogs show, written as
 * "Name|patterns|" pairs, and converts that form into the toolkit's own filter string.
 * SaveBookmarksDialog chooses the filter, suffix and title from the action and the scrambled flag,
 * and always ends the filter with the all-files pair. QtFileFilter then reads any such filter back
 * two parts at a time.
 */
#include "bookmarkeditor/BookmarkFileDialogs.h"

#include <QStringList>

namespace {
const QString kAllFiles = QStringLiteral("All Files (*.*)|*.*|");
} // namespace

QString OpenBookmarksFilter() {
    return QStringLiteral(
        "Bookmark Files (*.ndf3; *.ndf3s; *.qvx)|*.ndf3;*.ndf3s;*.qvx|All Files (*.*)|*.*|");
}

SaveDialogSpec SaveBookmarksDialog(const QString& action, bool scrambled) {
    SaveDialogSpec spec;
    QString kind;
    if (action == QLatin1String("HTML")) {
        spec.filter = QStringLiteral("Html (*.htm; *.html)|*.htm;*.html|");
        spec.defaultSuffix = QStringLiteral("htm");
        kind = QStringLiteral("Html");
    } else {
        spec.filter = scrambled ? QStringLiteral("Encrypted Bookmark Files (*.ndf3s)|*.ndf3s|")
                                : QStringLiteral("Bookmark Files (*.ndf3)|*.ndf3|");
        spec.defaultSuffix = scrambled ? QStringLiteral("ndf3s") : QStringLiteral("ndf3");
        kind = QStringLiteral("Bookmark");
    }
    spec.title = QStringLiteral("Save to ") + kind + QStringLiteral(" File As...");
    spec.filter += kAllFiles;
    return spec;
}

QString QtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // The trailing "|" leaves an empty last part, which the i + 1 bound skips. For example, "Html
    // (*.htm; *.html)|*.htm;*.html|All Files (*.*)|*.*|" gives "Html (*.htm *.html);;All Files
    // (*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            if (p == QLatin1String("*.*")) p = QStringLiteral("*");
        }
        // The name's own list in brackets is what the toolkit reads the patterns from.
        const qsizetype open = name.lastIndexOf(QLatin1Char('('));
        if (open >= 0) name.truncate(open);
        out << name.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + ')';
    }
    return out.join(QStringLiteral(";;"));
}
