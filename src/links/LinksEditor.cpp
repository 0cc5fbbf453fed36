/*
 * Holds the state of the links editor dialog apart from its widgets: a 0-based list of the named
 * links, the selected line, and four field texts that mirror the selected link. Field changes only
 * mark the link as edited; update checks the fields and moves the link to its new position, while
 * cancelEdit throws a new, still unnamed link away. Selecting another line, OK and Cancel ask
 * first whether a pending edit should be applied. ok saves the list and returns it with an empty
 * head at index 0.
 */
#include "links/LinksEditor.h"

#include "links/LinksFiles.h"
#include "platform/MessageBox.h"

#include <QStringList>

namespace {
const QString kBr = QStringLiteral("\n");
}

LinksEditor::LinksEditor(const LinksList& links, LinksFiles& files, MessageBox& messages)
    : m_links(links), m_files(files), m_messages(messages) {
    dropEmpty();
    // With no links, showSelected below leaves nothing selected and every field empty.
    if (!m_links.isEmpty()) m_selected = 0;
    showSelected();
}

QStringList LinksEditor::lines() const {
    QStringList result;
    for (qsizetype i = 0; i < m_links.size(); ++i)
        result << QString::number(i + 1) + QStringLiteral(". ") + m_links[i].name;
    return result;
}

QString LinksEditor::countLabel() const {
    return QStringLiteral("of ") + QString::number(m_links.size());
}

int LinksEditor::positionMaxLength() const {
    // Room is left for the digits of count + 1, the position after the last link; for example, 9
    // links give "10", a length of 2.
    return int(QString::number(m_links.size() + 1).size());
}

void LinksEditor::dropEmpty() {
    m_links.removeIf([](const LinkEntry& e) { return e.name.isEmpty(); });
}

void LinksEditor::showSelected() {
    if (m_selected >= 0 && m_selected < m_links.size()) {
        const LinkEntry& e = m_links[m_selected];
        // The fields are, in order, name, address, tip and the 1-based position.
        m_fields = {e.name, e.url, e.tip, QString::number(m_selected + 1)};
    } else {
        m_selected = -1;
        m_fields = {};
    }
}

void LinksEditor::leaveEdit() {
    m_edited = false;
    m_editMode = false;
    m_addingNew = false;
    m_frameEnabled = false;
}

// No is the default: Enter keeps the dialog and the edit as they are.
bool LinksEditor::askEdited(const QString& what) {
    return m_messages.show(QStringLiteral("This Link has been edited. Do you want to") + kBr +
                               what + QStringLiteral("?"),
                           MessageBox::Question, kTitleInfo, MessageBox::YesNo,
                           MessageBox::DefaultSecond) == MessageBox::AnswerYes;
}

bool LinksEditor::select(int line) {
    // Choosing the line that is already being edited keeps the edit as it is.
    if (line == m_selected && m_editMode) return true;
    if (m_edited) {
        if (askEdited(QStringLiteral("update this Link data"))) {
            // A failed update keeps the old selection, and the caller sees false.
            if (!update()) return false;
        } else {
            cancelEdit();
        }
    } else if (m_addingNew) {
        // A new link that was never edited is dropped when another line is chosen.
        cancelEdit();
    }
    leaveEdit();
    m_selected = (line >= 0 && line < m_links.size()) ? line : -1;
    showSelected();
    return true;
}

void LinksEditor::setField(Field f, const QString& text) {
    // Setting a field to the text it already has does not count as an edit.
    if (m_fields[f] == text) return;
    m_fields[f] = text;
    if (f == PositionField) {
        QString digits;
        for (QChar c : text)
            if (c >= u'0' && c <= u'9') digits += c;
        // Non-digits are removed and the rest is cut to the maximum length; for example, "1a2"
        // gives "12".
        m_fields[f] = digits.left(positionMaxLength());
    }
    m_edited = true;
    m_editMode = true;
}

void LinksEditor::edit() {
    if (m_selected < 0) return;
    m_frameEnabled = true;
    m_focus = NameField;
}

void LinksEditor::addNew() {
    // A pending edit is settled first; a refused or failed update stops the add.
    if (m_editMode && !select(m_selected)) return;
    // The blank entry stands for the new link until update names it, or cancelEdit removes it.
    m_links.append(LinkEntry{});
    m_selected = int(m_links.size()) - 1;
    showSelected();
    m_addingNew = true;
    m_editMode = true;
    m_frameEnabled = true;
    m_focus = NameField;
}

void LinksEditor::deleteSelected() {
    if (m_selected < 0 || m_selected >= m_links.size()) return;
    if (m_messages.show(QStringLiteral("Are you sure you want to delete this Link?"),
                        MessageBox::Question, kTitleInfo,
                        MessageBox::YesNo) != MessageBox::AnswerYes) {
        m_focus = -1;
        return;
    }
    m_links.removeAt(m_selected);
    dropEmpty();
    leaveEdit();
    // The selection stays at the same index, which is now the next link, or moves to the last link
    // when the removed one was last.
    if (m_selected >= m_links.size()) m_selected = int(m_links.size()) - 1;
    showSelected();
    m_okEnabled = true;
    m_focus = -1;
}

bool LinksEditor::update() {
    if (m_selected < 0) return false;
    QString position = m_fields[PositionField];
    position.remove(u' ');
    m_fields[PositionField] = position;
    const int count = int(m_links.size());
    bool isNumber = false;
    const int wanted = position.toInt(&isNumber);
    const bool badName = m_fields[NameField].trimmed().isEmpty();
    const bool badUrl = m_fields[UrlField].trimmed().isEmpty();
    // The count still includes the selected link, so with 5 links any position from 1 to 6 is
    // accepted.
    const bool badPosition = position.isEmpty() || !isNumber || wanted < 1 || wanted > count + 1;
    if (badName || badUrl || badPosition) {
        QString text = QStringLiteral("You have entered invalid values for the") + kBr +
                       QStringLiteral("following fields:") + kBr + kBr;
        if (badName) text += QStringLiteral("Link Name") + kBr;
        if (badUrl) text += QStringLiteral("Link URL") + kBr;
        if (badPosition) text += QStringLiteral("Link Bar Position") + kBr;
        text += kBr + QStringLiteral("Please correct this data.");
        m_messages.show(text, MessageBox::Exclamation, kTitleInfo);
        // The focus goes to the first bad field, taking name, address and position in that order.
        m_focus = badName ? NameField : badUrl ? UrlField : PositionField;
        return false;
    }
    LinkEntry entry{m_fields[NameField], m_fields[UrlField], m_fields[TipField]};
    m_links.removeAt(m_selected);
    // The link is taken out before it is inserted again; for example, moving the third of 5 links
    // to position 6 leaves 4 links, and min(5, 4) = 4 puts it last.
    const int at = qMin(wanted - 1, int(m_links.size()));
    m_links.insert(at, entry);
    dropEmpty();
    m_selected = int(m_links.indexOf(entry));
    leaveEdit();
    showSelected();
    m_okEnabled = true;
    return true;
}

void LinksEditor::cancelEdit() {
    if (m_addingNew && m_selected >= 0 && m_selected < m_links.size() &&
        m_links[m_selected].name.isEmpty()) {
        m_links.removeAt(m_selected);
        m_selected = qMin(m_selected, int(m_links.size()) - 1);
    }
    leaveEdit();
    showSelected();
}

void LinksEditor::loadFile() {
    const QString path = m_files.ChooseLinksFileToOpen();
    if (path.isEmpty()) return;
    if (!m_files.IsLinksFile(path)) {
        m_files.ShowInvalidLinksFile(false);
        return;
    }
    LinksList loaded;
    m_files.LoadLinks(loaded, path);
    loaded.removeFirst(); // entry 0 is never a link
    loaded.removeIf([](const LinkEntry& e) { return e.name.isEmpty(); });
    // Without any named links the list being edited stays as it was.
    if (loaded.isEmpty()) {
        m_messages.show(QStringLiteral("There are no Links in this this file.") + kBr +
                            QStringLiteral("The previous Links file will be reloaded."),
                        MessageBox::Information, kTitleInfo);
        return;
    }
    m_files.OfferDefaultLinksFile(path, true);
    m_links = loaded;
    leaveEdit();
    m_selected = 0;
    showSelected();
    m_okEnabled = true;
}

void LinksEditor::saveAs(bool scrambled) {
    m_files.SaveLinks(m_links, QString(), scrambled, false);
}

bool LinksEditor::ok(bool scrambled, LinksList& processList) {
    if (m_edited) {
        // Answering No keeps the dialog open, with the edit unapplied.
        if (!askEdited(QStringLiteral("update this Link data"))) return false;
        if (!update()) return false;
    }
    m_files.SaveLinks(m_links, m_files.currentLinksFile(), scrambled, false);
    // The empty head puts the links at index 1 onward, as LinksList expects.
    processList = LinksList(1) + m_links;
    return true;
}

bool LinksEditor::cancel() {
    // The dialog may close at once when nothing is edited; otherwise only if the user agrees to
    // drop the changes.
    return !m_edited || askEdited(QStringLiteral("exit the Editor without making any changes"));
}
