#include "platform/SettingsStore.h"
#include "platform/SafeSave.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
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

QString columnText(sqlite3_stmt* st, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(st, col)) : QString();
}

QVariant columnValue(sqlite3_stmt* st, int kindCol, int valueCol) {
    if (sqlite3_column_int(st, kindCol) == SettingsStore::Number)
        return QVariant(static_cast<qint32>(sqlite3_column_int(st, valueCol)));
    return QVariant(columnText(st, valueCol));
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
    for (sqlite3_stmt* st : {m_readStmt, m_writeStmt, m_keyStmt})
        sqlite3_finalize(st);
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
        sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
        // WAL lets several copies read while one writes; FULL sync keeps every committed value
        // through a crash of the process or the machine.
        // The store must take a write within the wait, too: a store another program holds
        // (an open transaction of the sqlite3 shell) would otherwise hold up every write of
        // the start-up by the whole wait, one after another.
        const auto writable = [this] {
            if (!exec("BEGIN IMMEDIATE;")) return false;
            exec("ROLLBACK;");
            return true;
        };
        const auto setUp = [&] {
            return exec("PRAGMA journal_mode=WAL;") && exec("PRAGMA synchronous=FULL;") &&
                   exec(kSchema) && exec("SELECT count(*) FROM vals;") &&
                   (writable() || (sqlite3_errcode(m_db) & 0xff) == SQLITE_READONLY);
        };
        // Two copies opening a new store at once both make it a WAL store and create its
        // tables; SQLite answers the slower one "locked" there without waiting, so it tries
        // again for as long as any wait for the store lasts.
        const QDeadlineTimer deadline(m_busyTimeoutMs);
        bool ready = setUp();
        while (!ready && !deadline.hasExpired() &&
               ((sqlite3_errcode(m_db) & 0xff) == SQLITE_BUSY ||
                (sqlite3_errcode(m_db) & 0xff) == SQLITE_LOCKED)) {
            QThread::msleep(5);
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

sqlite3_stmt* SettingsStore::prepare(sqlite3_stmt*& cache, const char* sql) {
    if (!m_db) return nullptr;
    if (!cache && sqlite3_prepare_v2(m_db, sql, -1, &cache, nullptr) != SQLITE_OK) {
        fail(QStringLiteral("prepare"));
        return nullptr;
    }
    sqlite3_reset(cache);
    sqlite3_clear_bindings(cache);
    return cache;
}

QVariant SettingsStore::read(const QString& keyPath, const QString& name) {
    sqlite3_stmt* st =
        prepare(m_readStmt, "SELECT kind, value FROM vals WHERE path = ?1 AND name = ?2;");
    if (!st) return {};
    const QByteArray key = utf8(normalizeKey(keyPath)), value = utf8(name);
    sqlite3_bind_text(st, 1, key.constData(), key.size(), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, value.constData(), value.size(), SQLITE_STATIC);
    QVariant result;
    if (sqlite3_step(st) == SQLITE_ROW) result = columnValue(st, 0, 1);
    sqlite3_reset(st);
    return result;
}

bool SettingsStore::addKeyChain(const QString& key) {
    sqlite3_stmt* st = prepare(m_keyStmt, "INSERT OR IGNORE INTO keys(path) VALUES(?1);");
    if (!st) return false;
    const QStringList parts = key.split('\\', Qt::SkipEmptyParts);
    QString path;
    for (const QString& part : parts) {
        path += '\\' + part;
        const QByteArray bytes = utf8(path);
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE) {
            fail(QStringLiteral("write"));
            sqlite3_reset(st);
            return false;
        }
    }
    sqlite3_reset(st);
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
                          int kind) {
    const QString key = normalizeKey(keyPath);
    return transact([&] {
        sqlite3_stmt* st = addKeyChain(key)
                               ? prepare(m_writeStmt, "INSERT OR REPLACE INTO vals(path, name, "
                                                      "kind, value) VALUES(?1, ?2, ?3, ?4);")
                               : nullptr;
        if (!st) return false;
        const QByteArray k = utf8(key), n = utf8(name);
        sqlite3_bind_text(st, 1, k.constData(), k.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, n.constData(), n.size(), SQLITE_TRANSIENT);
        QByteArray text;
        if (kind == Number) {
            sqlite3_bind_int(st, 3, Number);
            sqlite3_bind_int(st, 4, static_cast<qint32>(value.toLongLong()));
        } else {
            text = utf8(value.toString());
            sqlite3_bind_int(st, 3, String);
            sqlite3_bind_text(st, 4, text.constData(), text.size(), SQLITE_TRANSIENT);
        }
        errno = 0;
        const bool ok = sqlite3_step(st) == SQLITE_DONE;
        if (!ok) fail(QStringLiteral("write"), errno);
        sqlite3_reset(st);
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
    if (!m_store.m_batchFailed && m_store.exec("COMMIT;")) return true;
    m_store.rollback();
    return false;
}

SettingsStore::Batch::~Batch() {
    commit();
}

bool SettingsStore::remove(const QString& keyPath, const QString& name) {
    if (!m_db) return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, "DELETE FROM vals WHERE path = ?1 AND name = ?2;", -1, &st,
                           nullptr) != SQLITE_OK)
        return false;
    const QByteArray k = utf8(normalizeKey(keyPath)), n = utf8(name);
    sqlite3_bind_text(st, 1, k.constData(), k.size(), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, n.constData(), n.size(), SQLITE_STATIC);
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return ok;
}

void SettingsStore::createKey(const QString& keyPath) {
    const QString key = normalizeKey(keyPath);
    transact([&] { return addKeyChain(key); });
}

bool SettingsStore::keyExists(const QString& keyPath) {
    if (!m_db) return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT 1 FROM keys WHERE path = ?1;", -1, &st, nullptr) !=
        SQLITE_OK)
        return false;
    const QByteArray k = utf8(normalizeKey(keyPath));
    sqlite3_bind_text(st, 1, k.constData(), k.size(), SQLITE_STATIC);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}

bool SettingsStore::deleteKey(const QString& keyPath) {
    const QString key = normalizeKey(keyPath);
    const QByteArray k = utf8(key), pattern = utf8(likePrefix(key));
    return transact([&] {
        for (const char* sql : {"DELETE FROM vals WHERE path = ?1 OR path LIKE ?2 ESCAPE '!';",
                                "DELETE FROM keys WHERE path = ?1 OR path LIKE ?2 ESCAPE '!';"}) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
            sqlite3_bind_text(st, 1, k.constData(), k.size(), SQLITE_STATIC);
            sqlite3_bind_text(st, 2, pattern.constData(), pattern.size(), SQLITE_STATIC);
            const bool ok = sqlite3_step(st) == SQLITE_DONE;
            sqlite3_finalize(st);
            if (!ok) return false;
        }
        return true;
    });
}

QStringList SettingsStore::subKeys(const QString& keyPath) {
    QStringList out;
    if (!m_db) return out;
    const QString key = normalizeKey(keyPath);
    const QString base = key == "\\" ? QString() : key;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db,
                           "SELECT path FROM keys WHERE path LIKE ?1 ESCAPE '!' ORDER BY "
                           "path COLLATE NOCASE;",
                           -1, &st, nullptr) != SQLITE_OK)
        return out;
    const QByteArray pattern = utf8(likePrefix(base));
    sqlite3_bind_text(st, 1, pattern.constData(), pattern.size(), SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString rest = columnText(st, 0).mid(base.size() + 1);
        if (!rest.isEmpty() && !rest.contains('\\')) out << rest;
    }
    sqlite3_finalize(st);
    return out;
}

QList<SettingsStore::Entry> SettingsStore::list(const QString& keyPath) {
    QList<Entry> out;
    if (!m_db) return out;
    const bool all = keyPath.trimmed().isEmpty() || normalizeKey(keyPath) == "\\";
    const QString key = normalizeKey(keyPath);
    sqlite3_stmt* st = nullptr;
    const char* sql = all ? "SELECT path, name, kind, value FROM vals ORDER BY path COLLATE "
                            "NOCASE, name COLLATE NOCASE;"
                          : "SELECT path, name, kind, value FROM vals WHERE path = ?1 OR path "
                            "LIKE ?2 ESCAPE '!' ORDER BY path COLLATE NOCASE, name COLLATE "
                            "NOCASE;";
    if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK) return out;
    const QByteArray k = utf8(key), pattern = utf8(likePrefix(key));
    if (!all) {
        sqlite3_bind_text(st, 1, k.constData(), k.size(), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, pattern.constData(), pattern.size(), SQLITE_STATIC);
    }
    while (sqlite3_step(st) == SQLITE_ROW)
        out.append({columnText(st, 0), columnText(st, 1), columnValue(st, 2, 3)});
    sqlite3_finalize(st);
    return out;
}
