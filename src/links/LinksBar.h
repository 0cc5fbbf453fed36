#pragma once

#include <QIcon>
#include <QList>
#include <QToolBar>

class QAction;
class QMenu;

// The links toolbar: one button per link, with the toolbar operations the links code uses.
// Button indices are 1-based. A button's key is the link's address. Buttons that do not fit
// are offered by the chevron in a popup of their own.
class LinksBar : public QToolBar {
    Q_OBJECT
public:
    explicit LinksBar(QWidget* parent = nullptr);

    int ButtonCount() const { return int(m_buttons.size()); }
    QString ButtonCaption(int index) const;
    QString ButtonKey(int index) const;
    QString ButtonToolTip(int index) const;
    void RemoveAllButtons();
    // Inserts a button at `index` (1-based; past the end appends). Style 0 is a plain button.
    void AddButton(const QString& key, int index, const QString& caption, const QString& toolTip,
                   int style, const QIcon& picture);
    void RedrawBar();
    // Whether the button is within the visible part of the bar.
    bool ButtonShown(int index) const;
    // Acts like a click on the button.
    void PressButton(int index);

    // The buttons that do not fit (not shown, enabled), in bar order.
    QList<int> HiddenButtons() const;
    // The popup that offers the buttons that do not fit; an item's data is its button index.
    QMenu* BuildOverflowMenu(QWidget* parent) const;
    // Shows that popup at `pos` and presses the chosen button.
    void ShowOverflowMenu(const QPoint& pos);

signals:
    void buttonClicked(const QString& key);
    void pointerOverButton(int index);
    void pointerLeftBar();

protected:
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void actionEvent(QActionEvent* event) override;

private:
    QAction* button(int index) const;
    void watchChevron();

    QList<QAction*> m_buttons;
};
