#include "platform/DataFiles.h"

#include "platform/SafeSave.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <sodium.h>

namespace {
constexpr int kKeyBytes = crypto_secretbox_KEYBYTES;

QString formatOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    for (int i = 0; i < 64 && !f.atEnd(); ++i) {
        const QByteArray line = f.readLine(4096).trimmed();
        if (line.startsWith("format=")) return QString::fromLatin1(line.mid(7));
    }
    return {};
}

QByteArray keyFromText(const QString& text) {
    const QByteArray bytes = QByteArray::fromHex(text.toLatin1());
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
        const QByteArray key = file.read(kKeyBytes + 1);
        return key.size() == kKeyBytes ? key : QByteArray();
    };
    if (QFile::exists(m_keyFile) || !create) return readKey();
    MakePrivateFolder(QFileInfo(m_keyFile).absolutePath());
    QByteArray key(kKeyBytes, '\0');
    randombytes_buf(key.data(), size_t(key.size()));
    // Made only where there is none: another copy starting at the same moment may have made
    // one first, and files are already sealed under it.
    SafeSave out(m_keyFile, SafeSave::CreateNew);
    if (out.open() && out.write(key) && out.commit()) return key;
    sodium_memzero(key.data(), size_t(key.size()));
    return out.nameTaken() ? readKey() : QByteArray();
}

QString DataFiles::GetScrambleKey() {
    const QByteArray key = keyBytes(true);
    return key.isEmpty() ? QString() : QString::fromLatin1(key.toHex());
}

void DataFiles::OpenDataFile(QString& path, QString& format, int& kind, bool& ok) {
    ok = false;
    format.clear();
    kind = PlainKind;
    QFile in(path);
    if (!QFileInfo(path).isFile() || !in.open(QIODevice::ReadOnly)) return;
    if (in.read(Magic.size()) != Magic) {
        format = formatOf(path);
        ok = true;
        return;
    }
    const QByteArray sealed = in.readAll();
    const QByteArray key = keyBytes(false);
    if (key.isEmpty() ||
        sealed.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return;
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    const QByteArray box = sealed.mid(crypto_secretbox_NONCEBYTES);
    QByteArray plain(box.size() - int(crypto_secretbox_MACBYTES), '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   reinterpret_cast<const unsigned char*>(box.constData()),
                                   box.size(), nonce,
                                   reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        return;
    QTemporaryFile copy(QDir::tempPath() + "/kelvane-plain-XXXXXX");
    copy.setAutoRemove(false);
    if (!copy.open()) return;
    copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const bool written = copy.write(plain) == plain.size() && copy.flush();
    sodium_memzero(plain.data(), size_t(plain.size()));
    copy.close();
    if (!written) {
        QFile::remove(copy.fileName());
        return;
    }
    path = copy.fileName();
    m_workingCopies.insert(path, path);
    format = formatOf(path);
    kind = ScrambledKind;
    ok = true;
}

void DataFiles::CloseDataFile(const QString& path, bool& ok) {
    const QString copy = m_workingCopies.take(path);
    ok = !copy.isEmpty() && (QFile::remove(copy) || !QFile::exists(copy));
}

QByteArray DataFiles::seal(const QString& keyText, const QByteArray& plain) {
    const QByteArray key = keyFromText(keyText);
    if (key.isEmpty() || sodium_init() < 0) return {};
    QByteArray nonce(crypto_secretbox_NONCEBYTES, '\0');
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
    if (keyFromText(keyText).isEmpty() || !in.open(QIODevice::ReadOnly)) return;
    QByteArray plain = in.readAll();
    const bool read = in.error() == QFileDevice::NoError;
    in.close();
    const QByteArray sealed = read ? seal(keyText, plain) : QByteArray();
    sodium_memzero(plain.data(), size_t(plain.size()));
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
    const bool hasExtension = dot > slash + 1; // ".profile" has none
    if (!hasExtension) return wantPathWithoutExtension ? path : QString();
    return wantPathWithoutExtension ? path.left(dot) : path.mid(dot + 1);
}
