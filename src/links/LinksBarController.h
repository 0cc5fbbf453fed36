#pragma once

#include "links/LinkEntry.h"

#include <QIcon>
#include <QString>

class LinksBar;
class LinksBarHost;
class LinksFiles;
class MessageBox;
class QWidget;

// Fills the links bar of one main window from the process-wide links list, answers its button
// events, adds the current page, and follows "links changed".
class LinksBarController {
public:
    LinksBarController(LinksBar& bar, LinksList& links, LinksFiles& files, MessageBox& messages,
                       LinksBarHost& host);

    // Fills the bar from the links list (from index 1), loading the default links file when the
    // list holds no links. reset: the bar is rebuilt (not its first build).
    void RebuildLinksBar(bool reset);
    // "Add to Links": appends the main pane's page to the links and tells every window.
    void AddToLinks();
    // "links changed" arrived: rebuild the bar from the file (or from the list this copy
    // changed when it could not be written).
    void LinksChanged();
    // "Customize Links...": the links editor, modal over `parent`; after OK the list is saved
    // and every window is told.
    void CustomizeLinks(QWidget* parent);
    // After the list was changed (and saved when it could be): tell every window, then empty
    // the list.
    void AnnounceEditedLinks();
    void ShowLinksUpdateError();

    // The picture of every link button.
    static QIcon LinkPicture();
    // The tool tip for a page title: its first 37 characters + "..." when longer than 40.
    static QString TipForTitle(const QString& title);

private:
    void buttonClicked(const QString& key);
    void pointerOverButton(int index);
    void pointerLeftBar();
    // Saves the list this copy changed to the default links file, before anyone is told.
    bool writeChangedLinks();

    LinksBar& m_bar;
    LinksList& m_links;
    LinksFiles& m_files;
    MessageBox& m_messages;
    LinksBarHost& m_host;
};

// Copies the bar's buttons with a non-empty caption (not the placeholder of an empty bar) into
// `list` after index `start` and returns the last index written (`start` when the bar has no
// buttons; -1 means no links). The list is made anew, with indices 0 .. start + button count.
int ReadLinksFromBar(const LinksBar& bar, LinksList& list, int start);
