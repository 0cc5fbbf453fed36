/*
 * Builds the modal options dialog from four tab pages and moves values between its widgets and
 * OptionsValues. fill writes loaded values into the widgets, and values reads them back. Leaving a
 * tab validates the page being left. OK and Apply validate the current page and then store
 * everything through ApplyOptions, and Apply reloads afterwards. The Settings tree lines carry
 * their index into SecurityItems, which is how fill and values map each box to its item.
 */
#include "options/frmOptions.h"

#include "platform/Desktop.h"
#include "platform/DialogButtonRow.h"
#include "platform/KVLibrary.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Serve as both tab captions and the info label; tab index equals the OptionsPage value, so this
// order must match the enum.
const char* const kPageNames[] = {"General", "Appearance", "Settings", "Advanced"};
const QString kIsDefault = QStringLiteral("Kelvane is the default internet browser");
const QString kMakeDefault = QStringLiteral("Make Kelvane the default internet browser NOW!!!");
// Each tree line stores its index into SecurityItems() under this role, so fill and values can
// find the item for a line without matching captions.
constexpr int kItemIndexRole = Qt::UserRole + 1;

QRadioButton* radio(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    return b;
}
QPushButton* button(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}
} // namespace

// The pages are built before fill runs, because fill and updateEnabled touch widgets on every
// page.
frmOptions::frmOptions(OptionsContext& context, QWidget* parent)
    : QDialog(parent), m_context(context) {
    setWindowTitle(OptionsCaption(context.library));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->addTab(buildGeneral(), QString::fromLatin1(kPageNames[0]));
    m_tabs->addTab(buildAppearance(), QString::fromLatin1(kPageNames[1]));
    m_tabs->addTab(buildSettings(), QString::fromLatin1(kPageNames[2]));
    m_tabs->addTab(buildAdvanced(), QString::fromLatin1(kPageNames[3]));
    layout->addWidget(m_tabs, 1);

    m_lblInfo = new QLabel(this);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_txtInfo = new QPlainTextEdit(this);
    m_txtInfo->setObjectName(QStringLiteral("txtInfo"));
    m_txtInfo->setReadOnly(true);
    m_txtInfo->setMaximumHeight(90);
    layout->addWidget(m_lblInfo);
    layout->addWidget(m_txtInfo);

    auto* bottom = new QHBoxLayout;
    m_cmd3 = button(kMakeDefault, QStringLiteral("cmd_3"), this);
    bottom->addWidget(m_cmd3);
    auto* buttons = NewDialogButtonRow(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cmd_1"));
    QPushButton* apply = buttons->addButton(QStringLiteral("&Apply"), QDialogButtonBox::ApplyRole);
    ok->setObjectName(QStringLiteral("cmd_0"));
    apply->setObjectName(QStringLiteral("cmd_2"));
    ok->setDefault(true);
    bottom->addWidget(buttons, 1);
    layout->addLayout(bottom);

    // OK closes the dialog only once the values are stored.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { okClicked(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(apply, &QPushButton::clicked, this, [this] { applyClicked(); });
    connect(m_cmd3, &QPushButton::clicked, this,
            [this] { showDefaultBrowser(MakeDefaultBrowserNow(m_context)); });
    // Connected only after the tabs exist, so adding the first tab, which makes it current, runs
    // no validation.
    connect(m_tabs, &QTabWidget::currentChanged, this, &frmOptions::pageChanged);

    // Loads the stored values into the widgets, then shows the default-browser state read from the
    // desktop.
    fill(LoadOptions(context));
    showDefaultBrowser(context.desktop.IsDefaultBrowser());
    selectPage(OptionsPage::General);
    showPageText(OptionsPage::General);
    resize(560, 560);
}

QWidget* frmOptions::buildGeneral() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* start = new QGroupBox(QStringLiteral("Kelvane starts with:"), page);
    auto* startLayout = new QGridLayout(start);
    const char* const captions[] = {"Home Page", "Last page visited", "Blank page"};
    for (int i = 0; i < 3; ++i) {
        // The radio index equals the startPageType value (0 home, 1 last, 2 blank); fill and
        // values rely on this.
        m_gOption[size_t(i)] =
            radio(QString::fromLatin1(captions[i]), QStringLiteral("gOption_%1").arg(i), start);
        startLayout->addWidget(m_gOption[size_t(i)], 0, i);
    }
    startLayout->addWidget(new QLabel(QStringLiteral("Address:"), start), 1, 0);
    m_gText[0] = new QLineEdit(start);
    m_gText[0]->setObjectName(QStringLiteral("gText_0"));
    startLayout->addWidget(m_gText[0], 1, 1, 1, 2);
    auto* fillButtons = new QHBoxLayout;
    QPushButton* current = button(QStringLiteral("Current"), QStringLiteral("gCmd_0"), start);
    QPushButton* online = button(QStringLiteral("KV Online"), QStringLiteral("gCmd_1"), start);
    QPushButton* offline = button(QStringLiteral("KV Offline"), QStringLiteral("gCmd_2"), start);
    fillButtons->addWidget(current);
    fillButtons->addWidget(online);
    fillButtons->addWidget(offline);
    startLayout->addLayout(fillButtons, 2, 0, 1, 3);
    layout->addWidget(start);
    // An empty result keeps what is already typed; CurrentPageAsHome returns "" when the main pane
    // has no address.
    auto setHome = [this](const QString& address) {
        if (!address.isEmpty()) m_gText[0]->setText(address);
    };
    connect(current, &QPushButton::clicked, this,
            [this, setHome] { setHome(CurrentPageAsHome(m_context)); });
    connect(online, &QPushButton::clicked, this,
            [this, setHome] { setHome(OnlineHomePage(m_context)); });
    connect(offline, &QPushButton::clicked, this,
            [this, setHome] { setHome(OfflineHomePage(m_context)); });

    auto* history = new QGroupBox(QStringLiteral("History"), page);
    auto* historyLayout = new QGridLayout(history);
    // Indices 4 (keep) and 3 (don't keep) are children of a different group box from 0..2, so each
    // set of radios excludes only within its own box.
    m_gOption[4] =
        radio(QStringLiteral("Keep my History for"), QStringLiteral("gOption_4"), history);
    m_gText[1] = new QLineEdit(history);
    m_gText[1]->setObjectName(QStringLiteral("gText_1"));
    // Accepts zero to five digits: "365" and an empty box pass, but "-1" and "1.5" cannot be
    // typed.
    m_gText[1]->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,5}")), m_gText[1]));
    m_gText[1]->setMaximumWidth(80);
    m_gOption[3] =
        radio(QStringLiteral("Don't keep my History"), QStringLiteral("gOption_3"), history);
    QPushButton* clear =
        button(QStringLiteral("Clear History Now"), QStringLiteral("gCmd_3"), history);
    historyLayout->addWidget(m_gOption[4], 0, 0);
    historyLayout->addWidget(m_gText[1], 0, 1);
    historyLayout->addWidget(new QLabel(QStringLiteral("days"), history), 0, 2);
    historyLayout->addWidget(m_gOption[3], 1, 0);
    historyLayout->addWidget(clear, 2, 0);
    layout->addWidget(history);
    // One connection covers both history radios, because choosing "Don't keep" also toggles
    // gOption_4 off.
    connect(m_gOption[4], &QRadioButton::toggled, this, &frmOptions::updateEnabled);
    // The result is not used here; ClearHistoryNow shows its own message on failure.
    connect(clear, &QPushButton::clicked, this, [this] { ClearHistoryNow(m_context); });

    auto* internet = new QGroupBox(QStringLiteral("Internet Explorer"), page);
    auto* internetLayout = new QHBoxLayout(internet);
    auto* note = new QLabel(QStringLiteral("Click this button to show the Microsoft Internet "
                                           "Explorer Options dialog box."),
                            internet);
    note->setWordWrap(true);
    QPushButton* options = button(QStringLiteral("Options..."), QStringLiteral("gCmd_4"), internet);
    internetLayout->addWidget(note, 1);
    internetLayout->addWidget(options);
    layout->addWidget(internet);
    connect(options, &QPushButton::clicked, this, [this] {
        ShowInternetOptions(m_context.library, m_context.messages, m_context.desktop,
                            QStringLiteral("\n"));
    });
    layout->addStretch(1);
    return page;
}

// The lambda adds one group box: radios get only the `selected` index checked, while check boxes
// are all ticked.
QWidget* frmOptions::buildAppearance() {
    // Shown with its fixed choices; nothing here is read or stored.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto group = [page, layout](const QString& title, const QStringList& items, bool radios,
                                int selected) {
        auto* box = new QGroupBox(title, page);
        auto* boxLayout = new QVBoxLayout(box);
        for (int i = 0; i < items.size(); ++i) {
            QAbstractButton* b =
                radios ? static_cast<QAbstractButton*>(new QRadioButton(items[i], box))
                       : new QCheckBox(items[i], box);
            b->setChecked(radios ? i == selected : true);
            boxLayout->addWidget(b);
        }
        layout->addWidget(box);
    };
    group(QStringLiteral("Skins"),
          {QStringLiteral("Use background image"), QStringLiteral("Preselected grey KV marble"),
           QStringLiteral("Preselected blue-sea KV marble")},
          true, 1);
    group(QStringLiteral("Animations"),
          {QStringLiteral("Display 'Downloading' animation"),
           QStringLiteral("Display 'NotBusy' animation"),
           QStringLiteral("Use Animated progress indicator"),
           QStringLiteral("Use KV Animated logo")},
          false, 0);
    group(QStringLiteral("Language"),
          {QStringLiteral("Greek"), QStringLiteral("English"), QStringLiteral("French"),
           QStringLiteral("German"), QStringLiteral("Other")},
          true, 1);
    layout->addStretch(1);
    // Disabling the page makes every choice on it read-only.
    page->setEnabled(false);
    return page;
}

QWidget* frmOptions::buildSettings() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    m_tree = new QTreeWidget(page);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    QTreeWidgetItem* heading = nullptr;
    const QList<SecurityItem>& items = SecurityItems();
    for (int i = 0; i < items.size(); ++i) {
        const SecurityItem& item = items[i];
        QString caption = QString::fromLatin1(item.caption);
        if (item.kind == SecurityItem::Heading) {
            // Drops the caption's first and last characters: a stored "[X]" shows as "X".
            heading = new QTreeWidgetItem(m_tree, {caption.mid(1, caption.size() - 2)});
            // Auto-tristate makes a heading's box follow its lines: all ticked, none ticked, or
            // partly ticked.
            heading->setFlags(heading->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
            heading->setData(0, kItemIndexRole, i);
            continue;
        }
        // Each line goes under the most recent heading; fill and values walk only the children of
        // top-level items.
        auto* line = new QTreeWidgetItem(heading, {caption});
        line->setData(0, kItemIndexRole, i);
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(0, Qt::Unchecked);
        // The address box never completes by itself; this switch is shown, not changed.
        if (item.kind == SecurityItem::AutoSelect) line->setDisabled(true);
    }
    m_tree->expandAll();
    layout->addWidget(m_tree, 1);
    QPushButton* reset =
        button(QStringLiteral("Reset all User prompts"), QStringLiteral("setCmd"), page);
    layout->addWidget(reset, 0, Qt::AlignLeft);
    connect(reset, &QPushButton::clicked, this, [this] { ResetUserPrompts(m_context); });
    return page;
}

QWidget* frmOptions::buildAdvanced() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    m_aCheck[0] = new QCheckBox(QStringLiteral("Load Netscape bookmarks on startup"), page);
    m_aCheck[0]->setObjectName(QStringLiteral("aCheck_0"));
    layout->addWidget(m_aCheck[0]);
    auto* pathRow = new QHBoxLayout;
    m_pathLabel = new QLabel(QStringLiteral("Path:"), page);
    m_aText0 = new QLineEdit(page);
    m_aText0->setObjectName(QStringLiteral("aText_0"));
    m_browse = button(QStringLiteral("Browse..."), QStringLiteral("aCmd_0"), page);
    pathRow->addWidget(m_pathLabel);
    pathRow->addWidget(m_aText0, 1);
    pathRow->addWidget(m_browse);
    layout->addLayout(pathRow);
    connect(m_browse, &QPushButton::clicked, this, [this] {
        const QString path =
            choose(QStringLiteral("Choose a Netscape Bookmark file"),
                   QStringLiteral("Bookmark Files (*.htm *.html);;All Files (*)"), false);
        if (!path.isEmpty()) m_aText0->setText(path);
    });

    m_aCheck[1] =
        new QCheckBox(QStringLiteral("Run these programs (3 maximium) when Kelvane starts:"), page);
    m_aCheck[1]->setObjectName(QStringLiteral("aCheck_1"));
    layout->addWidget(m_aCheck[1]);
    auto* listRow = new QHBoxLayout;
    m_aList = new QListWidget(page);
    m_aList->setObjectName(QStringLiteral("aList"));
    m_aList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* listButtons = new QVBoxLayout;
    m_add = button(QStringLiteral("Add..."), QStringLiteral("aCmd_1"), page);
    m_remove = button(QStringLiteral("Remove"), QStringLiteral("aCmd_2"), page);
    listButtons->addWidget(m_add);
    listButtons->addWidget(m_remove);
    listButtons->addStretch(1);
    listRow->addWidget(m_aList, 1);
    listRow->addLayout(listButtons);
    layout->addLayout(listRow);
    connect(m_add, &QPushButton::clicked, this, &frmOptions::addProgram);
    connect(m_remove, &QPushButton::clicked, this, [this] {
        qDeleteAll(m_aList->selectedItems());
        updateEnabled();
    });
    connect(m_aList, &QListWidget::itemSelectionChanged, this, &frmOptions::updateEnabled);

    m_aCheck[2] = new QCheckBox(QStringLiteral("Close these programs when Kelvane closes:"), page);
    m_aCheck[2]->setObjectName(QStringLiteral("aCheck_2"));
    layout->addWidget(m_aCheck[2]);
    for (QCheckBox* box : {m_aCheck[0], m_aCheck[1]})
        connect(box, &QCheckBox::toggled, this, &frmOptions::updateEnabled);
    layout->addStretch(1);
    return page;
}

void frmOptions::fill(const OptionsValues& v) {
    // Out-of-range types are clamped: 5 selects Blank page and -1 selects Home Page.
    m_gOption[size_t(qBound(0, v.startPageType, 2))]->setChecked(true);
    m_gText[0]->setText(v.homePage);
    (v.keepHistory ? m_gOption[4] : m_gOption[3])->setChecked(true);
    m_gText[1]->setText(v.historyDays);
    m_aCheck[0]->setChecked(v.useNetscapeBmks);
    m_aText0->setText(v.netscapeBmkPath);
    m_aCheck[1]->setChecked(v.runAppUse);
    m_aCheck[2]->setChecked(v.runAppClose);
    m_aList->clear();
    // The list is cleared first, so filling again after Apply does not duplicate entries.
    m_aList->addItems(v.programs);
    const QList<SecurityItem>& items = SecurityItems();
    for (int h = 0; h < m_tree->topLevelItemCount(); ++h) {
        QTreeWidgetItem* heading = m_tree->topLevelItem(h);
        for (int c = 0; c < heading->childCount(); ++c) {
            QTreeWidgetItem* line = heading->child(c);
            const SecurityItem& item = items[line->data(0, kItemIndexRole).toInt()];
            line->setCheckState(0, SecurityItemChecked(item, v) ? Qt::Checked : Qt::Unchecked);
        }
    }
    // Remember the flags the boxes do not show.
    m_tree->setProperty("downloadCtrl", v.downloadCtrl);
    m_tree->setProperty("hostInfo", v.hostInfo);
    // Enables and disables the dependent widgets to match the values just set.
    updateEnabled();
}

OptionsValues frmOptions::values() const {
    OptionsValues v;
    // If no start radio is checked, startPageType keeps its default of 0.
    for (int i = 0; i < 3; ++i)
        if (m_gOption[size_t(i)]->isChecked()) v.startPageType = i;
    // The home page is trimmed; the history days are taken as typed, since the validator already
    // limits them to digits.
    v.homePage = m_gText[0]->text().trimmed();
    v.keepHistory = m_gOption[4]->isChecked();
    v.historyDays = m_gText[1]->text();
    v.useNetscapeBmks = m_aCheck[0]->isChecked();
    v.netscapeBmkPath = m_aText0->text();
    v.runAppUse = m_aCheck[1]->isChecked();
    v.runAppClose = m_aCheck[2]->isChecked();
    for (int i = 0; i < m_aList->count(); ++i)
        v.programs << m_aList->item(i)->text();
    // Starts from the remembered flags, so SetSecurityItem changes only the bits shown as lines
    // and keeps all other bits as loaded.
    v.downloadCtrl = m_tree->property("downloadCtrl").toInt();
    v.hostInfo = m_tree->property("hostInfo").toInt();
    const QList<SecurityItem>& items = SecurityItems();
    for (int h = 0; h < m_tree->topLevelItemCount(); ++h) {
        QTreeWidgetItem* heading = m_tree->topLevelItem(h);
        for (int c = 0; c < heading->childCount(); ++c) {
            QTreeWidgetItem* line = heading->child(c);
            const SecurityItem& item = items[line->data(0, kItemIndexRole).toInt()];
            // AutoSelect is shown disabled, so its box is never written back.
            if (item.kind != SecurityItem::AutoSelect)
                SetSecurityItem(item, line->checkState(0) == Qt::Checked, v);
        }
    }
    return v;
}

// Searches headings and lines by their exact shown text and returns the first match, or nullptr
// when none matches.
QTreeWidgetItem* frmOptions::securityItem(const QString& caption) const {
    const QList<QTreeWidgetItem*> found =
        m_tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

OptionsPage frmOptions::currentPage() const {
    // Relies on the tabs being in the same order as OptionsPage.
    return OptionsPage(m_tabs->currentIndex());
}

void frmOptions::selectPage(OptionsPage page) {
    m_tabs->setCurrentIndex(int(page));
}

// The tab has already switched when this runs, so the page being left (m_page) is validated. On
// failure, the tab is switched back with m_changingPage set, so the currentChanged emitted by that
// switch is ignored. m_page keeps the old page.
void frmOptions::pageChanged(int index) {
    if (m_changingPage) return;
    if (!ValidateOptionsPage(m_context, m_page, values())) {
        // Stay on the page until it is corrected.
        const QScopedValueRollback changing(m_changingPage, true);
        selectPage(m_page);
        return;
    }
    m_page = OptionsPage(index);
    showPageText(m_page);
}

void frmOptions::showPageText(OptionsPage page) {
    const int index = int(page);
    // Guards the array read for values outside the four pages.
    m_lblInfo->setText(index >= 0 && index < 4 ? QString::fromLatin1(kPageNames[index])
                                               : QString());
    // Line breaks are turned from CR LF into LF before showing the text.
    m_txtInfo->setPlainText(
        OptionsPageText(page).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Only the current page is validated. After a successful store, the dialog is filled again from
// what LoadOptions now reads.
bool frmOptions::applyClicked() {
    const OptionsValues v = values();
    if (!ValidateOptionsPage(m_context, currentPage(), v)) return false;
    if (!store(v)) return false;
    fill(LoadOptions(m_context));
    return true;
}

// Called instead of accept, so a failed validation or store leaves the dialog open.
bool frmOptions::okClicked() {
    const OptionsValues v = values();
    if (!ValidateOptionsPage(m_context, currentPage(), v)) return false;
    // What could not be stored stays in the dialog, to be tried again or given up.
    if (!store(v)) return false;
    accept();
    return true;
}

// On failure, the message adds the settings store's last error text to a fixed introduction.
bool frmOptions::store(const OptionsValues& v) {
    if (ApplyOptions(m_context, v)) return true;
    m_context.messages.show(QStringLiteral("Your options could not be saved:\n") +
                                m_context.library.store().lastError(),
                            MessageBox::Exclamation, kTitleError);
    return false;
}

void frmOptions::updateEnabled() {
    m_gText[1]->setEnabled(m_gOption[4]->isChecked());
    const bool netscape = m_aCheck[0]->isChecked();
    m_aText0->setEnabled(netscape);
    m_pathLabel->setEnabled(netscape);
    m_browse->setEnabled(netscape);
    const bool run = m_aCheck[1]->isChecked();
    m_aList->setEnabled(run);
    m_add->setEnabled(run);
    // Remove needs the list enabled and at least one selected entry.
    m_remove->setEnabled(run && !m_aList->selectedItems().isEmpty());
}

void frmOptions::addProgram() {
    // The current count is passed along; when the list is full, CanAddProgram has already shown
    // its message and no chooser opens.
    if (!CanAddProgram(m_context, m_aList->count())) return;
    const QString path = choose(QStringLiteral("Choose a Program to Add"), QString(), true);
    // A cancelled chooser returns "" and adds nothing.
    if (!path.isEmpty()) m_aList->addItem(path);
    updateEnabled();
}

void frmOptions::showDefaultBrowser(bool isDefault) {
    // Once the browser is the default, the button shows that and is disabled, so it cannot be
    // pressed again.
    m_cmd3->setText(isDefault ? kIsDefault : kMakeDefault);
    m_cmd3->setEnabled(!isDefault);
}

QString frmOptions::choose(const QString& title, const QString& filter, bool programs) {
    // When m_choose is set, it answers with the title and filter instead of opening a file dialog.
    if (m_choose) return m_choose(title, filter);
    QFileDialog dialog(this, title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (programs) {
        // Only files the user may run are listed.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The Executable filter applies to Qt's own dialog, hence the non-native option. AllDirs
        // keeps folders listed so the user can move between them.
        dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    } else {
        dialog.setNameFilter(filter);
    }
    // Returns "" when the dialog is cancelled or no file is selected.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}
