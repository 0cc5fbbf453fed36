#pragma once

#include "tool/KelvaneTool.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

// Runs a kelvane-tool command in this process and keeps what it printed.
struct ToolResult {
    int status = 0;
    QString out, err;
};

inline ToolResult RunTool(const QStringList& args) {
    ToolResult r;
    QTextStream o(&r.out), e(&r.err);
    r.status = RunKelvaneTool(args, o, e);
    o.flush();
    e.flush();
    return r;
}

// The built kelvane-tool program, for tests that need it as a process of its own; "" when it
// has not been built.
inline QString ToolProgram() {
    QString build = qEnvironmentVariable("KELVANE_BUILD_DIR");
    if (build.isEmpty()) build = QCoreApplication::applicationDirPath() + "/..";
    const QString tool = build + "/src/kelvane-tool";
    return QFile::exists(tool) ? tool : QString();
}
