#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class Desktop;
class Download;
class Downloads;
class MessageBox;
class QLabel;
class QProgressBar;
class QPushButton;

// The small window of one download: its name, the host it comes from, progress and speed,
// Cancel while it runs, then Open and Open Folder (through the desktop's own programs).
class DownloadWindow : public QWidget {
    Q_OBJECT
public:
    DownloadWindow(Download* download, Desktop& desktop, MessageBox& messages);

    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* openButton() const { return m_open; }
    QPushButton* openFolderButton() const { return m_openFolder; }
    QString statusText() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    void openWithDesktop(const QString& path);

    QPointer<Download> m_download;
    Desktop& m_desktop;
    MessageBox& m_messages;
    QLabel* m_name = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_openFolder = nullptr;
    QPushButton* m_close = nullptr;
};

// Opens a DownloadWindow for every download that starts, and closes them all at the end.
class DownloadWindows : public QObject {
    Q_OBJECT
public:
    DownloadWindows(Downloads& downloads, Desktop& desktop, MessageBox& messages);
    ~DownloadWindows() override;
    const QList<QPointer<DownloadWindow>>& windows() const { return m_windows; }
    void closeAll();

private:
    Desktop& m_desktop;
    MessageBox& m_messages;
    QList<QPointer<DownloadWindow>> m_windows;
};
