#pragma once

#include <QString>
#include <QWidget>

// The page control: one embedded browser view with the operations, properties and events the
// shell relies on. The program uses WebBrowser (Qt WebEngine); window tests use a fake.
//
// Events are signals emitted in the control's order. Signals with a `bool& cancel` argument
// must be connected directly (the default for objects of one thread): the handler's answer is
// read back as soon as the signal returns.
class cBrowser : public QWidget {
    Q_OBJECT
public:
    explicit cBrowser(QWidget* parent = nullptr) : QWidget(parent) {}
    ~cBrowser() override = default;

    // Navigate flags
    static constexpr int navOpenInNewWindow = 1;
    // ExecWB commands and options
    static constexpr int OLECMDID_PRINT = 6, OLECMDID_PROPERTIES = 10, OLECMDID_ZOOM = 19;
    static constexpr int OLECMDEXECOPT_DODEFAULT = 0, OLECMDEXECOPT_PROMPTUSER = 1,
                         OLECMDEXECOPT_DONTPROMPTUSER = 2;
    // ExecCommand / QueryCommand ids (document commands)
    static constexpr int IDM_COPY = 15, IDM_CUT = 16, IDM_DELETE = 17, IDM_PASTE = 26,
                         IDM_PRINT = 27, IDM_SELECTALL = 31, IDM_SAVE = 70, IDM_SAVEAS = 71,
                         IDM_PRINTPREVIEW = 2003, IDM_PAGESETUP = 2004;
    static constexpr int QueryEnabled = 2; // bit of QueryCommand's answer

    // --- operations
    virtual void Navigate(const QString& url, int flags = 0) = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void Stop() = 0;
    virtual void Refresh() = 0;
    virtual void Refresh2(int level) = 0; // 0 normal, 1 if expired, 3 completely
    virtual void ExecWB(int command, int option, const QVariant& in = {}) = 0;
    virtual void ExecCommand(int id, int option) = 0;
    virtual int QueryCommand(int id) = 0;
    virtual void ShowFind(QWidget* owner, bool next = false) = 0;
    // Ends a page's own full screen (a video's), when the window leaves its full-screen mode.
    virtual void ExitPageFullScreen() {}

    // --- read-only properties
    virtual QString LocationURL() const = 0;
    virtual QString LocationName() const = 0;
    virtual QString LocationFile() const = 0;
    virtual WId hWnd() const { return const_cast<cBrowser*>(this)->winId(); }
    virtual int ConnectionState() const = 0; // 0..11
    virtual bool Busy() const = 0;
    virtual bool CanFind() const = 0;
    virtual bool HasFocus() const { return hasFocus() || isAncestorOf(focusWidget()); }
    virtual QString qvxCmCtlVersion() const = 0;
    // The underlying browser object; a NewWindow handler returns another control's Application
    // to receive the page.
    virtual QObject* Application() = 0;

    // --- read/write and write-only properties
    virtual bool Offline() const = 0;
    virtual void setOffline(bool offline) = 0;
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
    void WindowFeatureChange(int kind, int value);
    void ProgressChange(int progress, int maximum);
    void StatusTextChange(const QString& text);
    void TitleChange(const QString& title, const QString& url);
    void WindowClosing(bool isChild, bool& cancel);
    void WindowSetRect(int left, int top, int width, int height);
    void NavigateError(const QString& url, const QString& description, bool& cancel);
    void LinkClick(const QString& url, bool& cancel);
    void ControlError(const QString& method, int number, bool& cancel);
    void ExternalCall(const QString& name, const QString& arg1, const QString& arg2);
    void GetExternal(QObject*& object);

private:
    QString m_searchRequest;
    bool m_resizable = true;
    int m_hostInfo = 128;
    int m_downloadCtrl = -1;
    bool m_openedByPage = false;
    bool m_auxiliary = false;
    Sender m_sender;
};

// Window-feature kinds of WindowFeatureChange.
namespace WindowFeature {
constexpr int FullScreen = 0, MenuBar = 1, StatusBar = 2, TheaterMode = 3, ToolBar = 4,
              Resizable = 5;
}
