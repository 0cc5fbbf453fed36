#pragma once

#include "pagecontrol/PageTypes.h"

// Printing the page shown. Failures are reported through the control's ControlError.
class PagePrinting {
public:
    virtual ~PagePrinting() = default;

    // Prints on the default printer without a question (DontPromptUser), else after the print
    // dialog.
    virtual void PrintPage(CommandPrompt prompt) = 0;
    virtual void PrintPreview() = 0;
    virtual void PageSetup() = 0;
};
