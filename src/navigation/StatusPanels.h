#pragma once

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
    // Shows the state picture StatusImage(image) in a panel. The same picture again changes
    // nothing: a new picture makes the whole bar lay out and repaint, which during a load (the
    // window sets it on every progress step) would redraw the window for nothing.
    void setPicture(StatusPanel which, int image);
    int picture(StatusPanel which) const { return m_pictures.value(which); }
    void setPanelVisible(StatusPanel which, bool visible);
    bool panelVisible(StatusPanel which) const;

    // The same by the panel's number.
    void setText(int number, const QString& text) { setText(StatusPanel(number), text); }
    QString text(int number) const { return text(StatusPanel(number)); }
    void setPicture(int number, int image) { setPicture(StatusPanel(number), image); }
    int picture(int number) const { return picture(StatusPanel(number)); }
    void setPanelVisible(int number, bool visible) {
        setPanelVisible(StatusPanel(number), visible);
    }
    bool panelVisible(int number) const { return panelVisible(StatusPanel(number)); }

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
    QHash<StatusPanel, int> m_pictures; // picture shown (0 none)
    QProgressBar* m_progress = nullptr;
    QTimer m_clock;
};
