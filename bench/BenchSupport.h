#pragma once

#include "platform/MessageBox.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QList>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

// The machine's speed drifts between runs: every figure is the best of several repetitions
// ("_min").
inline double Least(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}
#define KV_BENCH(f)                                                                                \
    BENCHMARK(f)->Unit(benchmark::kMillisecond)->Repetitions(9)->ComputeStatistics("min", Least)

// Every question answered Yes, nothing shown.
struct Quiet : MessageBox {
    Answer show(const QString&, Icon, const QString&, Buttons, DefaultButton) override {
        return AnswerYes;
    }
};

// The bookmarks file both bookmark benches read: 30,000 entries, every sixth a folder. The folders
// lead down to level 5 and the entries climb back to level 1 a level at a time, again and again,
// so that every level from 1 to 5 holds folders and pages; every third entry has a comment.
inline QByteArray ThirtyThousandEntryFile() {
    QByteArray body = "Quorvex Kelvane Browser <User Bookmarks for B>\r\nformat=ndf3\r\n"
                      "param=\r\ntag=\r\n\r\n";
    int level = 1;
    bool down = true;
    for (int i = 0; i < 30000; ++i) {
        const bool folder = down && i % 6 == 0;
        body += "lev=" + QByteArray::number(level) + "\r\n";
        body += "ttl=" + QByteArray(folder ? "Folder number " : "A page about subject ") +
                QByteArray::number(i) + "\r\n";
        body += "url=" +
                (folder ? QByteArray("<folder>")
                        : "https://www.example" + QByteArray::number(i % 97) + ".com/path/to/page" +
                              QByteArray::number(i) + ".html") +
                "\r\n";
        if (i % 3 == 0) body += "com=Comment for entry " + QByteArray::number(i) + "\r\n";
        if (folder) {
            if (++level == 5) down = false;
        } else if (!down && i % 6 == 5) {
            if (--level == 1) down = true;
        }
    }
    return body;
}

// The process's resident memory in MB, for the memory a step adds.
inline double ResidentMB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / (1024.0 * 1024.0) : 0;
}

// main() of a bench that needs a GUI application (menus, fonts, widgets); no window is shown.
inline int RunGuiBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
