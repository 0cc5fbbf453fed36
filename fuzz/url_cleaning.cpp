// Address cleaning (CleanPageUrl in its three modes) and the canonical form of an address, as
// the window applies them to every address a page completes with, then cleans for history.

#include "FuzzSupport.h"

#include "navigation/UrlUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString url = Fuzz::Text(data, size);

    for (const int mode : {CleanMode::Check, CleanMode::History, CleanMode::Command}) {
        QString cleaned = url;
        const bool page = CleanPageUrl(cleaned, mode);
        if (page) FUZZ_CHECK(!cleaned.contains(QChar(1)));
        if (mode == CleanMode::Check && !page) FUZZ_CHECK(cleaned.size() <= url.size());
    }

    const QString canonical = CanonicalizeUrl(url);
    if (!canonical.isEmpty()) {
        // A scheme in lower case, then ":"; no back slash left.
        const qsizetype colon = canonical.indexOf(u':');
        FUZZ_CHECK(colon > 0);
        FUZZ_CHECK(canonical.left(colon) == canonical.left(colon).toLower());
        FUZZ_CHECK(!canonical.contains(u'\\'));
        QString cleaned = canonical;
        CleanPageUrl(cleaned, CleanMode::History);
    }
    SplitAtHash(url, false);
    SplitAtHash(url, true);
    return 0;
}
