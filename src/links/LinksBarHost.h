#pragma once

#include <QString>

// What the links bar needs from its main window.
class LinksBarHost {
public:
    virtual ~LinksBarHost() = default;
    // The main page control navigates to the address.
    virtual void navigateTo(const QString& address) = 0;
    // The second panel of the status bar.
    virtual void setLinkStatusText(const QString& text) = 0;
    // Whether the "add to links" command is enabled.
    virtual bool isAddToLinksEnabled() = 0;
    // The main pane's address and title.
    virtual QString locationUrl() = 0;
    virtual QString locationName() = 0;
    // Sends "links changed" to every main window of every running copy and waits until all have
    // handled it; false when the send failed.
    virtual bool broadcastLinksChanged() = 0;
};
