/*
 * Shared JSON steps of the Chromium and Falkon importers. They read a profile file whole under a
 * size limit, parse it into its top object, and turn the named roots into the top folders of an
 * ImportedBookmarks. Each failure writes an error that starts with the file's path.
 */
#include "import/JsonImport.h"

#include "common/FileUtils.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace {
// Bookmark files of a hundred thousand entries stay well below this.
constexpr qint64 kMaxBytes = 256 * 1024 * 1024;
} // namespace

bool ReadSourceFile(const QString& path, QByteArray& bytes, QString& error) {
    QString why;
    if (ReadRegularFile(path, kMaxBytes, bytes, &why)) return true;
    error = path + QStringLiteral(" cannot be read: ") + why;
    return false;
}

bool ParseJsonObject(const QByteArray& bytes, const QString& file, QJsonObject& object,
                     QString& error) {
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    // A valid JSON array or scalar is refused too, with "no JSON object" as the reason.
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
        error = file + QStringLiteral(" is damaged or not a bookmarks file: ") +
                (parse.error != QJsonParseError::NoError ? parse.errorString()
                                                         : QStringLiteral("no JSON object"));
        return false;
    }
    object = doc.object();
    return true;
}

void AddJsonRoots(const QJsonObject& roots, std::initializer_list<JsonRoot> order, bool ownTitle,
                  const std::function<ImportedBookmark(const QJsonObject&)>& node,
                  ImportedBookmarks& out) {
    for (const JsonRoot& r : order) {
        const QJsonValue root = roots.value(QLatin1String(r.key));
        if (!root.isObject()) continue;
        ImportedBookmark folder = node(root.toObject());
        // The root is forced to be a folder whatever node built it as, so its children are kept; a
        // root that ends up empty is not added.
        folder.kind = ImportedBookmark::Folder;
        if (!ownTitle || folder.title.isEmpty()) folder.title = QString::fromLatin1(r.title);
        if (!folder.children.isEmpty()) out.root.children.append(folder);
    }
    DropRefusedBookmarks(out.root, out.refused);
}
