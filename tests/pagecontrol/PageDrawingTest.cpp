/*
 * Tests that PageDrawing::ForDevices picks graphics drawing only when the given device folder
 * holds a recognised graphics device entry, and software drawing otherwise. A fresh temporary
 * folder with an empty dri subfolder is built for each case.
 */
#include "pagecontrol/PageDrawing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PageDrawing, SoftwareOnlyWithoutAGraphicsDevice) {
    using PageDrawing::Renderer;
    struct Case {
        QStringList files; // made in the device folder
        Renderer expected;
    } cases[] = {
        {{}, Renderer::Software},
        {{"dri/by-path"}, Renderer::Software}, // the folder without any device in it
        {{"dri/renderD128"}, Renderer::Graphics},
        {{"dri/card0"}, Renderer::Graphics},
        {{"nvidiactl"}, Renderer::Graphics},
        {{"null", "zero", "tty0"}, Renderer::Software},
    };
    for (const Case& c : cases) {
        QTemporaryDir devices;
        ASSERT_TRUE(devices.isValid());
        // The dri folder is made in every case, so an empty dri folder on its own must still give
        // Software.
        QDir(devices.path()).mkdir("dri");
        for (const QString& name : c.files) {
            QFile file(devices.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        }
        EXPECT_EQ(PageDrawing::ForDevices(devices.path()), c.expected)
            << c.files.join(' ').toStdString();
    }
}
