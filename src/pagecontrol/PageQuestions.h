#pragma once

#include "pagecontrol/SitePermissions.h"

#include <QString>
#include <optional>

class QWidget;

// The questions a page's load puts to the user: a log-in, a certificate the engine does not
// trust, a site asking for a feature. The page control asks through this interface; the
// program shows dialogs (PageQuestionDialogs), tests answer from a script. The texts are
// made here, every part of them that comes from a page or a server as plain text.
class PageQuestions {
public:
    virtual ~PageQuestions() = default;

    struct LoginRequest {
        QString host;  // the site's host (or the proxy's), with its port when not the usual one
        QString realm; // what the server calls the protected area (may be empty)
        bool proxy = false;
        bool retry = false; // asked again after a name and password were refused
    };
    struct Login {
        QString user;
        QString password;
    };
    // The name and password, or nothing (Cancel).
    virtual std::optional<Login> askLogin(QWidget* parent, const LoginRequest& request) = 0;
    // True: let the certificate through (for the rest of this run). Default No.
    virtual bool askCertificate(QWidget* parent, const QString& host, const QString& problem) = 0;
    enum class Answer { Allow, Block, Closed };
    virtual Answer askPermission(QWidget* parent, const QString& site,
                                 SitePermissions::Feature feature) = 0;

    // --- the texts
    static QString LoginText(const LoginRequest& request);
    // The certificate problem in plain words, from the engine's error type.
    static QString CertificateProblem(int engineErrorType);
    static QString CertificateQuestion(const QString& host, const QString& problem);
};

// The words of a page whose process stopped: why it stopped, from the engine's termination
// status (QWebEnginePage::RenderProcessTerminationStatus).
namespace StoppedPageText {
QString Heading();
QString Reason(int terminationStatus, int exitCode);
} // namespace StoppedPageText
