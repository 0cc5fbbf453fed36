/*
 * Turns an exported bookmark file into a submenu. DecodeFile picks the text encoding from a
 * byte-order mark or a meta charset, else uses the shared decoder. Parse feeds HtmlTokenizer
 * tokens into a Builder. A <DT> followed by <A> makes a bookmark, and one followed by <Hn> makes a
 * folder. <DL> descends under the last item added and </DL> climbs back, while <HR> inside the
 * list adds a separator. WithCrLf serves the caller's reformatting step.
 */
#include "bookmarks/NetscapeImport.h"

#include "bookmarks/HtmlTokenizer.h"
#include "platform/FileText.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace Netscape {

namespace {

// Only the first 64 KiB are scanned, read as Latin-1. A meta tag's charset attribute is tried,
// else charset= inside its content.
QString declaredCharset(const QByteArray& bytes) {
    const QString head = QString::fromLatin1(bytes.left(64 * 1024));
    HtmlTokenizer tokens(head);
    for (auto t = tokens.next(); t.type != HtmlTokenizer::Token::End; t = tokens.next()) {
        if (t.type != HtmlTokenizer::Token::StartTag || t.name != QLatin1String("meta")) continue;
        QString charset = t.attribute(QStringLiteral("charset"));
        if (charset.isEmpty()) {
            static const QRegularExpression re(
                QStringLiteral("charset\\s*=\\s*[\"']?([^\\s;\"']+)"),
                QRegularExpression::CaseInsensitiveOption);
            const auto m = re.match(t.attribute(QStringLiteral("content")));
            if (m.hasMatch()) charset = m.captured(1);
        }
        if (!charset.isEmpty()) return charset.trimmed();
    }
    return {};
}

// These names are left to the fallback decoder instead of being decoded by name.
bool isAnsi(const QString& name) {
    const QString n = name.toLower();
    return n == QLatin1String("windows-1253") || n == QLatin1String("cp1253");
}

// Holds the parse state. `parent` is the submenu now being filled, and `last` is the item most
// recently added.
struct Builder {
    explicit Builder(const TextMeasure& m) : measure(m) {}
    MenuModel model;
    const TextMeasure& measure;
    int parent = -1;
    int last = -1;
    bool listed = false;  // a list or an item has begun (a rule before that is the page's)
    bool inItem = false;  // after <DT>, before its link or heading
    bool inTitle = false; // inside the <A> or <Hn> of an item
    QString titleEnd;     // the end tag that closes it
    QString title;
    QString address;
    QString comment;
    bool folder = false;

    // Turns the collected title into an item. A folder gets no address or comment. The title text
    // is decoded and has its whitespace collapsed here, once.
    void finishTitle() {
        if (!inTitle) return;
        inTitle = false;
        MenuItemSpec item;
        item.parent = parent;
        item.caption = ShortCaption(DecodeCharacterReferences(title).simplified(), measure);
        item.description = folder ? QString() : address;
        item.comment = folder ? QString() : comment;
        item.image = Image;
        item.key = Key;
        last = model.add(item);
        title.clear();
    }
};

} // namespace

QString DecodeFile(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringDecoder::Utf16LE);
        // The two BOM bytes are skipped.
        return d.decode(QByteArrayView(bytes).sliced(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringDecoder::Utf16BE);
        return d.decode(QByteArrayView(bytes).sliced(2));
    }
    const QString charset = declaredCharset(bytes);
    if (!charset.isEmpty() && !isAnsi(charset)) {
        QStringDecoder decoder(charset.toLatin1().constData());
        // An unknown charset name falls through to the fallback.
        if (decoder.isValid()) return decoder.decode(bytes);
    }
    return FileText::decode(bytes);
}

// A line counts when it holds a non-space character, so "a\r\n\r\nb" gives 2.
MenuModel Parse(const QString& text, int& lineCount, const TextMeasure& measure) {
    lineCount = 0;
    bool content = false;
    for (const QChar c : text) {
        if (c == '\r' || c == '\n') {
            if (content) ++lineCount;
            content = false;
        } else if (!content && !c.isSpace()) {
            content = true;
        }
    }
    if (content) ++lineCount;

    Builder b(measure);
    HtmlTokenizer tokens(text);
    for (auto t = tokens.next(); t.type != HtmlTokenizer::Token::End; t = tokens.next()) {
        using Token = HtmlTokenizer::Token;
        if (t.type == Token::Text) {
            // Text outside a title, such as a <DD> description, is ignored.
            if (b.inTitle) b.title += t.text;
            continue;
        }
        if (t.type == Token::EndTag) {
            if (b.inTitle && t.name == b.titleEnd) {
                b.finishTitle();
            } else if (t.name == QLatin1String("dl")) {
                b.finishTitle();
                b.inItem = false;
                b.parent = b.model.parentOf(b.parent);
            }
            continue;
        }
        if (t.type != Token::StartTag) continue;
        const QString& name = t.name;
        if (name == QLatin1String("dt") || name == QLatin1String("dd")) {
            b.listed = true;
            b.finishTitle();
            b.inItem = name == QLatin1String("dt");
        } else if (name == QLatin1String("dl")) {
            b.listed = true;
            b.finishTitle();
            b.inItem = false;
            b.parent = b.last;
        } else if (name == QLatin1String("hr") && b.listed) {
            b.finishTitle();
            b.inItem = false;
            MenuItemSpec item;
            item.parent = b.parent;
            item.key = Key + QLatin1Char('s');
            item.separator = true;
            b.model.add(item);
        } else if (b.inItem && !b.inTitle &&
                   (name == QLatin1String("a") ||
                    (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6'))) {
            b.inTitle = true;
            b.inItem = false;
            b.folder = name != QLatin1String("a");
            b.titleEnd = name;
            b.address = b.folder ? QString() : t.attribute(QStringLiteral("href"));
            b.comment = b.folder ? QString() : t.attribute(QStringLiteral("title"));
            b.title.clear();
        }
    }
    // A title still open at the end of the text is kept.
    b.finishTitle();
    return std::move(b.model);
}

// Text that already holds CR LF is left alone: "a\nb" becomes "a\r\nb", but "a\r\nb\nc" is
// unchanged.
QByteArray WithCrLf(const QByteArray& bytes, bool& changed) {
    changed = !bytes.contains("\r\n") && bytes.contains('\n');
    if (!changed) return bytes;
    QByteArray out = bytes;
    out.replace("\n", "\r\n");
    return out;
}

} // namespace Netscape
