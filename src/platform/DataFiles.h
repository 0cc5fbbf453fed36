#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>

// The program's data files (bookmarks, links) in their plain or scrambled form. The scrambled
// form is the plain file sealed with libsodium's secretbox under a per-user key kept in a
// key file (mode 0600) beside the settings store; the key never goes into settings or logs.
//
// Scrambled file layout: the magic line, then a 24-byte nonce, then the sealed plain bytes.
class DataFiles {
public:
    static inline const QByteArray Magic = QByteArrayLiteral("KELVANE-SCRAMBLED-1\r\n");
    static constexpr int ScrambledKind = -2;
    static constexpr int PlainKind = 0;

    // keyFile empty: "scramble.key" in the folder of the settings store.
    explicit DataFiles(QString keyFile = {});
    ~DataFiles();

    // Looks at a data file. ok is False when the file cannot be used (missing, unreadable, a
    // scrambled file that does not open with our key or is cut short). format is the value of
    // the file's "format=" line; kind is -2 for a scrambled file. `path` stays as it is: the
    // content of a scrambled file is opened in memory only (ReadDataFile), never written out.
    void OpenDataFile(QString& path, QString& format, int& kind, bool& ok);
    // The same, with the file's plain content in `bytes`. False, with the reason in `error`,
    // when the file cannot be used.
    bool ReadDataFile(const QString& path, QByteArray& bytes, QString& format, int& kind,
                      QString* error = nullptr);
    // Finishes with the plain working copy of `path` from ScrambleDataFile; for a file from
    // OpenDataFile there is nothing to finish (ok is True).
    void CloseDataFile(const QString& path, bool& ok);
    // Removes the plain working copies that earlier versions of the program left behind when
    // they were ended while a scrambled file was open or being saved: the temporary folder's
    // "kelvane-plain-*" files of this user and the ".kvbmk-*" files of `folders`.
    static int RemoveOldPlainCopies(const QStringList& folders);
    // The key text ("" when no key can be had: nothing is then scrambled). Created at first use.
    QString GetScrambleKey();
    // Seals the plain file at `path` into `path` + "s" (written whole or not at all); on
    // success `path` names the scrambled file and the plain file is the working copy that
    // CloseDataFile removes.
    void ScrambleDataFile(const QString& key, QString& path, bool& ok);
    // Seals `plain` in memory and saves the sealed bytes as `target`, whole or not at all: no
    // plain copy touches the disk. False, with the reason in `error`, when nothing was written.
    bool SaveScrambled(const QString& key, const QString& target, const QByteArray& plain,
                       QString& error);
    // The extension of the file name (without the point), or the path without its extension.
    static QString SplitFileExtension(const QString& path, bool wantPathWithoutExtension);

    static bool IsScrambled(const QString& path);
    // The value of the "format=" line among the first lines of a file's content.
    static QString FormatOf(QByteArrayView bytes);

private:
    QByteArray keyBytes(bool create);
    // The scrambled form of `plain`; empty when the key text is no key.
    static QByteArray seal(const QString& key, const QByteArray& plain);

    QString m_keyFile;
    QHash<QString, QString> m_workingCopies; // the path a caller holds -> plain copy to remove
};
