/*
 * Serves the program's built-in pages and pictures from Qt resources for "res" addresses whose
 * host is kLibrary. table() builds a list once, mapping lower-case paths to a MIME type and a
 * resource path. lookup checks the scheme and host without case and lowercases the path. It then
 * returns the first entry that matches exactly or, for entries marked below, as a prefix, reading
 * the whole resource file. customPicture builds such an address under "/custom/" and keeps the
 * bytes only when the matched entry is PNG.
 */
#include "pagecontrol/BuiltinPages.h"

#include "pagecontrol/Schemes.h"
#include "platform/Resources.h"

#include <QFile>

namespace {
const QString kLibrary = QStringLiteral("kv30plus.dll");
const QByteArray kHtml = "text/html; charset=utf-8";
const QByteArray kCss = "text/css; charset=utf-8";
const QByteArray kPng = "image/png";
} // namespace

// EnsureResources runs on every call, before the function-local static table is built on the first
// call and reused afterwards.
const QList<BuiltinPages::Entry>& BuiltinPages::table() {
    EnsureResources();
    static const QList<Entry> entries{
        {QStringLiteral("/blank.htm"), kHtml, QStringLiteral(":/pages/blank.htm")},
        {QStringLiteral("/gohome.htm"), kHtml, QStringLiteral(":/pages/gohome.htm")},
        {QStringLiteral("/kvwinfo.htm"), kHtml, QStringLiteral(":/pages/kvwinfo.htm")},
        {QStringLiteral("/kvwinfo2.htm"), kHtml, QStringLiteral(":/pages/kvwinfo2.htm")},
        {QStringLiteral("/kelvane.css"), kCss, QStringLiteral(":/pages/kelvane.css")},
        {QStringLiteral("/custom/rid_wilogo"), kPng, QStringLiteral(":/pictures/rid_wilogo.png")},
        {QStringLiteral("/custom/rid_logo"), kPng, QStringLiteral(":/pictures/rid_logo.png")},
        {QStringLiteral("/custom/rid_normal"), kPng, QStringLiteral(":/pictures/rid_normal.png")},
        {QStringLiteral("/custom/rid_busy"), kPng, QStringLiteral(":/pictures/rid_busy.png")},
        {QStringLiteral("/custom/rid_download"), kPng,
         QStringLiteral(":/pictures/rid_download.png")},
        // Folder and page icons of the generated bookmark page (PNG data under the old names).
        {QStringLiteral("/gifs/fold.gif"), kPng, QStringLiteral(":/pictures/fold.png")},
        {QStringLiteral("/gifs/open.gif"), kPng, QStringLiteral(":/pictures/open.png")},
        {QStringLiteral("/gifs/list.gif"), kPng, QStringLiteral(":/pictures/list.png")},
        // The program's own site. Its addresses are built by appending to the site address:
        // "help", "err_codes/" + code, "browser/support/extra/info.php?url=...", version + "/".
        {QStringLiteral("/site/"), kHtml, QStringLiteral(":/pages/site/index.htm")},
        {QStringLiteral("/site/index.htm"), kHtml, QStringLiteral(":/pages/site/index.htm")},
        {QStringLiteral("/site/browser/"), kHtml, QStringLiteral(":/pages/site/index.htm")},
        {QStringLiteral("/site/help"), kHtml, QStringLiteral(":/pages/site/help.htm")},
        {QStringLiteral("/site/browser/support/extra/info.php"), kHtml,
         QStringLiteral(":/pages/site/instructions.htm")},
        {QStringLiteral("/site/err_codes/"), kHtml, QStringLiteral(":/pages/site/errors.htm"),
         true},
        {QStringLiteral("/site/update/"), kHtml, QStringLiteral(":/pages/site/update.htm"), true},
        {QStringLiteral("/site/releases.htm"), kHtml, QStringLiteral(":/pages/site/releases.htm")},
        {QStringLiteral("/site/security.htm"), kHtml, QStringLiteral(":/pages/site/security.htm")},
        {QStringLiteral("/site/support.htm"), kHtml, QStringLiteral(":/pages/site/support.htm")},
        {QStringLiteral("/site/engines.htm"), kHtml, QStringLiteral(":/pages/site/engines.htm")},
    };
    return entries;
}

// Query and fragment never reach the comparison, since url.path() holds neither.
std::optional<BuiltinPages::Content> BuiltinPages::lookup(const QUrl& url) {
    if (url.scheme().compare(Schemes::Res, Qt::CaseInsensitive) != 0) return std::nullopt;
    if (url.host().compare(kLibrary, Qt::CaseInsensitive) != 0) return std::nullopt;
    // Entry paths are stored in lower case, so lowering only the request makes the match
    // case-blind; "/Site/Help" finds the "/site/help" entry.
    const QString path = url.path().toLower();
    // Entries are tried in table order and the first match wins. "/site/" has no below flag, so
    // only itself matches, and "/site/foo" finds nothing.
    for (const Entry& entry : table()) {
        // An entry matches when the paths are equal, or when it is marked below and the request
        // path starts with it. For example, "/site/err_codes/404" is not equal to any entry but
        // starts with "/site/err_codes/", so errors.htm is served.
        if (entry.path != path && !(entry.below && path.startsWith(entry.path))) continue;
        QFile file(entry.resource);
        // A matched entry whose resource cannot be opened gives nothing at once; later entries are
        // not tried.
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return Content{entry.mimeType, file.readAll()};
    }
    return std::nullopt;
}

std::optional<BuiltinPages::Content> BuiltinPages::lookup(const QString& address) {
    return lookup(QUrl(address));
}

// The name is appended as given and lookup lowercases the path, so "RID_BUSY" finds the same
// picture as "rid_busy".
QByteArray BuiltinPages::customPicture(const QString& name) {
    const std::optional<Content> content =
        lookup(QStringLiteral("res://") + kLibrary + QStringLiteral("/custom/") + name);
    // Only a PNG entry yields bytes. A missing picture or any other type yields an empty array.
    return content && content->mimeType == kPng ? content->data : QByteArray();
}
