/*
 * Runs the modal Open Location dialog: an editable address box, an explanation and four buttons
 * whose clicks all go to cmd_Click by index. Typing enables GoNet! and Preview. Preview widens the
 * dialog, makes the preview page control once through the services and navigates it. GoNet! sets
 * m_result to "ok" and hides the dialog, which ends exec. RunOpenLocation copies the address,
 * folder and filter into the caller's memory only on that outcome.
 */
#include "openlocation/frmOpen.h"

#include "pagecontrol/cBrowser.h"
#include "platform/ScreenMetrics.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

frmOpen::frmOpen(OpenLocationServices services, QWidget* owner, const QString& browseFolder,
                 int filterIndex)
    : QDialog(owner), m_services(std::move(services)), m_folder(browseFolder),
      m_filterIndex(filterIndex > 0 ? filterIndex : 2) {
    setObjectName(QStringLiteral("frmOpen"));
    setWindowTitle(QStringLiteral("Open Location"));
    setModal(true);

    m_address = new QComboBox(this);
    m_address->setObjectName(QStringLiteral("cboAddress"));
    m_address->setEditable(true);
    // Typed text is not added to the list; the list comes from RecentLocations through fill.
    m_address->setInsertPolicy(QComboBox::NoInsert);
    m_address->setToolTip(
        QStringLiteral("Type the address of the netsite you want to visit here..."));
    m_explanation = new QLabel(Explanation, this);
    m_explanation->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    const char* captions[] = {"GoNet!", "Browse...", "Preview >>", "Cancel"};
    for (int i = 0; i < 4; ++i) {
        m_cmd[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        m_cmd[i]->setObjectName(QStringLiteral("cmd%1").arg(i));
        // Auto-default is off so that only setDefault decides which button Enter presses.
        m_cmd[i]->setAutoDefault(false);
        m_cmd[i]->installEventFilter(this); // the button under the mouse becomes the default
        connect(m_cmd[i], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
        buttons->addWidget(m_cmd[i]);
    }
    m_cmd[0]->setEnabled(false);
    m_cmd[2]->setEnabled(false);
    setDefault(m_cmd[0]);

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_address);
    column->addWidget(m_explanation);
    column->addLayout(buttons);
    column->addStretch(1);
    // With no size constraint, setFixedSize in setWide sets the dialog's size, not the layout.
    column->setSizeConstraint(QLayout::SetNoConstraint);

    connect(m_address, &QComboBox::editTextChanged, this, &frmOpen::typed);
    setWide(false);
    // Placed 200 twips right of and 800 twips below the owner's position, both converted to
    // pixels.
    if (owner) move(owner->pos() + QPoint(pixels(200), pixels(800)));
}

int frmOpen::pixels(int twips) const {
    // Both axes are converted with the vertical factor of the dialog's screen.
    return Twips::ToPixels(twips, screen(), Qt::Vertical);
}

void frmOpen::fill(const QStringList& recent) {
    m_address->clear();
    m_address->addItems(recent);
    // With no recent addresses the box stays empty and GoNet! stays disabled.
    if (recent.isEmpty()) return;
    m_address->setCurrentIndex(0);
    m_address->setEditText(recent.first());
    m_address->lineEdit()->selectAll();
    m_cmd[0]->setEnabled(!m_address->currentText().isEmpty());
}

QString frmOpen::address() const {
    return m_address->currentText();
}

void frmOpen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_cmd[0]->setEnabled(!address().isEmpty());
    if (m_address->isVisible()) m_address->setFocus();
}

void frmOpen::typed(const QString& text) {
    m_cmd[0]->setEnabled(!text.isEmpty());
    m_cmd[2]->setEnabled(!text.isEmpty());
    // With the preview open, any edit calls cmd_Click(2), which sees m_wide and takes the closing
    // branch.
    if (m_wide) cmd_Click(2); // typing closes the preview
}

void frmOpen::setDefault(QPushButton* button) {
    for (QPushButton* b : m_cmd)
        b->setDefault(b == button);
}

// Entering any of the four buttons makes it the default, so Enter presses the button under the
// mouse.
bool frmOpen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter)
        for (QPushButton* b : m_cmd)
            if (watched == b) setDefault(b);
    return QDialog::eventFilter(watched, event);
}

void frmOpen::setWide(bool wide) {
    m_wide = wide;
    // The preview opens below the address: the dialog grows from its narrow form to its wide one.
    setFixedSize(pixels(WidthTwips), pixels(wide ? WideTwips : NarrowTwips));
    if (m_preview) {
        // The preview fills the area below the button row with 8-pixel margins; its height never
        // goes below 0, as in the narrow form.
        const int top = m_cmd[0]->geometry().bottom() + 8;
        m_preview->setGeometry(8, top, width() - 16, qMax(0, height() - top - 8));
    }
}

void frmOpen::cmd_Click(int index) {
    switch (index) {
    case 0:
        if (address().isEmpty()) return;
        m_result = QStringLiteral("ok");
        hide();
        setResult(Accepted);
        break;
    case 1: {
        if (!m_services.chooseFile) return;
        // chooseFile may change filter through its reference; the folder and filter are kept only
        // when a file comes back.
        int filter = m_filterIndex > 0 ? m_filterIndex : 2;
        const QString file = m_services.chooseFile(this, QStringLiteral("Choose a Location"),
                                                   m_folder, OpenLocationFilters(), filter);
        if (file.isEmpty()) return;
        m_address->setEditText(file);
        if (m_cmd[0]->isVisible()) m_cmd[0]->setFocus();
        m_folder = QFileInfo(file).absolutePath();
        m_filterIndex = filter;
        break;
    }
    case 2:
        // Preview toggles: it opens only when narrow with text; when already wide, or narrow with
        // an empty box, it runs the closing branch.
        if (!m_wide && !address().isEmpty()) {
            if (!m_preview && m_services.makePreview) {
                m_preview = m_services.makePreview(this);
                if (m_preview) {
                    m_preview->setObjectName(QStringLiteral("webPrev"));
                    connect(m_preview, &cBrowser::NavigateError, this,
                            [](const QString&, const QString&, bool& cancel) { cancel = false; });
                }
            }
            m_cmd[2]->setText(QStringLiteral("Preview <<"));
            setWide(true);
            if (m_preview) {
                m_preview->show();
                m_preview->Navigate(address());
            }
        } else {
            setWide(false);
            m_cmd[2]->setText(QStringLiteral("Preview >>"));
            if (m_preview) {
                m_preview->Stop();
                m_preview->hide();
            }
            setDefault(m_cmd[0]);
        }
        break;
    case 3:
        hide();
        setResult(Rejected);
        break;
    default:
        break;
    }
}

QString RunOpenLocation(QWidget* owner, OpenLocationMemory& memory,
                        const OpenLocationServices& services) {
    frmOpen dialog(services, owner, memory.browseFolder, memory.filterIndex);
    dialog.fill(memory.recent.entries());
    dialog.exec();
    // Cancel or the close box leave m_result empty: nothing in memory changes and the caller gets
    // an empty address.
    if (dialog.outcome() != u"ok") return {};
    memory.browseFolder = dialog.browseFolder();
    memory.filterIndex = dialog.filterIndex();
    const QString address = dialog.address();
    memory.recent.add(address);
    return address;
}
