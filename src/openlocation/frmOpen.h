#pragma once

#include "openlocation/RecentLocations.h"

#include <QDialog>
#include <functional>

class cBrowser;
class QComboBox;
class QLabel;
class QPushButton;

// What the dialog gets from the window: its preview page control (made when first needed, set
// up as the window's own) and the file chooser of Browse... (a real file dialog in the program).
struct OpenLocationServices {
    std::function<cBrowser*(QWidget* parent)> makePreview;
    // (owner, title, starting folder, filters, 1-based filter index in and out) -> file or "".
    std::function<QString(QWidget*, const QString&, const QString&, const QStringList&, int&)>
        chooseFile;
};

// File > Open: the modal "Open Location" dialog. The user types or picks an address, browses
// for a local file, and may preview the page below before going there.
class frmOpen : public QDialog {
    Q_OBJECT
public:
    static inline const QString Explanation = QStringLiteral(
        "Fill in the Location where you want to go and Kelvane will find it. If you just want to "
        "open a local file, fill in the address or press the Browse button below. Use the "
        "Preview button to preview local, easy to load pages.");
    static constexpr int NarrowTwips = 2520, WideTwips = 5220, WidthTwips = 6600;

    frmOpen(OpenLocationServices services, QWidget* owner, const QString& browseFolder,
            int filterIndex);

    // The recent addresses into the address box; the first one is selected.
    void fill(const QStringList& recent);

    QComboBox* cboAddress() const { return m_address; }
    QPushButton* cmd(int index) const { return m_cmd[index]; }
    cBrowser* webPrev() const { return m_preview; }
    bool previewOpen() const { return m_wide; }

    // The buttons: 0 "GoNet!", 1 "Browse...", 2 "Preview >>" / "Preview <<", 3 "Cancel".
    void cmd_Click(int index);

    // "ok" after GoNet!, else empty (Cancel, or closed).
    const QString& outcome() const { return m_result; }
    QString address() const;
    const QString& browseFolder() const { return m_folder; }
    int filterIndex() const { return m_filterIndex; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void typed(const QString& text);
    void setDefault(QPushButton* button);
    void setWide(bool wide);
    int pixels(int twips) const;

    OpenLocationServices m_services;
    QComboBox* m_address;
    QLabel* m_explanation;
    QPushButton* m_cmd[4];
    cBrowser* m_preview = nullptr;
    QString m_result;
    QString m_folder;
    int m_filterIndex;
    bool m_wide = false;
};

// The File > Open command: shows the dialog over `owner` with the remembered addresses, folder
// and filter. Returns the address to go to, after putting it at the top of the recent list and
// keeping the folder and filter; empty (and nothing changed) when the dialog was not left with
// "GoNet!".
QString RunOpenLocation(QWidget* owner, OpenLocationMemory& memory,
                        const OpenLocationServices& services);
