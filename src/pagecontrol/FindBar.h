#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWebEnginePage;

// The find-in-page window of a page control: non-modal, stays beside its owner window.
// Enter or "Find Next" searches forward, "Previous" backward; Esc closes it; closing clears
// the marks.
class FindBar : public QDialog {
    Q_OBJECT
public:
    FindBar(QWebEnginePage* page, QWidget* owner);

    QString text() const;
    void setText(const QString& text);
    void findNext() { find(false); }
    void findPrevious() { find(true); }
    // The last answer shown ("2 of 5", "Not found"), empty before a search.
    QString status() const;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void find(bool backward);

    QPointer<QWebEnginePage> m_page;
    QLineEdit* m_text;
    QCheckBox* m_matchCase;
    QLabel* m_status;
};
