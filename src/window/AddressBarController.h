#pragma once

#include "common/ErrorReport.h"
#include "navigation/AddressBar.h"

#include <QObject>
#include <QString>
#include <functional>

class cBrowser;
class QComboBox;
class QLabel;
class QWidget;
struct StartupState;

// The address bar of a main window: the "Location:" label, the address box (`cboAddress`) with
// the visited addresses suggested below it, GoNet, Browse and the locked mode box. Enter follows
// the address bar's rules (AddressBar::Enter) once per key press, whatever has the focus in the
// box or its list.
//
//   AddressBarController bar(page, state, window, parentWidget);
//   layout->addWidget(bar.widget());
class AddressBarController : public QObject {
public:
    // What the address bar changes in the rest of the window.
    struct WindowSide {
        std::function<void(const QString&)> setCaption;
        std::function<void(const QString&)> setStatusText; // status panel 2
        std::function<void()> showStatusText;              // status panel 2 made visible
        std::function<void()> stopHeadlines;
        std::function<void()> openLocation;                  // Browse: the Open Location dialog
        std::function<void(const CaughtError&)> reportError; // an error while handling Enter
        // The recent pages changed (their list, the current one's place).
        std::function<void(const QList<AddressBar::RecentPage>&, int)> recentPagesChanged;
    };

    AddressBarController(cBrowser& page, const StartupState& state, WindowSide window,
                         QWidget* parent);

    QWidget* widget() const { return m_bar; }
    QComboBox* box() const { return m_box; }
    QComboBox* mode() const { return m_mode; }
    QLabel* label() const { return m_label; }
    QString text() const;

    // A key typed in the box; Enter goes by the address bar's rules.
    void KeyPress(Qt::Key key);
    // Goes to the box's text (in search mode, searches for it), then back to URL mode.
    void GoNet();
    void Browse();
    // Shows a page's address in the box ("about:blank" for the blank page).
    void showAddress(const QString& url);
    // A completed page: into the recent addresses, and the box's list follows. With
    // `selectText`, the box's text is selected (when the box can be used).
    void addRecent(const QString& address, const QString& title, bool selectText);
    const AddressBar::RecentAddresses& recent() const { return m_recent; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    cBrowser& m_page;
    const StartupState& m_state;
    WindowSide m_window;
    QWidget* m_bar = nullptr;
    QLabel* m_label = nullptr;
    QComboBox* m_box = nullptr;
    QComboBox* m_mode = nullptr;
    AddressBar::RecentAddresses m_recent;
    bool m_rebuildingList = false;
};
