#pragma once

#include <QIcon>
#include <QString>

// The pictures of the navigation and full-screen buttons, drawn in code at 24 x 24 and 16 x 16
// (a blue normal form and a gold form for the hot button). A key without a picture of its own
// ("Normal" aside) gets a plain star.
QIcon ToolbarPicture(const QString& key);
// One size of one picture; `hot` gives the highlighted colours.
QPixmap ToolbarPixmap(const QString& key, int size, bool hot = false);
