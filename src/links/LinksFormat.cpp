#include "links/LinksFormat.h"

#include <QHash>
#include <QStringDecoder>
#include <array>

namespace {
// windows-1253 as two tables built once from the system's converter. A byte the converter
// passes through unchanged reads back as the same byte, so a load and save keep it.
struct CodePage {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode;

    CodePage() {
        QStringDecoder decoder("windows-1253");
        for (int b = 0; b < 256; ++b) {
            char16_t u = b < 0x80 ? char16_t(b) : char16_t(0xFFFD);
            if (b >= 0x80 && decoder.isValid()) {
                const QString s = decoder.decode(QByteArray(1, char(b)));
                if (s.size() == 1) u = s.at(0).unicode();
            }
            toUnicode[size_t(b)] = u;
            if (u != 0xFFFD) fromUnicode.insert(u, char(b));
        }
    }
};

const CodePage& codePage() {
    static const CodePage table;
    return table;
}

bool isKey(const QString& line, const char* key) {
    for (int i = 0; i < 4; ++i)
        if (line.at(i).toLower() != QLatin1Char(key[i])) return false;
    return true;
}

QString trimSpaces(const QString& s) {
    qsizetype start = 0, end = s.size();
    while (start < end && s.at(start) == u' ')
        ++start;
    while (end > start && s.at(end - 1) == u' ')
        --end;
    return s.mid(start, end - start);
}

QString oneLine(QString value) {
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}
} // namespace

namespace LinksFormat {

QString Header(const QString& userName) {
    return QStringLiteral("Quorvex Kelvane Browser <User Links for ") + userName + u'>';
}

QString DecodeText(const QByteArray& bytes) {
    const auto& table = codePage().toUnicode;
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(table[uchar(bytes[i])]);
    return text;
}

QByteArray EncodeText(const QString& text) {
    const auto& table = codePage().fromUnicode;
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            bytes.append(char(c.unicode()));
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
        const auto it = table.constFind(c.unicode());
        bytes.append(it != table.cend() ? it.value() : '?');
    }
    return bytes;
}

int ParseRecords(const QByteArray& bytes, LinksList& list) {
    if (list.isEmpty()) list.resize(1);
    const QString text = DecodeText(bytes);
    int count = 0;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = pos;
        while (end < text.size() && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        const QString line = trimSpaces(text.mid(pos, end - pos));
        pos = end + 1;
        if (end < text.size() && text.at(end) == u'\r' && pos < text.size() &&
            text.at(pos) == u'\n')
            ++pos;
        if (line.size() < 4) continue;
        const QString value = line.mid(4);
        if (isKey(line, "nme=")) {
            ++count;
            // A new entry starts empty: nothing of an earlier list shows through.
            if (count < list.size())
                list[count] = LinkEntry{value, {}, {}};
            else
                list.append(LinkEntry{value, {}, {}});
        } else if (isKey(line, "url=")) {
            list[count].url = value;
        } else if (isKey(line, "tip=")) {
            list[count].tip = value;
        }
    }
    list.resize(count + 1);
    return count;
}

QByteArray Write(const LinksList& list, const QString& header) {
    QString text = oneLine(header) + QStringLiteral("\r\nformat=") + FormatName +
                   QStringLiteral("\r\nparam=\r\ntag=\r\n\r\n");
    for (const LinkEntry& e : list) {
        text += QStringLiteral("nme=") + oneLine(e.name) + QStringLiteral("\r\nurl=") +
                oneLine(e.url) + QStringLiteral("\r\ntip=") + oneLine(e.tip) +
                QStringLiteral("\r\n");
    }
    return EncodeText(text);
}

} // namespace LinksFormat
