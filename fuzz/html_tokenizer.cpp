// The HTML tokenizer of the bookmark imports and its character references: the tokens come in
// order from the text, every tag name and attribute name is in lower case, and the tokenizer
// ends.

#include "FuzzSupport.h"

#include "bookmarks/HtmlTokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = Fuzz::Text(data, size);

    HtmlTokenizer tokens(text);
    const QChar* const begin = text.constData();
    const QChar* const end = begin + text.size();
    const QChar* lastText = begin;
    qsizetype count = 0;
    for (auto t = tokens.next(); t.type != HtmlTokenizer::Token::End; t = tokens.next()) {
        // Each token takes at least one character of the text.
        FUZZ_CHECK(++count <= text.size());
        if (t.type == HtmlTokenizer::Token::Text) {
            FUZZ_CHECK(!t.text.isEmpty());
            FUZZ_CHECK(t.text.constData() >= lastText && t.text.constData() + t.text.size() <= end);
            lastText = t.text.constData() + t.text.size();
            DecodeCharacterReferences(t.text);
        } else if (t.type == HtmlTokenizer::Token::StartTag ||
                   t.type == HtmlTokenizer::Token::EndTag) {
            FUZZ_CHECK(t.name == t.name.toLower());
            for (const HtmlTokenizer::Attribute& a : t.attributes) {
                FUZZ_CHECK(a.name == a.name.toLower());
                FUZZ_CHECK(t.attribute(a.name).size() >= 0);
            }
        }
    }
    // Text without a reference stays as it is.
    if (!text.contains(u'&')) FUZZ_CHECK(DecodeCharacterReferences(text) == text);
    DecodeCharacterReferences(text);
    return 0;
}
