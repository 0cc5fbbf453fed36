/*
 * Splits HTML text into tokens one at a time and decodes character references. next() keeps a
 * position into the viewed text and returns start and end tags (names lowercased, attribute values
 * decoded), raw text, comments and declarations, then End. Text tokens and the tokenizer itself
 * are views into the caller's string, so that string must outlive them. DecodeCharacterReferences
 * is called for attribute values and can be called by users for text.
 */
#include "bookmarks/HtmlTokenizer.h"

#include <QHash>

namespace {

bool isSpace(QChar c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool isLetter(QChar c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Keys are matched with case, so "Uuml" and "uuml" are distinct entries.
const QHash<QString, char32_t>& namedReferences() {
    static const QHash<QString, char32_t> table = {
        {"amp", '&'},      {"lt", '<'},        {"gt", '>'},       {"quot", '"'},
        {"apos", '\''},    {"nbsp", 0xA0},     {"copy", 0xA9},    {"reg", 0xAE},
        {"trade", 0x2122}, {"hellip", 0x2026}, {"ndash", 0x2013}, {"mdash", 0x2014},
        {"lsquo", 0x2018}, {"rsquo", 0x2019},  {"ldquo", 0x201C}, {"rdquo", 0x201D},
        {"laquo", 0xAB},   {"raquo", 0xBB},    {"euro", 0x20AC},  {"pound", 0xA3},
        {"yen", 0xA5},     {"cent", 0xA2},     {"sect", 0xA7},    {"deg", 0xB0},
        {"middot", 0xB7},  {"bull", 0x2022},   {"times", 0xD7},   {"divide", 0xF7},
        {"eacute", 0xE9},  {"egrave", 0xE8},   {"agrave", 0xE0},  {"aacute", 0xE1},
        {"uuml", 0xFC},    {"ouml", 0xF6},     {"auml", 0xE4},    {"Uuml", 0xDC},
        {"Ouml", 0xD6},    {"Auml", 0xC4},     {"szlig", 0xDF},   {"ccedil", 0xE7},
        {"ntilde", 0xF1},  {"iexcl", 0xA1},    {"iquest", 0xBF},
    };
    return table;
}

// A NUL, a value above U+10FFFF or a surrogate is written as U+FFFD.
void appendCodePoint(QString& out, char32_t c) {
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    out.append(QString::fromUcs4(&c, 1));
}

} // namespace

QString DecodeCharacterReferences(QStringView text) {
    // Text without "&" is copied as it is, without scanning.
    if (!text.contains(u'&')) return text.toString();
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (c != '&') {
            out.append(c);
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        // Numeric reference: decimal, or hex after "x"/"X"; the ";" is optional.
        if (j < n && text[j] == '#') {
            ++j;
            const bool hex = j < n && (text[j] == 'x' || text[j] == 'X');
            if (hex) ++j;
            const qsizetype digitsStart = j;
            char32_t value = 0;
            bool overflow = false;
            while (j < n) {
                const QChar d = text[j];
                int v;
                if (d >= '0' && d <= '9')
                    v = d.unicode() - '0';
                else if (hex && d >= 'a' && d <= 'f')
                    v = d.unicode() - 'a' + 10;
                else if (hex && d >= 'A' && d <= 'F')
                    v = d.unicode() - 'A' + 10;
                else
                    break;
                value = value * (hex ? 16 : 10) + char32_t(v);
                // Once past U+10FFFF the value is clamped, so later digits cannot wrap it;
                // "&#1114112;" becomes U+FFFD.
                if (value > 0x10FFFF) overflow = true, value = 0x110000;
                ++j;
            }
            // Only the "&" is emitted here; the characters after it are copied on later rounds.
            if (j == digitsStart) { // "&#" without digits
                out.append(c);
                ++i;
                continue;
            }
            appendCodePoint(out, overflow ? 0xFFFD : value);
            if (j < n && text[j] == ';') ++j;
            i = j;
            continue;
        }
        // The name is letters and digits, at most 10 characters. "&copy2024" scans "copy2024",
        // finds no entry and stays as written.
        while (j < n && j - i <= 10 && (isLetter(text[j]) || (text[j] >= '0' && text[j] <= '9')))
            ++j;
        const auto it = namedReferences().constFind(text.sliced(i + 1, j - i - 1).toString());
        // `j > i + 1` rejects a bare "&"; "&amp;" gives "&", and "&amp" without ";" gives "&" too.
        if (j > i + 1 && it != namedReferences().constEnd()) {
            appendCodePoint(out, it.value());
            if (j < n && text[j] == ';') ++j;
            i = j;
            continue;
        }
        out.append(c);
        ++i;
    }
    return out;
}

// Returns the first attribute with exactly this name. Stored names are lower case, so `wanted`
// must be too. A missing attribute and one without a value both give "".
QString HtmlTokenizer::Token::attribute(const QString& wanted) const {
    for (const Attribute& a : attributes)
        if (a.name == wanted) return a.value;
    return {};
}

// Each call returns one token and moves m_pos past it. When only a cut-off tag remains, the loop
// ends and End is returned.
HtmlTokenizer::Token HtmlTokenizer::next() {
    const QStringView t = m_text;
    const qsizetype n = t.size();
    while (m_pos < n) {
        const qsizetype start = m_pos;
        if (t[m_pos] != '<') {
            // A text token runs up to the next "<" or to the end.
            const qsizetype lt = t.indexOf(u'<', m_pos);
            m_pos = lt < 0 ? n : lt;
            Token token;
            token.type = Token::Text;
            token.text = t.sliced(start, m_pos - start);
            return token;
        }
        // A comment, a declaration or processing instruction.
        if (t.sliced(m_pos).startsWith(u"<!--")) {
            // An unclosed comment swallows the rest of the text.
            const qsizetype close = t.indexOf(u"-->", m_pos + 4);
            m_pos = close < 0 ? n : close + 3;
            Token token;
            token.type = Token::Comment;
            return token;
        }
        // "<!..." and "<?..." run to the first ">", with no regard for quotes.
        if (m_pos + 1 < n && (t[m_pos + 1] == '!' || t[m_pos + 1] == '?')) {
            const qsizetype close = t.indexOf(u'>', m_pos);
            m_pos = close < 0 ? n : close + 1;
            Token token;
            token.type = Token::Declaration;
            return token;
        }
        const bool end = m_pos + 1 < n && t[m_pos + 1] == '/';
        qsizetype i = m_pos + (end ? 2 : 1);
        // In "a < b", the "<" is not followed by a letter, so "< b" becomes a text token.
        if (i >= n || !isLetter(t[i])) {
            // A "<" that opens no tag is text.
            const qsizetype lt = t.indexOf(u'<', m_pos + 1);
            m_pos = lt < 0 ? n : lt;
            Token token;
            token.type = Token::Text;
            token.text = t.sliced(start, m_pos - start);
            return token;
        }
        Token token;
        token.type = end ? Token::EndTag : Token::StartTag;
        const qsizetype nameStart = i;
        // The name stops at a space, ">" or "/", so "<br/>" gives "br".
        while (i < n && !isSpace(t[i]) && t[i] != '>' && t[i] != '/')
            ++i;
        token.name = t.sliced(nameStart, i - nameStart).toString().toLower();
        // Attributes up to the closing ">".
        bool closed = false;
        while (i < n) {
            // A "/" between attributes is skipped, so self-closing tags come out as plain start
            // tags.
            while (i < n && (isSpace(t[i]) || t[i] == '/'))
                ++i;
            if (i >= n) break;
            if (t[i] == '>') {
                closed = true;
                ++i;
                break;
            }
            const qsizetype an = i;
            while (i < n && !isSpace(t[i]) && t[i] != '=' && t[i] != '>' && t[i] != '/')
                ++i;
            // A character that cannot begin a name, such as "=", is stepped over one at a time.
            if (i == an) { // a stray "=" or similar
                ++i;
                continue;
            }
            Attribute attribute;
            attribute.name = t.sliced(an, i - an).toString().toLower();
            while (i < n && isSpace(t[i]))
                ++i;
            if (i < n && t[i] == '=') {
                ++i;
                while (i < n && isSpace(t[i]))
                    ++i;
                qsizetype vs = i, ve;
                if (i < n && (t[i] == '"' || t[i] == '\'')) {
                    const QChar quote = t[i];
                    vs = i + 1;
                    const qsizetype q = t.indexOf(quote, vs);
                    // The loop ends with `closed` false, so the tag is dropped.
                    if (q < 0) {
                        i = n; // the value runs to the end: the tag is cut off
                        break;
                    }
                    ve = q;
                    i = q + 1;
                } else {
                    // An unquoted value ends at a space or ">" only, so "href=a/b" keeps "a/b".
                    while (i < n && !isSpace(t[i]) && t[i] != '>')
                        ++i;
                    ve = i;
                }
                attribute.value = DecodeCharacterReferences(t.sliced(vs, ve - vs));
            }
            // End tags are parsed in full, but their attributes are not kept.
            if (!end) token.attributes.append(std::move(attribute));
        }
        m_pos = i;
        // An unclosed tag leaves m_pos at the end, and the next loop test then returns End.
        if (closed) return token;
        // Cut off by the end of the text: dropped.
    }
    return Token{};
}
