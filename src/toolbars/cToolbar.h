#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QToolBar>

#include "toolbars/ToolbarSignals.h"

class QAction;
class QMenu;
class QToolButton;

// A toolbar of keyed buttons: caption, tool tip, picture and style (plain, check, drop-down with
// a menu, separator), enabled and checked states. The text style puts the caption below the
// picture (0), shows the picture alone (1) or puts the caption right of it (2). Buttons that do
// not fit are offered by the chevron in a popup of their own.
class cToolbar : public QToolBar {
public:
    enum Style { Plain = 0, Check = 1, DropDown = 2, Separator = 3 };

    explicit cToolbar(const QString& title, QWidget* parent = nullptr);

    // Appends a button; a key already on the bar is replaced in place.
    void AddButton(const QString& key, const QString& caption, const QString& toolTip, int style,
                   const QIcon& picture = {});
    void RemoveAllButtons();

    int ButtonCount() const { return int(m_buttons.size()); }
    QStringList ButtonKeys() const;
    bool HasButton(const QString& key) const { return find(key) != nullptr; }
    QString ButtonCaption(const QString& key) const;
    QString ButtonToolTip(const QString& key) const;
    int ButtonStyle(const QString& key) const; // -1 for no such button
    QAction* ButtonAction(const QString& key) const;

    void setButtonEnabled(const QString& key, bool enabled);
    bool ButtonEnabled(const QString& key) const;
    void setButtonChecked(const QString& key, bool checked);
    bool ButtonChecked(const QString& key) const;
    void setButtonToolTip(const QString& key, const QString& toolTip);
    // The drop-down menu of a drop-down button (not owned; may be replaced at any time).
    void setButtonMenu(const QString& key, QMenu* menu);
    QMenu* ButtonMenu(const QString& key) const;
    // The button's rectangle on the screen (empty when it is not shown).
    QRect ButtonRect(const QString& key) const;

    void setTextStyle(int style); // 0 below, 1 none, 2 right; others count as 0
    int TextStyle() const { return m_textStyle; }
    void setShowTips(bool on) { m_showTips = on; }
    bool ShowTips() const { return m_showTips; }
    void setEqualWidth(bool on);
    bool EqualWidth() const { return m_equalWidth; }

    // Whether the button is within the visible part of the bar.
    bool ButtonShown(const QString& key) const;
    // The non-separator buttons that do not fit, in bar order.
    QStringList HiddenButtons() const;
    // In the overflow popup, this button's item opens `menu` instead (not owned).
    void setOverflowSubmenu(const QString& key, QMenu* menu);
    // The overflow popup: one item per hidden button, its data "TC" + the button's key.
    QMenu* BuildOverflowMenu(QWidget* parent) const;
    // Shows the overflow popup at `pos` and presses the chosen button.
    void ShowOverflowMenu(const QPoint& pos);
    // Acts like a click on the button (a check button changes its state).
    void PressButton(const QString& key);

    // buttonClicked(key, modifiers) for every click.
    ToolbarSignals* notifier() const { return m_signals; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void actionEvent(QActionEvent* event) override;

private:
    struct Button {
        QString key, caption, toolTip;
        int style = Plain;
        QAction* action = nullptr;
        QPointer<QMenu> menu, overflowSubmenu;
    };
    Button* find(const QString& key);
    const Button* find(const QString& key) const;
    QToolButton* toolButton(const Button& b) const;
    void setUpButtonWidget(Button& b);
    void equaliseWidths();
    void watchChevron();

    ToolbarSignals* m_signals;
    QList<Button> m_buttons;
    int m_textStyle = 0;
    bool m_showTips = true;
    bool m_equalWidth = false;
};
