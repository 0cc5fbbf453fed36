#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQLite statement, finalized when it goes. A statement kept for reuse is reset
// (and its bindings cleared) by start() before each use and by a Use guard after it, so that
// it never holds the database's read lock between uses.
class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, const char* sql) { prepare(db, sql); }
    ~SqliteStatement() { finalize(); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Prepares the statement unless it is already; false when SQLite refused it.
    bool prepare(sqlite3* db, const char* sql);
    bool ready() const { return m_stmt != nullptr; }
    void finalize();

    // Makes a prepared statement ready for a new use; false when it is not prepared.
    bool start();
    void reset();

    // Binds parameter `index` (from 1); the text is copied.
    void bind(int index, const QByteArray& text);
    void bind(int index, const QString& text) { bind(index, text.toUtf8()); }
    void bind(int index, qint32 number);

    // An SQLite result code: SQLITE_ROW while rows come, SQLITE_DONE at the end.
    int step();
    // Runs a statement that returns no rows; true when it ran to its end.
    bool run();

    QString text(int column) const;
    qint32 number(int column) const;

    // Resets the statement when the scope it was used in ends.
    class Use {
    public:
        explicit Use(SqliteStatement& statement) : m_statement(statement) {}
        ~Use() { m_statement.reset(); }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        SqliteStatement& m_statement;
    };

private:
    sqlite3_stmt* m_stmt = nullptr;
};
