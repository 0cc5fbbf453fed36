#include "links/LinksBarController.h"

#include "common/FileUtils.h"
#include "links/LinksBar.h"
#include "links/LinksBarHost.h"
#include "links/LinksFiles.h"
#include "links/frmLinks.h"
#include "navigation/UrlUtils.h"
#include "platform/FileLock.h"
#include "platform/MessageBox.h"
#include "platform/ScreenMetrics.h"

#include <QPainter>
#include <QPixmap>
#include <chrono>
#include <optional>

namespace {
const QString kBr = QStringLiteral("\n");
// How long a change waits for another copy's change of the same file.
constexpr std::chrono::milliseconds kLockWait{3000};
} // namespace

LinksBarController::LinksBarController(LinksBar& bar, LinksList& links, LinksFiles& files,
                                       MessageBox& messages, LinksBarHost& host)
    : m_bar(bar), m_links(links), m_files(files), m_messages(messages), m_host(host) {
    QObject::connect(&bar, &LinksBar::buttonClicked, &bar,
                     [this](const QString& key) { buttonClicked(key); });
    QObject::connect(&bar, &LinksBar::pointerOverButton, &bar,
                     [this](int index) { pointerOverButton(index); });
    QObject::connect(&bar, &LinksBar::pointerLeftBar, &bar, [this] { pointerLeftBar(); });
}

QIcon LinksBarController::LinkPicture() {
    QPixmap picture = LoadCustomPicture(QStringLiteral("rid_history"));
    if (!picture.isNull()) return QIcon(picture);
    // A small page with a corner folded down.
    QPixmap drawn(16, 16);
    drawn.fill(Qt::transparent);
    QPainter p(&drawn);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(40, 70, 140));
    p.setBrush(QColor(230, 238, 252));
    p.drawPolygon(
        QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)}));
    p.drawLine(5, 7, 11, 7);
    p.drawLine(5, 10, 11, 10);
    return QIcon(drawn);
}

QString LinksBarController::TipForTitle(const QString& title) {
    return title.size() > 40 ? title.left(37) + QStringLiteral("...") : title;
}

void LinksBarController::RebuildLinksBar(bool reset) {
    m_files.setCurrentLinksFile(m_files.defaultLinksFile());
    // A list this copy changed but could not write is shown as it is; otherwise the bar shows
    // the file, which another copy may have changed.
    LinksList fromFile;
    const LinksList* shown = &m_links;
    if (m_links.size() < 2 || m_links[1].name.isEmpty()) {
        fromFile.resize(1);
        m_files.LoadLinks(fromFile, m_files.defaultLinksFile());
        shown = &fromFile;
    }
    if (reset) m_bar.RemoveAllButtons();
    if (shown->size() < 2) {
        m_bar.AddButton(QString(), 1, QStringLiteral(" "), QString(), 0, QIcon());
    } else {
        const QIcon picture = LinkPicture();
        int index = 0;
        for (qsizetype i = 1; i < shown->size(); ++i) {
            const LinkEntry& e = (*shown)[i];
            if (e.name.isEmpty()) continue;
            m_bar.AddButton(e.url, ++index, e.name, e.tip, 0, picture);
        }
    }
    if (reset) m_bar.RedrawBar();
}

void LinksBarController::buttonClicked(const QString& key) {
    const QString address = key.trimmed();
    if (!address.isEmpty()) m_host.navigateTo(address);
}

void LinksBarController::pointerOverButton(int index) {
    QString text = m_bar.ButtonKey(index);
    int kind = 0;
    if (IsNicUrl(text, kind)) text = QStringLiteral("Kelvane ::: : : :  : . . .    .");
    m_host.setLinkStatusText(text);
}

void LinksBarController::pointerLeftBar() {
    m_host.setLinkStatusText(QStringLiteral("Kelvane Browser"));
}

int ReadLinksFromBar(const LinksBar& bar, LinksList& list, int start) {
    const int count = bar.ButtonCount();
    if (count == 0) return start;
    list = LinksList(qMax(0, start + count + 1));
    int n = start;
    for (int i = 1; i <= count; ++i) {
        const QString caption = bar.ButtonCaption(i);
        // The placeholder that keeps an empty bar's height is no link.
        if (caption.isEmpty() || (caption == QStringLiteral(" ") && bar.ButtonKey(i).isEmpty()))
            continue;
        ++n;
        list[n] = LinkEntry{caption, bar.ButtonKey(i), bar.ButtonToolTip(i)};
    }
    return n;
}

void LinksBarController::AddToLinks() {
    if (!m_host.isAddToLinksEnabled()) return;
    QString address = m_host.locationUrl();
    if (!CleanPageUrl(address, CleanMode::Check)) {
        m_messages.show(QStringLiteral("This URL cannot be added to the Links bar."),
                        MessageBox::Information, kTitleInfo);
        return;
    }
    // A page without a title is named by its address: a link without a name has no button.
    QString title = m_host.locationName();
    if (title.trimmed().isEmpty()) title = address;
    const QString tip = TipForTitle(title);
    bool truncated = false;
    const QFontMetrics metrics(m_bar.font());
    const int dpi = m_bar.logicalDpiX();
    const QString name = ShortenText(title, truncated, 2000, true, [&](const QString& s) {
        return Twips::FromPixels(metrics.horizontalAdvance(s), dpi);
    });

    // Read, change and save under the file's lock, so that a link another copy has just added
    // is neither lost nor written over.
    std::optional<FileLock> lock;
    const QString file = m_files.defaultLinksFile();
    LinksList fromFile(1);
    if (!file.isEmpty()) {
        lock.emplace(file, kLockWait);
        m_files.LoadLinks(fromFile, file);
        // A file that holds links no one can read now is left as it is (the user has been
        // told); a save would replace them with the bar's.
        const LinksFiles::LoadResult loaded = m_files.lastLoadResult();
        if (loaded == LinksFiles::LoadResult::Unreadable ||
            loaded == LinksFiles::LoadResult::ReadError)
            return;
    }
    if (m_files.lastLoadResult() == LinksFiles::LoadResult::Loaded && !file.isEmpty()) {
        // The file's first record is the list's empty head; only named links are kept.
        m_links = LinksList(1);
        for (qsizetype i = 1; i < fromFile.size(); ++i)
            if (!fromFile[i].name.isEmpty()) m_links.append(fromFile[i]);
    } else if (ReadLinksFromBar(m_bar, m_links, 0) < 1) {
        m_links = LinksList(1);
    }
    m_links.append(LinkEntry{name, address, tip});
    if (writeChangedLinks()) m_links.clear();
    lock.reset();
    AnnounceEditedLinks();
}

void LinksBarController::CustomizeLinks(QWidget* parent) {
    LinksList barLinks;
    const int last = ReadLinksFromBar(m_bar, barLinks, -1);
    barLinks.resize(qMax(0, last + 1));
    frmLinks dialog(barLinks, m_links, m_files, m_messages, parent);
    if (dialog.exec() != QDialog::Accepted) return;
    {
        const FileLock lock(m_files.defaultLinksFile(), kLockWait);
        if (writeChangedLinks()) m_links.clear();
    }
    AnnounceEditedLinks();
}

bool LinksBarController::writeChangedLinks() {
    m_files.setCurrentLinksFile(m_files.defaultLinksFile());
    return m_files.SaveLinks(m_links, m_files.currentLinksFile(), false, true);
}

void LinksBarController::AnnounceEditedLinks() {
    if (!m_host.broadcastLinksChanged()) ShowLinksUpdateError();
    m_links.clear();
}

void LinksBarController::LinksChanged() {
    RebuildLinksBar(true);
}

void LinksBarController::ShowLinksUpdateError() {
    m_messages.show(QStringLiteral("An error occurred while attempting to Customize") + kBr +
                        QStringLiteral("your Links. They will not be updated."),
                    MessageBox::Exclamation, kTitleError);
}
