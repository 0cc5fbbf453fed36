#pragma once

#include <QString>

// What the bookmark editor's file dialogs show. Filters are written as pairs
// "Name|patterns|", the patterns separated by ";".

// The open dialog's filter (Open, Import).
QString OpenBookmarksFilter();

// The save dialog of ChooseBookmarksFile: its title, filter and default extension.
struct SaveDialogSpec {
    QString title;
    QString filter;
    QString defaultSuffix; // "" for HTML
};
// action "Save As" or "HTML".
SaveDialogSpec SaveBookmarksDialog(const QString& action, bool scrambled);

// A filter of pairs as the file dialogs of the toolkit take it: "Name (*.a *.b);;...".
// "*.*" becomes "*" (every file, with or without a point).
QString QtFileFilter(const QString& filter);
