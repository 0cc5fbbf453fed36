/*
 * Checks the history file through the HistoryTest fixture, where history is a HistoryFile on path
 * and now is the clock it stamps visits with. The file is a row of fixed RecordLength records, the
 * first a header; helpers read it back raw: bytes() for the content, at(n) for the nth record
 * counting the header as 1, recordCount() including the header, and liveAddresses() for the
 * addresses not blanked, in file order. A revisit blanks the old record's address and appends a
 * new record unless the match is already last, and expiry or compaction later drops blanked and
 * old records. After each successful write the file must be read-only, and failed writes must
 * leave its bytes and folder as they were.
 */
#include "history/HistoryLock.h"
#include "history/HistorySettings.h"
#include "history/HistoryTestSupport.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QProcess>
#include <QThread>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

using namespace HistoryFormat;

TEST_F(HistoryTest, FirstVisitCreatesTheFile) {
    // Starts once from no file and once from an empty file; the "missing" text only marks the
    // first case.
    for (const QByteArray& start : {QByteArray("missing"), QByteArray()}) {
        QFile::remove(path);
        if (start.isEmpty()) writeHistory({});
        // Spaces around address and title are trimmed before storing.
        EXPECT_TRUE(history->RecordVisit("  http://a.example/  ", "  Page A  "));
        // A header and one record: the header is written when the file is created.
        ASSERT_EQ(bytes().size(), 2 * RecordLength);
        EXPECT_EQ(bytes().left(RecordLength), HistoryHeaderRecord());
        const HistoryRecord r = at(2);
        EXPECT_EQ(r.address, "http://a.example/");
        EXPECT_EQ(r.title, "Page A");
        EXPECT_EQ(r.visitCount, 1);
        // A first visit stamps both dates with the same time and counts one.
        EXPECT_EQ(r.firstVisit, ToHistoryDate(now));
        EXPECT_EQ(r.lastVisit, r.firstVisit);
        EXPECT_TRUE(isReadOnly());
    }
}

TEST_F(HistoryTest, RevisitBlanksTheOldRecordAndAppends) {
    const QDateTime first = now;
    ASSERT_TRUE(history->RecordVisit("http://a.example/x#one", "A"));
    ASSERT_TRUE(history->RecordVisit("http://b.example/", "B"));
    now = now.addSecs(3600);
    // The same page in capitals with another fragment matches the first record: matching ignores
    // case and the fragment, and the new spelling without fragment is stored.
    ASSERT_TRUE(history->RecordVisit("HTTP://A.EXAMPLE/X#two", "A again"));
    // Header, the blanked A, B, and the new A make four.
    ASSERT_EQ(recordCount(), 4);
    // The address field starts each record: the first record after the header now has only spaces
    // there.
    EXPECT_EQ(bytes().mid(RecordLength, AddressLength), QByteArray(AddressLength, ' '));
    EXPECT_EQ(at(2).title, "A"); // the blanked record keeps the rest
    const HistoryRecord r = at(4);
    EXPECT_EQ(r.address, "HTTP://A.EXAMPLE/X");
    EXPECT_EQ(r.title, "A again");
    // The count carries over, 1 + 1 = 2; the first visit keeps the earlier time while the last
    // visit takes the new one.
    EXPECT_EQ(r.visitCount, 2);
    EXPECT_EQ(r.firstVisit, ToHistoryDate(first));
    EXPECT_EQ(r.lastVisit, ToHistoryDate(now));
    EXPECT_EQ(liveAddresses(), QStringList({"http://b.example/", "HTTP://A.EXAMPLE/X"}));
}

// A page that only changes its fragment (or is reloaded) is still the newest record: it is
// updated where it stands, however often, and the file does not grow.
TEST_F(HistoryTest, FragmentChangesUpdateTheNewestRecordInPlace) {
    const QDateTime first = now;
    ASSERT_TRUE(history->RecordVisit("http://b.example/", "B"));
    ASSERT_TRUE(history->RecordVisit("http://a.example/app", "App"));
    // 3000 visits, each a second later with a new fragment, all land on the last record.
    for (int i = 1; i <= 3000; ++i) {
        now = first.addSecs(i);
        ASSERT_TRUE(history->RecordVisit("http://a.example/app#step" + QString::number(i),
                                         "App " + QString::number(i)));
    }
    // Header, B and the app record: the file did not grow.
    ASSERT_EQ(recordCount(), 3);
    EXPECT_EQ(at(2).address, "http://b.example/");
    const HistoryRecord r = at(3);
    EXPECT_EQ(r.address, "http://a.example/app");
    EXPECT_EQ(r.title, "App 3000");
    // One first visit plus 3000 updates gives 3001, and the title follows the newest visit.
    EXPECT_EQ(r.visitCount, 3001);
    EXPECT_EQ(r.firstVisit, ToHistoryDate(first));
    EXPECT_EQ(r.lastVisit, ToHistoryDate(now));

    // Once another page is newer, a visit moves the record to the end again.
    ASSERT_TRUE(history->RecordVisit("http://b.example/#x", "B"));
    // The old B record is blanked and B appended again, giving four records with B last.
    EXPECT_EQ(recordCount(), 4);
    EXPECT_EQ(liveAddresses(), QStringList({"http://a.example/app", "http://b.example/"}));
}

TEST_F(HistoryTest, RefusedAddressesWriteNothing) {
    // Empty and blank text, blank-page addresses, a bare fragment and text starting with NUL are
    // all refused.
    for (const QString& url : QStringList{"", "   ", "about:blank", "res://kv30plus.dll/blank.htm",
                                          "#top", QString(QChar(0)) + "x"}) {
        EXPECT_EQ(history->record(url, "T"), HistoryFile::RecordResult::Refused) << qPrintable(url);
    }
    // A refused address creates no file.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(HistoryTest, LongAddressIsFoundAgainAsStoredLongTitleIsCut) {
    // The address is 17 + 300 = 317 bytes, more than the 255 the field holds.
    const QString longUrl = "http://a.example/" + QString(300, 'x');
    ASSERT_TRUE(history->RecordVisit(longUrl, QString(120, 't')));
    ASSERT_TRUE(history->RecordVisit("http://b.example/", "B"));
    ASSERT_TRUE(history->RecordVisit(longUrl, "again"));
    // Stored cut to 255 characters, and the revisit with the full address matches that cut record.
    EXPECT_EQ(liveAddresses(), QStringList({"http://b.example/", longUrl.left(255)}));
    EXPECT_EQ(at(recordCount()).title, "again");
    EXPECT_EQ(at(recordCount()).visitCount, 2);
    // Cut at a character boundary: a letter of two or three bytes that does not fit is left out.
    const QString wide = "http://c.example/" + QString(237, 'x') + QString::fromUtf8("é日");
    ASSERT_TRUE(history->RecordVisit(wide, QString(95, 't') + QString::fromUtf8("é")));
    ASSERT_TRUE(history->RecordVisit(wide, "again"));
    // 17 + 237 = 254 one-byte letters; é needs two more bytes, making 256, so both é and 日 are
    // left out.
    EXPECT_EQ(at(recordCount()).address, wide.left(254));
    EXPECT_EQ(at(recordCount()).visitCount, 2);
    ASSERT_TRUE(
        history->RecordVisit("http://d.example/", QString(95, 't') + QString::fromUtf8("é")));
    // 95 letters plus the two-byte é do not fit the title field, so only the 95 letters stay.
    EXPECT_EQ(at(recordCount()).title, QString(95, 't'));
}

TEST_F(HistoryTest, AddressesInAnyLanguageAreFoundAgain) {
    // Greek, Japanese and a four-byte emoji must come back unchanged and match on revisit; three
    // addresses visited twice each give three records plus the header.
    for (const char* text :
         {"http://a.example/日本", "http://a.example/Ωμέγα", "http://a.example/😀"}) {
        const QString url = QString::fromUtf8(text);
        ASSERT_TRUE(history->RecordVisit(url, url));
        ASSERT_TRUE(history->RecordVisit(url, url));
        EXPECT_EQ(at(recordCount()).address, url);
        EXPECT_EQ(at(recordCount()).title, url);
        EXPECT_EQ(at(recordCount()).visitCount, 2);
    }
    EXPECT_EQ(recordCount(), 4);
}

TEST_F(HistoryTest, RecordsOfTheEarlierSingleByteFormAreReadAndFoundAgain) {
    // "Ωμέγα" in windows-1253, as the earlier program wrote it.
    writeRecords({record("http://a.example/\xD9\xEC\xDD\xE3\xE1", "\xD9\xEC\xDD\xE3\xE1 \xE1")});
    // Old single-byte records come back as Unicode text.
    EXPECT_EQ(at(2).address, QString::fromUtf8("http://a.example/Ωμέγα"));
    EXPECT_EQ(at(2).title, QString::fromUtf8("Ωμέγα α"));
    // The visit in capitals, written as Unicode, matches the old single-byte record regardless of
    // case: its count rises to 2 and only the new spelling stays live.
    ASSERT_TRUE(history->RecordVisit(QString::fromUtf8("http://a.example/ΩΜΈΓΑ"), "Omega"));
    EXPECT_EQ(liveAddresses(), QStringList({QString::fromUtf8("http://a.example/ΩΜΈΓΑ")}));
    EXPECT_EQ(at(recordCount()).visitCount, 2);
}

TEST_F(HistoryTest, ForeignOrDamagedFilesAreReplaced) {
    // Cases: plain text, a header with its first seven bytes replaced, a header whose first letter
    // is lower case, a cut header, and three records of zero bytes.
    QByteArray header = HistoryHeaderRecord();
    QByteArray foreign = header;
    foreign.replace(0, 7, "Foreign");
    QByteArray lower = header;
    lower[0] = 'k';
    const QByteArray cases[] = {
        "plain text, not a history file\r\n", foreign + record("http://a.example/"),
        lower + record("http://a.example/"),  header.left(100),
        QByteArray(3 * RecordLength, '\0'),
    };
    for (const QByteArray& content : cases) {
        writeHistory(content);
        // Each file is rejected, replaced by a bare header, made read-only, and accepted on the
        // next check.
        EXPECT_FALSE(history->ValidateHistoryFile());
        EXPECT_EQ(bytes(), HistoryHeaderRecord());
        EXPECT_TRUE(isReadOnly());
        EXPECT_TRUE(history->ValidateHistoryFile());
    }
}

// One changed byte in the header makes the file unusable, but its records are still the
// user's: the file is kept beside the fresh one (the three newest such copies stay).
TEST_F(HistoryTest, ADamagedFileIsKeptAsideBeforeAFreshOneStarts) {
    // Writes one record, then changes byte 3 of the header so the file fails validation.
    const auto damaged = [&](const QByteArray& address) {
        QFile::remove(path);
        writeRecords({record(address)});
        QByteArray all = bytes();
        all[3] = '#';
        writeHistory(all);
        return all;
    };
    // Kept copies are named after path with ".damaged-" and the day of the clock.
    const QString base = path + ".damaged-";
    const QByteArray first = damaged("http://first.example/");
    ASSERT_TRUE(history->RecordVisit("http://new.example/", "New"));
    EXPECT_EQ(liveAddresses(), QStringList{"http://new.example/"});
    // The first copy of a day takes the plain day name and holds the damaged bytes unchanged.
    QFile kept(base + "2024-03-10");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), first);

    // Three more copies that day add numbered names; with the next day's copy five would exist, so
    // the two oldest are removed and three stay.
    for (int n = 2; n <= 4; ++n) {
        damaged("http://" + QByteArray::number(n) + ".example/");
        EXPECT_FALSE(history->ValidateHistoryFile());
    }
    now = now.addDays(1);
    const QByteArray last = damaged("http://last.example/");
    EXPECT_FALSE(history->ValidateHistoryFile());
    const QStringList copies = QDir(programDir()).entryList({"kvh_Default.dat.damaged-*"});
    EXPECT_EQ(copies, QStringList({"kvh_Default.dat.damaged-2024-03-10-3",
                                   "kvh_Default.dat.damaged-2024-03-10-4",
                                   "kvh_Default.dat.damaged-2024-03-11"}));
    QFile newest(base + "2024-03-11");
    ASSERT_TRUE(newest.open(QIODevice::ReadOnly));
    EXPECT_EQ(newest.readAll(), last);

    // An empty file has nothing to keep.
    writeHistory({});
    // Validation fails for an empty file, yet no copy is added.
    EXPECT_FALSE(history->ValidateHistoryFile());
    EXPECT_EQ(QDir(programDir()).entryList({"kvh_Default.dat.damaged-*"}), copies);
}

TEST_F(HistoryTest, PartialTrailingRecordIsIgnoredAndOverwritten) {
    writeRecords({record("http://a.example/")});
    // Seven bytes after the last whole record.
    QByteArray all = bytes() + "partial";
    writeHistory(all);
    ASSERT_TRUE(history->RecordVisit("http://b.example/", "B"));
    // The new record is written at the record boundary, over the partial bytes, so the file holds
    // exactly the header and two records.
    EXPECT_EQ(bytes().size(), 3 * RecordLength);
    EXPECT_EQ(liveAddresses(), QStringList({"http://a.example/", "http://b.example/"}));
}

TEST_F(HistoryTest, DamagedRecordsNeitherCrashNorMatch) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Byte 5 set to NUL cuts this address to "http:", which is then read as a live address.
    QByteArray nul = record("http://n.example/", "N", 45400, 45400);
    nul[5] = '\0';
    // Positions 2 to 6: NaN dates with count 7, a byte 0xFF with extreme dates and INT_MAX, an
    // all-zero record, the NUL-cut one, and a negative count.
    writeRecords({record("http://a.example/", "A", nan, nan, 7),
                  record("http://b.example/\xFF", "\xFF\x01", 1e308, -1e308, INT_MAX),
                  QByteArray(RecordLength, '\0'), nul,
                  record("http://c.example/", "C", 45000, 45000, -5)});
    // Matching A ignores its NaN dates; the new record at 7 counts 7 + 1 = 8 and keeps the NaN
    // first visit.
    EXPECT_TRUE(history->RecordVisit("http://a.example/", "A"));
    EXPECT_EQ(at(7).visitCount, 8);
    EXPECT_TRUE(std::isnan(at(7).firstVisit));
    // C's record at 8 counts as never visited, so it starts again: count 1 and first visit now.
    EXPECT_TRUE(history->RecordVisit("http://c.example/", "C"));
    EXPECT_EQ(at(8).visitCount, 1); // a negative count counts as none
    EXPECT_EQ(at(8).firstVisit, ToHistoryDate(now));
    // B with "?" does not match the 0xFF record, so a new one starts at count 1.
    EXPECT_TRUE(history->RecordVisit("http://b.example/?", "B"));
    EXPECT_EQ(at(9).visitCount, 1); // the undefined byte is no "?"

    EXPECT_TRUE(history->ExpireHistory(HistoryExpireMode::Expire, now.addDays(-30)));
    // NaN and the far past expire, the zero record is blank, the NUL-cut address lives on.
    EXPECT_EQ(liveAddresses(), QStringList({"http:", "http://a.example/", "http://c.example/",
                                            "http://b.example/?"}));
}

TEST_F(HistoryTest, ExpireKeepsOrderAndDropsBlankAndOld) {
    // Cut is the history date 30 days before now; the records are dated around it.
    const double cut = ToHistoryDate(now.addDays(-30));
    writeRecords({record("http://old.example/", "O", cut - 5, cut - 1),
                  record("http://a.example/", "A", cut - 5, cut + 1),
                  record("   ", "blanked", cut, cut + 2),
                  record("http://edge.example/", "E", cut, cut),
                  record("http://b.example/", "B", cut, cut + 3)});
    QByteArray before = bytes();
    // Old, with its last visit before the cut, and blanked go; edge, exactly at the cut, stays.
    ASSERT_TRUE(history->ExpireHistory(HistoryExpireMode::Expire, now.addDays(-30)));
    EXPECT_EQ(liveAddresses(),
              QStringList({"http://a.example/", "http://edge.example/", "http://b.example/"}));
    // Header plus three: dropped records leave no gap.
    EXPECT_EQ(recordCount(), 4);
    // The first record after the header is byte for byte the former A record, moved up unchanged.
    EXPECT_EQ(bytes().mid(RecordLength, RecordLength), before.mid(2 * RecordLength, RecordLength));
    EXPECT_TRUE(isReadOnly());

    // Other modes only compact.
    writeHistory(before);
    // Compact drops only the blanked record and keeps the old one: header plus four.
    ASSERT_TRUE(history->ExpireHistory(HistoryExpireMode::Compact, now.addDays(-30)));
    EXPECT_EQ(recordCount(), 5);

    // Clear leaves only the header.
    ASSERT_TRUE(history->ExpireHistory(HistoryExpireMode::Clear, now));
    EXPECT_EQ(bytes(), HistoryHeaderRecord());
    EXPECT_TRUE(isReadOnly());
}

// Start-up compaction rewrites the file (a new file, synced to disk) only when it drops a
// record; otherwise the file stays the very same file, not even touched.
TEST_F(HistoryTest, CompactionRewritesOnlyWhenSomethingIsDropped) {
    const double cut = ToHistoryDate(now.addDays(-30));
    const QByteArray live = record("http://a.example/", "A", cut, cut + 1);
    const struct {
        const char* name;
        QList<QByteArray> records;
        HistoryExpireMode mode;
        // Whether the file must be replaced; only an expired record or a blanked one under Expire
        // forces it.
        bool rewritten;
    } cases[] = {
        {"empty history", {}, HistoryExpireMode::Expire, false},
        {"all live",
         {live, record("http://b.example/", "B", cut, cut)},
         HistoryExpireMode::Expire,
         false},
        {"one expired",
         {live, record("http://old.example/", "O", cut - 2, cut - 1)},
         HistoryExpireMode::Expire,
         true},
        {"one blanked",
         {record("   ", "gone", cut, cut + 1), live},
         HistoryExpireMode::Expire,
         true},
        {"old but only compacting",
         {record("http://old.example/", "O", cut - 2, cut - 1), live},
         HistoryExpireMode::Compact,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        writeRecords(c.records);
        // A last change long ago, so that any write shows in the time.
        const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        // Sets access and modify times to one fixed second long past.
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
        const QByteArray content = bytes();

        ASSERT_TRUE(history->ExpireHistory(c.mode, now.addDays(-30)));
        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
        EXPECT_TRUE(isReadOnly());
        if (c.rewritten) {
            // A rewrite puts a new file in place, seen as a new inode, and the content shrinks.
            EXPECT_NE(after.st_ino, before.st_ino);
            EXPECT_LT(bytes().size(), content.size());
        } else {
            // No drop: same inode, same modify time to the nanosecond, same bytes.
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
            EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
            EXPECT_EQ(bytes(), content);
        }
        // Exactly one record is dropped in each rewritten case.
        EXPECT_EQ(liveAddresses().size(), c.records.size() - (c.rewritten ? 1 : 0));
    }
}

TEST_F(HistoryTest, ExpiryZeroDropsEverything) {
    ASSERT_TRUE(history->RecordVisit("http://a.example/", "A"));
    // A second later, with the cutoff at now, the record visited before it expires, leaving the
    // header.
    now = now.addSecs(1);
    ASSERT_TRUE(history->ExpireHistory(HistoryExpireMode::Expire, now));
    EXPECT_EQ(bytes(), HistoryHeaderRecord());
    QFile::remove(path);
    // With no file at all, expiry writes a file holding only the header.
    ASSERT_TRUE(history->ExpireHistory(HistoryExpireMode::Expire, now));
    EXPECT_EQ(bytes(), HistoryHeaderRecord());
}

TEST_F(HistoryTest, HugeExpiryKeepsEveryRecord) {
    // The history date of the first day of year 100.
    const double firstDay = ToHistoryDate(QDateTime(QDate(100, 1, 1), QTime(0, 0)));
    const double today = ToHistoryDate(now);
    const QList<QByteArray> records = {record("http://first.example/", "F", firstDay, firstDay),
                                       record("http://old.example/", "O", 1.0, 1.0),
                                       record("http://new.example/", "N", today, today)};
    // Up to the largest value "History Expiry" can hold, and the lengths around the first day.
    const int longest = int(QDate(100, 1, 1).daysTo(now.date()));
    // From the largest int down to the days back to year 100 and one beyond; the cutoff must stay
    // valid and not after now, and all three records, including the first-day one and date 1.0,
    // survive.
    for (const int days : {2147483647, 1000000000, 106751992, longest + 1, longest}) {
        writeRecords(records);
        const QDateTime cutoff = HistoryCutoff(days, now);
        EXPECT_TRUE(cutoff.isValid()) << days;
        EXPECT_LE(cutoff, now) << days;
        ASSERT_TRUE(history->ExpireHistory(HistoryExpireMode::Expire, cutoff)) << days;
        EXPECT_EQ(liveAddresses(), QStringList({"http://first.example/", "http://old.example/",
                                                "http://new.example/"}))
            << days;
    }
}

TEST_F(HistoryTest, FailedWritesKeepTheOldFile) {
    QList<QByteArray> records;
    for (int i = 0; i < 100; ++i)
        records << record("http://" + QByteArray::number(i) + ".example/", "T", 45400, 45400);
    // The blanked record gives compaction something to drop, so it must write.
    records << record("   ", "blanked", 45400, 45400); // so that compaction has to write
    writeRecords(records);
    const QByteArray before = bytes();
    {
        // Caps file size at the current size, so appending one record fails.
        FileSizeLimit full(rlim_t(before.size()));
        EXPECT_EQ(history->record("http://new.example/", "N"), HistoryFile::RecordResult::Failed);
        // The failure is reported in lastError, and the file keeps its bytes and read-only state.
        EXPECT_FALSE(history->lastError().isEmpty());
        EXPECT_EQ(bytes(), before);
        EXPECT_TRUE(isReadOnly());
    }
    {
        // A 10000-byte cap makes the compacted rewrite fail, leaving the old file.
        FileSizeLimit full(10000);
        EXPECT_FALSE(history->ExpireHistory(HistoryExpireMode::Expire, now.addDays(-30)));
        EXPECT_EQ(bytes(), before);
        EXPECT_TRUE(isReadOnly());
    }
    {
        // Smaller than a write buffer: the failure shows only when the bytes go out.
        FileSizeLimit full(16);
        EXPECT_FALSE(history->ExpireHistory(HistoryExpireMode::Clear, now));
        EXPECT_EQ(bytes(), before);
        EXPECT_TRUE(isReadOnly());
    }
    // Only the history file and its lock file remain, so the failed writes left no temporary file;
    // Hidden lists dot-files too.
    const QStringList leftovers = QDir(programDir()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(leftovers, QStringList({"kvh_Default.dat", "kvh_Default.dat.lock"}));
}

TEST_F(HistoryTest, NothingToWriteInto) {
    // A file whose folder does not exist: recording, expiry and validation all fail.
    HistoryFile nowhere(root() + "/missing-folder/kvh_Default.dat");
    EXPECT_EQ(nowhere.record("http://a.example/", "A"), HistoryFile::RecordResult::Failed);
    EXPECT_FALSE(nowhere.ExpireHistory(HistoryExpireMode::Expire, now));
    EXPECT_FALSE(nowhere.ValidateHistoryFile());
    // A folder where the file should be is not replaced.
    QDir().mkpath(path);
    EXPECT_EQ(history->record("http://a.example/", "A"), HistoryFile::RecordResult::Failed);
    EXPECT_FALSE(history->ExpireHistory(HistoryExpireMode::Clear, now));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(HistoryTest, ABusyFileTimesOut) {
    // A second lock on the same path, taken without waiting, keeps the file busy.
    HistoryLock held(path, std::chrono::milliseconds(0));
    ASSERT_TRUE(held.locked());
    history->setLockTimeout(std::chrono::milliseconds(50));
    // With a 50 ms wait the recorder gives up, and no file is created.
    EXPECT_EQ(history->record("http://a.example/", "A"), HistoryFile::RecordResult::Failed);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(HistoryTest, ConcurrentRecordersLoseNoVisit) {
    constexpr int kThreads = 4, kVisits = 50;
    std::vector<std::thread> threads;
    std::atomic<int> recorded{0};
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each thread uses its own HistoryFile on the same path.
            HistoryFile file(path);
            for (int i = 0; i < kVisits; ++i) {
                // Each thread visits ten addresses five times each, 50 visits.
                const QString url = QString("http://t%1.example/%2").arg(t).arg(i % 10);
                if (file.RecordVisit(url, "T")) ++recorded;
                // At i = 0, 17 and 34 a thread expires with a cutoff a day back; no visit is that
                // old, but other threads write meanwhile.
                if (i % 17 == 0) file.ExpireHistory(HistoryExpireMode::Expire, now.addDays(-1));
            }
        });
    for (auto& t : threads)
        t.join();
    // Every one of the 200 visits was recorded.
    EXPECT_EQ(recorded, kThreads * kVisits);
    QList<HistoryRecord> records;
    ASSERT_TRUE(history->ReadLiveRecords(records));
    // 4 × 10 distinct addresses, one live record each.
    EXPECT_EQ(records.size(), kThreads * 10);
    int visits = 0;
    for (const auto& r : records)
        visits += r.visitCount;
    // The counts add up to all 200 visits, so none was lost to concurrent writers.
    EXPECT_EQ(visits, kThreads * kVisits);
}
