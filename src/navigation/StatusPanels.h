#pragma once

#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QTimer>

class QProgressBar;

// The main window's status bar: twelve panels, found by number (1..12) or key.
//   1 state picture, 2 "Statuspnl", 3 "KVpanel", 4 "secure", 5 busy animation,
//   6 "Datepanel", 7 "timepanel", 8 "Indicator", 9 "keypanel", 10 "mailpanel",
//   11 "MenuPanel", 12 "NormalPanel".
class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusPanels(QWidget* parent = nullptr);

    QLabel* panel(int number) const;
    QLabel* panel(const QString& key) const;
    QProgressBar* progressBar() const { return m_progress; }

    void setText(int number, const QString& text);
    QString text(int number) const;
    // Shows the state picture StatusImage(image) in a panel. The same picture again changes
    // nothing: a new picture makes the whole bar lay out and repaint, which during a load (the
    // window sets it on every progress step) would redraw the window for nothing.
    void setPicture(int number, int image);
    int picture(int number) const { return m_pictures.value(number); }
    void setPanelVisible(int number, bool visible);
    bool panelVisible(int number) const;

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
    QHash<int, int> m_pictures; // panel number -> picture shown (0 none)
    QProgressBar* m_progress = nullptr;
    QTimer m_clock;
};
