// The toolbar code is compiled into this test program until the library's source list takes
// src/toolbars/*.cpp; delete this file in the same change that adds that line.
#include "../../src/toolbars/MainBars.cpp"
#include "../../src/toolbars/NavigationButtons.cpp"
#include "../../src/toolbars/ToolbarPictures.cpp"
#include "../../src/toolbars/cRebar.cpp"
#include "../../src/toolbars/cSkin.cpp"
#include "../../src/toolbars/cToolbar.cpp"
#include "../../src/toolbars/frmTBar.cpp"
