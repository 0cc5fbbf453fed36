#pragma once

#include "pagecontrol/PageEditing.h"
#include "pagecontrol/PageFind.h"
#include "pagecontrol/PageNavigation.h"
#include "pagecontrol/PagePrinting.h"
#include "pagecontrol/PageTypes.h"
#include "pagecontrol/PageZoom.h"

#include <QString>
#include <QVariant>
#include <QWidget>

// The page control: one embedded browser view. Its operations come by concern (navigation,
// printing, find, zoom, editing: the small interfaces it derives from), its events are the
// signals below. The program uses WebBrowser (Qt WebEngine); window tests use a fake.
//
// Events are signals emitted in the control's order. Signals with a `bool& cancel` argument
// must be connected directly (the default for objects of one thread): the handler's answer is
// read back as soon as the signal returns.
class cBrowser : public QWidget,
                 public PageNavigation,
                 public PagePrinting,
                 public PageFind,
                 public PageZoom,
                 public PageEditing {
    Q_OBJECT
public:
    explicit cBrowser(QWidget* parent = nullptr) : QWidget(parent) {}
    ~cBrowser() override = default;

    // The command target: print (PrintPage), properties (ShowProperties), zoom (SetTextSize,
    // `in` the text size). An unknown command or a zoom without a size 0..4 is reported with
    // ControlError.
    void ExecWB(PageCommand command, CommandPrompt option, const QVariant& in = {});
    // A window with what the control knows of the page shown (title, address, size).
    virtual void ShowProperties() = 0;
    // Ends a page's own full screen (a video's), when the window leaves its full-screen mode.
    virtual void ExitPageFullScreen() {}

    // --- read-only properties
    virtual WId hWnd() const { return const_cast<cBrowser*>(this)->winId(); }
    virtual bool HasFocus() const { return hasFocus() || isAncestorOf(focusWidget()); }
    virtual QString qvxCmCtlVersion() const = 0;
    // The underlying browser object; a NewWindow handler returns another control's Application
    // to receive the page.
    virtual QObject* Application() = 0;

    // --- read/write and write-only properties
    virtual void setResizable(bool value) { m_resizable = value; }
    virtual void setUserAgent(const QString& agent) = 0;
    virtual void setHostInfo(int flags) { m_hostInfo = flags; }
    virtual void setDownloadCtrl(int flags) { m_downloadCtrl = flags; }
    void setOpenedByPage(bool value) { m_openedByPage = value; }
    // Where Navigate sends typed text that is no address (TypedText): "%s" in it stands for
    // the text. Empty: such text is refused as before.
    void setSearchRequest(const QString& request) { m_searchRequest = request; }
    const QString& searchRequest() const { return m_searchRequest; }
    void setAuxiliary(bool value) { m_auxiliary = value; }
    // Readers of the written values (the control keeps them; tests and handlers look).
    bool resizable() const { return m_resizable; }
    int hostInfo() const { return m_hostInfo; }
    int downloadCtrl() const { return m_downloadCtrl; }
    bool openedByPage() const { return m_openedByPage; }
    bool auxiliary() const { return m_auxiliary; }
    // Who asked for the navigation that BeforeNavigate is reporting: the program itself
    // (Navigate), or a page (a link, a script, a form, a redirect). For a page, `address` is
    // the page that sent it (for a redirect, the address that redirected; for a frame, the
    // page holding the frame, as the frame's own address is unknown).
    struct Sender {
        bool byPage = false;
        bool fromFrame = false;
        QString address;
    };
    const Sender& navigationSender() const { return m_sender; }
    void setNavigationSender(const Sender& sender) { m_sender = sender; }

signals:
    void DownloadBegin();
    void DownloadComplete();
    void BeforeNavigate(bool topFrame, const QString& url, bool& cancel);
    void NavigateComplete(bool topFrame, const QString& url);
    void DocumentComplete(bool topFrame, const QString& url, bool topLevel);
    // Set `browser` to another control's Application() to receive the page, or cancel.
    void NewWindow(QObject*& browser, bool& cancel);
    void WindowFeatureChange(WindowFeature kind, int value);
    void ProgressChange(int progress, int maximum);
    void StatusTextChange(const QString& text);
    void TitleChange(const QString& title, const QString& url);
    void WindowClosing(bool isChild, bool& cancel);
    void WindowSetRect(int left, int top, int width, int height);
    void NavigateError(const QString& url, const QString& description, bool& cancel);
    void LinkClick(const QString& url, bool& cancel);
    void ControlError(PageOperation operation, PageError number, bool& cancel);
    void ExternalCall(const QString& name, const QString& arg1, const QString& arg2);
    void GetExternal(QObject*& object);

protected:
    void reportError(PageOperation operation, PageError number);

private:
    QString m_searchRequest;
    bool m_resizable = true;
    int m_hostInfo = 128;
    int m_downloadCtrl = -1;
    bool m_openedByPage = false;
    bool m_auxiliary = false;
    Sender m_sender;
};
