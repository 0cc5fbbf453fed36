/*
 * Picks software drawing for Qt Quick when the device folder shows no graphics device, unless the
 * environment already names a backend.
 */
#include "pagecontrol/PageDrawing.h"

#include <QDir>
#include <QFileInfo>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace PageDrawing {

Renderer ForDevices(const QString& devices) {
    const QDir dri(devices + QStringLiteral("/dri"));
    const QStringList nodes = dri.entryList({QStringLiteral("renderD*"), QStringLiteral("card*")},
                                            QDir::System | QDir::Files | QDir::Dirs);
    const bool device =
        !nodes.isEmpty() || QFileInfo::exists(devices + QStringLiteral("/nvidiactl"));
    return device ? Renderer::Graphics : Renderer::Software;
}

void ChooseForThisMachine() {
    for (const char* named : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QSG_RHI_BACKEND"})
        if (!qEnvironmentVariableIsEmpty(named)) return;
    if (ForDevices(QStringLiteral("/dev")) == Renderer::Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace PageDrawing
