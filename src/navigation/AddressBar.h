#pragma once

#include <QList>
#include <QString>
#include <optional>

// What Enter in the address box does with the typed text.
namespace AddressBar {

enum Mode { UrlMode = 0, SearchMode = 1 };

inline const QString LabelLocation = QStringLiteral("Location:");
inline const QString LabelExecuted = QStringLiteral("Executed:");
inline const QString LabelGoingTo = QStringLiteral("Going to:");
inline const QString LabelTellMe = QStringLiteral(">>Tell me");
inline const QString LabelSearch = QStringLiteral(">>Search:");

struct EnterResult {
    QString label;                 // the address toolbar's label
    std::optional<QString> status; // status panel 2, when it changes
    std::optional<QString> caption;
    std::optional<QString> boxText; // new text of the address box
    std::optional<int> mode;        // mode selected before going on
    bool stopHeadlines = false;
    bool goNet = false; // go on as the GoNet button
};

// The rules for Enter; `defaultHome` fills an empty box.
EnterResult Enter(const QString& text, const QString& defaultHome);

// The address GoNet navigates to: the text as typed, or in search mode the search request.
QString GoNetAddress(int mode, const QString& text, const QString& searchSite,
                     const QString& request = {});
// The search service request for a query (the query percent-encoded, so "&" or "#" in it
// cannot cut the request short): `request` with "%s" standing for the query, or, when
// `request` is empty, the search site's own form (searchSite + "search/search/...").
QString SearchRequest(const QString& searchSite, const QString& query, const QString& request = {});
// The request form itself, "%s" standing for the query.
QString SearchRequestForm(const QString& searchSite, const QString& request);

// A page's address as the address box shows it: as the engine has it, a space in it still
// "%20" (the page control reports addresses with such escapes decoded, so that a search for
// "rock music" would read "?q=rock music").
QString ShownAddress(const QString& url);

// The recent pages of a window (newest first, at most 15) and its address drop-down list.
struct RecentPage {
    QString address;
    QString title;
};

class RecentAddresses {
public:
    static constexpr int Capacity = 15;

    struct Update {
        int currentPosition = 0;  // 1-based position of the page in the recent pages, 0 = none
        bool listChanged = false; // the drop-down list was rebuilt (the key is at its top)
        QString key;
    };
    // Records a completed page (the address is trimmed, cut at "#" and cleaned).
    Update add(const QString& address, const QString& title);

    const QList<RecentPage>& pages() const { return m_pages; }
    const QStringList& dropDown() const { return m_dropDown; }

private:
    QList<RecentPage> m_pages;
    QStringList m_dropDown;
};

} // namespace AddressBar
