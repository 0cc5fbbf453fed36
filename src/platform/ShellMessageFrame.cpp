/*
 * Converts a Record into its fixed 16-byte form and back. encode writes each field at its fixed
 * offset without checking it. decode returns a record only for exactly Size bytes with the magic,
 * the version, a zero pad byte and a kind that fits the type; anything else yields nothing.
 */
#include "platform/ShellMessageFrame.h"

#include <QtEndian>
#include <algorithm>

namespace ShellMessageFrame {

namespace {
constexpr quint8 FirstKind = 1; // ShellMessage::Bookmarks
constexpr quint8 LastKind = 4;  // ShellMessage::General
} // namespace

QByteArray encode(const Record& record) {
    QByteArray out(Size, '\0');
    uchar* p = reinterpret_cast<uchar*>(out.data());
    std::copy(std::begin(Magic), std::end(Magic), out.data());
    p[4] = Version;
    p[5] = static_cast<quint8>(record.type);
    p[6] = record.kind;
    p[7] = 0;
    qToBigEndian<qint32>(record.param, p + 8);
    qToBigEndian<quint32>(record.sequence, p + 12);
    return out;
}

std::optional<Record> decode(QByteArrayView bytes) {
    if (bytes.size() != Size || !canStartRecord(bytes)) return std::nullopt;
    const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
    if (p[4] != Version || p[7] != 0) return std::nullopt;
    Record r;
    r.kind = p[6];
    switch (p[5]) {
    case quint8(Type::Send):
    case quint8(Type::Post):
        // Send and Post must carry a message kind from 1 to 4: a kind byte of 0 or 5 is refused.
        if (r.kind < FirstKind || r.kind > LastKind) return std::nullopt;
        break;
    case quint8(Type::Ack):
        if (r.kind != 0) return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    r.type = static_cast<Type>(p[5]);
    r.param = qFromBigEndian<qint32>(p + 8);
    r.sequence = qFromBigEndian<quint32>(p + 12);
    return r;
}

bool canStartRecord(QByteArrayView firstBytes) {
    // Only the bytes received so far are compared, at most four. An empty view returns true, and
    // "Kv" alone can still begin a record.
    const qsizetype n = std::min<qsizetype>(firstBytes.size(), sizeof Magic);
    return std::equal(firstBytes.begin(), firstBytes.begin() + n, std::begin(Magic));
}

} // namespace ShellMessageFrame
