#pragma once

#include "tool/KelvaneTool.h"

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
