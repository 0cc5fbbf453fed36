#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <memory>

struct sqlite3;

// Another browser's SQLite file, read without ever writing to it or beside it, also while that
// browser runs. The file (with its write-ahead log, and the journal of a transaction broken
// off) is copied, under a read lock as SQLite's own readers take it, into a private temporary
// folder, and the copy is opened: SQLite brings the copy up to date from the log there. The
// copy goes when the object does.
//
// A file that another program is writing at that moment (a transaction in progress) is
// reported as locked; one that holds no SQLite database, or a damaged one, as such. Every
// message names the file.
class SourceDatabase {
public:
    SourceDatabase() = default;
    ~SourceDatabase();
    SourceDatabase(const SourceDatabase&) = delete;
    SourceDatabase& operator=(const SourceDatabase&) = delete;

    // How long a transaction of the other program is waited for before the file counts as
    // locked.
    static void setLockWait(int milliseconds);

    bool open(const QString& path);
    const QString& error() const { return m_error; }
    const QString& path() const { return m_path; }

    // Whether the database has these tables.
    bool hasTables(const QStringList& names);
    // Runs a query; `row` is called with each row's columns (text as QString, numbers as
    // qint64 or double, NULL as an invalid QVariant). False, with error() naming the file,
    // when the query failed (a damaged file, or not the expected tables).
    bool query(const char* sql, const std::function<void(const QVariant* columns, int count)>& row);

    // Whether the first bytes of a file are those of an SQLite database.
    static bool LooksLikeSqlite(const QByteArray& head);

private:
    bool fail(const QString& why);
    bool copySource(const QString& folder);

    QString m_path;
    QString m_error;
    std::unique_ptr<QTemporaryDir> m_copy;
    sqlite3* m_db = nullptr;
};
