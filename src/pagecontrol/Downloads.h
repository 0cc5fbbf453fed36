#pragma once

#include "pagecontrol/DownloadProgress.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <functional>

class QWebEngineDownloadRequest;
class QWebEnginePage;
class QWebEngineProfile;

// One file the engine is fetching (or has fetched) into the download folder.
class Download : public QObject {
    Q_OBJECT
public:
    enum State { Running, Done, Cancelled, Failed };

    QString fileName() const;
    const QString& path() const { return m_path; }
    QString folder() const;
    const QUrl& url() const { return m_url; }
    // The host the file comes from ("" for a page's own data).
    QString host() const { return m_url.host(); }
    qint64 receivedBytes() const { return m_received; }
    qint64 totalBytes() const { return m_total; } // -1 when the server did not say
    double bytesPerSecond() const { return m_rate.bytesPerSecond(); }
    State state() const { return m_state; }
    bool running() const { return m_state == Running; }
    // Why it failed, in words ("" unless Failed).
    const QString& failure() const { return m_failure; }
    // The page that started it, while that page lives.
    QWebEnginePage* page() const;

    // Stops it; nothing of the file stays.
    void cancel();

signals:
    void changed();
    void finished(); // Done, Cancelled or Failed

private:
    friend class Downloads;
    Download(QWebEngineDownloadRequest* request, const QString& path, QObject* parent);
    // A download that could not start: Failed at once, with the reason.
    Download(const QUrl& url, const QString& path, const QString& failure, QObject* parent);
    void update();
    void finish(State state, const QString& failure = {});
    void removeLeftovers();

    QPointer<QWebEngineDownloadRequest> m_request;
    QPointer<QWebEnginePage> m_page;
    QString m_path;
    QUrl m_url;
    qint64 m_received = 0;
    qint64 m_total = -1;
    State m_state = Running;
    QString m_failure;
    QElapsedTimer m_clock;
    TransferRate m_rate;
};

// Takes every download the engine offers on one profile and puts the files into the download
// folder, each under a free name (never over a file that is there). Pages saved through the
// page control (File > Save As) go where they were asked to go. Lives as long as its profile
// (a download outlives the page that started it).
//
//   auto* downloads = Downloads::of(profile);           // made by WebProfile::install
//   downloads->setFolder([&store] { return DownloadNames::Folder(store); });
//   connect(downloads, &Downloads::started, ...);         // a window per download
class Downloads : public QObject {
    Q_OBJECT
public:
    explicit Downloads(QWebEngineProfile* profile);
    // The downloads of a profile (null when WebProfile::install was not called on it).
    static Downloads* of(QWebEngineProfile* profile);

    // Where the files go, asked at each download; the desktop's download folder by default.
    void setFolder(std::function<QString()> folder) { m_folder = std::move(folder); }
    QList<Download*> all() const { return m_all; }
    int runningCount() const;
    void cancelAll();
    // Forgets the downloads that have ended (their Download objects go).
    void clearFinished();

signals:
    void started(Download* download);
    void finished(Download* download);

private:
    void take(QWebEngineDownloadRequest* request);
    void add(Download* download);

    std::function<QString()> m_folder;
    QList<Download*> m_all;
    QSet<QString> m_reserved; // paths of the downloads that run
};
