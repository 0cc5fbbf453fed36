/*
 * Turns typed address-box text into what Enter should do, builds search requests, and keeps a
 * window's recent pages and drop-down list.
 */
#include "navigation/AddressBar.h"

#include "navigation/UrlUtils.h"
#include "pagecontrol/TypedText.h"

namespace AddressBar {

// The rules are checked in order and the first one that fits returns, so text starting with "nic"
// never reaches the search rules.
EnterResult Enter(const QString& text, const QString& defaultHome) {
    EnterResult r;
    if (text.isEmpty()) {
        r.caption = QStringLiteral("Kelvane Browser");
        r.mode = UrlMode;
        r.label = LabelLocation;
        r.boxText = defaultHome;
        r.goNet = true;
        return r;
    }
    // This check is case-sensitive, unlike the rules below, which compare the lower-cased text.
    if (text.startsWith(QLatin1String("nic"))) {
        r.status = "Executed internal command: " + text;
        r.label = LabelExecuted;
        r.goNet = true;
        return r;
    }
    const QString lower = text.toLower();
    if (lower.startsWith(QLatin1String("about"))) {
        r.label = LabelTellMe;
        r.status = "Tell me " + text;
        return r;
    }
    // "?rock" also enters search mode, and the box is emptied for the query.
    if (lower.startsWith('?') || lower == QLatin1String("find") || lower == QLatin1String("go")) {
        r.label = LabelSearch;
        r.boxText = QString();
        r.stopHeadlines = true;
        r.status = QStringLiteral("Whatever you type will be a Seekwell query (to disable mode "
                                  "press backspace or select URL mode)");
        r.caption = QStringLiteral("Kelvane Browser: ''Search mode activated''");
        r.mode = SearchMode;
        return r;
    }
    // "mp3" returns the empty result: no label, no status and no navigation.
    if (lower == QLatin1String("mp3")) return r;
    r.status = "Going to: " + text;
    r.label = LabelGoingTo;
    r.goNet = true;
    return r;
}

QString SearchRequestForm(const QString& searchSite, const QString& request) {
    // A configured request form wins over the site's own form.
    if (!request.isEmpty()) return request;
    return searchSite + "search/search/SearchResults?e.SearchList.nodeId=1282902&e."
                        "searchNID=1282902&e.newSearch=Search&e.SearchList.query=&e."
                        "searchQuery=%s&e.searchIdx=0";
}

QString SearchRequest(const QString& searchSite, const QString& query, const QString& request) {
    return TypedText::SearchAddress(SearchRequestForm(searchSite, request), query);
}

QString GoNetAddress(int mode, const QString& text, const QString& searchSite,
                     const QString& request) {
    return mode == SearchMode ? SearchRequest(searchSite, text, request) : text;
}

RecentAddresses::Update RecentAddresses::add(const QString& address, const QString& title) {
    Update u;
    // The key drops any "#" part, and pages are matched ignoring case.
    QString key = SplitAtHash(address.trimmed(), false);
    CleanPageUrl(key, CleanMode::Check);
    u.key = key;
    const QString cleanTitle = title.trimmed();

    int found = -1;
    for (int i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].address.compare(key, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    if (found < 0) {
        // A new page goes first; the older ones follow without empty addresses, cut at 15 in all.
        QList<RecentPage> next{{key, cleanTitle}};
        for (const RecentPage& p : std::as_const(m_pages))
            if (!p.address.isEmpty() && next.size() < Capacity) next << p;
        m_pages = next;
        u.currentPosition = 1;
    } else {
        // A known page keeps its place, and its 1-based position is reported, so index 2 gives 3.
        u.currentPosition = found + 1;
    }

    QString check = address.trimmed();
    // The drop-down changes only when the trimmed address passes the check; the key then moves to
    // the top without duplicates.
    if (!CleanPageUrl(check, CleanMode::Check)) return u;
    m_dropDown.removeAll(key);
    m_dropDown.prepend(key);
    while (m_dropDown.size() > Capacity)
        m_dropDown.removeLast();
    u.listChanged = true;
    return u;
}

QString ShownAddress(const QString& url) {
    return QString(url).replace(QLatin1Char(' '), QLatin1String("%20"));
}

} // namespace AddressBar
