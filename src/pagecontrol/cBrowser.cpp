/*
 * Routes ExecWB commands to the page's operations and turns refused commands into ControlError
 * signals; each handled case returns from the switch, so only an unhandled command reaches the
 * final report.
 */
#include "pagecontrol/cBrowser.h"

void cBrowser::ExecWB(PageCommand command, CommandPrompt option, const QVariant& in) {
    switch (command) {
    case PageCommand::Print:
        return PrintPage(option);
    case PageCommand::Properties:
        return ShowProperties();
    case PageCommand::Zoom: {
        bool ok = false;
        const int size = in.toInt(&ok);
        if (!ok || size < SmallestTextSize || size > LargestTextSize)
            return reportError(PageOperation::ExecWB, PageError::InvalidArgument);
        return SetTextSize(size);
    }
    }
    reportError(PageOperation::ExecWB, PageError::NotSupported);
}

// A handler may set `cancel`, but nothing reads it afterwards: an error is only reported.
void cBrowser::reportError(PageOperation operation, PageError number) {
    bool cancel = false;
    emit ControlError(operation, number, cancel);
}
