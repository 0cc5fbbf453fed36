/*
 * Builds a modal editor over a toolbar state string: a checkable list with one line per navigation
 * button, three appearance radio buttons, two check boxes and the OK, Reset, Cancel and Help
 * commands. load fills the controls from the parsed state and disables OK and Reset. Any later
 * change to the list, options or checks enables them again. NewState reads the controls back into
 * the stored state, and Edit wraps a whole run, returning an empty string when there is nothing to
 * apply.
 */
#include "toolbars/frmTBar.h"

#include "commands/ToolbarState.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

using namespace ToolbarState;

// The state is validated once here, so load, NewState and Edit's comparison all start from the
// same string.
frmTBar::frmTBar(const QString& state, QWidget* owner) : QDialog(owner), m_state(Validated(state)) {
    setObjectName(QStringLiteral("frmTBar"));
    setWindowTitle(QStringLiteral("Kelvane Toolbar Editor"));
    setModal(true);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    // Rows follow NavigationButtons order, and load and NewState index them in that same order, so
    // row i stands for button i.
    for (const NavigationButton& b : ToolbarState::NavigationButtons()) {
        auto* line = new QListWidgetItem(
            b.style == Separator ? QStringLiteral("<separator>") : b.caption, m_list);
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(Qt::Unchecked);
    }

    auto* appearance = new QGroupBox(QStringLiteral("Appearance"), this);
    auto* appearanceColumn = new QVBoxLayout(appearance);
    const char* optionCaptions[] = {"Show Toolbar Text", "Show Toolbar Icons",
                                    "Show Text and Icons"};
    for (int i = 0; i < 3; ++i) {
        m_options[size_t(i)] = new QRadioButton(QString::fromLatin1(optionCaptions[i]), appearance);
        m_options[size_t(i)]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        appearanceColumn->addWidget(m_options[size_t(i)]);
    }
    const char* checkCaptions[] = {"Show Toolbar ToolTips", "Use Equal Button Width"};
    for (int i = 0; i < 2; ++i) {
        m_checks[size_t(i)] = new QCheckBox(QString::fromLatin1(checkCaptions[i]), this);
        m_checks[size_t(i)]->setObjectName(QStringLiteral("Check1_%1").arg(i));
    }
    const char* commandCaptions[] = {"&OK", "&Reset", "&Cancel", "&Help"};
    auto* buttons = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_commands[size_t(i)] = new QPushButton(QString::fromLatin1(commandCaptions[i]), this);
        m_commands[size_t(i)]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // No command becomes the default button when it takes the focus.
        m_commands[size_t(i)]->setAutoDefault(false);
        buttons->addWidget(m_commands[size_t(i)]);
    }
    buttons->addStretch();

    auto* settings = new QVBoxLayout;
    settings->addWidget(appearance);
    settings->addWidget(m_checks[0]);
    settings->addWidget(m_checks[1]);
    settings->addStretch();
    auto* row = new QHBoxLayout(this);
    row->addWidget(m_list, 1);
    row->addLayout(settings);
    row->addLayout(buttons);

    // Fills the controls before the change signals are connected; m_loading also blocks them
    // during Reset, so loading never counts as a change.
    load();

    connect(m_list, &QListWidget::itemChanged, this, &frmTBar::changed);
    for (QRadioButton* option : m_options)
        connect(option, &QRadioButton::toggled, this, &frmTBar::changed);
    for (QCheckBox* check : m_checks)
        connect(check, &QCheckBox::toggled, this, &frmTBar::changed);
    connect(m_commands[0], &QPushButton::clicked, this, &frmTBar::okClicked);
    connect(m_commands[1], &QPushButton::clicked, this, &frmTBar::load);
    connect(m_commands[2], &QPushButton::clicked, this, &QDialog::reject);
}

void frmTBar::load() {
    // m_loading stays true until load returns; the rollback restores it on any exit.
    const QScopedValueRollback loading(m_loading, true);
    const Layout layout = Parse(m_state);
    for (int i = 0; i < ButtonCount; ++i)
        m_list->item(i)->setCheckState(layout.buttons[size_t(i)] ? Qt::Checked : Qt::Unchecked);
    // The appearance value picks the radio button directly, 0 to 2.
    m_options[size_t(layout.appearance)]->setChecked(true);
    m_checks[0]->setChecked(layout.toolTips);
    m_checks[1]->setChecked(layout.equalWidth);
    m_list->setCurrentRow(0);
    // The controls now match the stored state, so there is nothing to apply or reset.
    m_commands[0]->setEnabled(false);
    m_commands[1]->setEnabled(false);
}

void frmTBar::changed() {
    if (m_loading) return;
    m_commands[0]->setEnabled(true);
    m_commands[1]->setEnabled(true);
}

void frmTBar::okClicked() {
    // OK does nothing until something has changed, so IsOk stays false and Edit returns an empty
    // string.
    if (!m_commands[0]->isEnabled()) return;
    m_ok = true;
    accept();
}

QString frmTBar::NewState() const {
    std::array<bool, ButtonCount> buttons{};
    for (int i = 0; i < ButtonCount; ++i)
        buttons[size_t(i)] = m_list->item(i)->checkState() == Qt::Checked;
    // The last checked radio button wins; with none checked, the result is TextAndIcons.
    Appearance appearance = TextAndIcons;
    for (int i = 0; i < 3; ++i)
        if (m_options[size_t(i)]->isChecked()) appearance = Appearance(i);
    return WithEditorChoice(m_state, buttons, appearance, m_checks[0]->isChecked(),
                            m_checks[1]->isChecked());
}

QString frmTBar::Edit(const QString& state, QWidget* owner) {
    frmTBar editor(state, owner);
    editor.exec();
    if (!editor.IsOk()) return {};
    const QString result = editor.NewState();
    // Empty when the result equals the validated input, so changing a control and changing it back
    // leaves nothing to apply even though OK was enabled.
    return result == Validated(state) ? QString() : result;
}
