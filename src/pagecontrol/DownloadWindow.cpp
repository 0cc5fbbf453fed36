/*
 * Shows one window per download and keeps it in step with the download's changed signal.
 * DownloadWindow builds its labels, bar and buttons once, then refresh rewrites the title, bar,
 * status and visible buttons from the download's state. It holds the download through a QPointer,
 * so its buttons do nothing once the download is gone, and it deletes itself when closed.
 * DownloadWindows opens a window for each started download, places each new one offset from the
 * last, and tracks them with guarded pointers so closed ones are skipped.
 */
#include "pagecontrol/DownloadWindow.h"

#include "pagecontrol/Downloads.h"
#include "platform/Desktop.h"
#include "platform/MessageBox.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel* plainLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    // Plain text means file names and hosts containing markup are shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
} // namespace

DownloadWindow::DownloadWindow(Download* download, Desktop& desktop, MessageBox& messages)
    : QWidget(nullptr, Qt::Window), m_download(download), m_desktop(desktop), m_messages(messages) {
    // The window frees itself when closed; DownloadWindows keeps only guarded pointers to it.
    setAttribute(Qt::WA_DeleteOnClose);
    // It opens beside the page, which keeps the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    m_name = plainLabel(this);
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    m_name->setText(download->fileName());
    layout->addWidget(m_name);
    auto* from = plainLabel(this);
    const QString host = download->host();
    // An address with no host, such as a data address, shows its scheme instead.
    from->setText(tr("From: %1").arg(host.isEmpty() ? download->url().scheme() : host));
    layout->addWidget(from);
    auto* to = plainLabel(this);
    to->setText(tr("To: %1").arg(download->folder()));
    layout->addWidget(to);
    m_bar = new QProgressBar(this);
    layout->addWidget(m_bar);
    m_status = plainLabel(this);
    layout->addWidget(m_status);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_open = new QPushButton(tr("&Open"), this);
    m_openFolder = new QPushButton(tr("Open &Folder"), this);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_close = new QPushButton(tr("Close"), this);
    for (QPushButton* b : {m_open, m_openFolder, m_cancel, m_close})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    // Each action checks m_download because the download may be destroyed while the window is
    // still open.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_download) m_download->cancel();
    });
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (m_download) openWithDesktop(m_download->path());
    });
    connect(m_openFolder, &QPushButton::clicked, this, [this] {
        if (m_download) openWithDesktop(m_download->folder());
    });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(download, &Download::changed, this, &DownloadWindow::refresh);
    // When the download is destroyed the window closes. closeEvent then finds m_download null and
    // accepts without asking.
    connect(download, &QObject::destroyed, this, &QWidget::close);
    refresh();
}

QString DownloadWindow::statusText() const {
    return m_status->text();
}

void DownloadWindow::refresh() {
    if (!m_download) return;
    const Download& d = *m_download;
    const int percent = DownloadProgress::Percent(d.receivedBytes(), d.totalBytes());
    switch (d.state()) {
    case Download::Running:
        setWindowTitle(percent >= 0 ? tr("%1% of %2").arg(percent).arg(d.fileName())
                                    : tr("Downloading %1").arg(d.fileName()));
        // With an unknown total the range 0..0 makes the bar show a busy indicator instead of a
        // value.
        m_bar->setRange(0, percent >= 0 ? 100 : 0);
        if (percent >= 0) m_bar->setValue(percent);
        m_status->setText(
            DownloadProgress::ProgressText(d.receivedBytes(), d.totalBytes(), d.bytesPerSecond()));
        break;
    case Download::Done:
        setWindowTitle(tr("Download complete"));
        m_bar->setRange(0, 100);
        m_bar->setValue(100);
        m_status->setText(tr("Done: %1").arg(DownloadProgress::SizeText(d.receivedBytes())));
        break;
    case Download::Cancelled:
        setWindowTitle(tr("Download cancelled"));
        m_bar->setRange(0, 100);
        m_bar->setValue(0);
        m_status->setText(tr("Cancelled; nothing was kept."));
        break;
    case Download::Failed:
        setWindowTitle(tr("Download failed"));
        m_bar->setRange(0, 100);
        m_bar->setValue(0);
        m_status->setText(tr("Failed: %1 Nothing was kept.").arg(d.failure()));
        break;
    }
    // Cancel shows only while running, Open and Open Folder only when done, and Close whenever not
    // running.
    const bool running = d.running();
    m_cancel->setVisible(running);
    m_open->setVisible(d.state() == Download::Done);
    m_openFolder->setVisible(d.state() == Download::Done);
    m_close->setVisible(!running);
    (d.state() == Download::Done ? m_open : running ? m_cancel : m_close)->setDefault(true);
}

void DownloadWindow::openWithDesktop(const QString& path) {
    // A failure message is shown when xdg-open cannot be found, the path no longer exists, or the
    // program cannot be started.
    const QString opener = m_desktop.FindProgram(QStringLiteral("xdg-open"));
    if (opener.isEmpty() || !QFileInfo::exists(path) ||
        !m_desktop.StartProgram(opener, {QFileInfo(path).absoluteFilePath()}))
        m_messages.show(tr("%1 cannot be opened: the desktop has no program to open it.").arg(path),
                        MessageBox::Exclamation, kTitleInfo);
}

void DownloadWindow::closeEvent(QCloseEvent* event) {
    // Closing the window of a running download stops it, as its Cancel does; it asks first.
    if (m_download && m_download->running()) {
        const auto answer = m_messages.show(
            tr("%1 is still downloading. Cancel the download?").arg(m_download->fileName()),
            MessageBox::Question, kTitleInfo, MessageBox::YesNo, MessageBox::DefaultSecond);
        // Answering No keeps both the window and the download running.
        if (answer != MessageBox::AnswerYes) return event->ignore();
        if (m_download) m_download->cancel();
    }
    event->accept();
}

// --- one window per download

DownloadWindows::DownloadWindows(Downloads& downloads, Desktop& desktop, MessageBox& messages)
    : m_desktop(desktop), m_messages(messages) {
    connect(&downloads, &Downloads::started, this, [this](Download* download) {
        auto* window = new DownloadWindow(download, m_desktop, m_messages);
        // Closed windows are pruned first, so last() is a live window to position the new one
        // against.
        m_windows.removeIf([](const QPointer<DownloadWindow>& w) { return w.isNull(); });
        // A step down and to the right of the last one, so several can be seen at once.
        if (!m_windows.isEmpty()) window->move(m_windows.last()->pos() + QPoint(24, 24));
        m_windows.append(window);
        window->show();
    });
}

// Still-open windows are deleted directly, which bypasses closeEvent and its question.
DownloadWindows::~DownloadWindows() {
    for (const auto& w : m_windows)
        if (w) delete w.data();
}

void DownloadWindows::closeAll() {
    for (const auto& w : m_windows)
        if (w) w->close(); // deletes itself
    m_windows.clear();
}
