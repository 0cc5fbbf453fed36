#pragma once

class QDialogButtonBox;
class QWidget;

// A dialog's row of closing buttons (OK, Cancel, Apply, Help) as a QDialogButtonBox that keeps
// the program's own order on every desktop: the accepting button, Cancel, Apply, Help, left to
// right. A plain box would take the desktop's order instead (Cancel before OK under GNOME,
// Apply before Cancel under KDE). Buttons keep the application's style.
QDialogButtonBox* NewDialogButtonRow(QWidget* parent);
