/*
 * Sets up history tests by placing the history file in the sandbox program folder and giving
 * HistoryFile a clock that reads the fixture's now member. Its helpers write raw records without
 * going through HistoryFile and read the file's bytes back record by record. Because the clock
 * lambda captures this, assigning now in a test changes the time that every later HistoryFile call
 * sees.
 */
#pragma once

#include "history/HistoryDate.h"
#include "history/HistoryFile.h"
#include "history/HistoryRecord.h"
#include "support/Sandbox.h"

#include <QFile>
#include <QFileInfo>

// A sandbox with a history file path in the program folder and a settable clock.
class HistoryTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        path = programDir() + "kvh_Default.dat";
        history = std::make_unique<HistoryFile>(path);
        history->setClock([this] { return now; });
        // Bounds how long a HistoryFile call waits for the file lock.
        history->setLockTimeout(std::chrono::milliseconds(2000));
    }

    static QByteArray record(const QByteArray& address, const QByteArray& title = "T",
                             double first = 45000.0, double last = 45000.5, qint32 count = 1) {
        return MakeHistoryRecord(address, title, first, last, count);
    }
    // Writes the file as given (read-only afterwards not needed: operations fix attributes).
    void writeHistory(const QByteArray& bytes) {
        // An earlier HistoryFile operation may have left the file without write permission, so
        // write access is restored before opening it.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    void writeRecords(const QList<QByteArray>& records) {
        QByteArray all = HistoryHeaderRecord();
        for (const QByteArray& r : records)
            all += r;
        writeHistory(all);
    }
    QByteArray bytes() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Record n (from 1) as stored.
    HistoryRecord at(int n) const {
        const QByteArray all = bytes();
        // Index 1 is the header record, so the first stored visit is at(2).
        return HistoryRecord::fromBytes(all.constData() + (n - 1) * HistoryFormat::RecordLength);
    }
    // Counts whole records, including the header; integer division drops a trailing partial
    // record.
    int recordCount() const { return int(bytes().size() / HistoryFormat::RecordLength); }
    QStringList liveAddresses() {
        QList<HistoryRecord> records;
        EXPECT_TRUE(history->ReadLiveRecords(records)) << qPrintable(history->lastError());
        QStringList out;
        for (const auto& r : records)
            out << r.address;
        return out;
    }
    bool isReadOnly() const {
        return !(QFileInfo(path).permissions() &
                 (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
    }

    QString path;
    QDateTime now = QDateTime(QDate(2024, 3, 10), QTime(12, 0), Qt::LocalTime);
    std::unique_ptr<HistoryFile> history;
};
