#pragma once

#include "options/OptionsLogic.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The options dialog: pages General, Appearance, Settings and Advanced. It reads the values
// when it opens and stores them on OK or "&Apply"; the history, prompt and default-browser
// buttons act at once.
class frmOptions : public QDialog {
    Q_OBJECT
public:
    // (title, filter) -> the chosen path, or "" (tests give their own; else a file dialog).
    using FileChooser = std::function<QString(const QString& title, const QString& filter)>;

    frmOptions(OptionsContext& context, QWidget* parent = nullptr);

    void setFileChooser(FileChooser chooser) { m_choose = std::move(chooser); }

    // The values the controls hold now.
    OptionsValues values() const;
    OptionsPage currentPage() const;
    // Changes the page as a click on its tab does (the page left is checked first).
    void selectPage(OptionsPage page);
    // OK and "&Apply": true when the values were stored.
    bool okClicked();
    bool applyClicked();

    QTabWidget* tabs() const { return m_tabs; }
    QTreeWidget* TreeView1() const { return m_tree; }
    QTreeWidgetItem* securityItem(const QString& caption) const;

private:
    QWidget* buildGeneral();
    QWidget* buildAppearance();
    QWidget* buildSettings();
    QWidget* buildAdvanced();
    void fill(const OptionsValues& v);
    // Stores the values; false, after telling the user, when they could not be stored.
    bool store(const OptionsValues& v);
    void pageChanged(int index);
    void showPageText(OptionsPage page);
    void updateEnabled();
    void addProgram();
    void showDefaultBrowser(bool isDefault);
    QString choose(const QString& title, const QString& filter, bool programs);

    OptionsContext& m_context;
    FileChooser m_choose;
    QTabWidget* m_tabs = nullptr;
    QLabel* m_lblInfo = nullptr;
    QPlainTextEdit* m_txtInfo = nullptr;
    std::array<QRadioButton*, 5> m_gOption{};
    std::array<QLineEdit*, 2> m_gText{};
    QTreeWidget* m_tree = nullptr;
    std::array<QCheckBox*, 3> m_aCheck{};
    QLineEdit* m_aText0 = nullptr;
    QLabel* m_pathLabel = nullptr;
    QPushButton* m_browse = nullptr;
    QListWidget* m_aList = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_cmd3 = nullptr;
    OptionsPage m_page = OptionsPage::General;
    bool m_changingPage = false;
};
