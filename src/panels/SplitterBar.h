#pragma once

#include <QWidget>

// The bar between the side panel and the page that cSplitter drags: wide enough to grab,
// drawn with a grip in its middle so that it can be seen, lighter under the mouse.
class SplitterBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int Width = 7; // pixels

    explicit SplitterBar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_hover = false;
};
