// The page control's commands that open windows: printing, page setup, properties, saving.
#include "pagecontrol/WebBrowser.h"
#include "pagecontrol/WebBrowserPage.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

// Made on first use and kept for the control's lifetime, so the paper and printer chosen in page
// setup or a print dialog carry over to later prints and previews.
QPrinter& WebBrowser::printer() {
    if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

// With no address loaded there is nothing to print, and Disabled is reported. A cancelled print
// dialog returns without any report.
void WebBrowser::PrintPage(CommandPrompt prompt) {
    if (m_page->url().isEmpty()) return reportError(PageOperation::ExecWB, PageError::Disabled);
    QPrinter& target = printer();
    // Printing without a prompt uses the kept printer as it stands, and reports Failed when the
    // system has no default printer to fall back on.
    if (prompt == CommandPrompt::DontPromptUser) {
        if (QPrinterInfo::defaultPrinter().isNull())
            return reportError(PageOperation::ExecWB, PageError::Failed);
    } else {
        QPrintDialog dialog(&target, this);
        if (dialog.exec() != QDialog::Accepted) return;
    }
    // Printing runs in the background; the printer object outlives it (it is ours).
    connect(
        m_view, &QWebEngineView::printFinished, this,
        [this](bool ok) {
            // Only a failure is reported. The connection is single-shot, so each print job gets
            // exactly one report and the next print connects again.
            if (!ok) reportError(PageOperation::ExecWB, PageError::Failed);
        },
        Qt::SingleShotConnection);
    // Connected before printing starts, so the finished signal of this job cannot be missed.
    m_view->print(&target);
}

void WebBrowser::PrintPreview() {
    if (m_page->url().isEmpty()) return reportError(PageOperation::ExecWB, PageError::Disabled);
    // The preview uses the same kept printer, so settings changed in the preview also persist.
    QPrintPreviewDialog dialog(&printer(), this);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) {
        // The preview paints synchronously; wait for the engine's pages.
        QEventLoop loop;
        // The nested loop blocks until the engine has painted its pages into `p`. The dialog needs
        // the painting done when this slot returns.
        connect(m_view, &QWebEngineView::printFinished, &loop, &QEventLoop::quit);
        m_view->print(p);
        loop.exec();
    });
    dialog.exec();
}

void WebBrowser::PageSetup() {
    // The dialog edits the kept printer in place; nothing is returned or copied.
    QPageSetupDialog dialog(&printer(), this);
    dialog.exec();
}

void WebBrowser::ShowProperties() {
    // Opened without blocking and deleted by Qt when closed, so each call makes a fresh dialog.
    auto* dialog = new QDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Properties"));
    auto* form = new QFormLayout(dialog);
    auto addRow = [&](const QString& label, const QString& value) {
        auto* text = new QLabel(value, dialog);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->setWordWrap(true);
        // Page titles and addresses come from the site. Plain text keeps them from being read as
        // rich text, and they stay selectable for copying.
        text->setTextFormat(Qt::PlainText);
        form->addRow(label, text);
    };
    // The engine's size is fractional and is rounded for display. For example, 1280.4 x 3000.6
    // shows as "1280 x 3001 pixels".
    const QSizeF size = m_page->contentsSize();
    addRow(tr("Title:"), LocationName());
    addRow(tr("Address:"), LocationURL());
    addRow(tr("Protocol:"), m_page->url().scheme());
    addRow(tr("Size:"), tr("%1 x %2 pixels").arg(qRound(size.width())).arg(qRound(size.height())));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    form->addRow(buttons);
    dialog->open();
}

void WebBrowser::savePage(bool prompt) {
    if (m_page->url().isEmpty()) return reportError(PageOperation::ExecWB, PageError::Disabled);
    QString name = LocationName().trimmed();
    // Characters that file names cannot hold become underscores, so a title of "a/b: c" gives
    // "a_b_ c".
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
    // An empty name or one starting with a dot (a hidden file) falls back to "page".
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) name = QStringLiteral("page");
    QString path = QDir(m_page->profile()->downloadPath()).filePath(name + QStringLiteral(".htm"));
    auto format = QWebEngineDownloadRequest::CompleteHtmlSaveFormat;
    if (prompt) {
        const QString complete = tr("Web page, complete (*.htm *.html)");
        const QString single = tr("Web archive, single file (*.mhtml)");
        const QString htmlOnly = tr("Web page, HTML only (*.htm *.html)");
        // Preselects the complete format. The dialog writes the chosen filter back, and comparing
        // it with the translated texts picks the save format. The complete format keeps the
        // default.
        QString filter = complete;
        path = QFileDialog::getSaveFileName(
            this, tr("Save Web Page"), path,
            complete + QStringLiteral(";;") + single + QStringLiteral(";;") + htmlOnly, &filter);
        // An empty path means the dialog was cancelled.
        if (path.isEmpty()) return;
        if (filter == single)
            format = QWebEngineDownloadRequest::MimeHtmlSaveFormat;
        else if (filter == htmlOnly)
            format = QWebEngineDownloadRequest::SingleHtmlSaveFormat;
    }
    m_page->save(path, format);
}
