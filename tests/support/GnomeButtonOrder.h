#pragma once

#include <QApplication>
#include <QDialogButtonBox>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>

// While it lives, the application's style asks button boxes for the order a GNOME desktop
// gives their buttons (Help first, then Apply, Cancel and OK last); the style the tests run
// with comes back afterwards.
class GnomeButtonOrder {
public:
    GnomeButtonOrder() : m_name(QApplication::style()->name()) {
        QApplication::setStyle(new Style(QStyleFactory::create(m_name)));
    }
    ~GnomeButtonOrder() { QApplication::setStyle(m_name); }
    GnomeButtonOrder(const GnomeButtonOrder&) = delete;
    GnomeButtonOrder& operator=(const GnomeButtonOrder&) = delete;

private:
    class Style : public QProxyStyle {
    public:
        using QProxyStyle::QProxyStyle;
        int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                      QStyleHintReturn* returnData) const override {
            if (hint == SH_DialogButtonLayout) return QDialogButtonBox::GnomeLayout;
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    };
    QString m_name;
};
