#pragma once

#include "pagecontrol/PageTypes.h"

class QLineEdit;

// The Edit menu's editing commands on the address box (while it has the focus): copy, cut,
// delete, paste, select all. The clipboard is the application's.
namespace AddressBarEditing {

// True for the commands above.
bool IsEditingCommand(DocumentCommand command);

// Whether the command has something to act on; with doIt it also acts. Copy, cut and delete
// need selected text (cut and delete also a writable box), paste needs text on the clipboard
// and a writable box, select all needs text in the box.
bool Run(QLineEdit& edit, DocumentCommand command, bool doIt);

} // namespace AddressBarEditing
