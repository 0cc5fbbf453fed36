#pragma once

class QLineEdit;

// The Edit menu's editing commands on the address box (while it has the focus): copy (15),
// cut (16), delete (17), paste (26), select all (31). The clipboard is the application's.
namespace AddressBarEditing {

// True for the ids above.
bool IsEditingCommand(int id);

// Whether the command has something to act on; with doIt it also acts. Copy, cut and delete
// need selected text (cut and delete also a writable box), paste needs text on the clipboard
// and a writable box, select all needs text in the box.
bool Run(QLineEdit& edit, int id, bool doIt);

} // namespace AddressBarEditing
