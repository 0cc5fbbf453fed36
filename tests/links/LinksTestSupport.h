/*
 * Shared helpers for the links tests. ScriptedFileDialog answers from a queue of answers.
 * LinksTest builds LinksFiles inside the library sandbox, with the program folder's default links
 * file as both the default and the current file. kTwoLinks is a sample file with an empty entry 0
 * and two links.
 */
#pragma once

#include "links/DefaultLinksFile.h"
#include "links/LinksFileDialog.h"
#include "links/LinksFiles.h"
#include "support/LibraryFixture.h"

#include <QDir>
#include <QFile>
#include <QQueue>

// File dialog for tests: answers from a script ("" = cancelled) and records what was asked.
class ScriptedFileDialog : public LinksFileDialog {
public:
    void answer(const QString& path) { m_answers.enqueue(path); }
    QString choose(const Request& request) override {
        requests.append(request);
        // Every request is logged before it is answered, and once the queue is empty each further
        // request gets an empty path.
        return m_answers.isEmpty() ? QString() : m_answers.dequeue();
    }
    QList<Request> requests;

private:
    QQueue<QString> m_answers;
};

// A sandbox with the links files of the default profile.
class LinksTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        files = std::make_unique<LinksFiles>(
            *library, messages, dialog, programDir(), userKey,
            [this](const QString& code, int, const QString&) { errors << code; });
        files->setDefaultLinksFile(defaultFile());
        files->setCurrentLinksFile(defaultFile());
    }
    QString defaultFile() const { return programDir() + kDefaultLinksFileName; }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList filesIn(const QString& folder) const {
        // Hidden entries are included and . and .. are left out, so an empty folder gives an empty
        // list.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    const QString userKey = QStringLiteral("\\KelvaneBrowser\\Users\\Default");
    ScriptedFileDialog dialog;
    QStringList errors;
    std::unique_ptr<LinksFiles> files;
};

// Parsed, this gives entry 0 plus two links, so ParseRecords returns 2.
inline const QByteArray kTwoLinks = "Quorvex Kelvane Browser <User Links for X>\r\nformat=ndf4\r\n"
                                    "param=\r\ntag=\r\n\r\nnme=\r\nurl=\r\ntip=\r\n"
                                    "nme=One\r\nurl=http://one.example/\r\ntip=First\r\n"
                                    "nme=Two\r\nurl=nic:icq.form.display\r\ntip=\r\n";
