#pragma once

#include <QString>

class cBrowser;
class cMenu;
class MenuCommands;
class MenuHost;

// A clicked menu item as its command sees it: the item's id and its command name (the key
// after the two-character menu code, or the item's description when the key is the code alone).
struct MenuClick {
    MenuCommands& commands;
    MenuHost& host;
    cMenu& menu;
    cBrowser& page;
    int id;
    const QString& name;
};

// A menu item's command.
using MenuHandler = void (*)(const MenuClick&);

// The command of the item with this menu code and command name: the menu's own command of that
// name, else the command that takes every other item of the menu (a bar, an address, a word);
// null when the menu has neither.
MenuHandler FindMenuHandler(const QString& code, const QString& name);
