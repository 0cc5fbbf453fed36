#pragma once

#include <QObject>

class QWebEnginePage;

// The host object that page scripts reach as `window.external` (over a web channel).
// It is deliberately narrow: page scripts can only pass a name and two texts, which the
// control reports as ExternalCall; no object of the program is exposed to them.
//   window.external.call(name, arg1, arg2)
//   window.external.AddFavorite(url, title)   -> call("addbookmark", url, title)
class WebBrowserExternal : public QObject {
    Q_OBJECT
public:
    explicit WebBrowserExternal(QObject* parent = nullptr) : QObject(parent) {}
    // Sets up the channel and the page script on `page`; false when the channel script is
    // not available (the page then has no host object).
    bool attach(QWebEnginePage* page);

public slots:
    void call(const QString& name, const QString& arg1, const QString& arg2);

signals:
    void called(const QString& name, const QString& arg1, const QString& arg2);
};
