#include "platform/SettingsSchema.h"
#include "support/Sandbox.h"
#include "support/ToolRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The lines of the README between its settings-table markers.
QString readmeSettingsTable() {
    // This file's name as the compiler was given it: relative to the build folder, where the
    // build runs the compiler.
    QString build = qEnvironmentVariable("KELVANE_BUILD_DIR");
    if (build.isEmpty()) build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    const QString source = QDir(build).filePath(QStringLiteral(__FILE__));
    const QString path =
        QFileInfo(source).absoluteDir().filePath(QStringLiteral("../../README.md"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("(cannot read ") + path + u')';
    const QString text = QString::fromUtf8(file.readAll());
    const QString begin =
        QStringLiteral("<!-- settings table: made by `kelvane-tool settings schema` -->\n");
    const QString end = QStringLiteral("<!-- end of the settings table -->");
    const qsizetype from = text.indexOf(begin);
    const qsizetype to = text.indexOf(end);
    if (from < 0 || to < from) return QStringLiteral("(no settings table in the README)");
    return text.mid(from + begin.size(), to - from - begin.size());
}
} // namespace

class SettingsSchemaToolTest : public SandboxTest {};

// The README's table of settings is the one the program prints: a setting added, renamed or
// given another default shows there, or this fails.
TEST_F(SettingsSchemaToolTest, TheReadmeTableIsTheSchema) {
    const ToolResult r = RunTool({"settings", "schema"});
    ASSERT_EQ(r.status, 0) << qPrintable(r.err);
    EXPECT_EQ(r.out, Settings::MarkdownTable());
    EXPECT_EQ(readmeSettingsTable(), r.out)
        << "Put the output of `kelvane-tool settings schema` into the README.";
}
