/*
 * Lists or forgets the permission answers for sites kept in the settings store, through
 * SitePermissions::Store. Forget returns how many answers it removed, or a negative number when it
 * fails.
 */
#include "tool/PermissionCommands.h"

#include "pagecontrol/SitePermissions.h"
#include "tool/ToolSettings.h"

int RunPermissionCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const QString verb = args.value(0);
    const bool list = verb == "list" && args.size() == 1;
    const bool remove = verb == "remove" && (args.size() == 2 || args.size() == 3);
    if (!list && !remove) {
        err << "Usage: kelvane-tool permissions list\n"
               "       kelvane-tool permissions remove SITE [FEATURE]\n";
        return 2;
    }
    const auto settings = OpenToolSettings(err);
    if (!settings) return 1;
    SitePermissions::Store store(settings->store);
    if (list) {
        for (const SitePermissions::Entry& e : store.List())
            out << e.site << "\t" << e.feature << "\t" << (e.allowed ? "allow" : "block") << "\n";
        return 0;
    }
    const QString feature = args.value(2);
    const int forgotten = store.Forget(args[1], feature);
    // A negative count is blamed on the feature name when one was given and FromName does not
    // recognise it; otherwise the store's error is shown.
    if (forgotten < 0) {
        if (!feature.isEmpty() && !SitePermissions::FromName(feature))
            err << "No such feature: " << feature << "\n";
        else
            err << "The answers could not be removed: " << settings->store.lastError() << "\n";
        return 1;
    }
    // Removing nothing counts as a failure: exit 1 with a note naming the site, and the feature if
    // one was given.
    if (forgotten == 0) {
        err << "Nothing is remembered for " << args[1]
            << (feature.isEmpty() ? QString() : QStringLiteral(" and ") + feature) << "\n";
        return 1;
    }
    return 0;
}
