#include "bookmarkeditor/BmkEditorDialogs.h"

namespace {

// TODO(lead): at the merge with the properties/find/export/print work, forward these to
// EditPropertiesDialog (frmProp.h), frmBmkFind with SharedSearchState and FindNextNode
// (BookmarkSearch.h), ExportHtml (bookmarks/BookmarkExport.h) and PrintBookmarks
// (bookmarks/BookmarkPrint.h). Until then the editor runs without them: properties are
// cancelled, find finds nothing, export and print report that they are not available.
class ProgramDialogs : public BmkEditorDialogs {
public:
    bool editProperties(QWidget*, BmkPropertiesEntry&) override { return false; }
    void showFind(QWidget*, std::function<void()>) override {}
    BmkFindOutcome findNext(const QStringList&, int) override { return {}; }
    bool hasSearchText() const override { return false; }
    void closeFind() override {}
    bool exportHtml(const BookmarkTable&, const QString&, QString* error) override {
        if (error) *error = QStringLiteral("Saving as HTML is not available.");
        return false;
    }
    bool print(const BookmarkTable&, QString* error) override {
        if (error) *error = QStringLiteral("Printing is not available.");
        return false;
    }
};

} // namespace

std::unique_ptr<BmkEditorDialogs> MakeBmkEditorDialogs(MessageBox& /*messages*/) {
    return std::make_unique<ProgramDialogs>();
}
