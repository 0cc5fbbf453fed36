/*
 * Edits the title, address and comments of one bookmark entry, and checks them through
 * CheckEntryTexts. Signals from the three boxes mark the dialog changed and enable OK, except
 * while setEntry fills them under m_filling. An event filter on the boxes records the last focused
 * box for the "&Edit" menu and turns a double click into select-all. OK runs CheckEntry, sets the
 * tag "ok" and accepts; done clears the changed state on any close. EditPropertiesDialog runs the
 * dialog modally and copies the texts back only when the tag is "ok".
 */
#include "bookmarkeditor/frmProp.h"

#include "platform/DialogButtonRow.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

// Examples: title "  " and address "x" gives "You must provide a Title." with emptyBox 1; both
// empty gives "a Title and a URL", still emptyBox 1; only the address empty gives emptyBox 2.
EntryCheck CheckEntryTexts(const QString& title, const QString& url) {
    const bool noTitle = title.trimmed().isEmpty();
    const bool noUrl = url.trimmed().isEmpty();
    // A default EntryCheck has ok true, so this means both texts pass.
    if (!noTitle && !noUrl) return {};
    EntryCheck check;
    check.ok = false;
    check.message = QStringLiteral("You must provide a ") + (noTitle ? "Title" : "") +
                    (noTitle && noUrl ? " and a " : "") + (noUrl ? "URL" : "") +
                    QStringLiteral(".\nPlease try again.");
    check.emptyBox = noTitle ? 1 : 2;
    return check;
}

frmProp::frmProp(MessageBox& messages, QWidget* owner) : QDialog(owner), m_messages(messages) {
    setWindowTitle(QStringLiteral("Properties"));
    if (owner) setWindowIcon(owner->windowIcon());

    menuBar = new QMenuBar(this);
    pMenu = menuBar->addMenu(QStringLiteral("&Edit"));
    const char* const commands[] = {"Cut", "Copy", "Paste", "Delete"};
    const QKeySequence keys[] = {QKeySequence(Qt::CTRL | Qt::Key_X),
                                 QKeySequence(Qt::CTRL | Qt::Key_C),
                                 QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::Key_Delete)};
    for (int i = 0; i < 4; ++i) {
        const QString command = QString::fromLatin1(commands[i]);
        QAction* action = pMenu->addAction(command);
        action->setShortcut(keys[i]);
        // The data follows the code-plus-command form, for example "02Cut".
        action->setData(QStringLiteral("02") + command);
        // command is captured by value because the lambda outlives this loop iteration.
        connect(action, &QAction::triggered, this, [this, command] { EditCommand(command); });
        editActions[size_t(i)] = action;
    }

    TabStrip1 = new QTabWidget(this);
    auto* general = new QWidget;
    auto* form = new QFormLayout(general);
    Text1 = new QLineEdit;
    Text2 = new QLineEdit;
    form->addRow(QStringLiteral("Title:"), Text1);
    form->addRow(QStringLiteral("URL:"), Text2);
    Text2->setMinimumWidth(Text2->fontMetrics().averageCharWidth() * 48); // room for an address
    TabStrip1->addTab(general, QStringLiteral("General"));
    auto* notes = new QWidget;
    auto* notesLayout = new QVBoxLayout(notes);
    notesLayout->addWidget(new QLabel(QStringLiteral("Comments:")));
    Text3 = new QPlainTextEdit;
    notesLayout->addWidget(Text3);
    TabStrip1->addTab(notes, QStringLiteral("Comments"));

    auto* buttons = NewDialogButtonRow(this);
    Command1[0] = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    Command1[1] = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    Command1[2] = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    Command1[0]->setDefault(true);
    // OK stays disabled until setChanged sees a real edit.
    Command1[0]->setEnabled(false);
    for (int i = 0; i < 3; ++i)
        connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(TabStrip1);
    layout->addWidget(buttons);

    connect(Text1, &QLineEdit::textChanged, this, &frmProp::setChanged);
    connect(Text2, &QLineEdit::textChanged, this, &frmProp::setChanged);
    connect(Text3, &QPlainTextEdit::textChanged, this, &frmProp::setChanged);
    // A QPlainTextEdit receives its mouse events on its viewport, so the viewport is filtered as
    // well, and eventFilter maps it back to Text3.
    for (QObject* box : {static_cast<QObject*>(Text1), static_cast<QObject*>(Text2),
                         static_cast<QObject*>(Text3), static_cast<QObject*>(Text3->viewport())})
        box->installEventFilter(this);
}

void frmProp::setChanged() {
    // setEntry sets m_filling, so texts filled in by the program are not counted as the user's
    // changes.
    if (m_filling) return;
    m_changed = true;
    Command1[0]->setEnabled(true);
}

void frmProp::setEntry(const PropertiesEntry& entry) {
    m_filling = true;
    Text1->setText(entry.title);
    Text2->setText(entry.url);
    // entry() reads this enabled state back as urlEditable.
    Text2->setEnabled(entry.urlEditable);
    QString comment = entry.comment;
    // Comments arrive with CRLF line ends; QPlainTextEdit works with LF, so they are converted on
    // a copy of the comment.
    Text3->setPlainText(comment.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    m_filling = false;
    // The caption uses the title as passed in; it is not updated while the user edits Text1.
    setWindowTitle(QStringLiteral("Properties for ") + entry.title);
}

PropertiesEntry frmProp::entry() const {
    return {Text1->text(), Text2->text(), Text3->toPlainText(), Text2->isEnabled()};
}

bool frmProp::eventFilter(QObject* watched, QEvent* event) {
    QWidget* box = watched == Text3->viewport() ? Text3 : qobject_cast<QWidget*>(watched);
    // 0 means the watched object is none of the three boxes, and the event passes through
    // untouched.
    const int index = box == Text1 ? 1 : box == Text2 ? 2 : box == Text3 ? 3 : 0;
    if (index != 0) {
        switch (event->type()) {
        case QEvent::FocusIn:
            m_lastBox = index;
            break;
        case QEvent::KeyPress:
            // Any key press sets m_changed, even one that leaves the text as it was, but only
            // setChanged enables OK.
            m_changed = true;
            break;
        case QEvent::MouseButtonDblClick:
            // The whole text, not a word.
            box->setFocus();
            if (index == 3)
                Text3->selectAll();
            else
                static_cast<QLineEdit*>(box)->selectAll();
            // Returning true consumes the double click, so the default word selection does not
            // replace the select-all.
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmProp::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Text1->setFocus();
    Text1->selectAll();
}

void frmProp::EditCommand(const QString& command) {
    // The clipboard is read once; Paste acts only when it holds text.
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    const bool clipHasText = clip && clip->hasText();
    // m_lastBox 3 routes to the comments; 2 routes to the address; any other value routes to the
    // title, which is also the starting value.
    if (m_lastBox == 3) {
        QTextCursor cursor = Text3->textCursor();
        if (command == QLatin1String("Cut") && cursor.hasSelection())
            Text3->cut();
        else if (command == QLatin1String("Copy") && cursor.hasSelection())
            Text3->copy();
        else if (command == QLatin1String("Paste") && clipHasText)
            Text3->paste();
        else if (command == QLatin1String("Delete")) {
            cursor.deleteChar(); // the selection, or the character after the caret
            // Gives the edited cursor back to the widget so that its caret shows where the
            // deletion happened.
            Text3->setTextCursor(cursor);
        }
        return;
    }
    QLineEdit* box = m_lastBox == 2 ? Text2 : Text1;
    // A disabled address box (folder or separator) takes no edit command.
    if (!box->isEnabled()) return;
    if (command == QLatin1String("Cut") && box->hasSelectedText())
        box->cut();
    else if (command == QLatin1String("Copy") && box->hasSelectedText())
        box->copy();
    else if (command == QLatin1String("Paste") && clipHasText)
        box->paste();
    else if (command == QLatin1String("Delete"))
        box->del();
}

void frmProp::CheckEntry(bool& ok) {
    const EntryCheck check = CheckEntryTexts(Text1->text(), Text2->text());
    ok = check.ok;
    if (ok) return;
    m_messages.show(check.message, MessageBox::Exclamation, kTitleInfo);
    QLineEdit* box = check.emptyBox == 1 ? Text1 : Text2;
    // Switching to the first tab makes the box that is about to be focused visible.
    TabStrip1->setCurrentIndex(0); // both boxes are on the first tab
    box->clear();
    box->setFocus();
}

void frmProp::Command1_Click(int index) {
    if (index == 0) {
        // Without a change OK does nothing, which also covers calls made while the button is
        // disabled.
        if (!m_changed) return;
        bool ok = false;
        CheckEntry(ok);
        if (!ok) return;
        // The caller reads this tag, not the exec result, to decide whether to store the texts.
        m_tag = QStringLiteral("ok");
        accept();
    } else if (index == 1) {
        reject();
    }
}

void frmProp::done(int result) {
    // Closed: the next showing starts unchanged.
    m_changed = false;
    // OK is disabled again to match the cleared m_changed.
    Command1[0]->setEnabled(false);
    QDialog::done(result);
}

bool EditPropertiesDialog(QWidget* owner, PropertiesEntry& entry, MessageBox& box) {
    frmProp dialog(box, owner);
    dialog.setEntry(entry);
    // exec blocks until the dialog closes; the dialog lives on the stack, so its texts are read
    // before it is destroyed.
    dialog.exec();
    if (dialog.tag() != QLatin1String("ok")) return false;
    entry = dialog.entry();
    return true;
}
