#pragma once

#include "support/QtPrinters.h"
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Base fixture: every test gets its own program folder, settings store, runtime folder and state
// folder, published through the same environment variables the program reads.
class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath("prog");
        QDir(m_dir.path()).mkpath("run");
        QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner);
        qputenv("KELVANE_HOME", programDir().toUtf8());
        qputenv("KELVANE_CONFIG", settingsPath().toUtf8());
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toUtf8() + "/run");
        qputenv("XDG_STATE_HOME", stateDir().toUtf8());
    }

    QString root() const { return m_dir.path(); }
    // The program folder, with its trailing separator.
    QString programDir() const { return m_dir.path() + "/prog/"; }
    QString settingsPath() const { return m_dir.path() + "/registry.db"; }
    QString runtimeDir() const { return m_dir.path() + "/run"; }
    // The user's state folder (the browser's log goes to kelvane/kelvane.log in it).
    QString stateDir() const { return m_dir.path() + "/state"; }
    QString writeFile(const QString& relative, const QByteArray& data) const {
        const QString path = m_dir.path() + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(data);
        return path;
    }

private:
    QTemporaryDir m_dir;
};
