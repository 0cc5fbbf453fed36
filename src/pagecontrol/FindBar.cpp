/*
 * A non-modal find window tied to one page: the buttons and Enter call find, which asks the page
 * asynchronously and writes the engine's answer into the status label. The page is held by a
 * QPointer, so searching and clearing on hide do nothing once the page is gone. Showing focuses
 * and selects the text; hiding clears the page's marks.
 */
#include "pagecontrol/FindBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>

FindBar::FindBar(QWebEnginePage* page, QWidget* owner) : QDialog(owner, Qt::Tool), m_page(page) {
    setWindowTitle(tr("Find"));
    setModal(false);
    m_text = new QLineEdit(this);
    m_text->setPlaceholderText(tr("Find in page"));
    m_matchCase = new QCheckBox(tr("Match case"), this);
    m_status = new QLabel(this);
    m_status->setMinimumWidth(80);
    auto* next = new QPushButton(tr("Find Next"), this);
    auto* previous = new QPushButton(tr("Previous"), this);
    auto* close = new QPushButton(tr("Close"), this);
    next->setDefault(true);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(tr("Find:"), this));
    layout->addWidget(m_text, 1);
    layout->addWidget(previous);
    layout->addWidget(next);
    layout->addWidget(m_matchCase);
    layout->addWidget(m_status);
    layout->addWidget(close);

    connect(next, &QPushButton::clicked, this, &FindBar::findNext);
    connect(previous, &QPushButton::clicked, this, &FindBar::findPrevious);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // A count from the last search no longer fits edited text, so typing blanks the status.
    connect(m_text, &QLineEdit::textEdited, this, [this] { m_status->clear(); });
}

QString FindBar::text() const {
    return m_text->text();
}
void FindBar::setText(const QString& text) {
    m_text->setText(text);
}
QString FindBar::status() const {
    return m_status->text();
}

void FindBar::find(bool backward) {
    // With no page or an empty text nothing is searched, and the status keeps its last answer.
    if (!m_page || m_text->text().isEmpty()) return;
    QWebEnginePage::FindFlags flags;
    if (backward) flags |= QWebEnginePage::FindBackward;
    if (m_matchCase->isChecked()) flags |= QWebEnginePage::FindCaseSensitively;
    // The answer arrives later through the callback; the QPointer lets it drop the answer when the
    // bar was destroyed in the meantime.
    QPointer<FindBar> self(this);
    m_page->findText(m_text->text(), flags, [self](const QWebEngineFindTextResult& result) {
        if (!self) return;
        // For example activeMatch 3 with 5 matches reads "3 of 5".
        self->m_status->setText(
            result.numberOfMatches() == 0
                ? tr("Not found")
                : tr("%1 of %2").arg(result.activeMatch()).arg(result.numberOfMatches()));
    });
}

bool FindBar::event(QEvent* event) {
    // Esc is the owner window's Stop key too: here it is ours, and closes the bar.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override keeps the owner's shortcut from firing, so the key reaches this
        // dialog as a key press, which QDialog turns into closing.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    return QDialog::event(event);
}

void FindBar::showEvent(QShowEvent* event) {
    // Ready to type into; Esc closes the bar (QDialog).
    QDialog::showEvent(event);
    m_text->setFocus(Qt::ActiveWindowFocusReason);
    m_text->selectAll();
}

void FindBar::hideEvent(QHideEvent* event) {
    if (m_page) m_page->findText(QString()); // clears the marks
    QDialog::hideEvent(event);
}
