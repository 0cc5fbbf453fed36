#pragma once

#include "links/LinksFileDialog.h"

class QWidget;

// The program's file dialog (QFileDialog) for the links commands.
class QtLinksFileDialog : public LinksFileDialog {
public:
    explicit QtLinksFileDialog(QWidget* parent = nullptr) : m_parent(parent) {}
    QString choose(const Request& request) override;

private:
    QWidget* m_parent;
};
