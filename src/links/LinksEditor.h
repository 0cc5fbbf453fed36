#pragma once

#include "links/LinkEntry.h"

#include <QString>
#include <array>

class LinksFiles;
class MessageBox;

// The links editor without its window: the editor's own list (from index 0, in bar order), the
// selected line, the four edit fields and the editor's commands with their questions and
// checks. The dialog shows this state and forwards its controls' events.
class LinksEditor {
public:
    enum Field { NameField = 0, UrlField = 1, TipField = 2, PositionField = 3 };

    // `links`: the editor's list (from index 0); entries with empty names are left out.
    LinksEditor(const LinksList& links, LinksFiles& files, MessageBox& messages);

    const LinksList& links() const { return m_links; }
    // "1. Name" per link.
    QStringList lines() const;
    // "of N".
    QString countLabel() const;
    int selected() const { return m_selected; } // 0-based, -1 for none
    QString field(Field f) const { return m_fields[f]; }
    // The position field takes at most as many digits as links + 1 has.
    int positionMaxLength() const;
    bool edited() const { return m_edited; }
    bool editMode() const { return m_editMode; }
    bool frameEnabled() const { return m_frameEnabled; }
    bool okEnabled() const { return m_okEnabled; }
    // The field to give the focus to after a command (-1: the list).
    int focusField() const { return m_focus; }

    // Selecting a line of the list. False when the selection stays (an edit could not be kept).
    bool select(int line);
    // Typing into a field.
    void setField(Field f, const QString& text);
    void edit();
    void addNew();
    void deleteSelected();
    // False (after the message) when a field is wrong.
    bool update();
    void cancelEdit();
    void loadFile();
    void saveAs(bool scrambled);
    // OK: true when the dialog ends with "ok"; the list was saved and `processList` holds the
    // links from index 1.
    bool ok(bool scrambled, LinksList& processList);
    // Cancel: true when the dialog may close.
    bool cancel();

private:
    void showSelected();
    void leaveEdit();
    void dropEmpty();
    bool askEdited(const QString& what);

    LinksList m_links;
    LinksFiles& m_files;
    MessageBox& m_messages;
    std::array<QString, 4> m_fields;
    int m_selected = -1;
    bool m_edited = false;
    bool m_editMode = false;
    bool m_frameEnabled = false;
    bool m_addingNew = false;
    bool m_okEnabled = false;
    int m_focus = -1;
};
