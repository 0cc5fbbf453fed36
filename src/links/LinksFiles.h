#pragma once

#include "links/LinkEntry.h"

#include <QString>
#include <functional>

class KVLibrary;
class LinksFileDialog;
class MessageBox;

// Loading and saving links files, the save dialog, and the user's default links file
// (setting "User Links File" of the user key). One object per process, shared by every links
// bar and links editor.
class LinksFiles {
public:
    // How the last LoadLinks ended.
    enum class LoadResult {
        Loaded,        // the file was read (it may hold no links)
        NoDefaultFile, // the built-in default file could not be written
        Unusable,      // missing, unreadable, or a scrambled file that does not open
        NotLinksFile,  // its "format=" value does not start with "ndf4"
        ReadError,     // reading failed half-way (reported as 010B)
        Unreadable,    // it holds text, but no link could be read from it (reported as 010B)
    };
    // Unexpected errors: location code, error number, description.
    using ErrorSink =
        std::function<void(const QString& locationCode, int number, const QString& description)>;

    LinksFiles(KVLibrary& library, MessageBox& messages, LinksFileDialog& dialog,
               QString programFolder, QString userKey, ErrorSink reportError);

    // DefaultLinksFile: the user's default links file (set at start-up).
    const QString& defaultLinksFile() const { return m_defaultLinksFile; }
    void setDefaultLinksFile(const QString& path) { m_defaultLinksFile = path; }
    // CurrentLinksFile: the file the list was last loaded from or saved to ("" for none).
    const QString& currentLinksFile() const { return m_currentLinksFile; }
    void setCurrentLinksFile(const QString& path) { m_currentLinksFile = path; }

    // Reads the links file into `list` (entry 0 is kept). Returns the number of entries read,
    // 0 when nothing could be read. The built-in default file is written first when it is the
    // file asked for and missing.
    int LoadLinks(LinksList& list, const QString& path);
    LoadResult lastLoadResult() const { return m_lastLoad; }

    // Writes `list` from index 0. An empty path asks (when askWhenNoFile) and opens the save
    // dialog. A scrambled save leaves one file, the chosen name ending in "s"; the plain text
    // never lies beside it. A save over a scrambled file keeps it scrambled. The old file stays
    // whole until the new one is complete. True when a file was written.
    bool SaveLinks(const LinksList& list, QString path, bool scrambled, bool askWhenNoFile);

    // The save dialog: the chosen path with extension "ndf4" (or "ndf4s"), "" when cancelled.
    QString ChooseLinksFile(bool scrambled);
    // The open dialog of the links editor: the chosen path, "" when cancelled.
    QString ChooseLinksFileToOpen();

    // Whether the file opens (plain or scrambled) and its "format=" value is exactly "ndf4".
    bool IsLinksFile(const QString& path);

    // Tells the user that a links file is not valid; for the default file also forgets it.
    void ShowInvalidLinksFile(bool isDefault);
    // Asks whether `path` becomes the default links file.
    void OfferDefaultLinksFile(const QString& path, bool makeCurrent);

private:
    bool writePlain(const QString& path, const QByteArray& bytes);
    bool writeScrambled(const QString& target, const QByteArray& bytes, const QString& key);
    void saveError(int number, const QString& description);

    KVLibrary& m_library;
    MessageBox& m_messages;
    LinksFileDialog& m_dialog;
    QString m_programFolder;
    QString m_userKey;
    ErrorSink m_reportError;
    QString m_defaultLinksFile;
    QString m_currentLinksFile;
    LoadResult m_lastLoad = LoadResult::Loaded;
};
