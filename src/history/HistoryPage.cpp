#include "history/HistoryPage.h"

#include "common/FileUtils.h"
#include "history/HistoryFile.h"
#include "history/HistoryLock.h"
#include "history/HistoryRecord.h"
#include "platform/FileText.h"
#include "platform/SafeSave.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <limits>

using namespace HistoryFormat;

// Entries go into blocks of this many, each laid out and drawn only when near the view; a block
// out of view counts as this high (a line of 1.5 times the normal size, 24 pixels).
#define KV_BLOCK_ENTRIES 200
#define KV_BLOCK_HEIGHT "4800px;"
// In the LaterBlocksByScript form, the blocks past this many are data blocks (the first screen
// and well beyond it are markup). Their text cannot end early: every "<" of an address or a
// title is written as "&lt;".
#define KV_MARKUP_BLOCKS 5
#define KV_DATA_BLOCK "<div class=\"later\"><script type=\"text/x-kelvane-entries\">"
#define KV_DATA_BLOCK_END "</ol></div></script></div>\r\n"
// A data block not yet put into the list holds its block's place (as high as a block out of
// view) with nothing in it to lay out or draw, even when a selection covers it.
#define KV_DATA_BLOCK_STYLE                                                                        \
    "<style type=\"text/css\">div.later {height: " KV_BLOCK_HEIGHT "}</style>"
// How far above and below the view a data block is put into the list: half a block.
#define KV_NEAR_VIEW "2400px"

namespace {

// HTML text and attribute escaping of UTF-8 text; control characters become spaces. A field
// of an older file that is not UTF-8 is converted from its single-byte code page first.
void appendEscaped(QByteArray& out, QByteArrayView text) {
    static const auto plain = [] {
        std::array<bool, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[size_t(b)] =
                b >= 0x20 && b != 0x7F && b != '&' && b != '<' && b != '>' && b != '"' && b != '\'';
        return t;
    }();
    bool allPlain = true;
    bool ascii = true;
    for (const char c : text) {
        allPlain = allPlain && plain[static_cast<unsigned char>(c)];
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    QByteArray converted;
    if (!ascii && !FileText::isUtf8(text)) {
        FileText::appendAsUtf8(converted, text);
        text = converted;
    }
    if (allPlain) {
        out.append(text);
        return;
    }
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += b < 0x20 || b == 0x7F ? ' ' : c;
        }
    }
}

QByteArray escaped(const QString& text) {
    QByteArray out;
    appendEscaped(out, FileText::encode(text));
    return out;
}

} // namespace

HistoryPageText::HistoryPageText(const QString& userName, const QString& backgroundAddress,
                                 HistoryPageForm form, int listLength)
    : m_form(form) {
    static const char* const head[] = {
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">",
        "<html>",
        "<head>",
        "<title>KelvaneBrowser History</title>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">",
        "",
        "<style type=\"text/css\">",
        "<!--",
        "a:active {color: #00CC00; text-decoration: none;  cursor: default}",
        "a {color: #000099; text-decoration: none;  cursor: default}",
        "a:hover {color: #3333FF; text-decoration: underline;  cursor: hand}",
        "",
        // Readable on today's screens: sans-serif at the normal size (same lines as ever).
        "body {font: medium/1.5 sans-serif;",
        " scrollbar-face-color: #A7D3F6;",
        " scrollbar-shadow-color: #3333cc;",
        " scrollbar-highlight-color: white;",
        " scrollbar-3dlight-color: white;",
        " scrollbar-darkshadow-color: white;",
        " scrollbar-track-color: white;",
        " scrollbar-arrow-color: green",
        "}",
        // A long history is drawn a block of entries at a time, as it scrolls into view.
        // (The list's indent goes inside the blocks, where the numbers are drawn.)
        "ol {padding-left: 0} div.entries ol {margin: 0}",
        nullptr, // the blocks' rule
        "-->",
        "</style>",
        "",
        "</head>",
        ("<body bgcolor=\"white\" text=\"#0000FF\" link=\"#000000\" vlink=\"#00CC00\" "
         "alink=\"#5B5B5B\""),
    };
    // The numbers are drawn in the blocks' indent: 40 pixels hold three digits, a longer list
    // gets room for its longest number, its point and a space ("ch": a digit's width).
    const int digits = int(QByteArray::number(std::max(listLength, 1)).size());
    const QByteArray indent = digits <= 3 ? "40px" : QByteArray::number(digits + 2) + "ch";
    m_text.reserve(64 * 1024);
    for (const char* line : head) {
        if (line)
            m_text.append(line);
        else
            m_text += "div.entries {padding-left: " + indent +
                      "; content-visibility: auto; contain-intrinsic-size: auto " KV_BLOCK_HEIGHT
                      "}";
        m_text.append("\r\n");
    }
    m_text += "      background=\"" + escaped(backgroundAddress) +
              "\"oncontextmenu=\"return false\">\r\n";
    m_text += "\r\n";
    m_text += "Kelvane History for " + escaped(userName) + "<br><br>\r\n";
    m_text += "\r\n";
    m_text += "<font style=\"font: medium/1.5 sans-serif\" face=\"Verdana, Arial, Helvetica, "
              "sans-serif\">\r\n";
    m_text += "\r\n";
    m_text += "<ol>\r\n";
}

bool HistoryPageText::addRecord(const char* record) {
    const QByteArrayView address = HistoryFieldText(record + AddressOffset, AddressLength);
    const QByteArrayView title = HistoryFieldText(record + TitleOffset, TitleLength);
    if (address.isEmpty() || title.isEmpty()) return false;
    if (m_entries % KV_BLOCK_ENTRIES == 0) {
        if (m_entries > 0) m_text += m_inDataBlock ? KV_DATA_BLOCK_END : "</ol></div>\r\n";
        const bool wasDataBlock = m_inDataBlock;
        m_inDataBlock = m_form == HistoryPageForm::LaterBlocksByScript &&
                        m_entries >= KV_MARKUP_BLOCKS * KV_BLOCK_ENTRIES;
        if (m_inDataBlock && !wasDataBlock) m_text += KV_DATA_BLOCK_STYLE "\r\n";
        // Each block is a list of its own that starts at its first entry's number: the engine
        // does not count the entries of blocks it has not laid out.
        m_text += (m_inDataBlock ? KV_DATA_BLOCK "<div class=\"entries\"><ol start=\""
                                 : "<div class=\"entries\"><ol start=\"") +
                  QByteArray::number(m_entries + 1) + "\">\r\n";
    }
    m_text += "  <li> <a href=\"";
    appendEscaped(m_text, address);
    m_text += "\">";
    appendEscaped(m_text, title);
    m_text += "</a><br>\r\n";
    ++m_entries;
    return true;
}

QByteArray HistoryPageText::finish() {
    if (m_entries == 0)
        m_text += "  There are presently no History links. Please try \r\n"
                  "  again after you have visited a few pages.\r\n";
    else
        m_text += m_inDataBlock ? KV_DATA_BLOCK_END : "</ol></div>\r\n";
    if (m_inDataBlock) {
        // Puts each data block's markup into the list in its place once the block comes near
        // the view (scrolled to, or by a jump of the scroll bar), so the page's work is in
        // proportion to what is looked at, however long the history.
        m_text += "<script>(function () {\r\n"
                  "  var near = new IntersectionObserver(function (changes) {\r\n"
                  "    changes.forEach(function (change) {\r\n"
                  "      var block = change.target;\r\n"
                  "      if (!change.isIntersecting || !block.parentNode) return;\r\n"
                  "      near.unobserve(block);\r\n"
                  "      block.insertAdjacentHTML('beforebegin', block.firstChild.text);\r\n"
                  "      block.remove();\r\n"
                  "    });\r\n"
                  "  }, {rootMargin: '" KV_NEAR_VIEW " 0px'});\r\n"
                  "  document.querySelectorAll('div.later')\r\n"
                  "    .forEach(function (block) { near.observe(block); });\r\n"
                  "})();</script>\r\n";
    }
    m_text += "</ol>\r\n\r\n</body>\r\n</html>\r\n";
    return std::move(m_text);
}

QString BuildHistoryPage(const QString& historyFile, const QString& programFolder,
                         const QString& userName, const QString& backgroundAddress,
                         HistoryPageForm form) {
    // The file's record count (less its header) bounds the list's length.
    const qint64 records = QFileInfo(historyFile).size() / RecordLength - 1;
    HistoryPageText page(userName, backgroundAddress, form,
                         int(std::clamp<qint64>(records, 0, std::numeric_limits<int>::max())));
    if (!HistoryFile(historyFile).ScanNewestFirst([&page](const char* r) { page.addRecord(r); }))
        return QString();
    const QByteArray text = page.finish();

    // Another copy may take the same free name first: the file is created only if new.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString path =
            MakeTempFileName(programFolder, QStringLiteral("hst"), QStringLiteral("htm"));
        if (path.isEmpty()) return QString();
        SafeSave file(path, SafeSave::CreateNew);
        if (!(file.open() && file.write(text) && file.commit())) {
            if (file.nameTaken()) continue;
            return QString();
        }
        SetHistoryFileReadOnly(path);
        return path;
    }
    return QString();
}
