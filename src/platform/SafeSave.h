#pragma once

#include "platform/PosixFile.h"

#include <QByteArrayView>
#include <QString>

// Saves a file whole or not at all. The bytes go to a working file in the target's folder,
// which takes the target's place only when every write, the flush to the disk and the close
// have succeeded. On any failure the target stays as it was, the working file is removed and
// errorString() says why (a full disk, a read-only file, a missing folder...).
//
// Wherever the file system allows it, the working file has no name until its last moment, so
// a process killed during a save leaves nothing behind; otherwise (and for the instant between
// naming it and renaming it over the target) it is named ".<name>.kvsave-<process id>-...",
// and the next save of the same file removes such files of processes that no longer run.
//
// A new file is readable and writable by its owner only (0600); a file that is replaced
// keeps its permissions. A symbolic link at the path is followed: the file it names is
// replaced. Anything else that is not a regular file is never replaced.
//
// Why not QSaveFile, which also writes beside the target and renames over it: it gives a new
// file the umask's permissions where ours are the owner's alone; it has no create-only mode
// (CreateNew must fail, without a window, when another copy made the file first); the working
// files of a process killed mid-save stay behind for ever; and it does not sync the folder
// after the rename, so a crash just after a save may still bring the old file back.
class SafeSave {
public:
    enum Mode {
        Replace,   // the file takes the path, whether or not a file is there
        CreateNew, // the file takes the path only if nothing is there (nameTaken() otherwise)
    };

    explicit SafeSave(const QString& path, Mode mode = Replace);
    ~SafeSave(); // cancels an uncommitted save
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;

    bool open();
    // Appends to the working file; after the first failure every further write fails too.
    bool write(QByteArrayView bytes);
    // Flushes the working file to the disk and puts it in place. False when anything failed
    // since open(), the target then being left as it was.
    bool commit();
    void cancel();

    QString errorString() const { return m_error; }
    // CreateNew: something was already at the path.
    bool nameTaken() const { return m_nameTaken; }

    // Whether working files may start without a name (the default). Switched off, every
    // working file is named from the start, as on file systems without unnamed files.
    static void allowUnnamedWorkingFiles(bool allowed);

private:
    bool fail(const QString& what, int error);
    bool openWorkingFile(unsigned mode);
    void removeLeftovers() const;
    QByteArray freeWorkingName() const;
    bool placeUnnamed();
    bool placeNamed();

    QString m_path;
    Mode m_mode;
    QByteArray m_target; // the native path that is replaced or created
    QByteArray m_folder;
    QByteArray m_name;
    QByteArray m_working; // the working file's name, when it has one
    Posix::UniqueFd m_fd;
    bool m_unnamed = false;
    bool m_failed = false;
    bool m_nameTaken = false;
    QString m_error;
};

// Writes `bytes` as the whole content of the file at `path` (see SafeSave). False, with the
// reason in `error`, when the file was not written; it is then as it was.
bool SaveWholeFile(const QString& path, QByteArrayView bytes, QString* error = nullptr,
                   SafeSave::Mode mode = SafeSave::Replace);

// Creates the folder, and any missing folder above it, for the owner only (0700). A folder
// that exists keeps its permissions. False when the path cannot be a folder.
bool MakePrivateFolder(const QString& path);

// Creates an empty file readable and writable by its owner only (0600) when nothing is at the
// path yet; True when a file is there afterwards.
bool CreatePrivateFile(const QString& path);
