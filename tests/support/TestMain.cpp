// main() of every test program: a private home and runtime folder for the whole run, Qt
// offscreen, the program's address schemes registered before the application object.
#include "pagecontrol/Schemes.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The folder lives until main returns, after every test has run, and is removed then.
    QTemporaryDir sandbox;
    const QString root = sandbox.path();
    for (const char* sub : {"home", "config", "data", "cache", "run", "prog"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    // Only the owner may use the runtime folder, as its consumers expect.
    QFile::setPermissions(root + "/run",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", (root + "/home").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (root + "/cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + "/run").toUtf8());
    qputenv("KELVANE_HOME", (root + "/prog").toUtf8());
    qputenv("KELVANE_CONFIG", (root + "/config/registry.db").toUtf8());
    // A platform the caller already chose is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            "--disable-gpu --disable-background-networking --disable-component-update");

    Schemes::registerAll();
    // This attribute has to be set before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
