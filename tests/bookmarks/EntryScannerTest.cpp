/*
 * Checks EntryScanner, the incremental reader of bookmark entries, against a slow line-by-line
 * reading of the same bytes. Random files that mix many line forms are fed to the scanner in
 * pieces of many sizes, followed by a last call with the final flag set, and the resulting table
 * must match the reference reading entry for entry. Further tests read a large file through
 * BookmarkFile::ReadEntries and check that entries never decoded are written back byte for byte.
 * They also check that a copy of a table keeps its contents when the original changes.
 */
#include "bookmarks/EntryScanner.h"
#include "bookmarks/BookmarkFile.h"
#include "platform/FileText.h"
#include "support/QtPrinters.h"
#include "support/Sandbox.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// The rules read plainly, one line at a time: what the scanner must agree with.
QStringList readPlainly(const QByteArray& bytes) {
    // Entry 0 is a default level-1 record with empty fields that collects any keys appearing
    // before the first lev line; the table is expected to hold a matching record at index 0.
    QList<QStringList> entries{{"1", "", "", "", ""}};
    qsizetype p = 0;
    bool afterCr = false;
    while (p < bytes.size()) {
        // A line ends only at a CR, and an LF directly after that CR is skipped. So CR LF and a
        // lone CR both end a line, while a lone LF stays part of it.
        if (afterCr && bytes[p] == '\n') ++p;
        qsizetype e = bytes.indexOf('\r', p);
        afterCr = e >= 0;
        if (e < 0) e = bytes.size();
        const QByteArray line = bytes.mid(p, e - p);
        p = e + 1;
        qsizetype b = 0, n = line.size();
        // Only spaces are trimmed from each end, not tabs.
        while (b < n && line[b] == ' ')
            ++b;
        while (n > b && line[n - 1] == ' ')
            --n;
        const QByteArray trimmed = line.mid(b, n - b);
        // A line counts only when its fourth character is '=' and its first three match a key
        // without regard to case. So 'LEV=4' counts, but 'Xlev=1' and a bare 'lev' do not.
        if (trimmed.size() < 4 || trimmed[3] != '=') continue;
        const int key =
            QList<QByteArray>{"lev", "ttl", "url", "com", "dat"}.indexOf(trimmed.left(3).toLower());
        if (key < 0) continue;
        const QByteArray value = trimmed.mid(4);
        // Every lev line starts a new entry, even one whose value is 'abc' or empty, so ParseLevel
        // must report success for each value in the mixed file.
        if (key == 0) {
            qint16 level = 1;
            EXPECT_TRUE(BookmarkFile::ParseLevel(QByteArrayView(value), level));
            entries.append({QString::number(level), "", "", "", ""});
        } else {
            // key indexes the five columns: 1 title, 2 url, 3 comment, 4 data. A later line with
            // the same key overwrites the earlier one in the current entry.
            entries.last()[key] = FileText::decode(value);
        }
    }
    QStringList out;
    for (const QStringList& e : entries)
        out << e.join('|');
    return out;
}

QStringList listed(const BookmarkTable& t) {
    QStringList out;
    for (int i = 0; i <= t.upperIndex(); ++i) {
        const BookmarkRecord& e = t.at(i);
        // Each record's Kind must agree with what KindOfUrl derives from its address.
        EXPECT_EQ(e.Kind, KindOfUrl(e.Url)) << i;
        out << QStringList{QString::number(e.Level), e.Title, e.Url, e.Comment, e.Data}.join('|');
    }
    return out;
}

// A file of entries in every form the reader meets: keys in any case, spaces, lone CRs,
// LFs inside lines, "lev=" inside values, levels that are not plain numbers, long lines.
QByteArray mixedFile(int lines, quint32 seed) {
    static const char* const forms[] = {"lev=1",
                                        "lev=2",
                                        "lev=12",
                                        "lev=0",
                                        "  lev=3  ",
                                        "LEV=4",
                                        "Lev= 2",
                                        "lev=2.5",
                                        "lev=abc",
                                        "lev=",
                                        "lev=007",
                                        "ttl=A title",
                                        "ttl=  spaced  ",
                                        "TTL=upper",
                                        "url=<folder>",
                                        "url=<separator>",
                                        "url=http://a/?x=1&lev=2",
                                        "com=a comment",
                                        "dat=data",
                                        "xyz=1",
                                        "lev",
                                        "ttl=a lev=3 in text",
                                        "ttl=a\nlev=9",
                                        "Xlev=1",
                                        "",
                                        "  ",
                                        "url=http://b/",
                                        "lel=1",
                                        "l\xE9v=1",
                                        "ttl=\xC1\xE8\xE7\xE1"};
    QRandomGenerator random(seed);
    QByteArray out = "Quorvex Kelvane Browser <User Bookmarks for T>\r\nformat=ndf3\r\n";
    for (int i = 0; i < lines; ++i) {
        // bounded(n + 1) can return one value past the table. That value stands for a title of 0
        // to 2999 'w's, so some lines are longer than many of the piece sizes.
        const int form = int(random.bounded(int(std::size(forms)) + 1));
        out += form == int(std::size(forms)) ? "ttl=" + QByteArray(int(random.bounded(3000)), 'w')
                                             : QByteArray(forms[form]);
        const quint32 end = random.bounded(10);
        // Out of ten line ends, seven are CRLF, two are a lone CR and one is a lone LF.
        out += end < 7 ? "\r\n" : end < 9 ? "\r" : "\n";
    }
    return out;
}

} // namespace

TEST(EntryScannerTest, AgreesWithAPlainReadingInPiecesOfAnySize) {
    for (quint32 seed = 1; seed <= 6; ++seed) {
        const QByteArray file = mixedFile(400, seed);
        const QStringList expected = readPlainly(file);
        // Piece sizes from one byte up to beyond the whole file make a CR and its LF, or a key and
        // its '=', fall into different pieces.
        for (const qsizetype piece : {1, 2, 3, 5, 63, 64, 65, 100, 4096, 1 << 20}) {
            BookmarkTable table;
            const int source = table.addSource(file);
            EntryScanner scanner(table, 0, source);
            bool ok = true;
            for (qsizetype got = 0; ok && got < file.size();) {
                got = qMin(file.size(), got + piece);
                // Each call passes the whole prefix received so far, not just the new piece, and
                // the final flag stays false until the end.
                ok = scanner.feed(file.constData(), got, false);
            }
            // The closing call with the flag set lets the scanner finish a last line that has no
            // line end.
            ASSERT_TRUE(ok && scanner.feed(file.constData(), file.size(), true));
            ASSERT_EQ(listed(table), expected) << "seed " << seed << ", pieces of " << piece;
        }
    }
}

using EntryScannerFileTest = SandboxTest;

TEST_F(EntryScannerFileTest, LargeFilesAreReadInPieces) {
    // With 30000 lines the file passes the 256 KB asserted below, so ReadEntries must carry
    // entries across its reads.
    const QByteArray file = mixedFile(30000, 7); // several 64 KB pieces
    ASSERT_GT(file.size(), 256 * 1024);
    QFile out(root() + "/big.ndf3");
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    QFile in(out.fileName());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    BookmarkTable table;
    ASSERT_TRUE(BookmarkFile::ReadEntries(in, table, 0));
    EXPECT_EQ(listed(table), readPlainly(file));
}

TEST(EntryScannerTest, EntriesNeverDecodedAreWrittenAsTheyWereRead) {
    QByteArray file = "lev=1\r\nttl=";
    // Every byte except CR goes into one title, because a CR would end the line.
    for (int b = 1; b < 256; ++b)
        if (b != '\r') file += char(b);
    file += "\r\nurl=http://a/\r\ncom=c\r\nlev=2\r\nttl=second\r\nurl=<folder>\r\n";
    BookmarkTable table;
    ASSERT_TRUE(BookmarkFile::ReadEntries(file, table, 0));
    const QByteArray untouched = BookmarkFile::Write(table, "h");
    // The title's raw bytes reach the written output unchanged.
    EXPECT_TRUE(untouched.contains(QByteArray("ttl=\x01\x02")));

    BookmarkTable decoded = table;
    // Calling the non-const operator[] on each entry, with nothing assigned, must leave the
    // written file identical.
    for (int i = 1; i <= decoded.upperIndex(); ++i)
        decoded[i];
    EXPECT_EQ(BookmarkFile::Write(decoded, "h"), untouched);

    // Only the entry that is assigned to is written anew; the other entry keeps its original
    // bytes.
    table[2].Title = "changed";
    QByteArray changed = untouched;
    changed.replace("ttl=second", "ttl=changed");
    EXPECT_EQ(BookmarkFile::Write(table, "h"), changed);
}

TEST(EntryScannerTest, CopiesKeepWhatTheyHadWhenTheOriginalChanges) {
    BookmarkTable table;
    ASSERT_TRUE(BookmarkFile::ReadEntries("lev=1\r\nttl=one\r\nlev=2\r\nttl=two\r\n", table, 0));
    const BookmarkTable copy = table;
    // The reference into the copy must keep its value after the original is edited, grown and
    // cleared, so changes to the original must not reach the copy's records.
    const BookmarkRecord& first = copy.at(1);
    table[1].Title = "changed";
    table.append(BookmarkRecord());
    table.clear();
    EXPECT_EQ(first.Title, "one");
    EXPECT_EQ(copy.at(2).Title, "two");
    EXPECT_EQ(copy.upperIndex(), 2);
}
