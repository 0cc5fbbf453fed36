#pragma once

#include "import/ImportItems.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

#include <gtest/gtest.h>

// The fixture files of tests/import/data: small profiles of each browser.
inline QString ImportFixture(const QString& relative) {
    return QStringLiteral(KELVANE_IMPORT_FIXTURES "/") + relative;
}

inline QByteArray ReadFixture(const QString& relative) {
    QFile f(ImportFixture(relative));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative.toStdString();
    return f.readAll();
}

// A bookmark tree as the golden files write it: two spaces per depth, then "folder TITLE",
// "separator", or "TITLE <ADDRESS>", with " @DATE" (UTC, ISO 8601) when the date is known.
inline void DumpTree(const ImportedBookmark& item, int depth, QStringList& lines) {
    for (const ImportedBookmark& child : item.children) {
        QString line = QString(2 * depth, QLatin1Char(' '));
        switch (child.kind) {
        case ImportedBookmark::Folder:
            line += QStringLiteral("folder ") + child.title;
            break;
        case ImportedBookmark::Separator:
            line += QStringLiteral("separator");
            break;
        case ImportedBookmark::Bookmark:
            line += child.title + QStringLiteral(" <") + child.url + QLatin1Char('>');
            break;
        }
        if (child.addedMs > 0 && child.kind == ImportedBookmark::Bookmark)
            line += QStringLiteral(" @") +
                    QDateTime::fromMSecsSinceEpoch(child.addedMs, Qt::UTC).toString(Qt::ISODate);
        lines << line;
        DumpTree(child, depth + 1, lines);
    }
}

inline QString DumpTree(const ImportedBookmarks& b) {
    QStringList lines;
    DumpTree(b.root, 0, lines);
    lines << QStringLiteral("refused %1").arg(b.refused);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Visits as the golden files write them, sorted by address: "ADDRESS|TITLE|first|last|count"
// with the dates in UTC.
inline QString DumpVisits(QList<ImportedVisit> visits) {
    std::sort(visits.begin(), visits.end(),
              [](const ImportedVisit& a, const ImportedVisit& b) { return a.url < b.url; });
    QString out;
    const auto date = [](qint64 ms) {
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
    };
    for (const ImportedVisit& v : visits)
        out += v.url + QLatin1Char('|') + v.title + QLatin1Char('|') + date(v.firstVisitMs) +
               QLatin1Char('|') + date(v.lastVisitMs) + QLatin1Char('|') +
               QString::number(v.visitCount) + QLatin1Char('\n');
    return out;
}

// Compares with a golden file; KELVANE_WRITE_GOLDEN=1 writes it instead.
inline void ExpectGolden(const QString& actual, const QString& relative) {
    if (qEnvironmentVariableIsSet("KELVANE_WRITE_GOLDEN")) {
        QFile f(ImportFixture(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(actual.toUtf8());
        return;
    }
    EXPECT_EQ(actual.toStdString(), QString::fromUtf8(ReadFixture(relative)).toStdString())
        << relative.toStdString();
}

// Runs SQL on a database file of our own making.
inline void RunSql(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// The titles in several scripts every fixture carries.
inline const QStringList& ScriptTitles() {
    static const QStringList titles = {
        QStringLiteral("Café crème à Paris"), QStringLiteral("Straßenbahn über Köln"),
        QStringLiteral("日本語のページ"), QStringLiteral("Ελληνική σελίδα"),
        QStringLiteral("Party 🎉 time")};
    return titles;
}
