#pragma once

#include <QString>
#include <QTextDocument>

// A tool tip that shows its text exactly as it is. Qt shows a tool tip that looks like markup
// as rich text, so a page title such as "<b>News</b>" or "<img src=...>" would be drawn as
// markup: such text is given as escaped markup of itself instead.
inline QString PlainToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}
