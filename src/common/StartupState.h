#pragma once

#include <QDate>
#include <QString>

// Process-wide state fixed when the first main window starts, read by every part of the program.
struct StartupState {
    QString lineBreak = QStringLiteral("\n");
    QString versionText;
    QString programFolder; // always ends with "/"
    QString userKey;
    QString bookmarksFile;
    QString linksFile;
    QString blankPage;
    QString defaultHome;
    QString webInfoPage;
    QString webInfoPage2;
    QString webInfoLogo;
    QString startPage;
    qint32 historyExpiry = 30;
    QDate historyCutoff;
    QString historyFile;
    bool useAutoUpdate = true;
    bool useNetscapeBmks = true;
    bool useHeadlines = true;
    bool allowPopups = true;
    QString netscapeBmkPath;
    qint32 downloadCtrl = -1;
    qint32 hostInfo = 128;
    QString siteMain;
    QString siteHome;
    QString siteSearch;
    // Where a search query goes, "%s" standing for the query; empty: the search site's own
    // request form (AddressBar::SearchRequest).
    QString searchRequest;
    QString helpAddress;
    bool firstWindowFlag = false;
};

// "3.00.0012": major, minor as two digits, revision as four.
QString MakeVersionText(int major, int minor, int revision);
QString ProgramVersionText();
