#pragma once

#include "navigation/PageStatus.h"

#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QTimer>

class QProgressBar;

// The status bar's panels from left to right; each value is the panel's number (1..12). The
// names in quotes are the panels' keys.
enum class StatusPanel {
    State = 1,     // the connection state picture
    Status = 2,    // "Statuspnl": status texts
    Kelvane = 3,   // "KVpanel": the page's loading state, beside the progress bar
    Secure = 4,    // "secure"
    Busy = 5,      // the busy animation
    Date = 6,      // "Datepanel"
    Time = 7,      // "timepanel"
    Indicator = 8, // "Indicator"
    Keyboard = 9,  // "keypanel"
    Mail = 10,     // "mailpanel"
    Menu = 11,     // "MenuPanel"
    Normal = 12,   // "NormalPanel"
};

// The main window's status bar: twelve panels, found by name, number (1..12) or key.
class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusPanels(QWidget* parent = nullptr);

    QLabel* panel(StatusPanel which) const { return panel(int(which)); }
    QLabel* panel(int number) const;
    QLabel* panel(const QString& key) const;
    QProgressBar* progressBar() const { return m_progress; }

    void setText(StatusPanel which, const QString& text);
    QString text(StatusPanel which) const;
    // Shows a state picture in a panel. The same picture again changes nothing: a new picture
    // makes the whole bar lay out and repaint, which during a load (the window sets it on every
    // progress step) would redraw the window for nothing.
    void setPicture(StatusPanel which, PageStatus::StatusPicture picture);
    PageStatus::StatusPicture picture(StatusPanel which) const {
        return m_pictures.value(which, PageStatus::StatusPicture::None);
    }
    void setPanelVisible(StatusPanel which, bool visible);
    bool panelVisible(StatusPanel which) const;

    // The time panel's text: the locale's short time, without seconds.
    static QString ClockText(const QTime& time, const QLocale& locale);

signals:
    void mailPanelClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateClock();

    QList<QLabel*> m_panels; // index 0 = panel 1
    QHash<QString, QLabel*> m_byKey;
    QHash<StatusPanel, PageStatus::StatusPicture> m_pictures; // picture shown
    QProgressBar* m_progress = nullptr;
    QTimer m_clock;
};
