#pragma once

#include <QObject>
#include <QPixmap>
#include <QTimer>

class QLabel;
class QToolButton;

// Which cell of a picture strip a turning picture shows: each tick moves it on two cells,
// round the strip.
class StripAnimation {
public:
    explicit StripAnimation(int cells) : m_cells(cells) {}
    int cells() const { return m_cells; }
    // The cell to show at this tick.
    int tick();

private:
    int m_cells;
    int m_frame = 0;
};

// The window's busy display: the turning picture in the status bar's busy panel and the turning
// logo, while a page loads; at rest both show their first picture.
//
//   BusyAnimation busy(statusPanel, logoButton);
//   if (const QString missing = busy.loadStrips(); !missing.isEmpty()) ... // report it
//   busy.start(); ... busy.stop();
class BusyAnimation : public QObject {
public:
    static constexpr int BusyCells = 32, LogoCells = 49;

    BusyAnimation(QLabel* busyCell, QToolButton* logo, QObject* parent = nullptr);

    // Loads the strips of the program's pictures and shows the resting pictures. Empty when
    // they loaded, else the message naming the first picture that could not be loaded.
    QString loadStrips();
    // The same with strips given (tests).
    void setStrips(const QPixmap& busy, const QPixmap& logo, const QPixmap& resting);

    void start();
    // Stops turning and shows the resting pictures.
    void stop();
    bool running() const { return m_running; }
    // How many times a picture was put into the panel or the logo (a cell shown again is not).
    int picturesShown() const { return m_picturesShown; }

private:
    struct Shown {
        qint64 strip = 0;
        int cell = -1;
    };
    void showCell(const QPixmap& strip, int cells, int cell, Shown& shown, bool inBusyCell);
    void showResting();

    QLabel* m_busyCell;
    QToolButton* m_logo;
    QPixmap m_busyStrip, m_logoStrip, m_restingLogo;
    StripAnimation m_busyFrames{BusyCells};
    StripAnimation m_logoFrames{LogoCells};
    // The strip and cell each picture shows, so that showing it again changes nothing.
    Shown m_busyShown, m_logoShown;
    QTimer m_busyTimer, m_logoTimer;
    bool m_running = false;
    int m_picturesShown = 0;
};
