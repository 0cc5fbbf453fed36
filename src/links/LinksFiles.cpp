/*
 * Loads and saves link lists through the library's data-file calls and keeps the default and
 * current links file paths, storing the default in the user setting. LoadLinks runs fixed stages
 * (default file, open, format check, read, parse) and records in m_lastLoad where it stopped,
 * since its 0 result alone cannot tell an empty file from a failure. SaveLinks may ask and open
 * the save dialog through ChooseLinksFile when no path is given, then writes plain or scrambled
 * text; errors go to the optional ErrorSink, 010B for loads and 010E for saves.
 */
#include "links/LinksFiles.h"

#include "bookmarks/BookmarkLines.h"
#include "links/DefaultLinksFile.h"
#include "links/LinksFileDialog.h"
#include "links/LinksFormat.h"
#include "platform/DataFiles.h"
#include "platform/KVLibrary.h"
#include "platform/KvError.h"
#include "platform/MessageBox.h"
#include "platform/SafeSave.h"
#include "platform/SettingsSchema.h"

#include <QDir>
#include <QFile>

namespace {
const QString kBr = QStringLiteral("\n");
const QString kExt = LinksFormat::FormatName;
} // namespace

LinksFiles::LinksFiles(KVLibrary& library, MessageBox& messages, LinksFileDialog& dialog,
                       QString programFolder, QString userKey, ErrorSink reportError)
    : m_library(library), m_messages(messages), m_dialog(dialog),
      m_programFolder(std::move(programFolder)), m_userKey(std::move(userKey)),
      m_reportError(std::move(reportError)) {}

int LinksFiles::LoadLinks(LinksList& list, const QString& path) {
    // Set before each stage that can fail, so an early return leaves in m_lastLoad the stage that
    // stopped the load.
    m_lastLoad = LoadResult::NoDefaultFile;
    // A false result ends the load with 0 and NoDefaultFile.
    if (!EnsureDefaultFile(path, QStringLiteral("CUSTOM"), m_programFolder, m_messages)) return 0;

    QString readPath = path;
    QString format;
    int kind = 0;
    bool ok = false;
    m_library.OpenDataFile(readPath, format, kind, ok);
    m_lastLoad = LoadResult::Unusable;
    if (!ok) return 0;

    // A prefix match: any format value starting with the format name passes here, while
    // IsLinksFile asks for equality.
    if (!format.startsWith(kExt)) {
        m_lastLoad = LoadResult::NotLinksFile;
        // Only the default file is forgotten; another file being bad says nothing about it.
        ShowInvalidLinksFile(path == m_defaultLinksFile);
        return 0;
    }

    // A scrambled file is opened in memory: its plain content never touches the disk.
    QByteArray bytes;
    QString failure;
    // Uses the format and kind found by OpenDataFile; failure receives the reason, which is passed
    // to the error sink.
    const bool read = m_library.dataFiles().ReadDataFile(path, bytes, format, kind, &failure);
    if (!read) {
        m_lastLoad = LoadResult::ReadError;
        if (m_reportError) m_reportError(QStringLiteral("010B"), KvErrors::PathFileAccess, failure);
        return 0;
    }
    const int count = LinksFormat::ParseRecords(bytes, list);
    // Zero links ends as Unreadable only when BookmarkLines::HeaderOnly returns false; otherwise
    // the load counts as Loaded with 0.
    if (count == 0 && !BookmarkLines::HeaderOnly(bytes)) {
        // Text, but no link could be read from it: a save must not replace it with nothing.
        m_lastLoad = LoadResult::Unreadable;
        if (m_reportError)
            m_reportError(QStringLiteral("010B"), KvErrors::PathFileAccess,
                          QStringLiteral("No link can be read from the file ") + path +
                              QStringLiteral("; it is left as it is."));
        return 0;
    }
    m_lastLoad = LoadResult::Loaded;
    return count;
}

bool LinksFiles::SaveLinks(const LinksList& list, QString path, bool scrambled,
                           bool askWhenNoFile) {
    QString header = LinksFormat::Header(m_library.GetProfileUserName());
    if (path.isEmpty()) {
        // With askWhenNoFile false the dialog opens at once; otherwise only a Yes goes on, and any
        // other answer returns false with nothing written.
        if (askWhenNoFile &&
            m_messages.show(QStringLiteral("You don't have a Link file loaded.") + kBr +
                                QStringLiteral("Would you like to save this Link in") + kBr +
                                QStringLiteral("a Link file?"),
                            MessageBox::Question, kTitleInfo,
                            MessageBox::YesNo) != MessageBox::AnswerYes)
            return false;
        path = ChooseLinksFile(scrambled);
        if (path.isEmpty()) return false;
        // makeCurrent is false: the current file changes only when the user makes this path the
        // default.
        OfferDefaultLinksFile(path, false);
        // The suffix depends only on whether any default file is set once the offer is answered,
        // including a path that has just become the default.
        if (!m_defaultLinksFile.isEmpty()) header += QStringLiteral(" (alternate file)");
    }

    const QByteArray bytes = LinksFormat::Write(list, header);
    // A file that is already scrambled stays scrambled, under its own name.
    const bool overScrambled = !scrambled && DataFiles::IsScrambled(path);
    // Plain text is written only when no scrambled save was asked for and the target is not
    // scrambled.
    if (!scrambled && !overScrambled) return writePlain(path, bytes);

    const QString key = m_library.GetScrambleKey();
    // No key: the save ends with false and nothing is reported.
    if (key.isEmpty()) return false;
    // Example: a scrambled save to "links.ndf4" writes "links.ndf4s", while a path already ending
    // in 's' or an existing scrambled file keeps its name.
    const QString target = (overScrambled || path.endsWith(u's')) ? path : path + u's';
    return writeScrambled(target, bytes, key);
}

void LinksFiles::saveError(int number, const QString& description) {
    if (m_reportError) m_reportError(QStringLiteral("010E"), number, description);
}

bool LinksFiles::writePlain(const QString& path, const QByteArray& bytes) {
    QString error;
    if (SaveWholeFile(path, bytes, &error)) return true;
    saveError(KvErrors::PathFileAccess, error);
    return false;
}

// Sealed in memory and written whole over the target: no plain copy reaches the disk and no
// other file is touched.
bool LinksFiles::writeScrambled(const QString& target, const QByteArray& bytes,
                                const QString& key) {
    QString error;
    if (m_library.SaveScrambledDataFile(key, target, bytes, error)) return true;
    saveError(KvErrors::PathFileAccess, error);
    return false;
}

QString LinksFiles::ChooseLinksFile(bool scrambled) {
    const QString defaultExt = scrambled ? kExt + u's' : kExt;
    LinksFileDialog::Request request;
    request.save = true;
    request.title = QStringLiteral("Save to Link File As...");
    // The filter offers only the file type asked for, followed by all files.
    request.filter = scrambled ? QStringLiteral("Encrypted Link Files (*.") + kExt +
                                     QStringLiteral("s)|*.") + kExt + QStringLiteral("s|")
                               : QStringLiteral("Link Files (*.") + kExt + QStringLiteral(")|*.") +
                                     kExt + QStringLiteral("|");
    request.filter += QStringLiteral("All Files (*.*)|*.*|");
    request.defaultExtension = defaultExt;
    const QString chosen = m_dialog.choose(request);
    if (chosen.isEmpty()) return {};
    const QString ext = KVLibrary::SplitFileExtension(chosen, false);
    // ndf, ndf4 and ndf4s pass silently; any other extension, or none, only brings up the notice.
    if (ext != kExt && ext != kExt + u's' && ext != QStringLiteral("ndf")) {
        m_messages.show(QStringLiteral("Your Links file will be saved with the default extension") +
                            kBr + QStringLiteral("for Kelvane ") +
                            (scrambled ? QStringLiteral("Encrypted Links (.") + kExt + "s)."
                                       : QStringLiteral("Links (.") + kExt + ")."),
                        MessageBox::Information, kTitleInfo);
    }
    // The returned path always ends in '.' and defaultExt, e.g. ".ndf4s" for a scrambled save,
    // even when the chosen extension was accepted above.
    return KVLibrary::SplitFileExtension(chosen, true) + u'.' + defaultExt;
}

QString LinksFiles::ChooseLinksFileToOpen() {
    LinksFileDialog::Request request;
    request.save = false;
    request.title = QStringLiteral("Choose a Link File to ") + QStringLiteral("Open");
    request.filter = QStringLiteral("Link Files (*.") + kExt + QStringLiteral("; *.") + kExt +
                     QStringLiteral("s; *.qvx)|*.") + kExt + QStringLiteral(";*.") + kExt +
                     QStringLiteral("s;*.qvx|All Files (*.*)|*.*|");
    return m_dialog.choose(request);
}

bool LinksFiles::IsLinksFile(const QString& path) {
    QString readPath = path;
    QString format;
    int kind = 0;
    bool ok = false;
    m_library.OpenDataFile(readPath, format, kind, ok);
    return ok && format == kExt;
}

void LinksFiles::ShowInvalidLinksFile(bool isDefault) {
    // For the default file, both remembered paths are cleared and the user setting is written
    // empty, so no invalid default stays stored.
    if (isDefault) {
        m_messages.show(QStringLiteral("Your default Link file is invalid.") + kBr +
                            QStringLiteral("Please load another from the") + kBr +
                            QStringLiteral("Customize Links dialog box."),
                        MessageBox::Information, kTitleInfo);
        m_defaultLinksFile.clear();
        m_currentLinksFile.clear();
        Settings::Write(m_library, Settings::UserLinksFile, m_userKey, QString());
    } else {
        m_messages.show(QStringLiteral("The file you chose was not a valid") + kBr +
                            QStringLiteral("Kelvane Links file. ") + kBr + kBr +
                            QStringLiteral("Please try again."),
                        MessageBox::Information, kTitleInfo);
    }
}

void LinksFiles::OfferDefaultLinksFile(const QString& path, bool makeCurrent) {
    // Paths are compared exactly: file names differ by letter case here.
    if (path == m_defaultLinksFile) return;
    // Yes makes the path default and current at once and stores it in the user setting.
    if (m_messages.show(QStringLiteral("Use this Link file as your") + kBr +
                            QStringLiteral("Default Link file?"),
                        MessageBox::Question, kTitleInfo,
                        MessageBox::YesNo) == MessageBox::AnswerYes) {
        m_defaultLinksFile = path;
        m_currentLinksFile = path;
        Settings::Write(m_library, Settings::UserLinksFile, m_userKey, path);
    }
    // makeCurrent sets the current file even after No; without it, a No leaves the current file
    // unchanged.
    if (makeCurrent) m_currentLinksFile = path;
}
