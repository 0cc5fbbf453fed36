/*
 * Converts between a link list and the bytes of a plain links file. ParseRecords walks the bytes
 * line by line and puts each nme= record from index 1 on, while Write emits every entry from index
 * 0, so a list written and read back lands one index higher.
 */
#include "links/LinksFormat.h"

#include "platform/FileText.h"

namespace {
// Needs at least four characters, which the length check in ParseRecords ensures; key must be
// lowercase.
bool isKey(const QString& line, const char* key) {
    for (int i = 0; i < 4; ++i)
        if (line.at(i).toLower() != QLatin1Char(key[i])) return false;
    return true;
}

// Only spaces are stripped; tabs stay.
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

int ParseRecords(const QByteArray& bytes, LinksList& list) {
    if (list.isEmpty()) list.resize(1);
    int count = 0;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype end = pos;
        while (end < bytes.size() && bytes.at(end) != '\r' && bytes.at(end) != '\n')
            ++end;
        // Each line on its own: a file saved by an older version may hold lines of both kinds.
        const QString line =
            trimSpaces(FileText::decode(QByteArrayView(bytes).sliced(pos, end - pos)));
        pos = end + 1;
        // CR LF counts as one break; a lone CR or LF also ends a line, and empty lines fall to the
        // length check.
        if (end < bytes.size() && bytes.at(end) == '\r' && pos < bytes.size() &&
            bytes.at(pos) == '\n')
            ++pos;
        if (line.size() < 4) continue;
        const QString value = line.mid(4);
        if (isKey(line, "nme=")) {
            // Example: "nme=A", "url=x", "nme=B" gives count 2, entry 1 = A with url x, entry 2 =
            // B, and the list is cut to 3 entries.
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
    return FileText::encode(text);
}

} // namespace LinksFormat
