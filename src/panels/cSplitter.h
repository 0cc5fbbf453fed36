#pragma once

#include <QObject>

class QWidget;

// Drags a splitter bar across its parent window. Orientation 1 is a horizontal bar; any other
// value a vertical one. The bar keeps the border size (setBorderSize, in pixels) away from the
// window's edges.
class cSplitter : public QObject {
    Q_OBJECT
public:
    explicit cSplitter(QObject* parent = nullptr) : QObject(parent) {}

    void Initialise(QWidget* bar, QWidget* window);
    int Orientation() const { return m_orientation; }
    void setOrientation(int orientation);
    void setBorderSize(int pixels) { m_border = pixels; }

    void MouseDown(int x);
    void MouseMove(int x);
    void MouseUp(int x);
    bool dragging() const { return m_dragging; }

signals:
    void StartSplit(bool& cancel);
    // The bar was dropped at x (in the window's coordinates, clamped).
    void SplitComplete(int x);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int clamp(int x) const;

    QWidget* m_bar = nullptr;
    QWidget* m_window = nullptr;
    int m_orientation = 0;
    int m_border = 0;
    bool m_dragging = false;
    int m_grab = 0;
};
