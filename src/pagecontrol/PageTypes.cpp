/*
 * Names each PageOperation for logs; a number outside the enum, cast in from an int, gets an empty
 * string.
 */
#include "pagecontrol/PageTypes.h"

QString PageOperationName(PageOperation operation) {
    switch (operation) {
    case PageOperation::Navigate:
        return QStringLiteral("Navigate");
    case PageOperation::GoBack:
        return QStringLiteral("GoBack");
    case PageOperation::GoForward:
        return QStringLiteral("GoForward");
    case PageOperation::ExecWB:
        return QStringLiteral("ExecWB");
    }
    return {};
}
