/*
 * Lays the bookmark table out as a QTextDocument and prints it: a bold possessive title, two empty
 * paragraphs, then for every entry its title with ":" and, unless its Url makes it a folder, its
 * address, each paragraph indented by the entry's level. The printer is checked before anything is
 * laid out and its state again after printing; either failure goes through fail, which fills error
 * only when it is not null.
 */
#include "bookmarks/BookmarkPrint.h"

#include "bookmarks/BookmarkTable.h"
#include "common/FileUtils.h"

#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

constexpr int IndentPerLevel = 4; // characters

QString name(const QString& userName) {
    return userName.isEmpty() ? QStringLiteral("Default") : userName;
}

} // namespace

bool PrintBookmarks(const BookmarkTable& table, QPrinter& printer, QString* error,
                    const QString& userName) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (!printer.isValid()) return fail(QStringLiteral("No printer is available"));

    QTextDocument document;
    document.setDocumentMargin(0);
    QTextCursor cursor(&document);
    const QFontMetricsF metrics(document.defaultFont());
    // One indent step is the width of four spaces in the document's default font.
    const double step = metrics.horizontalAdvance(QLatin1Char(' ')) * IndentPerLevel;
    // first reuses the block an empty document already has instead of adding one, so the page does
    // not start with an empty paragraph.
    auto paragraph = [&](const QString& text, int level, bool first) {
        QTextBlockFormat format;
        // Level 1 gets no margin and each deeper level one more step, so level 3 is indented by
        // two steps, eight space widths; a level below 1 is held at no margin.
        format.setLeftMargin(step * qMax(0, level - 1));
        if (first)
            cursor.setBlockFormat(format);
        else
            cursor.insertBlock(format);
        // Plain text: a title never becomes markup.
        cursor.insertText(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator));
    };
    QFont heading = document.defaultFont();
    heading.setBold(true);
    QTextCharFormat bold;
    bold.setFont(heading);
    cursor.setCharFormat(bold);
    paragraph(MakePossessiveTitle(name(userName), true), 1, true);
    // Reset after the title, so the empty lines and the entries are not bold.
    cursor.setCharFormat(QTextCharFormat());
    paragraph(QString(), 1, false);
    paragraph(QString(), 1, false);
    // Table indexes run from 1 to upperIndex inclusive.
    for (int i = 1; i <= table.upperIndex(); ++i) {
        const BookmarkRecord& e = table.at(i);
        const int level = table.levelOf(i);
        paragraph(e.Title + QLatin1Char(':'), level, false);
        // A folder has no address to print.
        if (KindOfUrl(e.Url) != BookmarkRecord::Folder) paragraph(e.Url, level, false);
    }
    document.print(&printer);
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return fail(QStringLiteral("The printer reported an error"));
    return true;
}
