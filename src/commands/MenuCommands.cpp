// Click dispatch: the item's key is a two-character menu code and a command name.
#include "commands/MenuCommands.h"

#include "commands/MenuCommandTable.h"
#include "commands/MenuHost.h"
#include "commands/cMenu.h"

MenuCommands::MenuCommands(cMenu& menu, MenuHost& host) : m_menu(menu), m_host(host) {}

bool MenuCommands::runKey(const QString& key) {
    const int id = m_menu.findItem(key);
    if (!id) return false;
    m_menu.click(id);
    return true;
}

void MenuCommands::Click(int id) {
    QString key = m_menu.itemKey(id);
    // A key written as "name<tab>extra" names the command before the tab.
    if (const qsizetype tab = key.indexOf(u'\t'); tab >= 0) {
        key = key.left(tab);
        m_menu.setItemKey(id, key);
    }
    const QString code = key.left(2);
    QString name = key.mid(2);
    if (name.isEmpty()) name = m_menu.itemDescription(id);
    if (const MenuHandler run = FindMenuHandler(code, name))
        run({*this, m_host, m_menu, m_host.mainPage(), id, name});
}
