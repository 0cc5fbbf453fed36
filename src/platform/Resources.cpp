#include "platform/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must not be used inside a namespace.
static void registerResources() {
    Q_INIT_RESOURCE(resources);
}

void EnsureResources() {
    static const bool done = [] {
        registerResources();
        return true;
    }();
    (void)done;
}
