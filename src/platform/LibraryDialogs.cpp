/*
 * Shows the support library's windows with Qt widgets: a splash screen drawn in code and held
 * until it is unloaded, an about box, and a modal profile manager. The profile manager reads and
 * changes profiles only through KVLibrary. On Start it writes the chosen profile as the current
 * user through the settings schema, storing an empty name for "Default".
 */
#include "platform/LibraryDialogs.h"

#include "platform/KVLibrary.h"
#include "platform/SettingsSchema.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSplashScreen>
#include <QVBoxLayout>

namespace {
// Paints a fresh 420 by 220 image each time a splash is made: a diagonal gradient, two
// semi-transparent rings on the right, and the title and a startup line in white on the left.
QPixmap splashPicture() {
    QPixmap pix(420, 220);
    QPainter p(&pix);
    QLinearGradient g(0, 0, 420, 220);
    g.setColorAt(0, QColor(18, 44, 84));
    g.setColorAt(1, QColor(40, 110, 170));
    p.fillRect(pix.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 90), 3));
    p.drawEllipse(QPoint(340, 110), 60, 60);
    p.drawEllipse(QPoint(340, 110), 36, 36);
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPointSize(24);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(28, 60, 300, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kelvane"));
    QFont sub = p.font();
    sub.setPointSize(11);
    sub.setBold(false);
    p.setFont(sub);
    p.drawText(QRect(30, 112, 300, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Browser 3.00 - starting..."));
    return pix;
}
} // namespace

LibraryDialogs::LibraryDialogs() = default;
LibraryDialogs::~LibraryDialogs() = default;

// Words are matched without regard to case. Every word but "unload" creates the splash on first
// use, so "visible" or "refresh" before "show" still builds it, and an unknown word only builds
// it. "visible" shows it for any nonzero argument and hides it for 0.
void LibraryDialogs::splashCommand(const QString& word, int argument) {
    const QString w = word.toLower();
    if (w == "unload") {
        // Destroying the QSplashScreen closes it; a later command builds a new one.
        m_splash.reset();
        return;
    }
    if (!m_splash) m_splash = std::make_unique<QSplashScreen>(splashPicture());
    if (w == "show")
        m_splash->show();
    else if (w == "visible")
        m_splash->setVisible(argument != 0);
    else if (w == "refresh")
        m_splash->repaint();
}

// An empty text is replaced by a heading made from the escaped caption. Any text that is given is
// escaped, so it always shows as plain text and never as markup.
void LibraryDialogs::showAbout(const QString& caption, const QString& text) {
    QMessageBox::about(QApplication::activeWindow(), caption,
                       text.isEmpty() ? QStringLiteral("<h3>%1</h3><p>A web browser for the "
                                                       "desktop.</p>")
                                            .arg(caption.toHtmlEscaped())
                                      : text.toHtmlEscaped());
}

int LibraryDialogs::showProfileManager(KVLibrary& library) {
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Kelvane Browser - Profiles"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Choose the profile to start with:"), &dialog));
    auto* list = new QListWidget(&dialog);
    layout->addWidget(list);
    // Rebuilds the list from the library after every change and selects the row whose name matches
    // the current profile without regard to case.
    auto refill = [&] {
        list->clear();
        const QString current = library.GetProfileUserName();
        for (const QString& name : library.Profiles()) {
            list->addItem(name);
            if (name.compare(current, Qt::CaseInsensitive) == 0)
                list->setCurrentRow(list->count() - 1);
        }
    };
    refill();
    auto* row = new QHBoxLayout;
    auto* create = new QPushButton(QStringLiteral("&New..."), &dialog);
    auto* remove = new QPushButton(QStringLiteral("&Delete"), &dialog);
    row->addWidget(create);
    row->addWidget(remove);
    row->addStretch();
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("&Start"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Quit"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(create, &QPushButton::clicked, &dialog, [&] {
        const QString name = QInputDialog::getText(&dialog, QStringLiteral("New profile"),
                                                   QStringLiteral("Profile name:"));
        // Cancelling the input dialog gives an empty name, which is ignored.
        if (name.isEmpty()) return;
        if (!library.CreateProfile(name))
            QMessageBox::warning(&dialog, QStringLiteral("New profile"),
                                 QStringLiteral("That name cannot be used for a profile."));
        refill();
    });
    QObject::connect(remove, &QPushButton::clicked, &dialog, [&] {
        // The "Default" profile is never deleted, and nothing is deleted when no row is selected.
        if (list->currentItem() && list->currentItem()->text() != QLatin1String("Default"))
            library.DeleteProfile(list->currentItem()->text());
        refill();
    });
    // Quit, closing the window, or Start with no profile selected all answer 0.
    if (dialog.exec() != QDialog::Accepted || !list->currentItem()) return 0;
    const QString chosen = list->currentItem()->text();
    // "Default" is stored as an empty name.
    Settings::Write(library, Settings::CurrentUser,
                    chosen == QLatin1String("Default") ? QString() : chosen);
    return 1;
}
