// The links file ("ndf4"): records read into a list that already holds links, and the written
// list read back. Writing starts at entry 0, so the entries come back one place further on.

#include "FuzzSupport.h"

#include "links/LinksFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = Fuzz::Bytes(data, size);

    // A list loaded before: nothing of it may show through.
    LinksList list = {{}, {"old", "http://old/", "tip"}, {"older", "nic:test", ""}};
    const int count = LinksFormat::ParseRecords(bytes, list);
    FUZZ_CHECK(count >= 0 && list.size() == count + 1);
    for (int i = 1; i < list.size(); ++i) {
        FUZZ_CHECK(!list[i].name.contains(u'\r') && !list[i].name.contains(u'\n'));
        FUZZ_CHECK(!list[i].url.contains(u'\r') && !list[i].url.contains(u'\n'));
    }

    const QByteArray written = LinksFormat::Write(list, LinksFormat::Header(QStringLiteral("F")));
    LinksList back;
    FUZZ_CHECK(LinksFormat::ParseRecords(written, back) == count + 1);
    for (int i = 0; i <= count; ++i)
        FUZZ_CHECK(back[i + 1] == list[i]);
    return 0;
}
