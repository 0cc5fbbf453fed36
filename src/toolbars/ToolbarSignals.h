#pragma once

#include <QObject>
#include <QString>

// The signals of the bars, in small objects of their own: each bar owns one and emits through it.
// Everything here is defined in the header and by moc.

class ToolbarSignals : public QObject {
    Q_OBJECT
public:
    explicit ToolbarSignals(QObject* parent = nullptr) : QObject(parent) {}
signals:
    // A button was clicked (or pressed by code); `modifiers` held at that moment.
    void buttonClicked(const QString& key, Qt::KeyboardModifiers modifiers);
};

class RebarSignals : public QObject {
    Q_OBJECT
public:
    explicit RebarSignals(QObject* parent = nullptr) : QObject(parent) {}
signals:
    // The band order or visibility, the logo or status bar switch changed: the new state.
    void layoutChanged(const QString& state);
};

class BarsSignals : public QObject {
    Q_OBJECT
public:
    explicit BarsSignals(QObject* parent = nullptr) : QObject(parent) {}
signals:
    void stateChanged(const QString& state); // to be saved as "ToolbarState"
    void statusBarChanged(bool visible);     // show or hide the status bar
};
