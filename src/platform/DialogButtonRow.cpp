#include "platform/DialogButtonRow.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {
// The application's style, except that a button box asks it for the order of its buttons and
// always hears the one order the program uses.
class FixedButtonOrderStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonLayout) return QDialogButtonBox::WinLayout;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
} // namespace

QDialogButtonBox* NewDialogButtonRow(QWidget* parent) {
    auto* row = new QDialogButtonBox(parent);
    // The style is the row's own (its buttons are drawn by the application's style): the row
    // owns it, and it lives as long as the row does.
    auto* style = new FixedButtonOrderStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(row);
    row->setStyle(style);
    return row;
}
