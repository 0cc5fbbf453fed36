#pragma once

#include <QByteArray>
#include <QString>

// The history file: records of exactly 371 bytes, record 1 the header, records 2 and up the
// visits, newest last. Text fields are single-byte text padded with spaces; numbers are
// little-endian.
namespace HistoryFormat {
constexpr int RecordLength = 371;
constexpr int AddressOffset = 0;
constexpr int AddressLength = 255;
constexpr int TitleOffset = 255;
constexpr int TitleLength = 96;
constexpr int FirstVisitOffset = 351;
constexpr int LastVisitOffset = 359;
constexpr int VisitCountOffset = 367;
inline constexpr char HeaderText[] = "Kelvane Browser History File version 1.00.00";
constexpr int HeaderTextLength = int(sizeof(HeaderText)) - 1;
} // namespace HistoryFormat

// One record as the program sees it: text without its padding, dates as serial days.
struct HistoryRecord {
    QString address;
    QString title;
    double firstVisit = 0.0;
    double lastVisit = 0.0;
    qint32 visitCount = 0;

    // Reads the 371 bytes at `bytes`. A text field ends at its first NUL byte, if any, and
    // loses its leading and trailing spaces.
    static HistoryRecord fromBytes(const char* bytes);
};

// The 371 bytes of a record; text already encoded (UTF-8), cut to its field at a character
// boundary and padded.
QByteArray MakeHistoryRecord(const QByteArray& address, const QByteArray& title, double firstVisit,
                             double lastVisit, qint32 visitCount);
QByteArray HistoryHeaderRecord();

// The stored text of a field (up to its first NUL, without surrounding spaces), as a view.
QByteArrayView HistoryFieldText(const char* field, int length);
// A superseded record: its address is empty.
bool IsBlankHistoryRecord(const char* record);
// Whether the stored address of the record equals `address` (as EncodeHistoryAddress gives
// it), letters compared without regard to case.
bool HistoryAddressEquals(const char* record, QByteArrayView address);
double HistoryLastVisit(const char* record);
bool HasHistoryHeader(const char* record);

// How the program stores the text it is given: UTF-8, cut to its field at a character
// boundary. An address keeps its characters except control characters, which are written
// percent-encoded so that the stored address still leads to the page; a title has its control
// characters as spaces. A long address is stored, and found again, as its first 255 bytes.
QByteArray EncodeHistoryAddress(const QString& address);
QByteArray EncodeHistoryTitle(const QString& title);
// The first bytes of UTF-8 text that fit in a field of `length` bytes, whole characters only.
QByteArray FitHistoryField(const QByteArray& text, int length);
