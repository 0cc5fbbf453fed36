#include "platform/SettingsStore.h"
#include "platform/SafeSave.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>

namespace {
const char* kSchema = "CREATE TABLE IF NOT EXISTS keys(path TEXT PRIMARY KEY COLLATE NOCASE);"
                      "CREATE TABLE IF NOT EXISTS vals(path TEXT NOT NULL COLLATE NOCASE,"
                      " name TEXT NOT NULL COLLATE NOCASE, kind INTEGER NOT NULL, value,"
                      " PRIMARY KEY(path, name));";

QByteArray utf8(const QString& s) {
    return s.toUtf8();
}

QVariant columnValue(const SqliteStatement& st, int kindCol, int valueCol) {
    if (st.number(kindCol) == SettingsStore::Number) return QVariant(st.number(valueCol));
    return QVariant(st.text(valueCol));
}

// Escapes LIKE wildcards so a key path is matched literally.
QString likePrefix(const QString& key) {
    QString out = key;
    out.replace('!', "!!").replace('%', "!%").replace('_', "!_");
    return out + "\\%";
}
} // namespace

QString SettingsStore::defaultPath() {
    const QString explicitPath = qEnvironmentVariable("KELVANE_CONFIG");
    if (!explicitPath.isEmpty()) return explicitPath;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + "/.config";
    return base + "/kelvane/registry.db";
}

SettingsStore::SettingsStore(QString path) : m_path(std::move(path)) {}

SettingsStore::~SettingsStore() {
    // The connection closes only once its statements are gone.
    for (SqliteStatement* st : {&m_readStmt, &m_writeStmt, &m_keyStmt})
        st->finalize();
    if (m_db) sqlite3_close(m_db);
}

QString SettingsStore::normalizeKey(const QString& keyPath) {
    QString key = keyPath.trimmed();
    while (key.contains("\\\\"))
        key.replace("\\\\", "\\");
    if (!key.startsWith('\\')) key.prepend('\\');
    while (key.size() > 1 && key.endsWith('\\'))
        key.chop(1);
    return key;
}

void SettingsStore::fail(const QString& what, int systemError) {
    m_lastError = what + (m_db ? QStringLiteral(": ") + errorText(systemError) : QString());
}

QString SettingsStore::errorText(int systemError) const {
    // SQLite's words, and the system's where a write to the disk failed ("No space left on
    // device", "File too large"): SQLite's own "disk I/O error" does not say which it was.
    QString text = QString::fromUtf8(sqlite3_errmsg(m_db));
    const int primary = sqlite3_errcode(m_db) & 0xff;
    int code = sqlite3_system_errno(m_db);
    if (code == 0) code = systemError;
    if (code != 0 &&
        (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN))
        text += QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(code)) + u')';
    return text;
}

void SettingsStore::rollback() {
    // SQLite may have ended the transaction itself (a full disk does): the error that ended it
    // is what the caller is told, not that there was nothing left to roll back.
    const QString error = m_lastError;
    if (!sqlite3_get_autocommit(m_db)) exec("ROLLBACK;");
    m_lastError = error;
}

void SettingsStore::setBusyTimeoutMs(int ms) {
    m_busyTimeoutMs = ms;
    if (m_db) sqlite3_busy_timeout(m_db, ms);
}

bool SettingsStore::exec(const char* sql) {
    char* err = nullptr;
    errno = 0; // what the failing system call leaves, SQLite does not always keep
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    const int systemError = errno;
    sqlite3_free(err);
    m_lastError = errorText(systemError);
    return false;
}

int SettingsStore::openFile() {
    // The store and its folder are the user's alone (SQLite gives its side files the store's
    // permissions).
    MakePrivateFolder(QFileInfo(m_path).absolutePath());
    CreatePrivateFile(m_path);
    int code = sqlite3_open_v2(utf8(m_path).constData(), &m_db,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                               nullptr);
    if (code != SQLITE_OK) {
        fail(QStringLiteral("cannot open ") + m_path);
    } else {
        // Every wait for another copy is SQLite's own, within the busy timeout.
        sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
        const auto busy = [this] {
            const int primary = sqlite3_errcode(m_db) & 0xff;
            return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
        };
        // Two copies opening a new store at once both make it a WAL store; SQLite answers the
        // slower one "locked" there without waiting. It then waits, as long as the rest of
        // the wait allows, until it can have the store to itself, and tries again.
        const QDeadlineTimer deadline(m_busyTimeoutMs);
        bool ready = setUp();
        while (!ready && busy() && !deadline.hasExpired()) {
            sqlite3_busy_timeout(m_db, int(std::max<qint64>(1, deadline.remainingTime())));
            if (exec("BEGIN EXCLUSIVE;")) exec("COMMIT;");
            sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
            ready = setUp();
        }
        if (ready) {
            m_lastError.clear(); // a wait that ended well is no error
            return SQLITE_OK;
        }
        code = sqlite3_errcode(m_db);
        // Closing would otherwise checkpoint and delete the journal files: they stay as found.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    sqlite3_close(m_db);
    m_db = nullptr;
    return code == SQLITE_OK ? SQLITE_ERROR : code;
}

bool SettingsStore::setUp() {
    // WAL lets several copies read while one writes; FULL sync keeps every committed value
    // through a crash of the process or the machine.
    // The store must take a write within the wait, too: a store another program holds (an
    // open transaction of the sqlite3 shell) would otherwise hold up every write of the
    // start-up by the whole wait, one after another.
    const auto writable = [this] {
        if (!exec("BEGIN IMMEDIATE;")) return false;
        exec("ROLLBACK;");
        return true;
    };
    return exec("PRAGMA journal_mode=WAL;") && exec("PRAGMA synchronous=FULL;") && exec(kSchema) &&
           exec("SELECT count(*) FROM vals;") &&
           (writable() || (sqlite3_errcode(m_db) & 0xff) == SQLITE_READONLY);
}

bool SettingsStore::open() {
    if (m_db) return true;
    if (m_unavailable) return false;
    m_lastError.clear();
    const int code = openFile();
    if (code == SQLITE_OK) return true;
    const QString reason = m_lastError;
    // Only a file SQLite itself calls damaged is set aside (kept for recovery, never deleted)
    // for a fresh store. A busy store, a full disk or an I/O error says nothing about the
    // values in the file: it stays as it is, and this store reads nothing and writes nothing
    // for the rest of its life, so that defaults never replace what the file holds.
    const int primary = code & 0xff;
    if ((primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) && QFileInfo::exists(m_path)) {
        const QString aside =
            m_path + ".damaged-" + QDateTime::currentDateTime().toString("yyyyMMddhhmmss");
        if (QFile::rename(m_path, aside)) {
            // The journal files belong to the damaged copy (the "-wal" file may hold committed
            // values): they go with it, under the names SQLite looks for beside it. A fresh
            // store must never start beside the old journal.
            bool moved = true;
            for (const char* journal : {"-wal", "-shm"})
                if (QFileInfo::exists(m_path + journal))
                    moved = QFile::rename(m_path + journal, aside + journal) && moved;
            if (!moved) QFile::rename(aside, m_path);
            if (moved && openFile() == SQLITE_OK) {
                m_lastError = QStringLiteral("The settings file was damaged (%1) and was kept "
                                             "as %2; a new one was started.")
                                  .arg(reason, aside);
                return true;
            }
        }
    }
    m_unavailable = true;
    m_lastError = reason;
    return false;
}

SqliteStatement* SettingsStore::kept(SqliteStatement& statement, const char* sql) {
    if (!m_db) return nullptr;
    if (!statement.prepare(m_db, sql)) {
        fail(QStringLiteral("prepare"));
        return nullptr;
    }
    statement.start();
    return &statement;
}

QVariant SettingsStore::read(const QString& keyPath, const QString& name) {
    SqliteStatement* st =
        kept(m_readStmt, "SELECT kind, value FROM vals WHERE path = ?1 AND name = ?2;");
    if (!st) return {};
    const SqliteStatement::Use use(*st);
    st->bind(1, normalizeKey(keyPath));
    st->bind(2, name);
    return st->step() == SQLITE_ROW ? columnValue(*st, 0, 1) : QVariant();
}

bool SettingsStore::addKeyChain(const QString& key) {
    SqliteStatement* st = kept(m_keyStmt, "INSERT OR IGNORE INTO keys(path) VALUES(?1);");
    if (!st) return false;
    const SqliteStatement::Use use(*st);
    const QStringList parts = key.split('\\', Qt::SkipEmptyParts);
    QString path;
    for (const QString& part : parts) {
        path += '\\' + part;
        st->reset();
        st->bind(1, path);
        if (!st->run()) {
            fail(QStringLiteral("write"));
            return false;
        }
    }
    return true;
}

bool SettingsStore::transact(const std::function<bool()>& body) {
    const auto failed = [this] {
        ++m_failures;
        return false;
    };
    if (!m_db) return failed();
    if (m_batchDepth > 0) {
        if (body()) return true;
        m_batchFailed = true;
        return failed();
    }
    if (!exec("BEGIN IMMEDIATE;")) return failed();
    if (body() && exec("COMMIT;")) return true;
    rollback();
    return failed();
}

bool SettingsStore::write(const QString& keyPath, const QString& name, const QVariant& value,
                          Kind kind) {
    const QString key = normalizeKey(keyPath);
    return transact([&] {
        SqliteStatement* st = addKeyChain(key)
                                  ? kept(m_writeStmt, "INSERT OR REPLACE INTO vals(path, name, "
                                                      "kind, value) VALUES(?1, ?2, ?3, ?4);")
                                  : nullptr;
        if (!st) return false;
        const SqliteStatement::Use use(*st);
        st->bind(1, key);
        st->bind(2, name);
        if (kind == Number) {
            st->bind(3, qint32(Number));
            st->bind(4, static_cast<qint32>(value.toLongLong()));
        } else {
            st->bind(3, qint32(String));
            st->bind(4, value.toString());
        }
        errno = 0;
        const bool ok = st->run();
        if (!ok) fail(QStringLiteral("write"), errno);
        return ok;
    });
}

SettingsStore::Batch::Batch(SettingsStore& store)
    : m_store(store), m_failuresBefore(store.m_failures) {
    if (!m_store.m_db) return;
    if (m_store.m_batchDepth == 0) {
        if (!m_store.exec("BEGIN IMMEDIATE;")) return;
        m_store.m_batchFailed = false;
    }
    ++m_store.m_batchDepth;
    m_began = true;
}

bool SettingsStore::Batch::commit() {
    if (!m_began) {
        // No transaction: each write went on its own; none may have failed.
        return m_store.m_db != nullptr && m_store.m_failures == m_failuresBefore;
    }
    m_began = false;
    if (--m_store.m_batchDepth > 0) return !m_store.m_batchFailed;
    if (!m_store.m_batchFailed) {
        if (m_store.exec("COMMIT;")) return true;
        // Each write was taken, but none of them is stored now.
        ++m_store.m_failures;
    }
    m_store.rollback();
    return false;
}

SettingsStore::Batch::~Batch() {
    const bool open = m_began;
    if (!commit() && open)
        qWarning().noquote() << "The settings of a batch could not be stored:"
                             << m_store.lastError();
}

bool SettingsStore::runOnKey(const char* sql, const QString& key, bool withSubKeys) {
    SqliteStatement st(m_db, sql);
    if (!st.ready()) {
        fail(QStringLiteral("prepare"));
        return false;
    }
    st.bind(1, key);
    if (withSubKeys) st.bind(2, likePrefix(key));
    errno = 0;
    if (st.run()) return true;
    fail(QStringLiteral("write"), errno);
    return false;
}

bool SettingsStore::remove(const QString& keyPath, const QString& name) {
    const QString key = normalizeKey(keyPath);
    return transact([&] {
        SqliteStatement st(m_db, "DELETE FROM vals WHERE path = ?1 AND name = ?2;");
        if (!st.ready()) {
            fail(QStringLiteral("prepare"));
            return false;
        }
        st.bind(1, key);
        st.bind(2, name);
        errno = 0;
        if (st.run()) return true;
        fail(QStringLiteral("write"), errno);
        return false;
    });
}

bool SettingsStore::createKey(const QString& keyPath) {
    const QString key = normalizeKey(keyPath);
    return transact([&] { return addKeyChain(key); });
}

bool SettingsStore::keyExists(const QString& keyPath) {
    if (!m_db) return false;
    SqliteStatement st(m_db, "SELECT 1 FROM keys WHERE path = ?1;");
    if (!st.ready()) return false;
    st.bind(1, normalizeKey(keyPath));
    return st.step() == SQLITE_ROW;
}

bool SettingsStore::deleteKey(const QString& keyPath) {
    const QString key = normalizeKey(keyPath);
    return transact([&] {
        return runOnKey("DELETE FROM vals WHERE path = ?1 OR path LIKE ?2 ESCAPE '!';", key,
                        true) &&
               runOnKey("DELETE FROM keys WHERE path = ?1 OR path LIKE ?2 ESCAPE '!';", key, true);
    });
}

QStringList SettingsStore::subKeys(const QString& keyPath) {
    QStringList out;
    if (!m_db) return out;
    const QString key = normalizeKey(keyPath);
    const QString base = key == "\\" ? QString() : key;
    SqliteStatement st(m_db, "SELECT path FROM keys WHERE path LIKE ?1 ESCAPE '!' ORDER BY "
                             "path COLLATE NOCASE;");
    if (!st.ready()) return out;
    st.bind(1, likePrefix(base));
    while (st.step() == SQLITE_ROW) {
        const QString rest = st.text(0).mid(base.size() + 1);
        if (!rest.isEmpty() && !rest.contains('\\')) out << rest;
    }
    return out;
}

QList<SettingsStore::Entry> SettingsStore::list(const QString& keyPath) {
    QList<Entry> out;
    if (!m_db) return out;
    const bool all = keyPath.trimmed().isEmpty() || normalizeKey(keyPath) == "\\";
    const QString key = normalizeKey(keyPath);
    const char* sql = all ? "SELECT path, name, kind, value FROM vals ORDER BY path COLLATE "
                            "NOCASE, name COLLATE NOCASE;"
                          : "SELECT path, name, kind, value FROM vals WHERE path = ?1 OR path "
                            "LIKE ?2 ESCAPE '!' ORDER BY path COLLATE NOCASE, name COLLATE "
                            "NOCASE;";
    SqliteStatement st(m_db, sql);
    if (!st.ready()) return out;
    if (!all) {
        st.bind(1, key);
        st.bind(2, likePrefix(key));
    }
    while (st.step() == SQLITE_ROW)
        out.append({st.text(0), st.text(1), columnValue(st, 2, 3)});
    return out;
}
