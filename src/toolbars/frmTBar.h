#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;

// The toolbar editor: which navigation buttons the toolbar shows, their appearance, tool tips
// and equal width, over a "ToolbarState" string. OK is enabled once something changed.
class frmTBar : public QDialog {
public:
    frmTBar(const QString& state, QWidget* owner = nullptr);

    // Runs the editor modally. Returns the new state when the user chose OK and it differs
    // from `state` (validated), else an empty string.
    static QString Edit(const QString& state, QWidget* owner);

    // The user chose OK.
    bool IsOk() const { return m_ok; }
    // The given state with the editor's choice (buttons, appearance, tool tips, equal width).
    QString NewState() const;

    QListWidget* List1() const { return m_list; }
    QRadioButton* Option1(int index) const { return m_options.at(size_t(index)); }
    QCheckBox* Check1(int index) const { return m_checks.at(size_t(index)); }
    QPushButton* Command1(int index) const { return m_commands.at(size_t(index)); }

private:
    void load();
    void changed();
    void okClicked();

    QString m_state;
    bool m_ok = false;
    bool m_loading = false;
    QListWidget* m_list = nullptr;
    std::array<QRadioButton*, 3> m_options{};
    std::array<QCheckBox*, 2> m_checks{};
    std::array<QPushButton*, 4> m_commands{};
};
