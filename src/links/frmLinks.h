#pragma once

#include "links/LinkEntry.h"
#include "links/LinksEditor.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class LinksFiles;
class MessageBox;

// The links editor dialog ("Kelvane Link Editor"). It edits a copy of the links (from the
// links bar); OK saves them and hands the new list to `processList`.
class frmLinks : public QDialog {
    Q_OBJECT
public:
    frmLinks(const LinksList& barLinks, LinksList& processList, LinksFiles& files,
             MessageBox& messages, QWidget* parent = nullptr);

    LinksEditor& editor() { return m_editor; }
    QListWidget* List1 = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QLineEdit*, 4> LinksEditorFields{};
    std::array<QPushButton*, 5> cmdEdit{};
    QCheckBox* Check1 = nullptr;
    std::array<QPushButton*, 2> cmdInfo{};
    std::array<QPushButton*, 2> Command1{};

    void cmdEdit_Click(int index);
    void cmdInfo_Click(int index);
    void Command1_Click(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void refresh();

    LinksList& m_processList;
    LinksEditor m_editor;
    bool m_refreshing = false;
};
