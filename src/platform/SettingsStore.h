#pragma once

#include "platform/SqliteStatement.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

struct sqlite3;

// The settings store: a registry-like tree of keys holding typed values, kept in one SQLite file
// per user. Key paths look like "\KelvaneBrowser\Main"; key paths and value names compare
// without case. Values are strings (kind 1) or 32-bit numbers (kind 4); a read returns an
// empty QVariant when the value is missing. Several running copies may share the file; the
// last writer wins per value. One connection is kept open for the life of the object.
class SettingsStore {
public:
    enum Kind { String = 1, Number = 4 };
    struct Entry {
        QString keyPath;
        QString name;
        QVariant value;
    };

    // $KELVANE_CONFIG, else $XDG_CONFIG_HOME/kelvane/registry.db.
    static QString defaultPath();

    explicit SettingsStore(QString path = defaultPath());
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens (creating when missing). A file that SQLite reports as not a database or corrupt
    // is moved aside with its journal files (renamed with a ".damaged" suffix, never deleted)
    // and a fresh store is started; the reason is kept in lastError(). Any other failure
    // (busy beyond the wait, full disk, I/O error) leaves the file alone and the store
    // unavailable for the life of this object: open() stays false without trying again,
    // reads give nothing and writes are refused.
    bool open();
    bool isOpen() const { return m_db != nullptr; }
    const QString& path() const { return m_path; }
    const QString& lastError() const { return m_lastError; }
    // How long opening and each write wait for another copy's write to finish (default 5 s).
    void setBusyTimeoutMs(int ms);

    QVariant read(const QString& keyPath, const QString& name);
    // Every change below returns whether it was stored; when not, lastError() says why (the
    // store is unavailable, locked or full).
    // Writes a string (kind 1) or a number (kind 4).
    bool write(const QString& keyPath, const QString& name, const QVariant& value, Kind kind);
    bool remove(const QString& keyPath, const QString& name);
    bool createKey(const QString& keyPath);
    bool deleteKey(const QString& keyPath); // with its values and sub-keys

    bool keyExists(const QString& keyPath);
    QStringList subKeys(const QString& keyPath);
    // Every value at or below the key path (all values when empty), sorted.
    QList<Entry> list(const QString& keyPath = {});

    static QString normalizeKey(const QString& keyPath);

    // How many changes the store has refused so far (a batch that failed counts once).
    quint64 failedWrites() const { return m_failures; }

    // Groups the writes made during its life into one transaction (one sync to disk). The
    // writes are stored only when it commits (at the end of its life, or by commit()).
    class Batch {
    public:
        explicit Batch(SettingsStore& store);
        ~Batch();
        // Commits the writes made so far; false when they were not stored (a write failed,
        // or the commit did; nothing of the batch is then stored). An inner batch of another
        // one only tells whether its writes went well: the outer one stores them. A batch
        // that ends without commit() commits then; should that fail, the program's log says
        // so and the failure counts as a refused write of the store (failedWrites()).
        bool commit();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsStore& m_store;
        quint64 m_failuresBefore = 0;
        bool m_began = false;
    };

private:
    int openFile(); // an SQLite result code
    bool setUp();
    bool exec(const char* sql);
    // SQLite's error text, with the system's (errno when SQLite kept none) for a failed
    // disk access.
    QString errorText(int systemError = 0) const;
    void rollback();
    bool transact(const std::function<bool()>& body);
    // The kept statement, prepared on first use and ready for this one; null when it cannot be
    // prepared (lastError() says why).
    SqliteStatement* kept(SqliteStatement& statement, const char* sql);
    bool addKeyChain(const QString& keyPath);
    bool runOnKey(const char* sql, const QString& key, bool withSubKeys);
    void fail(const QString& what, int systemError = 0);

    QString m_path;
    QString m_lastError;
    sqlite3* m_db = nullptr;
    SqliteStatement m_readStmt;
    SqliteStatement m_writeStmt;
    SqliteStatement m_keyStmt;
    int m_batchDepth = 0;
    bool m_batchFailed = false; // a write of the open batch failed
    quint64 m_failures = 0;     // writes refused so far
    bool m_unavailable = false;
    int m_busyTimeoutMs = 5000;
};
