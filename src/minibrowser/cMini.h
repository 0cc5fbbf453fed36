#pragma once

#include <QFrame>
#include <QPoint>
#include <QString>

class cBrowser;
class MessageBox;
class QToolButton;

// What the mini browser needs from the main window.
class MiniHost {
public:
    virtual ~MiniHost() = default;
    // Its page control, made when the frame is first shown and set up as the window's own.
    virtual cBrowser* makeMiniPage(QWidget* parent) = 0;
    virtual MessageBox& miniMessages() = 0;
    // An input box; empty when cancelled.
    virtual QString askText(const QString& prompt) = 0;
    // The local help file ("" when none is known).
    virtual QString helpFile() = 0;
    virtual void showInWebInfo(const QString& caption, const QString& subtitle,
                               const QString& address, const QString& size) = 0;
    virtual void setWebInfoSubtitle(const QString& text) = 0;
    // The frame hid itself ("x", or the page closed its window): un-press the MiniBrowser button.
    virtual void miniBrowserHidden() = 0;
};

// The mini browser `zuriZevezi`: a small frame floating over the main window's page with its
// own page control `webMini` and a caption of seven buttons. Dragged by its caption; the caption
// with its "X" stays inside the window, whatever the drag or the window's size.
class cMini : public QFrame {
    Q_OBJECT
public:
    static inline const QString HideHint =
        QStringLiteral("Click 'X' if you want to hide MiniBrowser!");
    static inline const QString AddressPrompt = QStringLiteral("Enter the requested Url below:");
    static inline const QString NoHelp = QStringLiteral("Help file not found.");
    static inline const QString ProgramTitle = QStringLiteral("Kelvane Browser");

    cMini(MiniHost& host, QWidget* parent);

    // Null until the frame is first shown.
    cBrowser* webMini() const { return m_web; }
    QToolButton* button(const QString& key) const;
    // Places the frame in its window, whose bars are `rebarPixels` high.
    void placeBelowBars(int rebarPixels);

    // A caption button by its key: "back", "forward", "stop", "refresh", "address", "?", "x".
    void ButtonClick(const QString& key);
    // A drag by the caption: begins, moves by (dx, dy) pixels, ends. A drag that reaches a
    // limit stops there and says how to hide the frame; its further moves are ignored.
    void beginDrag();
    void dragBy(int dx, int dy);
    void endDrag();

    int twipsPerPixel() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createPage();
    void hideFrame();
    void layOut();
    // Pulls the frame back so that its caption with the "X" is inside the window.
    void keepInside();

    MiniHost& m_host;
    QWidget* m_caption;
    cBrowser* m_web = nullptr;
    bool m_dragging = false;
    QPoint m_dragFrom;
};
