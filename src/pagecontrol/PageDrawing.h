#pragma once

#include <QString>

// How windows with page views are drawn. With a graphics device the page views are composed
// through OpenGL. Without one (a virtual machine, a virtual or remote display) OpenGL is only
// emulated on the processor, and a window holding a page view is then composed whole for every
// frame, so that each change of a toolbar or the status bar redraws the entire window through
// the emulation; drawn in software instead, a frame repaints only what changed, and the engine
// hands over its pages as pictures (on such a machine its drawing runs on the processor either
// way).
namespace PageDrawing {

enum class Renderer { Graphics, Software };

// The renderer for a machine whose device folder is `devices` (normally "/dev"): software when
// it holds no graphics device (no "dri/renderD*", "dri/card*" or "nvidiactl").
Renderer ForDevices(const QString& devices);
// Chooses before the application object exists. A renderer the user named in the environment
// (QT_QUICK_BACKEND, QMLSCENE_DEVICE, QSG_RHI_BACKEND) stands.
void ChooseForThisMachine();

} // namespace PageDrawing
