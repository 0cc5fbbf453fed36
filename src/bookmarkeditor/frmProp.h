#pragma once

#include <QDialog>
#include <QString>
#include <array>

class MessageBox;
class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The texts of one entry as the properties dialog edits them. For a new folder or separator
// the address is preset ("<folder>", "<separator>") and cannot be edited.
struct PropertiesEntry {
    QString title, url, comment;
    bool urlEditable = true;
};

// Whether an entry's texts may be stored: neither the title nor the address may be empty (or
// spaces only). When one is, `message` says so and `emptyBox` names the box to clear and
// focus (1 the title, 2 the address).
struct EntryCheck {
    bool ok = true;
    QString message;
    int emptyBox = 0;
};
EntryCheck CheckEntryTexts(const QString& title, const QString& url);

// The properties dialog of the bookmark editor: title, address and comments of one entry. OK
// is enabled by the first change and stores the texts only when they pass CheckEntry. Its
// "&Edit" menu (Cut, Copy, Paste, Delete) acts on the box that last had the focus.
class frmProp : public QDialog {
    Q_OBJECT
public:
    explicit frmProp(MessageBox& messages, QWidget* owner = nullptr);

    // Fills the boxes (not counted as a change) and the caption "Properties for " + title.
    void setEntry(const PropertiesEntry& entry);
    PropertiesEntry entry() const;

    // "ok" once the user confirmed with OK.
    QString tag() const { return m_tag; }
    bool changed() const { return m_changed; }
    // 1 title, 2 address, 3 comments.
    int lastFocusedBox() const { return m_lastBox; }

    // Checks the texts; on failure shows the message, clears the first empty box and focuses it.
    void CheckEntry(bool& ok);
    // The "&Edit" commands: "Cut", "Copy", "Paste", "Delete".
    void EditCommand(const QString& command);
    // 0 OK, 1 Cancel, 2 Help (no action).
    void Command1_Click(int index);

    QTabWidget* TabStrip1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPlainTextEdit* Text3 = nullptr;
    std::array<QPushButton*, 3> Command1{};
    QMenuBar* menuBar = nullptr;
    QMenu* pMenu = nullptr;
    std::array<QAction*, 4> editActions{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void setChanged();

    MessageBox& m_messages;
    QString m_tag;
    bool m_changed = false;
    bool m_filling = false;
    int m_lastBox = 1;
};

// Shows frmProp owned by `owner` ("Properties for " + title) and waits for it; true when the
// user confirmed with OK, and then `entry` holds the new texts.
bool EditPropertiesDialog(QWidget* owner, PropertiesEntry& entry, MessageBox& box);
