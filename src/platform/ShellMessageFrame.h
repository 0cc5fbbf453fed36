#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <optional>

// One record of the copy-to-copy message protocol. Every record has the same fixed size:
//   "KvSM" | version (1) | type | message kind | 0 | parameter (int32) | sequence (uint32)
// with the numbers in big-endian order. Anything else is not ours and is dropped.
namespace ShellMessageFrame {

constexpr int Size = 16;
constexpr char Magic[4] = {'K', 'v', 'S', 'M'};
constexpr quint8 Version = 1;

enum class Type : quint8 {
    Send = 1, // the sender waits for an Ack with the same sequence
    Post = 2, // nobody waits
    Ack = 3,  // the receiving copy has handled the Send
};

struct Record {
    Type type = Type::Post;
    quint8 kind = 0; // ShellMessage value for Send and Post, 0 for Ack
    qint32 param = 0;
    quint32 sequence = 0;
    bool operator==(const Record&) const = default;
};

QByteArray encode(const Record& record);
// The record in exactly Size bytes, or nothing when they are not a valid record.
std::optional<Record> decode(QByteArrayView bytes);
// False as soon as the first bytes received cannot begin a record.
bool canStartRecord(QByteArrayView firstBytes);

} // namespace ShellMessageFrame
