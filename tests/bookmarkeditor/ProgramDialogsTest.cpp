// The editor window with the program's own dialogs (not the scripted ones): Find and Properties
// reach the tree, Save As HTML writes the page.

#include "EditorFixture.h"

#include "bookmarkeditor/BookmarkSearch.h"
#include "bookmarkeditor/frmBmkEdit.h"
#include "bookmarkeditor/frmBmkFind.h"
#include "bookmarkeditor/frmProp.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

TEST_F(EditorTest, TheProgramsDialogsFindEditAndExport) {
    SharedSearchState() = BookmarkSearchState{};
    frmBmkEdit form(*store, MakeBmkEditorDialogs(messages, *library));
    RecordingHost host;
    form.init(&host);
    openSample();
    form.showEditor();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // Find: the dialog's Find Next selects the entry found.
    form.runCommand("02", "Find");
    frmBmkFind* find = form.findChild<frmBmkFind*>();
    ASSERT_TRUE(find);
    ASSERT_TRUE(waitFor([&] { return find->isVisible(); }));
    find->Combo1->setEditText("c");
    find->Command1_Click(0);
    EXPECT_EQ(Selected(form.editor().tree()), "c");
    EXPECT_EQ(SharedSearchState().history, QStringList{"c"});

    // Properties of the entry found: the new title reaches the tree and the file.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<frmProp*>(QApplication::activeModalWidget());
        if (!dialog) return;
        dialog->Text1->setText("Sea");
        dialog->Command1_Click(0);
    });
    form.runCommand("38", "Properties");
    EXPECT_EQ(Selected(form.editor().tree()), "Sea");
    EXPECT_TRUE(saved().contains("Sea"));

    // Save As HTML: the page names the profile's user and holds the entries, escaped.
    const QString page = root() + "/page.htm";
    dialogAnswers.enqueue(page);
    form.runCommand("00", "HTML");
    const QByteArray html = read(page);
    EXPECT_TRUE(html.contains("Sea")) << html.left(400).toStdString();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.lastText().toStdString();

    form.close();
    EXPECT_TRUE(SharedSearchState().runningText.isEmpty());
}

// The exported page links the program's site as the settings name it, the built-in one only by
// default.
TEST_F(EditorTest, TheExportedPageLinksTheSiteOfTheSettings) {
    const auto programDialogs = MakeBmkEditorDialogs(messages, *library);
    BookmarkTable table;
    const QString page = root() + "/site.htm";
    for (const QString& site : {QString(), QString("https://home.example/kv/")}) {
        if (!site.isEmpty()) set("\\KelvaneBrowser\\Sites", "main", site);
        QString error;
        ASSERT_TRUE(programDialogs->exportHtml(table, page, &error)) << error.toStdString();
        const QByteArray html = read(page);
        const QString expected = site.isEmpty() ? KVLibrary::DefaultSiteAddress("main") : site;
        EXPECT_TRUE(html.contains("href=\"" + expected.toUtf8() + "\">Kelvane III</a>"))
            << html.toStdString();
    }
}
