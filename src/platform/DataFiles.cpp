/*
 * Reads and writes the program's data files, either plain or sealed in a libsodium secret box
 * under a key file kept in the settings store's folder. A sealed file is Magic, then the nonce,
 * then the box. ReadDataFile tells the two kinds apart by that prefix, and FormatOf finds the
 * "format=" line in either. ScrambleDataFile writes a sealed file beside a plain one and records
 * the plain path under the sealed path, for CloseDataFile or the destructor to remove.
 */
#include "platform/DataFiles.h"

#include "platform/SafeSave.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sodium.h>
#include <unistd.h>

namespace {
// The key file must hold exactly this many bytes, and key text must have twice as many hex digits.
constexpr int kKeyBytes = crypto_secretbox_KEYBYTES;

// The first lines of a file: where its "format=" line stands.
constexpr int kFormatLines = 64;
constexpr int kFormatLineLength = 4096;

QString formatOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return DataFiles::FormatOf(f.read(kFormatLines * kFormatLineLength));
}

QByteArray keyFromText(const QString& text) {
    const QByteArray bytes = QByteArray::fromHex(text.toLatin1());
    // The round trip catches what fromHex would silently skip: a non-hex character, odd length or
    // spaces make the re-encoded text differ.
    return (bytes.size() == kKeyBytes && bytes.toHex() == text.toLatin1().toLower()) ? bytes
                                                                                     : QByteArray();
}
} // namespace

DataFiles::DataFiles(QString keyFile) : m_keyFile(std::move(keyFile)) {
    if (m_keyFile.isEmpty())
        m_keyFile = QFileInfo(SettingsStore::defaultPath()).absolutePath() + "/scramble.key";
}

DataFiles::~DataFiles() {
    for (const QString& copy : std::as_const(m_workingCopies))
        QFile::remove(copy);
}

bool DataFiles::IsScrambled(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(Magic.size()) == Magic;
}

QByteArray DataFiles::keyBytes(bool create) {
    if (sodium_init() < 0) return {};
    const auto readKey = [this] {
        QFile file(m_keyFile);
        if (!file.open(QIODevice::ReadOnly)) return QByteArray();
        // Reads one byte more than a key, so a longer file is refused rather than cut short.
        const QByteArray key = file.read(kKeyBytes + 1);
        return key.size() == kKeyBytes ? key : QByteArray();
    };
    // An existing key file, or a call that may not create one, is only read. An empty result means
    // there is no usable key.
    if (QFile::exists(m_keyFile) || !create) return readKey();
    MakePrivateFolder(QFileInfo(m_keyFile).absolutePath());
    QByteArray key(kKeyBytes, '\0');
    randombytes_buf(key.data(), size_t(key.size()));
    // Made only where there is none: another copy starting at the same moment may have made
    // one first, and files are already sealed under it.
    SafeSave out(m_keyFile, SafeSave::CreateNew);
    if (out.open() && out.write(key) && out.commit()) return key;
    sodium_memzero(key.data(), size_t(key.size()));
    // If another process made the file first, its key is the one files are sealed under, so that
    // key is read and ours, already wiped, is dropped.
    return out.nameTaken() ? readKey() : QByteArray();
}

QString DataFiles::GetScrambleKey() {
    const QByteArray key = keyBytes(true);
    return key.isEmpty() ? QString() : QString::fromLatin1(key.toHex());
}

QString DataFiles::FormatOf(QByteArrayView bytes) {
    qsizetype at = 0;
    for (int i = 0; i < kFormatLines && at < bytes.size(); ++i) {
        // A line ends at CR LF, a lone CR or a lone LF.
        qsizetype end = at;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QByteArrayView line =
            bytes.sliced(at, qMin(end - at, qsizetype(kFormatLineLength))).trimmed();
        // Example: in "a\r\nformat=kv2\n" the first line is "a", `at` moves past CR LF to 3, and
        // the second line yields "kv2". Leading spaces are allowed because the line is trimmed.
        if (line.startsWith("format=")) return QString::fromLatin1(line.sliced(7));
        at = end + 1;
        if (end < bytes.size() && bytes[end] == '\r' && at < bytes.size() && bytes[at] == '\n')
            ++at;
    }
    return {};
}

void DataFiles::OpenDataFile(QString& path, QString& format, int& kind, bool& ok) {
    if (!IsScrambled(path)) {
        // A plain file is only looked at: its callers read it themselves, in pieces.
        format.clear();
        kind = PlainKind;
        // ok reports only whether the file exists and opens; the format is read only then.
        ok = QFileInfo(path).isFile() && QFile(path).open(QIODevice::ReadOnly);
        if (ok) format = formatOf(path);
        return;
    }
    QByteArray plain;
    // A sealed file is unsealed just to check it and read its format. The plaintext is wiped at
    // once, and nothing is kept.
    ok = ReadDataFile(path, plain, format, kind);
    sodium_memzero(plain.data(), size_t(plain.size()));
}

bool DataFiles::ReadDataFile(const QString& path, QByteArray& bytes, QString& format, int& kind,
                             QString* error) {
    bytes.clear();
    format.clear();
    kind = PlainKind;
    const auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    QFile in(path);
    if (!QFileInfo(path).isFile()) return fail(QStringLiteral("Not a file"));
    if (!in.open(QIODevice::ReadOnly)) return fail(in.errorString());
    QByteArray content = in.readAll();
    if (in.error() != QFileDevice::NoError) return fail(in.errorString());
    if (!content.startsWith(Magic)) {
        bytes = std::move(content);
        format = FormatOf(bytes);
        return true;
    }
    // Reading never creates a key: without the key file, sealed files cannot be opened.
    const QByteArray key = keyBytes(false);
    const qsizetype sealedSize = content.size() - Magic.size();
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Anything shorter than nonce plus MAC cannot be a box, and it would make the plaintext size
    // negative.
    if (key.isEmpty() || sealedSize < overhead)
        return fail(QStringLiteral("The file cannot be unscrambled"));
    const auto* nonce = reinterpret_cast<const unsigned char*>(content.constData() + Magic.size());
    const auto* box = nonce + crypto_secretbox_NONCEBYTES;
    const qsizetype boxSize = sealedSize - qsizetype(crypto_secretbox_NONCEBYTES);
    QByteArray plain(sealedSize - overhead, '\0');
    // Opening fails on a wrong key or on any changed byte, because the MAC then no longer matches.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), box,
                                   static_cast<unsigned long long>(boxSize), nonce,
                                   reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        return fail(QStringLiteral("The file cannot be unscrambled"));
    bytes = std::move(plain);
    format = FormatOf(bytes);
    kind = ScrambledKind;
    return true;
}

void DataFiles::CloseDataFile(const QString& path, bool& ok) {
    const QString copy = m_workingCopies.take(path);
    // ok is true when nothing was recorded for `path`, or when its file is gone, whether removed
    // now or already missing.
    ok = copy.isEmpty() || QFile::remove(copy) || !QFile::exists(copy);
}

int DataFiles::RemoveOldPlainCopies(const QStringList& folders) {
    int removed = 0;
    const auto sweep = [&removed](const QString& folder, const QString& pattern) {
        const QFileInfoList found = QDir(folder).entryInfoList(
            {pattern}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
        for (const QFileInfo& file : found)
            if (file.ownerId() == ::getuid() && QFile::remove(file.absoluteFilePath())) ++removed;
    };
    sweep(QDir::tempPath(), QStringLiteral("kelvane-plain-*"));
    for (const QString& folder : folders)
        if (!folder.isEmpty()) sweep(folder, QStringLiteral(".kvbmk-*"));
    return removed;
}

QByteArray DataFiles::seal(const QString& keyText, const QByteArray& plain) {
    const QByteArray key = keyFromText(keyText);
    if (key.isEmpty() || sodium_init() < 0) return {};
    QByteArray nonce(crypto_secretbox_NONCEBYTES, '\0');
    // Each seal draws a fresh random nonce and stores it in front of the box, where ReadDataFile
    // looks for it.
    randombytes_buf(nonce.data(), size_t(nonce.size()));
    QByteArray box(plain.size() + int(crypto_secretbox_MACBYTES), '\0');
    crypto_secretbox_easy(reinterpret_cast<unsigned char*>(box.data()),
                          reinterpret_cast<const unsigned char*>(plain.constData()), plain.size(),
                          reinterpret_cast<const unsigned char*>(nonce.constData()),
                          reinterpret_cast<const unsigned char*>(key.constData()));
    return Magic + nonce + box;
}

void DataFiles::ScrambleDataFile(const QString& keyText, QString& path, bool& ok) {
    ok = false;
    QFile in(path);
    // A bad key text is caught before anything is read or written, leaving the file untouched.
    if (keyFromText(keyText).isEmpty() || !in.open(QIODevice::ReadOnly)) return;
    QByteArray plain = in.readAll();
    const bool read = in.error() == QFileDevice::NoError;
    in.close();
    const QByteArray sealed = read ? seal(keyText, plain) : QByteArray();
    sodium_memzero(plain.data(), size_t(plain.size()));
    // Example: "notes.kvb" is sealed to "notes.kvbs". On success `path` names the sealed file, and
    // the plain one is recorded for removal. On failure ok stays false and `path` is unchanged.
    const QString target = path + "s";
    if (sealed.isEmpty() || !SaveWholeFile(target, sealed)) return;
    m_workingCopies.insert(target, path);
    path = target;
    ok = true;
}

bool DataFiles::SaveScrambled(const QString& keyText, const QString& target,
                              const QByteArray& plain, QString& error) {
    const QByteArray sealed = seal(keyText, plain);
    if (sealed.isEmpty()) {
        error = QStringLiteral("The file could not be scrambled");
        return false;
    }
    return SaveWholeFile(target, sealed, &error);
}

QString DataFiles::SplitFileExtension(const QString& path, bool wantPathWithoutExtension) {
    const qsizetype slash = path.lastIndexOf('/');
    const qsizetype dot = path.lastIndexOf('.');
    // In "dir/.profile" slash is 3 and dot is 4, so there is no extension. In "a.b/c" the dot lies
    // before the slash.
    const bool hasExtension = dot > slash + 1; // ".profile" has none
    if (!hasExtension) return wantPathWithoutExtension ? path : QString();
    // Example: "/x/b.tar.gz" gives "gz", or "/x/b.tar" for the path without the extension.
    return wantPathWithoutExtension ? path.left(dot) : path.mid(dot + 1);
}
