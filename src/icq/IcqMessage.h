#pragma once

#include <QString>

class KVLibrary;

// Sending an ICQ message through the web pager service: the request address, the judgement of
// the page that comes back, and the texts the form shows.
namespace Icq {

// The pager service when "\KelvaneBrowser\Sites" has no "icq" address of its own.
inline const QString DefaultService = QStringLiteral("https://wwp.icq.com");
inline const QString FormTitle = QStringLiteral("ICQ - Kelvane III");
inline const QString MissingNumber = QStringLiteral("Please supply the recipient's ICQ number.");
inline const QString Delivered = QStringLiteral("Your message has been sent.");
inline const QString NotDelivered =
    QStringLiteral("Your message was unable to be delivered.\nPlease try again later.");
inline const QString SendError = QStringLiteral(
    "An error has occurred while attempting to send\nyour ICQ message. It will not be sent.");

QString ServiceAddress(KVLibrary& library);

struct Message {
    QString user; // the profile's user name
    QString nick, email, subject, body, number;
};

// service + "/scripts/WWPMsg.dll?from=...&fromemail=...&subject=...&body=...&to=...". Every
// value is percent-encoded, so "&", "=", "#" or "+" in a field arrive as typed.
QString RequestAddress(const QString& service, const Message& message);

enum class Verdict { NotYet, Delivered, Failed };
// The answer page's title: "icq inc." in any case means delivered; no title, not judged yet.
Verdict Judge(const QString& title);

// The progress bar's share for the page's progress: -1 for "leave it" (progress 0), else
// 0..100 (0 when the maximum is not above 0, or the load has ended).
int ProgressPercent(int progress, int maximum);

} // namespace Icq
