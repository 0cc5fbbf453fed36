/*
 * Builds the user-facing texts for the page's questions and for a page whose process stopped. Each
 * function only maps its input to a sentence; nothing is shown here. Values from a page or server
 * are put in with QString::arg, which substitutes them into the fixed text without reading them as
 * further placeholders.
 */
#include "pagecontrol/PageQuestions.h"

#include <QWebEngineCertificateError>
#include <QWebEnginePage>

QString PageQuestions::LoginText(const LoginRequest& request) {
    QString text =
        request.proxy
            ? QStringLiteral("The proxy %1 asks for a user name and password.").arg(request.host)
            : QStringLiteral("The site %1 asks for a user name and password.").arg(request.host);
    // For example host "intranet:8080", realm "Staff" and retry give the site sentence, then "The
    // site says: “Staff”" on a new line, then a blank line and the refusal. The realm line reads
    // "The site says" for a proxy too.
    if (!request.realm.isEmpty())
        text += QStringLiteral("\nThe site says: \u201c%1\u201d").arg(request.realm);
    if (request.retry) text += QStringLiteral("\n\nThe name or password was not accepted.");
    return text;
}

QString PageQuestions::CertificateProblem(int type) {
    // The type is a plain int, so a number outside QWebEngineCertificateError's list falls to the
    // default sentence; cases that share a text are grouped.
    switch (type) {
    case QWebEngineCertificateError::CertificateCommonNameInvalid:
        return QStringLiteral("Its certificate was made out for another site.");
    case QWebEngineCertificateError::CertificateDateInvalid:
        return QStringLiteral("Its certificate has expired or is not valid yet.");
    case QWebEngineCertificateError::CertificateAuthorityInvalid:
        return QStringLiteral("Its certificate was not issued by an authority this computer "
                              "trusts (it may have made it itself).");
    case QWebEngineCertificateError::CertificateRevoked:
        return QStringLiteral(
            "Its certificate has been withdrawn by the authority that issued it.");
    case QWebEngineCertificateError::CertificateWeakSignatureAlgorithm:
    case QWebEngineCertificateError::CertificateWeakKey:
        return QStringLiteral("Its certificate is protected by a weak key or signature that "
                              "others could forge.");
    case QWebEngineCertificateError::CertificateNameConstraintViolation:
    case QWebEngineCertificateError::CertificateNonUniqueName:
        return QStringLiteral("Its certificate names the site in a way that is not allowed.");
    case QWebEngineCertificateError::CertificateValidityTooLong:
        return QStringLiteral("Its certificate is valid for longer than is allowed.");
    case QWebEngineCertificateError::CertificateNoRevocationMechanism:
    case QWebEngineCertificateError::CertificateUnableToCheckRevocation:
        return QStringLiteral("Whether its certificate has been withdrawn cannot be checked.");
    case QWebEngineCertificateError::CertificateTransparencyRequired:
        return QStringLiteral("Its certificate was not published as the rules require.");
    case QWebEngineCertificateError::SslPinnedKeyNotInCertificateChain:
        return QStringLiteral("Its certificate is not the one this site is known to use.");
    case QWebEngineCertificateError::CertificateSymantecLegacy:
        return QStringLiteral("Its certificate comes from an authority that is no longer trusted.");
    case QWebEngineCertificateError::CertificateKnownInterceptionBlocked:
        return QStringLiteral("Its certificate is known to be used to spy on connections.");
    case QWebEngineCertificateError::SslObsoleteVersion:
        return QStringLiteral("It uses an old, unsafe kind of encryption.");
    default:
        return QStringLiteral("Its certificate is not valid.");
    }
}

QString PageQuestions::CertificateQuestion(const QString& host, const QString& problem) {
    // The multi-argument arg replaces both %1 with the host and %2 with the problem in one pass,
    // so a "%1" inside the problem text stays as it is.
    return QStringLiteral("The connection to %1 is not private.\n%2\n\nSomeone may be "
                          "pretending to be this site to read what you send.\n\nGo on to %1 "
                          "anyway? Yes trusts this certificate of the site until the browser "
                          "ends.")
        .arg(host, problem);
}

namespace StoppedPageText {

QString Heading() {
    return QStringLiteral("This page stopped");
}

QString Reason(int status, int exitCode) {
    // NormalTerminationStatus and any unknown number take the default sentence.
    switch (status) {
    case QWebEnginePage::KilledTerminationStatus:
        return QStringLiteral("The process showing it was ended from outside (killed).");
    case QWebEnginePage::CrashedTerminationStatus:
        return QStringLiteral("The process showing it crashed.");
    // Only this case shows the exit code: an exit code of 9 reads "(exit code 9)".
    case QWebEnginePage::AbnormalTerminationStatus:
        // The engine reports a page that ran out of memory this way.
        return QStringLiteral("The process showing it ended unexpectedly (exit code %1); it may "
                              "have run out of memory.")
            .arg(exitCode);
    default:
        return QStringLiteral("The process showing it ended.");
    }
}

} // namespace StoppedPageText
