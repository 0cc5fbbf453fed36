// Other browsers' bookmark files: Chromium's and Falkon's JSON, qutebrowser's bookmarks and
// quickmarks, and the entries of our file they become.

#include "FuzzSupport.h"

#include "import/BookmarkImport.h"
#include "import/ChromiumImport.h"
#include "import/FalkonImport.h"
#include "import/QutebrowserImport.h"

namespace {
// Builds our entries from the import under the folder title "F". The first entry must be at level
// 1, and every later one at level 2 to 32 with a single-line title. Each bookmark's address must
// be importable, and there must be as many bookmarks as CountBookmarks finds in the tree.
void checkEntries(const ImportedBookmarks& read) {
    const QList<BookmarkRecord> records = ImportedBookmarkRecords(read.root, QStringLiteral("F"));
    FUZZ_CHECK(!records.isEmpty() && records[0].Level == 1);
    int bookmarks = 0;
    for (qsizetype i = 1; i < records.size(); ++i) {
        const BookmarkRecord& r = records[i];
        FUZZ_CHECK(r.Level >= 2 && r.Level <= 32);
        FUZZ_CHECK(!r.Title.contains(QLatin1Char('\n')) && !r.Title.contains(QLatin1Char('\r')));
        if (r.Kind == BookmarkRecord::Bookmark) {
            FUZZ_CHECK(IsImportableUrl(r.Url));
            ++bookmarks;
        }
    }
    FUZZ_CHECK(bookmarks == CountBookmarks(read.root));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = Fuzz::Bytes(data, size);
    QString error;
    ImportedBookmarks read;
    // The same read and error objects go to all three parsers; only a Chromium failure must name
    // the file in its error.
    if (ChromiumImport::ParseBookmarks(bytes, QStringLiteral("Bookmarks"), read, error))
        checkEntries(read);
    else
        FUZZ_CHECK(error.contains(QStringLiteral("Bookmarks")));
    if (FalkonImport::ParseBookmarks(bytes, QStringLiteral("bookmarks.json"), read, error))
        checkEntries(read);
    const auto kind = QutebrowserImport::RecogniseText(bytes);
    // qutebrowser text is parsed only when RecogniseText finds a kind.
    if (kind != QutebrowserImport::TextKind::None) {
        QutebrowserImport::ParseBookmarks(bytes, kind, read);
        checkEntries(read);
    }
    return 0;
}
