// The Netscape bookmark file: the charset it declares, the submenu made of its lists, and the
// LF-only copy check of the reformatting step.

#include "FuzzSupport.h"

#include "bookmarks/NetscapeImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = Fuzz::Bytes(data, size);

    const QString text = Netscape::DecodeFile(bytes);
    int lines = -1;
    const MenuModel menu = Netscape::Parse(text, lines);
    FUZZ_CHECK(lines >= 0 && lines <= text.size());

    // Every item hangs under an item made before it, and the whole tree holds each item once.
    for (int id = 0; id < menu.size(); ++id) {
        const MenuItemSpec& item = menu.item(id);
        FUZZ_CHECK(item.id == id);
        FUZZ_CHECK(item.parent >= -1 && item.parent < id);
        FUZZ_CHECK(item.separator || item.key == Netscape::Key);
    }
    FUZZ_CHECK(FlattenMenu(menu).size() == menu.size());

    bool changed = false;
    const QByteArray crlf = Netscape::WithCrLf(bytes, changed);
    if (changed) {
        FUZZ_CHECK(crlf.count('\n') == bytes.count('\n'));
        FUZZ_CHECK(crlf.count("\r\n") == crlf.count('\n'));
    } else {
        FUZZ_CHECK(crlf == bytes);
    }
    return 0;
}
