#pragma once

#include "pagecontrol/PageTypes.h"

// The document's commands: the editing commands on the page's selection (copy, cut, delete,
// paste, select all) and those on the whole document (save, print, print preview, page
// setup), and whether each can run now.
class PageEditing {
public:
    virtual ~PageEditing() = default;

    virtual void ExecCommand(DocumentCommand command, CommandPrompt prompt) = 0;
    // Empty for a command the control does not know.
    virtual CommandStates QueryCommand(DocumentCommand command) = 0;
};
