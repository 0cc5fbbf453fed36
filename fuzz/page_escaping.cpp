// The escaping of the generated pages: the bookmarks page and the history page put titles,
// addresses and comments that pages supplied into HTML. Whatever the text, the page has the
// markup of the same page made with a harmless text, and the escaped text reads back as it was.

#include "FuzzSupport.h"

#include "bookmarks/BookmarkStore.h"
#include "bookmarks/BookmarksPage.h"
#include "bookmarks/HtmlTokenizer.h"
#include "common/StartupState.h"
#include "history/HistoryPage.h"
#include "history/HistoryRecord.h"
#include "platform/FileText.h"

#include <array>

namespace {

// The characters that make markup.
template <typename Text> std::array<qsizetype, 3> markup(const Text& page) {
    return {page.count('<'), page.count('>'), page.count('"')};
}

struct Bookmarks {
    Bookmarks() : store(BookmarkServices{env.library, messages, state, nullptr, nullptr, {}, {}}) {
        state.programFolder = Fuzz::Folder();
    }
    // A folder named `text` holding a bookmark of `text` (title, address, comment), then a
    // separator; the side panel's background is `text` too.
    QString page(const QString& text) {
        state.webInfoLogo = text;
        BookmarkTable& table = store.table();
        table.clear();
        BookmarkRecord folder;
        folder.Title = text;
        folder.Url = kFolderUrl;
        table.append(folder);
        BookmarkRecord bookmark;
        bookmark.Level = 2;
        bookmark.Title = text;
        bookmark.Url = text;
        bookmark.Comment = text;
        table.append(bookmark);
        BookmarkRecord separator;
        separator.Url = kSeparatorUrl;
        table.append(separator);
        table.deriveKinds();
        return BookmarksPageText(store);
    }

    Fuzz::Library env;
    Fuzz::YesMessageBox messages;
    StartupState state;
    BookmarkStore store;
};

QByteArray historyPage(const QString& text, bool& added) {
    HistoryPageText page(text, text);
    const QByteArray record =
        MakeHistoryRecord(EncodeHistoryAddress(text), EncodeHistoryTitle(text), 45000, 45001, 1);
    added = page.addRecord(record.constData());
    return page.finish();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = Fuzz::Text(data, size);

    // The escaped text holds no markup, reads back as it was, and every character it needs
    // survives the page's code page.
    const QString escaped = EscapeForPage(text);
    FUZZ_CHECK(!escaped.contains(u'<') && !escaped.contains(u'>') && !escaped.contains(u'"'));
    FUZZ_CHECK(DecodeCharacterReferences(escaped) == text);
    FUZZ_CHECK(FileText::encode(escaped).count('?') == text.count(u'?'));

    // The bookmarks page: a text that is not a folder or a separator's own address.
    static Bookmarks bookmarks;
    if (text != kFolderUrl && text != kSeparatorUrl) {
        const QString page = bookmarks.page(text);
        const QString plain =
            bookmarks.page(text.trimmed().isEmpty() ? QStringLiteral(" ") : QStringLiteral("x"));
        FUZZ_CHECK(markup(page) == markup(plain));
    }

    // The history page.
    bool added = false, plainAdded = false;
    const QByteArray page = historyPage(text, added);
    const QByteArray plain = historyPage(added ? QStringLiteral("x") : QString(), plainAdded);
    FUZZ_CHECK(added == plainAdded);
    FUZZ_CHECK(markup(page) == markup(plain));
    return 0;
}
