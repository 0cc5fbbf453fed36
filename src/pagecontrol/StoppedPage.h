#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// Shown in place of a page whose process stopped (crashed, killed, out of memory): what
// happened, the page's address and Reload.
class StoppedPage : public QWidget {
    Q_OBJECT
public:
    explicit StoppedPage(QWidget* parent);
    void setStopped(const QString& reason, const QString& address);
    QString reasonText() const;
    QPushButton* reloadButton() const { return m_reload; }

signals:
    void reloadRequested();

private:
    QLabel* m_reason = nullptr;
    QLabel* m_address = nullptr;
    QPushButton* m_reload = nullptr;
};
