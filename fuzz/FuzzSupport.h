#pragma once

// What the fuzz targets share: the input as bytes or text, a private folder for the files a
// target must write, and checks of what a parser promises (a failed check is a finding).

#include "platform/KVLibrary.h"
#include "platform/LibraryUi.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A promise the code under test does not keep: printed, then the run aborts (libFuzzer keeps
// the input as a finding; the corpus replay fails its test).
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__,          \
                         __LINE__);                                                                \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace Fuzz {

inline QByteArray Bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input as UTF-8 text (what a page or a command line hands over).
inline QString Text(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A folder of this process's own, removed when the process ends; with a trailing "/".
inline const QString& Folder() {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kelvane-fuzz-XXXXXX"));
    static const QString path = dir.path() + QLatin1Char('/');
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        std::abort();
    }
    return path;
}

// Replaces the file at `path` (even a read-only one) with the bytes.
inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

// Answers every question Yes (so the commands behind a question run too) and keeps nothing.
class YesMessageBox : public MessageBox {
public:
    Answer show(const QString& text, Icon, const QString&, Buttons buttons,
                DefaultButton) override {
        shownCharacters += text.size();
        return (buttons == YesNo || buttons == YesNoCancel) ? AnswerYes : AnswerOk;
    }
    qint64 shownCharacters = 0;
};

// A settings store in the private folder with the support library over it, quiet windows and
// one profile, "Default".
struct Library {
    Library() : store(Folder() + QStringLiteral("registry.db")), library(store, ui) {
        if (!store.open() || !library.CreateProfile(QStringLiteral("Default"))) {
            std::fprintf(stderr, "no settings store\n");
            std::abort();
        }
    }
    SettingsStore store;
    QuietLibraryUi ui;
    KVLibrary library;
};

} // namespace Fuzz
