/*
 * Checks PrintBookmarks by printing to a PDF file through QPrinter and reading the text back with
 * pdftotext in layout mode. This shows both what is printed and how far each line is indented. The
 * test is skipped when pdftotext is not installed. A second test prints into a folder that does
 * not exist and expects false with an error text.
 */
#include "bookmarks/BookmarkPrint.h"
#include "bookmarks/BookmarkTable.h"
#include "support/Sandbox.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

namespace {

BookmarkRecord entry(int level, const QString& title, const QString& url) {
    BookmarkRecord r;
    r.Level = qint16(level);
    r.Title = title;
    r.Url = url;
    r.Kind = KindOfUrl(url);
    return r;
}

// The text of a PDF file, its layout kept (pdftotext of poppler-utils).
QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {"-layout", "-enc", "UTF-8", pdf, "-"});
    // A run longer than 20 seconds or a nonzero exit gives marker text, which fails the size check
    // and is printed with it.
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

class BookmarkPrintTest : public SandboxTest {};

} // namespace

TEST_F(BookmarkPrintTest, PrintsTitlesAndAddressesIndentedByLevel) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    BookmarkTable table;
    table.append(entry(1, "Top <b>one</b>", "http://top.example/?a=1&b=2"));
    table.append(entry(1, "Folder", "<folder>"));
    table.append(entry(2, "Ελληνικά", "http://inner.example/"));
    table.append(entry(3, "Deep", "http://deep.example/"));
    const QString pdf = root() + "/list.pdf";
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QString error;
    // The name gives the heading "Ann's Bookmarks", and the title's "<b>" must print as plain
    // text.
    ASSERT_TRUE(PrintBookmarks(table, printer, &error, "Ann")) << error.toStdString();

    const QString text = pdfText(pdf);
    // Form feeds mark page breaks; removing them keeps them out of the first line of each page.
    const QStringList lines = QString(text).remove(QChar('\f')).split('\n');
    QStringList got;          // the printed lines without their indentation
    QList<qsizetype> indents; // where each starts
    qsizetype titleLine = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        bool pageNumber = false;
        // A line that reads as a whole number is taken for a page number and skipped, as are empty
        // lines.
        trimmed.toInt(&pageNumber);
        if (trimmed.isEmpty() || pageNumber) continue;
        // The first kept line is the heading; its raw index is kept to look at the lines after it.
        if (titleLine < 0) titleLine = i;
        got << trimmed;
        // The indent is where the trimmed text starts in the raw line.
        indents << lines[i].indexOf(trimmed);
    }
    // A folder has its title and no address.
    ASSERT_EQ(got.size(), 8) << text.toStdString();
    EXPECT_EQ(got, (QStringList{"Ann's Bookmarks", "Top <b>one</b>:", "http://top.example/?a=1&b=2",
                                "Folder:", "Ελληνικά:", "http://inner.example/",
                                "Deep:", "http://deep.example/"}));
    // Level 1 lines start together, each level further in.
    EXPECT_EQ(indents[1], indents[3]);
    EXPECT_LT(indents[3], indents[4]);
    EXPECT_EQ(indents[4], indents[5]);
    EXPECT_LT(indents[5], indents[6]);
    // The title is followed by two empty lines.
    EXPECT_TRUE(lines.value(titleLine + 1).trimmed().isEmpty());
    EXPECT_TRUE(lines.value(titleLine + 2).trimmed().isEmpty());
}

TEST_F(BookmarkPrintTest, APrinterThatCannotPrintSaysSo) {
    BookmarkTable table;
    table.append(entry(1, "A", "http://a/"));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The output file lies in a folder that does not exist, so printing must fail.
    printer.setOutputFileName(root() + "/missing/folder/list.pdf");
    QString error;
    EXPECT_FALSE(PrintBookmarks(table, printer, &error));
    EXPECT_FALSE(error.isEmpty());
}
