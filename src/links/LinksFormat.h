#pragma once

#include "links/LinkEntry.h"

#include <QByteArray>
#include <QString>

// The plain links file ("format=ndf4"): a four-line header, an empty line, then one "nme=",
// "url=", "tip=" line per entry from index 0. Text in UTF-8 with CR LF line ends; a line
// that is not valid UTF-8 reads as windows-1253, as older files were written.
namespace LinksFormat {
inline const QString FormatName = QStringLiteral("ndf4");

// "Quorvex Kelvane Browser <User Links for NAME>".
QString Header(const QString& userName);

// Reads the records of a links file into `list` (which keeps entry 0 and grows as needed):
// every "nme=" line starts the next entry, "url=" and "tip=" fill the current one (entry 0
// before the first "nme="). Lines are cut at CR, LF or CR LF and stripped of surrounding
// spaces; keys match in any letter case; other lines are ignored. Returns the number of
// entries read; the list is cut to indices 0..that number.
int ParseRecords(const QByteArray& bytes, LinksList& list);

// The whole file for `list`, from index 0. Line breaks inside values become spaces (a value
// cannot start a line of its own).
QByteArray Write(const LinksList& list, const QString& header);
} // namespace LinksFormat
