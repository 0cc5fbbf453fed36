#include "pagecontrol/Downloads.h"

#include "pagecontrol/DownloadNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

// --- one download

Download::Download(QWebEngineDownloadRequest* request, const QString& path, QObject* parent)
    : QObject(parent), m_request(request), m_page(request->page()), m_path(path),
      m_url(request->url()), m_total(request->totalBytes() > 0 ? request->totalBytes() : -1) {
    m_clock.start();
    m_rate.add(0, 0);
    connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, this, &Download::update);
    connect(request, &QWebEngineDownloadRequest::totalBytesChanged, this, &Download::update);
    connect(request, &QWebEngineDownloadRequest::stateChanged, this, &Download::update);
    connect(request, &QObject::destroyed, this, [this] {
        if (m_state == Running) finish(Failed, tr("The download was dropped."));
    });
}

Download::Download(const QUrl& url, const QString& path, const QString& failure, QObject* parent)
    : QObject(parent), m_path(path), m_url(url), m_state(Failed), m_failure(failure) {}

QString Download::fileName() const {
    return QFileInfo(m_path).fileName();
}

QWebEnginePage* Download::page() const {
    return m_page;
}

QString Download::folder() const {
    return QFileInfo(m_path).absolutePath();
}

void Download::cancel() {
    if (m_state != Running) return;
    if (m_request) m_request->cancel();
    finish(Cancelled);
}

void Download::update() {
    if (m_state != Running || !m_request) return;
    const qint64 received = m_request->receivedBytes();
    if (received < m_received) {
        // The engine starts a transfer the server broke off once more from its beginning when
        // the server cannot go on from where it stopped, and again each time it breaks off:
        // the first break is the end.
        return finish(Failed, tr("The server broke off the transfer after %1.")
                                  .arg(DownloadProgress::SizeText(m_received)));
    }
    m_received = received;
    const qint64 total = m_request->totalBytes();
    m_total = total > 0 ? total : -1;
    m_rate.add(m_clock.elapsed(), m_received);
    switch (m_request->state()) {
    case QWebEngineDownloadRequest::DownloadCompleted:
        return finish(Done);
    case QWebEngineDownloadRequest::DownloadCancelled:
        return finish(Cancelled);
    case QWebEngineDownloadRequest::DownloadInterrupted: {
        QString reason = m_request->interruptReasonString();
        if (reason.isEmpty()) reason = tr("The transfer was broken off.");
        return finish(Failed, reason);
    }
    default:
        emit changed();
    }
}

void Download::finish(State state, const QString& failure) {
    if (m_state != Running) return;
    m_state = state;
    m_failure = failure;
    if (state != Done) {
        // The engine keeps an interrupted download's part for a later resume, which this
        // browser does not offer: drop it (and stop what still runs), so no file is left that
        // looks complete.
        if (m_request && (m_request->state() == QWebEngineDownloadRequest::DownloadInterrupted ||
                          !m_request->isFinished()))
            m_request->cancel();
        removeLeftovers();
        // The engine may still be closing the file: look again once it has.
        QTimer::singleShot(500, this, &Download::removeLeftovers);
    }
    emit changed();
    emit finished();
}

void Download::removeLeftovers() {
    // The path was free when the download began (Downloads chose it so): whatever is there
    // now is this download's.
    for (const QString& path : {m_path, DownloadNames::UnfinishedPath(m_path)}) {
        const QFileInfo info(path);
        if (info.exists() && info.isFile() && !info.isSymLink()) QFile::remove(path);
    }
}

// --- the profile's downloads

Downloads::Downloads(QWebEngineProfile* profile) : QObject(profile) {
    setObjectName(QStringLiteral("kelvane-downloads"));
    m_folder = [] { return DownloadNames::DesktopFolder(); };
    connect(profile, &QWebEngineProfile::downloadRequested, this, &Downloads::take);
}

Downloads* Downloads::of(QWebEngineProfile* profile) {
    return profile ? profile->findChild<Downloads*>(QStringLiteral("kelvane-downloads"),
                                                    Qt::FindDirectChildrenOnly)
                   : nullptr;
}

int Downloads::runningCount() const {
    int n = 0;
    for (const Download* d : m_all)
        if (d->running()) ++n;
    return n;
}

void Downloads::cancelAll() {
    const QList<Download*> all = m_all;
    for (Download* d : all)
        d->cancel();
}

void Downloads::clearFinished() {
    for (Download* d : m_all)
        if (!d->running()) d->deleteLater();
    m_all.removeIf([](Download* d) { return !d->running(); });
}

void Downloads::take(QWebEngineDownloadRequest* request) {
    // A page saved through the page control has its path already.
    if (request->isSavePageDownload()) return request->accept();

    const QString folder = m_folder ? m_folder() : DownloadNames::DesktopFolder();
    QString name = DownloadNames::Clean(request->suggestedFileName());
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir() || !QFileInfo(folder).isWritable()) {
        const QString path = QDir(folder).filePath(name);
        request->cancel();
        add(new Download(request->url(), path,
                         tr("The download folder %1 cannot be written to.").arg(folder), this));
        return;
    }
    const QString path = DownloadNames::FreePath(folder, name, [this](const QString& p) {
        return m_reserved.contains(p) || QFileInfo::exists(p) || QFileInfo(p).isSymLink() ||
               QFileInfo::exists(DownloadNames::UnfinishedPath(p));
    });
    request->setDownloadDirectory(QFileInfo(path).absolutePath());
    request->setDownloadFileName(QFileInfo(path).fileName());
    m_reserved.insert(path);
    auto* download = new Download(request, path, this);
    request->accept();
    add(download);
}

void Downloads::add(Download* download) {
    m_all.append(download);
    connect(download, &Download::finished, this, [this, download] {
        m_reserved.remove(download->path());
        emit finished(download);
    });
    emit started(download);
    if (!download->running()) {
        m_reserved.remove(download->path());
        emit finished(download);
    }
}
