#pragma once

#include <QString>

// Address helpers used wherever the program records, shows or stores a page address.

// Modes of CleanPageUrl.
namespace CleanMode {
constexpr int Check = 0; // before storing or using an address: blank and error pages emptied
constexpr int History =
    1; // recording a finished page: an error page gives the address it stands for
constexpr int Command = 2; // commands on the current page: folders shown from file: are no page
} // namespace CleanMode

// Trims the address in place and tells whether it is a real page worth recording; may empty
// it (blank and error pages in mode 0), replace it (error pages in mode 1) or cut it (at a
// character of code 1).
bool CleanPageUrl(QString& url, int mode);

// The internal command addresses besides the plain "nic:" ones, by their prefix. Each value is
// the length of its prefix, as IsNicUrl gives it.
enum class NicKind { Icq = 7, Main = 8, SurfTo = 10, WebInfo = 11 };

// True for an internal command address. kind becomes the length of the prefix (a NicKind) for
// "nicwebinfo:" (11), "nicsurfto:" (10), "nicmain:" (8), "nicicq:" (7); it is left as it is for
// the plain "nic:" prefix and for any other address. Case is ignored.
bool IsNicUrl(const QString& url, int& kind);

// The part of the address before its first "#", or after it with takeAfterHash; the whole
// address when there is no "#".
QString SplitAtHash(const QString& url, bool takeAfterHash);

// True when a "file://" address names an existing folder. The path after "file://" is an
// absolute path: its leading slashes count as one.
bool IsFileUrlFolder(const QString& url);

// The canonical form of an address: scheme and host in lower case, "." and ".." segments
// resolved, unsafe characters of the path percent-encoded, "/" for the empty path of a web
// address; query and fragment stay as typed. Every "\" becomes "/". Addresses without a
// "//" after their scheme ("about:blank", "nic:...") keep everything after the scheme.
// Empty when the address cannot be parsed or has no scheme.
QString CanonicalizeUrl(const QString& url);

// The text before its first character of code 0.
QString TrimAtNull(const QString& text);

// Removes the single character ch from the text, scanning once from the start; of two
// adjacent occurrences only the first goes ("a&&b" -> "a&b").
QString RemoveChar(const QString& text, const QString& ch);
