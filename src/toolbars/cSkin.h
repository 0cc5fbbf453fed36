#pragma once

#include <QFrame>
#include <QPointer>

// The skinned band that holds the location bar: a thin frame with a soft gradient behind one
// content widget (the address bar `tbrAddress`).
class cSkin : public QFrame {
public:
    explicit cSkin(QWidget* parent = nullptr);

    // The content widget becomes a child of the skin; a previous one is released.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> m_content;
};
