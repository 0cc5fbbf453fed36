/*
 * Tests cover per-site permission handling: how a URL reduces to a site key, how Decide chooses
 * between asking, allowing and denying, how features map to names and question texts, and how
 * Store keeps answers in the settings database. The same answers are then listed and removed
 * through the command-line tool, which reads the same database. A second group checks that login,
 * certificate and stopped-page texts name what happened in words.
 */
#include "pagecontrol/SitePermissions.h"
#include "pagecontrol/PageQuestions.h"
#include "platform/SettingsStore.h"
#include "support/ToolRun.h"

#include <QSet>
#include <QTemporaryDir>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <gtest/gtest.h>

using namespace SitePermissions;

TEST(SitePermissions, TheSiteIsSchemeHostAndPort) {
    struct Case {
        const char* url;
        const char* site;
    } cases[] = {
        {"https://Example.ORG/path?q=1", "https://example.org:443"},
        {"http://example.org:8080/", "http://example.org:8080"},
        {"http://127.0.0.1/", "http://127.0.0.1:80"},
        {"http://[::1]:81/", "http://[::1]:81"},
        {"http://xn--bcher-kva.example/", "http://xn--bcher-kva.example:80"},
        {"file:///home/me/page.html", ""},
        {"res://kv30plus.dll/gohome.htm", "res://kv30plus.dll"},
        {"about:blank", ""},
    };
    // A site is the lowercased scheme and host plus an explicit port, with 443 or 80 filled in
    // when none is given. File and about addresses give an empty site.
    for (const Case& c : cases)
        EXPECT_EQ(SiteOf(QUrl(c.url)), c.site) << c.url;
}

TEST(SitePermissions, WhatHappensToARequest) {
    const QString site = "https://example.org:443";
    struct Case {
        bool auxiliary, unattended;
        QString site;
        std::optional<bool> remembered;
        Step step;
    } cases[] = {
        {false, false, site, std::nullopt, Step::Ask},
        {false, false, site, true, Step::Allow},
        {false, false, site, false, Step::Deny},
        {false, true, site, std::nullopt, Step::Deny},
        {false, true, site, true, Step::Allow},
        {true, false, site, true, Step::Deny}, // a side panel or preview never gets one
        {true, false, site, std::nullopt, Step::Deny},
        {false, false, "", std::nullopt, Step::Deny},
    };
    // A remembered answer wins for a normal page. With nothing remembered, an attended page asks
    // and an unattended one is denied. An auxiliary view, or an empty site, is always denied, even
    // when an allow is remembered.
    for (const Case& c : cases)
        EXPECT_EQ(Decide(c.auxiliary, c.unattended, c.site, c.remembered), c.step)
            << c.auxiliary << c.unattended << c.site.toStdString();
}

TEST(SitePermissions, QuestionsNameTheSiteAndTheFeature) {
    QSet<QString> names;
    for (Feature f : {Feature::Location, Feature::Notifications, Feature::Camera,
                      Feature::Microphone, Feature::CameraAndMicrophone, Feature::Screen,
                      Feature::ScreenAndSound, Feature::MouseLock, Feature::Clipboard}) {
        names.insert(Name(f));
        // Names round-trip through FromName even in upper case, so the lookup ignores case. Each
        // question must hold the site exactly as given, markup included, along with the feature's
        // Doing text.
        EXPECT_EQ(FromName(Name(f).toUpper()), f);
        const QString q = Question("https://<b>x</b>.example:443", f);
        EXPECT_TRUE(q.contains("https://<b>x</b>.example:443"));
        EXPECT_TRUE(q.contains(Doing(f)));
    }
    // Nine features give nine distinct names, and an unknown name gives an empty optional.
    EXPECT_EQ(names.size(), 9);
    EXPECT_FALSE(FromName("teleport"));
}

TEST(SitePermissions, AnswersAreRememberedListedAndForgotten) {
    QTemporaryDir dir;
    // The environment variable points the tool run below at this test's database, so what Store
    // writes is what the tool lists.
    qputenv("KELVANE_CONFIG", (dir.path() + "/registry.db").toUtf8());
    SettingsStore settings(dir.path() + "/registry.db");
    ASSERT_TRUE(settings.open());
    Store store(settings);
    const QString a = "https://a.example:443", b = "http://b.example:8080";
    EXPECT_FALSE(store.Remembered(a, Feature::Location));
    ASSERT_TRUE(store.Remember(a, Feature::Location, true));
    ASSERT_TRUE(store.Remember(a, Feature::Notifications, false));
    ASSERT_TRUE(store.Remember(b, Feature::Camera, false));
    EXPECT_EQ(store.Remembered(a, Feature::Location), true);
    EXPECT_EQ(store.Remembered(a, Feature::Notifications), false);
    EXPECT_FALSE(store.Remembered(b, Feature::Location));
    // A value that is no answer is no answer.
    settings.write(StoreKey + "\\" + b, "microphone", "yes", SettingsStore::String);
    EXPECT_FALSE(store.Remembered(b, Feature::Microphone));

    // kelvane-tool lists them and forgets them.
    ToolResult list = RunTool({"permissions", "list"});
    EXPECT_EQ(list.status, 0) << list.err.toStdString();
    EXPECT_EQ(list.out, "http://b.example:8080\tcamera\tblock\n"
                        "https://a.example:443\tlocation\tallow\n"
                        "https://a.example:443\tnotifications\tblock\n");
    // Removing an existing answer returns 0. Removing it again, or naming an unknown feature,
    // returns 1. Giving only a site removes all of that site's answers, and an unknown subcommand
    // returns 2.
    EXPECT_EQ(RunTool({"permissions", "remove", a, "location"}).status, 0);
    EXPECT_FALSE(store.Remembered(a, Feature::Location));
    EXPECT_EQ(store.Remembered(a, Feature::Notifications), false);
    EXPECT_EQ(RunTool({"permissions", "remove", a, "location"}).status, 1);
    EXPECT_EQ(RunTool({"permissions", "remove", a, "teleport"}).status, 1);
    EXPECT_EQ(RunTool({"permissions", "remove", b}).status, 0);
    EXPECT_FALSE(store.Remembered(b, Feature::Camera));
    EXPECT_EQ(RunTool({"permissions", "frobnicate"}).status, 2);
    EXPECT_EQ(RunTool({"permissions", "list"}).out,
              "https://a.example:443\tnotifications\tblock\n");
}

TEST(PageQuestions, TextsSayWhatHappensInPlainWords) {
    // The realm holds markup, which must appear in the text unchanged. A retry adds the "not
    // accepted" wording, and the proxy flag adds "proxy".
    PageQuestions::LoginRequest login{"intranet.example:8080", "<b>Staff</b> area", false, false};
    QString text = PageQuestions::LoginText(login);
    EXPECT_TRUE(text.contains("intranet.example:8080"));
    EXPECT_TRUE(text.contains("<b>Staff</b> area")); // shown as it is, as plain text
    EXPECT_FALSE(text.contains("not accepted"));
    login.retry = true;
    login.proxy = true;
    text = PageQuestions::LoginText(login);
    EXPECT_TRUE(text.contains("proxy"));
    EXPECT_TRUE(text.contains("not accepted"));

    // Every certificate problem has words of its own, none of them the engine's codes.
    QSet<QString> problems;
    // Six certificate error types must give six different texts, none carrying the engine's ERR_
    // codes.
    for (int type : {QWebEngineCertificateError::CertificateCommonNameInvalid,
                     QWebEngineCertificateError::CertificateDateInvalid,
                     QWebEngineCertificateError::CertificateAuthorityInvalid,
                     QWebEngineCertificateError::CertificateRevoked,
                     QWebEngineCertificateError::CertificateWeakKey,
                     QWebEngineCertificateError::SslObsoleteVersion}) {
        const QString p = PageQuestions::CertificateProblem(type);
        EXPECT_FALSE(p.contains("ERR_")) << p.toStdString();
        problems.insert(p);
    }
    EXPECT_EQ(problems.size(), 6);
    const QString q = PageQuestions::CertificateQuestion(
        "bank.example",
        PageQuestions::CertificateProblem(QWebEngineCertificateError::CertificateAuthorityInvalid));
    EXPECT_TRUE(q.contains("bank.example"));
    EXPECT_TRUE(q.contains("authority"));

    // Each termination status gets its own wording: killed, crashed, or a memory explanation for
    // an abnormal end.
    EXPECT_TRUE(
        StoppedPageText::Reason(QWebEnginePage::KilledTerminationStatus, 9).contains("killed"));
    EXPECT_TRUE(
        StoppedPageText::Reason(QWebEnginePage::CrashedTerminationStatus, 11).contains("crashed"));
    EXPECT_TRUE(
        StoppedPageText::Reason(QWebEnginePage::AbnormalTerminationStatus, 1).contains("memory"));
}
