/*
 * Entry point of the command-line tool: runs RunKelvaneTool on the arguments after the program
 * name, then flushes both streams.
 */
#include "tool/KelvaneTool.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const int status = RunKelvaneTool(QCoreApplication::arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return status;
}
