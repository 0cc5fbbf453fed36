/*
 * Implements BmkEditorDialogs with the program's own dialogs through a hidden ProgramDialogs class
 * that only MakeBmkEditorDialogs creates. Property edits go to EditPropertiesDialog, and find
 * steps go to FindNextNode over the process-wide SharedSearchState. Export and printing go to
 * ExportHtml and PrintBookmarks, each given the profile's user name. The find dialog is made on
 * the first showFind and then reused. Each showFind rewires its Find Next to the newest callback,
 * and closeFind clears that callback and ends the shared search.
 */
#include "bookmarkeditor/BmkEditorDialogs.h"

#include "bookmarkeditor/BookmarkSearch.h"
#include "bookmarkeditor/frmBmkFind.h"
#include "bookmarkeditor/frmProp.h"
#include "bookmarks/BookmarkExport.h"
#include "bookmarks/BookmarkPrint.h"
#include "platform/KVLibrary.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

class ProgramDialogs : public BmkEditorDialogs {
public:
    ProgramDialogs(MessageBox& messages, KVLibrary& library)
        : m_messages(messages), m_library(library) {}
    // The QPointer is null once the dialog has been destroyed elsewhere, and deleting null does
    // nothing.
    ~ProgramDialogs() override { delete m_find.data(); }

    bool editProperties(QWidget* owner, BmkPropertiesEntry& entry) override {
        // The dialog edits a copy, so `entry` changes only after OK; urlEditable is never written
        // back.
        PropertiesEntry edited{entry.title, entry.url, entry.comment, entry.urlEditable};
        if (!EditPropertiesDialog(owner, edited, m_messages)) return false;
        entry.title = edited.title;
        entry.url = edited.url;
        entry.comment = edited.comment;
        return true;
    }

    void showFind(QWidget* owner, std::function<void()> findNext) override {
        // A new dialog is made only when none exists, so the owner of the first call stays its
        // parent.
        if (!m_find) m_find = new frmBmkFind(SharedSearchState(), owner);
        m_findNext = std::move(findNext);
        // Older connections are dropped first, so one Find Next click runs only the latest
        // callback rather than one per showFind call.
        QObject::disconnect(m_find, &frmBmkFind::findNext, nullptr, nullptr);
        // The lambda reads m_findNext when clicked, so after closeFind a click does nothing;
        // m_find as context ends the connection with the dialog.
        QObject::connect(m_find, &frmBmkFind::findNext, m_find, [this] {
            if (m_findNext) m_findNext();
        });
        m_find->show();
        m_find->raise();
        m_find->activateWindow();
    }

    BmkFindOutcome findNext(const QStringList& nodeTexts, int currentNode) override {
        const FindOutcome outcome = FindNextNode(nodeTexts, currentNode, SharedSearchState());
        // found == 0 means no node matched.
        if (outcome.found == 0) QApplication::beep();
        return BmkFindOutcome{outcome.found, outcome.message};
    }

    bool hasSearchText() const override { return !SharedSearchState().searchText().isEmpty(); }

    void closeFind() override {
        if (m_find) m_find->close();
        m_findNext = nullptr;
        SharedSearchState().endSearch();
    }

    bool exportHtml(const BookmarkTable& table, const QString& path, QString* error) override {
        BookmarkPageInfo info;
        info.userName = m_library.GetProfileUserName();
        info.mainSite = m_library.GetSiteAddress(QStringLiteral("main"));
        return ExportHtml(table, path, error, info);
    }

    // The default printer; without any printer the list goes to a PDF file the user names.
    bool print(const BookmarkTable& table, QString* error) override {
        QPrinter printer;
        if (QPrinterInfo::availablePrinterNames().isEmpty()) {
            const QString file = QFileDialog::getSaveFileName(
                QApplication::activeWindow(), QStringLiteral("Print to File"),
                QDir::home().filePath(QStringLiteral("bookmarks.pdf")),
                QStringLiteral("PDF files (*.pdf)"));
            // Returning true keeps the caller from reporting an error for a cancelled file dialog.
            if (file.isEmpty()) return true; // the user chose not to print
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
        }
        return PrintBookmarks(table, printer, error, m_library.GetProfileUserName());
    }

private:
    MessageBox& m_messages;
    KVLibrary& m_library;
    QPointer<frmBmkFind> m_find;
    std::function<void()> m_findNext;
};

} // namespace

std::unique_ptr<BmkEditorDialogs> MakeBmkEditorDialogs(MessageBox& messages, KVLibrary& library) {
    return std::make_unique<ProgramDialogs>(messages, library);
}
