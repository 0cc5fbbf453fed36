#pragma once

#include "pagecontrol/PageTypes.h"

#include <QString>

// Where the page goes and where it is: loading an address, the back and forward trail,
// reloading, and what the control reports of the page shown and its load.
class PageNavigation {
public:
    virtual ~PageNavigation() = default;

    virtual void Navigate(const QString& url,
                          NavigateTarget target = NavigateTarget::ThisWindow) = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void Stop() = 0;
    virtual void Refresh() = 0;
    virtual void Refresh2(RefreshLevel level) = 0;

    virtual QString LocationURL() const = 0;
    virtual QString LocationName() const = 0; // the page's title
    virtual QString LocationFile() const = 0; // the last part of the address
    virtual PageConnection ConnectionState() const = 0;
    virtual bool Busy() const = 0; // a load is running

    // Offline: pages come from the cache only.
    virtual bool Offline() const = 0;
    virtual void setOffline(bool offline) = 0;
};
