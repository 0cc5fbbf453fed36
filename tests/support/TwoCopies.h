#pragma once

#include "platform/KVLibrary.h"
#include "platform/LibraryUi.h"
#include "platform/SettingsStore.h"
#include "platform/ShellMessages.h"
#include "support/ScriptedMessageBox.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QThread>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

// Runs one test of this test program as several copies at once, each its own process, all over
// one shared folder: the way two browsers started by one user share their files. The parent
// test calls runCopies(); the copies run `childTest`, which finds its number and the shared
// folder through CopyUnderTest() and skips itself when run as an ordinary test.
struct CopyUnderTest {
    int number = -1; // 0, 1, ...; -1 when not started by runCopies()
    int copies = 0;
    QString shared;

    static CopyUnderTest fromEnvironment() {
        CopyUnderTest c;
        if (!qEnvironmentVariableIsSet("KELVANE_TEST_COPY")) return c;
        c.number = qEnvironmentVariableIntValue("KELVANE_TEST_COPY");
        c.copies = qEnvironmentVariableIntValue("KELVANE_TEST_COPIES");
        c.shared = qEnvironmentVariable("KELVANE_TEST_SHARED");
        return c;
    }

    // Every copy calls this once before its work and once after it: the copies start their
    // work together, and each goes on answering the others' messages until all are done.
    bool meet(const QString& stage) const {
        QFile mark(shared + "/" + stage + "-" + QString::number(number));
        if (!mark.open(QIODevice::WriteOnly)) return false;
        mark.close();
        return waitFor(
            [&] { return QDir(shared).entryList({stage + "-*"}, QDir::Files).size() == copies; },
            30000);
    }
};

// What one copy of the browser has of the shared profile: the settings store, the support
// library over it, its message box and its place among the running copies' messages.
struct CopyProfile {
    explicit CopyProfile(const QString& shared)
        : settings(shared + "/registry.db"), library(settings, ui), shell(shared + "/run") {}
    // The store opened and the copy listening.
    bool open() { return settings.open() && shell.start(); }

    SettingsStore settings;
    QuietLibraryUi ui;
    KVLibrary library;
    ScriptedMessageBox messages;
    ShellMessages shell;
};

// Starts `copies` processes of this test program running `childTest` (a gtest name) over
// `shared` and waits for them; true when every one passed. Their output goes to `log`.
inline bool runCopies(const QString& childTest, const QString& shared, int copies, QString* log) {
    std::vector<std::unique_ptr<QProcess>> running;
    for (int i = 0; i < copies; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KELVANE_TEST_COPY", QString::number(i));
        env.insert("KELVANE_TEST_COPIES", QString::number(copies));
        env.insert("KELVANE_TEST_SHARED", shared);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + childTest});
        running.push_back(std::move(p));
    }
    bool passed = true;
    for (auto& p : running) {
        passed = p->waitForFinished(120000) && p->exitStatus() == QProcess::NormalExit &&
                 p->exitCode() == 0 && passed;
        if (log) *log += QString::fromLocal8Bit(p->readAll());
    }
    return passed;
}
