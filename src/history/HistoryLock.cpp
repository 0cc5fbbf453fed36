/*
 * Switches write permission on the history file by rewriting its permission bits from stat.
 * Writable adds owner read and write; read-only clears every write bit.
 */
#include "history/HistoryLock.h"

#include <QFile>
#include <sys/stat.h>

namespace {

bool changeMode(const QString& path, bool writable) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) return false;
    mode_t mode = st.st_mode & 07777;
    mode = writable ? (mode | S_IRUSR | S_IWUSR) : (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH));
    // Matching bits need no chmod call.
    return mode == (st.st_mode & 07777) || ::chmod(native.constData(), mode) == 0;
}

} // namespace

bool SetHistoryFileWritable(const QString& path) {
    return changeMode(path, true);
}
bool SetHistoryFileReadOnly(const QString& path) {
    return changeMode(path, false);
}
