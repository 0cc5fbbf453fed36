/*
 * Reads and writes the fixed 371-byte records of the history file. Text fields are read up to
 * their first NUL without surrounding spaces, and are written as UTF-8 cut at a character boundary
 * and padded with spaces; the two doubles and the count are little-endian. HistoryAddressEquals
 * matches a record against an address byte by byte while both stay ASCII. Where a byte above 0x7F
 * differs, or the lengths cannot be compared, it decodes the stored field and compares the two as
 * text without regard to case.
 */
#include "history/HistoryRecord.h"

#include "platform/FileText.h"

#include <QtEndian>
#include <cstring>

using namespace HistoryFormat;

namespace {

// The eight stored bytes are the double's bit pattern; memcpy moves them into the double without
// breaking type-aliasing rules.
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

// Every byte of the field is written, so a record stays exactly its length: a 3-byte title in the
// 96-byte field is those 3 bytes and 93 spaces.
void putText(char* field, int length, const QByteArray& text) {
    const int n = int(FileText::fittingLength(text, length));
    std::memcpy(field, text.constData(), size_t(n));
    std::memset(field + n, ' ', size_t(length - n));
}

// Only a to z are changed: bytes of multi-byte characters, 0x80 and up, pass through untouched.
unsigned char asciiUpper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

} // namespace

QByteArrayView HistoryFieldText(const char* field, int length) {
    const void* nul = std::memchr(field, 0, size_t(length));
    // The text ends at the first NUL, or at the field's end when there is none.
    int end = nul ? int(static_cast<const char*>(nul) - field) : length;
    int start = 0;
    while (start < end && field[start] == ' ')
        ++start;
    // Most of a field is padding: skip it eight bytes at a time.
    static constexpr char spaces[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    // Example: "abc" then 252 spaces in a 255-byte field: this loop takes end from 255 to 7 in 31
    // steps, and the next loop takes it to 3.
    while (end - start >= 8 && std::memcmp(field + end - 8, spaces, 8) == 0)
        end -= 8;
    while (end > start && field[end - 1] == ' ')
        --end;
    return QByteArrayView(field + start, end - start);
}

// Live only when the first non-space byte of the address is neither NUL nor absent; a field of
// spaces, or spaces then NUL, is blank.
bool IsBlankHistoryRecord(const char* record) {
    for (int i = 0; i < AddressLength; ++i) {
        if (record[AddressOffset + i] == ' ') continue;
        return record[AddressOffset + i] == '\0';
    }
    return true;
}

namespace {

// The stored address as text compared with `address` (UTF-8), letters without regard to case.
bool equalAsText(const char* record, QByteArrayView address) {
    const QByteArrayView stored = HistoryFieldText(record + AddressOffset, AddressLength);
    return FileText::decode(stored).compare(QString::fromUtf8(address), Qt::CaseInsensitive) == 0;
}

} // namespace

bool HistoryAddressEquals(const char* record, QByteArrayView address) {
    const char* field = record + AddressOffset;
    int start = 0;
    while (start < AddressLength && field[start] == ' ')
        ++start;
    const int end = start + int(address.size());
    // An empty address matches no record, a blank one included.
    if (address.isEmpty()) return false;
    // Cheap refusals first: the address must fit and be followed by padding or the end. (A field
    // of an older file holds letters outside ASCII in a single byte each, so its length says
    // nothing when the address has such letters.)
    if (end > AddressLength || (end < AddressLength && field[end] != ' ' && field[end] != '\0'))
        return !FileText::isAscii(address) && equalAsText(record, address);
    // ASCII letters compared without regard to case, byte by byte; at the first other byte that
    // differs, the two are compared as text.
    const char* stored = field + start;
    // Here the address fits, followed by padding, NUL or the field's end.
    for (qsizetype i = 0; i < address.size(); ++i) {
        const auto x = static_cast<unsigned char>(stored[i]);
        const auto y = static_cast<unsigned char>(address[i]);
        if (x == y) continue;
        // A byte above 0x7F may be a single-byte letter of an older file, so bytes alone cannot
        // decide.
        if (x >= 0x80 || y >= 0x80) return equalAsText(record, address);
        if (asciiUpper(x) != asciiUpper(y)) return false;
    }
    // A NUL inside the compared span ends the stored text early; it can match only where the
    // address holds one too.
    if (std::memchr(stored, 0, size_t(address.size()))) return false;
    // After the address the field must hold only spaces up to a NUL or its end: a stored address
    // that goes on past the given one is another address.
    for (int i = end; i < AddressLength && field[i] != '\0'; ++i)
        if (field[i] != ' ') return false;
    return true;
}

// Reads RecordLength bytes from `bytes`, so the caller must supply a whole record.
HistoryRecord HistoryRecord::fromBytes(const char* bytes) {
    HistoryRecord r;
    r.address = FileText::decode(HistoryFieldText(bytes + AddressOffset, AddressLength));
    r.title = FileText::decode(HistoryFieldText(bytes + TitleOffset, TitleLength));
    r.firstVisit = readDouble(bytes + FirstVisitOffset);
    r.lastVisit = readDouble(bytes + LastVisitOffset);
    r.visitCount = qFromLittleEndian<qint32>(bytes + VisitCountOffset);
    return r;
}

QByteArray MakeHistoryRecord(const QByteArray& address, const QByteArray& title, double firstVisit,
                             double lastVisit, qint32 visitCount) {
    // Every byte is written below: address 0 to 254, title 255 to 350, the doubles 351 to 366, the
    // count 367 to 370.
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
    // The header's fields: HeaderText as the padded address, a title of spaces, zero dates and
    // count.
    return MakeHistoryRecord(QByteArray(HeaderText), QByteArray(), 0.0, 0.0, 0);
}

double HistoryLastVisit(const char* record) {
    return readDouble(record + LastVisitOffset);
}

bool HasHistoryHeader(const char* record) {
    // Only the text itself is compared, not the padding after it.
    return std::memcmp(record, HeaderText, HeaderTextLength) == 0;
}

QByteArray EncodeHistoryAddress(const QString& address) {
    const QByteArray text = FileText::encode(address);
    QByteArray out;
    out.reserve(text.size());
    for (const char b : text) {
        const auto u = static_cast<unsigned char>(b);
        // Example: a tab (0x09) is written as "%09". Bytes of multi-byte characters are kept as
        // they are.
        if (u >= 0x20 && u != 0x7F) {
            out += b;
            continue;
        }
        static const char hex[] = "0123456789ABCDEF";
        out += '%';
        out += hex[u >> 4];
        out += hex[u & 15];
    }
    return FitHistoryField(out, AddressLength);
}

QByteArray EncodeHistoryTitle(const QString& title) {
    QByteArray out = FileText::encode(title);
    for (char& b : out)
        if (static_cast<unsigned char>(b) < 0x20 || b == 0x7F) b = ' ';
    return FitHistoryField(out, TitleLength);
}

QByteArray FitHistoryField(const QByteArray& text, int length) {
    return text.left(FileText::fittingLength(text, length));
}
