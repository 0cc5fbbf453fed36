#include "platform/DataFiles.h"

#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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
    QFile file(m_keyFile);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray key = file.read(kKeyBytes + 1);
        return key.size() == kKeyBytes ? key : QByteArray();
    }
    if (!create) return {};
    QDir().mkpath(QFileInfo(m_keyFile).absolutePath());
    QByteArray key(kKeyBytes, '\0');
    randombytes_buf(key.data(), size_t(key.size()));
    QSaveFile out(m_keyFile);
    if (!out.open(QIODevice::WriteOnly)) return {};
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(key);
    if (!out.commit()) return {};
    return key;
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

void DataFiles::ScrambleDataFile(const QString& keyText, QString& path, bool& ok) {
    ok = false;
    const QByteArray key = keyFromText(keyText);
    QFile in(path);
    if (key.isEmpty() || sodium_init() < 0 || !in.open(QIODevice::ReadOnly)) return;
    QByteArray plain = in.readAll();
    in.close();
    QByteArray nonce(crypto_secretbox_NONCEBYTES, '\0');
    randombytes_buf(nonce.data(), size_t(nonce.size()));
    QByteArray box(plain.size() + int(crypto_secretbox_MACBYTES), '\0');
    crypto_secretbox_easy(reinterpret_cast<unsigned char*>(box.data()),
                          reinterpret_cast<const unsigned char*>(plain.constData()), plain.size(),
                          reinterpret_cast<const unsigned char*>(nonce.constData()),
                          reinterpret_cast<const unsigned char*>(key.constData()));
    sodium_memzero(plain.data(), size_t(plain.size()));
    const QString target = path + "s";
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return;
    out.write(Magic);
    out.write(nonce);
    out.write(box);
    if (!out.commit()) return;
    m_workingCopies.insert(target, path);
    path = target;
    ok = true;
}

QString DataFiles::SplitFileExtension(const QString& path, bool wantPathWithoutExtension) {
    const qsizetype slash = path.lastIndexOf('/');
    const qsizetype dot = path.lastIndexOf('.');
    const bool hasExtension = dot > slash + 1; // ".profile" has none
    if (!hasExtension) return wantPathWithoutExtension ? path : QString();
    return wantPathWithoutExtension ? path.left(dot) : path.mid(dot + 1);
}
