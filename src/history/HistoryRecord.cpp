#include "history/HistoryRecord.h"

#include "platform/AnsiCodePage.h"

#include <QtEndian>
#include <cstring>

using namespace HistoryFormat;

namespace {

double readDouble(const char* p) {
    const quint64 bits = qFromLittleEndian<quint64>(p);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void writeDouble(char* p, double value) {
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian<quint64>(bits, p);
}

void putText(char* field, int length, const QByteArray& text) {
    const int n = int(std::min<qsizetype>(text.size(), length));
    std::memcpy(field, text.constData(), size_t(n));
    std::memset(field + n, ' ', size_t(length - n));
}

} // namespace

QByteArrayView HistoryFieldText(const char* field, int length) {
    const void* nul = std::memchr(field, 0, size_t(length));
    int end = nul ? int(static_cast<const char*>(nul) - field) : length;
    int start = 0;
    while (start < end && field[start] == ' ')
        ++start;
    // Most of a field is padding: skip it eight bytes at a time.
    static constexpr char spaces[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    while (end - start >= 8 && std::memcmp(field + end - 8, spaces, 8) == 0)
        end -= 8;
    while (end > start && field[end - 1] == ' ')
        --end;
    return QByteArrayView(field + start, end - start);
}

bool IsBlankHistoryRecord(const char* record) {
    for (int i = 0; i < AddressLength; ++i) {
        if (record[AddressOffset + i] == ' ') continue;
        return record[AddressOffset + i] == '\0';
    }
    return true;
}

bool HistoryAddressEquals(const char* record, QByteArrayView address) {
    const char* field = record + AddressOffset;
    int start = 0;
    while (start < AddressLength && field[start] == ' ')
        ++start;
    const int end = start + int(address.size());
    // Cheap refusals first: the address must fit and be followed by padding or the end.
    if (address.isEmpty() || end > AddressLength) return false;
    if (end < AddressLength && field[end] != ' ' && field[end] != '\0') return false;
    if (!AnsiCodePage::equalIgnoringCase(field + start, address.data(), address.size()))
        return false;
    if (std::memchr(field + start, 0, size_t(address.size()))) return false;
    for (int i = end; i < AddressLength && field[i] != '\0'; ++i)
        if (field[i] != ' ') return false;
    return true;
}

HistoryRecord HistoryRecord::fromBytes(const char* bytes) {
    HistoryRecord r;
    r.address = AnsiCodePage::decode(HistoryFieldText(bytes + AddressOffset, AddressLength));
    r.title = AnsiCodePage::decode(HistoryFieldText(bytes + TitleOffset, TitleLength));
    r.firstVisit = readDouble(bytes + FirstVisitOffset);
    r.lastVisit = readDouble(bytes + LastVisitOffset);
    r.visitCount = qFromLittleEndian<qint32>(bytes + VisitCountOffset);
    return r;
}

QByteArray MakeHistoryRecord(const QByteArray& address, const QByteArray& title, double firstVisit,
                             double lastVisit, qint32 visitCount) {
    QByteArray record(RecordLength, Qt::Uninitialized);
    char* p = record.data();
    putText(p + AddressOffset, AddressLength, address);
    putText(p + TitleOffset, TitleLength, title);
    writeDouble(p + FirstVisitOffset, firstVisit);
    writeDouble(p + LastVisitOffset, lastVisit);
    qToLittleEndian<qint32>(visitCount, p + VisitCountOffset);
    return record;
}

QByteArray HistoryHeaderRecord() {
    return MakeHistoryRecord(QByteArray(HeaderText), QByteArray(), 0.0, 0.0, 0);
}

double HistoryLastVisit(const char* record) {
    return readDouble(record + LastVisitOffset);
}

bool HasHistoryHeader(const char* record) {
    return std::memcmp(record, HeaderText, HeaderTextLength) == 0;
}

QByteArray EncodeHistoryAddress(const QString& address) {
    QByteArray out;
    out.reserve(address.size());
    for (qsizetype i = 0; i < address.size(); ++i) {
        const QChar c = address.at(i);
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F && AnsiCodePage::hasCharacter(c)) {
            out += AnsiCodePage::encode(QStringView(&c, 1));
            continue;
        }
        // A surrogate pair travels as one character.
        const qsizetype n =
            c.isHighSurrogate() && i + 1 < address.size() && address.at(i + 1).isLowSurrogate() ? 2
                                                                                                : 1;
        for (const char b : address.mid(i, n).toUtf8()) {
            static const char hex[] = "0123456789ABCDEF";
            const auto u = static_cast<unsigned char>(b);
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
        i += n - 1;
    }
    return out;
}

QByteArray EncodeHistoryTitle(const QString& title) {
    QByteArray out = AnsiCodePage::encode(title);
    for (char& b : out)
        if (static_cast<unsigned char>(b) < 0x20 || b == 0x7F) b = ' ';
    return out;
}
