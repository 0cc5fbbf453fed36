/*
 * Wraps one SQLite statement handle: prepare() fills it once, start() and reset() rewind it and
 * clear its bindings between uses, bind() and step() drive it, and text() and number() read the
 * current row. A null handle means the statement is not prepared; bind and the column readers
 * expect a prepared one.
 */
#include "platform/SqliteStatement.h"

#include <sqlite3.h>

bool SqliteStatement::prepare(sqlite3* db, const char* sql) {
    // A statement that is already prepared is kept even when sql differs; only finalize() lets it
    // be prepared again.
    if (m_stmt) return true;
    if (!db) return false;
    // The length -1 makes SQLite read sql up to its terminating zero byte.
    if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) == SQLITE_OK) return true;
    finalize(); // SQLite leaves nothing to finalize on failure; this keeps it certain
    return false;
}

void SqliteStatement::finalize() {
    if (m_stmt) sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

bool SqliteStatement::start() {
    if (!m_stmt) return false;
    reset();
    return true;
}

void SqliteStatement::reset() {
    if (!m_stmt) return;
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

void SqliteStatement::bind(int index, const QByteArray& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which matters because bind(QString) passes a
    // temporary from toUtf8 that is gone once this returns.
    sqlite3_bind_text(m_stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::bind(int index, qint32 number) {
    sqlite3_bind_int(m_stmt, index, number);
}

int SqliteStatement::step() {
    // Without a handle the misuse code is returned, which is neither SQLITE_ROW nor SQLITE_DONE,
    // so row loops end and run() reports false.
    return m_stmt ? sqlite3_step(m_stmt) : SQLITE_MISUSE;
}

bool SqliteStatement::run() {
    return step() == SQLITE_DONE;
}

QString SqliteStatement::text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    // The length comes from sqlite3_column_bytes, so text with embedded zero bytes is kept whole;
    // a NULL column gives a null QString.
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)) : QString();
}

qint32 SqliteStatement::number(int column) const {
    return sqlite3_column_int(m_stmt, column);
}
