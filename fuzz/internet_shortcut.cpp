// Internet shortcut (".url") files, read from a file as the favourites import reads them: the
// address, and a few profile strings.

#include "FuzzSupport.h"

#include "bookmarks/InternetShortcut.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = Fuzz::Folder() + QStringLiteral("shortcut.url");
    Fuzz::WriteFile(path, Fuzz::Bytes(data, size));

    const QString url = ReadInternetShortcutUrl(path);
    FUZZ_CHECK(url == url.trimmed() && !url.contains(QChar(0)));
    FUZZ_CHECK(url.size() <= 259);

    static const char* const names[][2] = {
        {"InternetShortcut", "URL"},
        {"DEFAULT", "BASEURL"},
        {"InternetShortcut", "IconFile"},
        {"", ""},
        {"[", "="},
    };
    for (const auto& name : names) {
        const QString value =
            ReadProfileString(path, QString::fromLatin1(name[0]), QString::fromLatin1(name[1]));
        FUZZ_CHECK(value.size() <= 259);
    }
    return 0;
}
