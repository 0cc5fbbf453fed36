/*
 * Tests LinksBarController and LinksBar together through FakeHost, which records navigations,
 * status text and broadcasts, and whose address, title, enable flag and broadcast result each test
 * can change. LinksBarTest builds the controller in SetUp from the fixture's files and message
 * box, so every test starts with the default links file, an empty bar and an empty list. Most
 * tests call RebuildLinksBar first. Add tests wire onBroadcast back to LinksChanged so that saving
 * and rebuilding happen inside AddToLinks. Layout tests resize and show the bar and process events
 * so the toolbar decides which buttons overflow.
 */
#include "LinksTestSupport.h"

#include "links/LinksBar.h"
#include "links/LinksBarController.h"
#include "links/LinksBarHost.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

namespace {
// Stands in for the main window: each callback only records its argument or returns a field, so
// tests can read back what the controller asked for.
class FakeHost : public LinksBarHost {
public:
    void navigateTo(const QString& a) override { navigated << a; }
    void setLinkStatusText(const QString& t) override { status = t; }
    bool isAddToLinksEnabled() override { return enabled; }
    QString locationUrl() override { return url; }
    QString locationName() override { return title; }
    bool broadcastLinksChanged() override {
        ++broadcasts;
        if (onBroadcast) onBroadcast();
        // Returning false drives the controller's error path for a failed broadcast.
        return broadcastResult;
    }

    QStringList navigated;
    // The defaults give AddToLinks a valid page; tests change url or title to reach the refusal
    // and naming cases.
    QString status, url = "http://page.example/", title = "Page";
    bool enabled = true, broadcastResult = true;
    int broadcasts = 0;
    std::function<void()> onBroadcast;
};
} // namespace

class LinksBarTest : public LinksTest {
protected:
    void SetUp() override {
        LinksTest::SetUp();
        // Created here rather than in a member initializer because files is made by
        // LinksTest::SetUp, which must run first.
        controller = std::make_unique<LinksBarController>(bar, links, *files, messages, host);
    }
    // Buttons are numbered from 1, so the loop runs from 1 to ButtonCount inclusive.
    QStringList captions() const {
        QStringList c;
        for (int i = 1; i <= bar.ButtonCount(); ++i)
            c << bar.ButtonCaption(i);
        return c;
    }

    LinksBar bar;
    LinksList links;
    FakeHost host;
    std::unique_ptr<LinksBarController> controller;
};

TEST_F(LinksBarTest, DefaultFileGivesThreeButtons) {
    controller->RebuildLinksBar(false);
    EXPECT_EQ(captions(), (QStringList{"ICQ Message", "Free Email", "Kelvane Translate"}));
    EXPECT_EQ(bar.ButtonKey(1), "nic:icq.form.display");
    EXPECT_EQ(bar.ButtonToolTip(1), "Send a message to an ICQ user");
    EXPECT_EQ(files->currentLinksFile(), defaultFile());
    // A rebuild replaces the buttons.
    controller->RebuildLinksBar(true);
    EXPECT_EQ(bar.ButtonCount(), 3);
}

TEST_F(LinksBarTest, EmptyFileGivesOnePlaceholder) {
    writeFile("prog/" + kDefaultLinksFileName, "format=ndf4\r\n");
    controller->RebuildLinksBar(false);
    // A header with no records still gives one button, a placeholder with a blank caption and an
    // empty key.
    EXPECT_EQ(captions(), (QStringList{" "}));
    EXPECT_EQ(bar.ButtonKey(1), "");
    LinksList read;
    // The placeholder does not count as a link, so nothing is added and the start index -1 comes
    // back unchanged.
    EXPECT_EQ(ReadLinksFromBar(bar, read, -1), -1);
}

TEST_F(LinksBarTest, ButtonEvents) {
    controller->RebuildLinksBar(false);
    // Presses use button numbers, so pressing 2 and then 1 navigates to the second address and
    // then the first, in that order.
    bar.PressButton(2);
    bar.PressButton(1);
    EXPECT_EQ(host.navigated, (QStringList{"https://proton.me/mail", "nic:icq.form.display"}));
    // Hovering button 1 shows a fixed status text rather than its address, button 2 shows its own
    // address, and leaving the bar restores the default status text.
    emit bar.pointerOverButton(1);
    EXPECT_EQ(host.status, "Kelvane ::: : : :  : . . .    .");
    emit bar.pointerOverButton(2);
    EXPECT_EQ(host.status, "https://proton.me/mail");
    emit bar.pointerLeftBar();
    EXPECT_EQ(host.status, "Kelvane Browser");
}

TEST_F(LinksBarTest, ButtonsThatDoNotFitAreOffered) {
    // One empty entry at index 0 followed by 30 links, so link i lands on button i.
    LinksList many(1);
    for (int i = 1; i <= 30; ++i)
        many.append({"Link number " + QString::number(i), "http://l/" + QString::number(i), ""});
    links = many;
    controller->RebuildLinksBar(false);
    // Thirty captions cannot fit in 300 pixels, so the later buttons overflow; processEvents lets
    // the layout run before visibility is checked.
    bar.resize(300, 30);
    bar.show();
    QApplication::processEvents();
    EXPECT_TRUE(bar.ButtonShown(1));
    EXPECT_FALSE(bar.ButtonShown(30));
    const QList<int> hidden = bar.HiddenButtons();
    ASSERT_FALSE(hidden.isEmpty());
    EXPECT_EQ(hidden.last(), 30);
    std::unique_ptr<QMenu> menu(bar.BuildOverflowMenu(nullptr));
    // The overflow menu has one action for each hidden button, in button order, so its last action
    // belongs to button 30.
    ASSERT_EQ(menu->actions().size(), hidden.size());
    EXPECT_EQ(menu->actions().last()->text(), "Link number 30");
    // Choosing an item presses that button.
    QTimer::singleShot(0, [&] {
        QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup) return;
        popup->setActiveAction(popup->actions().last());
        QTest::keyClick(popup, Qt::Key_Return);
    });
    bar.ShowOverflowMenu(QPoint(0, 0));
    EXPECT_EQ(host.navigated, (QStringList{"http://l/30"}));
}

TEST_F(LinksBarTest, NamesShowAsTheyStand) {
    LinksList named(1);
    // In Qt an ampersand and a tab would normally mean a mnemonic and a shortcut text; the 30
    // fillers push the last link into the overflow menu.
    named.append({"Q&A\tCtrl+W", "http://qa.example/", ""});
    for (int i = 1; i <= 30; ++i)
        named.append({"Filler " + QString::number(i), "http://l/" + QString::number(i), ""});
    named.append({"Tom & Jerry\tCtrl+D", "http://tj.example/", ""});
    links = named;
    controller->RebuildLinksBar(false);
    bar.resize(300, 30);
    bar.show();
    QApplication::processEvents();
    // The button keeps the name; its text shows it without a mnemonic or a shortcut text.
    EXPECT_EQ(bar.ButtonCaption(1), "Q&A\tCtrl+W");
    const QAction* first = bar.actions().first();
    // The action text doubles the ampersand and turns the tab into a space, so Qt shows the name
    // literally.
    EXPECT_EQ(first->iconText(), "Q&&A Ctrl+W");
    EXPECT_EQ(first->text(), "Q&&A Ctrl+W"); // as Qt's own menus would list it
    ASSERT_FALSE(bar.ButtonShown(bar.ButtonCount()));
    std::unique_ptr<QMenu> menu(bar.BuildOverflowMenu(nullptr));
    ASSERT_FALSE(menu->actions().isEmpty());
    const QAction* last = menu->actions().last();
    EXPECT_EQ(last->text(), "Tom && Jerry Ctrl+D");
    // With no mnemonic and no shortcut, a name like this can never become a keyboard accelerator.
    EXPECT_TRUE(QKeySequence::mnemonic(last->text()).isEmpty());
    EXPECT_TRUE(last->shortcut().isEmpty());
}

// A link's tip (a page title when the page was added) shows as the text it is.
TEST_F(LinksBarTest, ToolTipsShowAsPlainText) {
    LinksList named(1);
    named.append({"News", "http://news.example/", "<b>Today</b> <img src=x>"});
    named.append({"<i>Caption</i>", "http://c.example/", ""});
    links = named;
    controller->RebuildLinksBar(false);
    // Each tooltip is parsed as rich text, the way Qt parses it for display. The plain text must
    // equal the raw tip or caption, which proves the markup is escaped. The second link has no
    // tip, so its caption serves as the tooltip.
    for (int i = 0; i < 2; ++i) {
        QTextDocument drawn;
        drawn.setHtml(bar.actions().at(i)->toolTip());
        EXPECT_EQ(drawn.toPlainText(), i == 0 ? "<b>Today</b> <img src=x>" : "<i>Caption</i>");
    }
    // ButtonToolTip still returns the stored tip unescaped; only the action's tooltip is escaped.
    EXPECT_EQ(bar.ButtonToolTip(1), "<b>Today</b> <img src=x>");
}

TEST_F(LinksBarTest, ReadLinksFromBar) {
    controller->RebuildLinksBar(false);
    // The stale entry shows that index 0 is overwritten.
    LinksList list = {{"stale", "", ""}};
    // Links go from start+1 onward and the return value is start plus the link count. With start
    // 0, the three links fill indices 1 to 3, index 0 is cleared, and 3 is returned. With start -1
    // they fill 0 to 2 and 2 is returned.
    EXPECT_EQ(ReadLinksFromBar(bar, list, 0), 3);
    EXPECT_EQ(list.size(), 4);
    EXPECT_EQ(list[0], LinkEntry{});
    EXPECT_EQ(list[1].name, "ICQ Message");
    EXPECT_EQ(ReadLinksFromBar(bar, list, -1), 2);
    EXPECT_EQ(list[0].name, "ICQ Message");
    LinksBar empty;
    // An empty bar adds nothing and returns the start index, 5, unchanged.
    EXPECT_EQ(ReadLinksFromBar(empty, list, 5), 5);
}

TEST_F(LinksBarTest, AddToLinksTellsEveryWindowWhichSaves) {
    controller->RebuildLinksBar(false);
    host.onBroadcast = [&] { controller->LinksChanged(); };
    // A 41-character title gives a tooltip of 37 characters plus three dots, 40 in all, and a
    // caption shorter still.
    host.title = QString(41, u'T');
    controller->AddToLinks();
    EXPECT_EQ(host.broadcasts, 1);
    // The test's own list stays empty after the add; the new link shows up only on the bar and in
    // the file.
    EXPECT_TRUE(links.isEmpty());
    ASSERT_EQ(bar.ButtonCount(), 4);
    EXPECT_EQ(bar.ButtonKey(4), "http://page.example/");
    EXPECT_EQ(bar.ButtonToolTip(4), QString(37, u'T') + "...");
    EXPECT_LT(bar.ButtonCaption(4).size(), 41); // shortened to fit
    // Saved to the default file from index 0 of the list read from the bar.
    LinksList saved;
    // LoadLinks returns the last index: 0 and 1 are empty, the three defaults take 2 to 4, and the
    // new link takes 5.
    EXPECT_EQ(files->LoadLinks(saved, defaultFile()), 5);
    EXPECT_EQ(saved[1], LinkEntry{});
    EXPECT_EQ(saved[5].url, "http://page.example/");

    // Adding the same page again gives two buttons with the same address; the file does not
    // collect empty records.
    host.title = QString(40, u'T');
    // A 40-character title is not cut, so the tooltip equals the title. The file's last index
    // rises by exactly one, to 6.
    controller->AddToLinks();
    ASSERT_EQ(bar.ButtonCount(), 5);
    EXPECT_EQ(bar.ButtonKey(5), bar.ButtonKey(4));
    EXPECT_EQ(bar.ButtonToolTip(5), QString(40, u'T'));
    EXPECT_EQ(files->LoadLinks(saved, defaultFile()), 6);
}

TEST_F(LinksBarTest, AnotherWindowWithoutAListReloadsAndDoesNotSave) {
    controller->RebuildLinksBar(false);
    const QByteArray before = read(defaultFile());
    // An empty list stands for a window that never loaded links. LinksChanged then rebuilds three
    // buttons from the file and leaves the file's bytes unchanged.
    links.clear();
    controller->LinksChanged();
    EXPECT_EQ(bar.ButtonCount(), 3);
    EXPECT_EQ(read(defaultFile()), before);
}

TEST_F(LinksBarTest, AddToLinksRefusals) {
    controller->RebuildLinksBar(false);
    // Three refusals in turn. A disabled command does nothing and broadcasts nothing. An
    // about:blank address is refused with a message. A failed broadcast shows an error box and
    // leaves three buttons.
    host.enabled = false;
    controller->AddToLinks();
    EXPECT_EQ(host.broadcasts, 0);
    host.enabled = true;
    host.url = "about:blank";
    controller->AddToLinks();
    EXPECT_EQ(messages.lastText(), "This URL cannot be added to the Links bar.");
    EXPECT_EQ(host.broadcasts, 0);
    host.url = "http://page.example/";
    host.broadcastResult = false;
    controller->AddToLinks();
    EXPECT_EQ(messages.lastText(), "An error occurred while attempting to Customize\n"
                                   "your Links. They will not be updated.");
    EXPECT_EQ(messages.shown().last().title, "Kelvane III - Error");
    EXPECT_EQ(messages.shown().last().icon, MessageBox::Exclamation);
    EXPECT_EQ(bar.ButtonCount(), 3);
}

TEST_F(LinksBarTest, AddingToAnEmptyBarGivesOneLink) {
    // The empty file gives a placeholder, and the added link replaces it rather than sitting
    // beside it, leaving one button captioned with the page title.
    writeFile("prog/" + kDefaultLinksFileName, "format=ndf4\r\n");
    controller->RebuildLinksBar(false);
    host.onBroadcast = [&] { controller->LinksChanged(); };
    controller->AddToLinks();
    EXPECT_EQ(captions(), (QStringList{"Page"}));
}

TEST_F(LinksBarTest, APageWithoutTitleIsNamedByItsAddress) {
    host.onBroadcast = [&] { controller->LinksChanged(); };
    host.url = "http://p.example/";
    // A null title and a title of only spaces are both treated as no title, so the address serves
    // as the caption, tooltip and saved name.
    for (const QString& title : {QString(), QString("   ")}) {
        // Each round resets the list and the bar, and the loop's last step restores the default
        // file, so the second title again starts from three buttons.
        links.clear();
        bar.RemoveAllButtons();
        controller->RebuildLinksBar(false);
        host.title = title;
        controller->AddToLinks();
        ASSERT_EQ(bar.ButtonCount(), 4) << '"' << qPrintable(title) << '"';
        EXPECT_EQ(bar.ButtonCaption(4), "http://p.example/");
        EXPECT_EQ(bar.ButtonKey(4), "http://p.example/");
        EXPECT_EQ(bar.ButtonToolTip(4), "http://p.example/");
        LinksList saved;
        files->LoadLinks(saved, defaultFile());
        EXPECT_EQ(saved.last().name, "http://p.example/");
        // Reloaded from the file, the link still has its button.
        links.clear();
        bar.RemoveAllButtons();
        controller->RebuildLinksBar(false);
        EXPECT_EQ(bar.ButtonCount(), 4);
        writeFile("prog/" + kDefaultLinksFileName, DefaultLinksFileBytes());
    }
}

TEST_F(LinksBarTest, TheChevronOpensThePopupOfTheHiddenButtons) {
    LinksList many(1);
    for (int i = 1; i < 30; ++i)
        many.append({"Link number " + QString::number(i), "http://l/" + QString::number(i), ""});
    many.append({"Q&A", "http://l/qa", ""});
    links = many;
    controller->RebuildLinksBar(false);
    bar.resize(300, 30);
    bar.show();
    QApplication::processEvents();
    // qt_toolbar_ext_button is the object name of QToolBar's own extension button.
    auto* chevron = bar.findChild<QToolButton*>("qt_toolbar_ext_button");
    ASSERT_TRUE(chevron && chevron->isVisible());

    QList<QVariant> data;
    QStringList texts;
    // Runs while the chevron's popup is open: it records each item's data and text, then activates
    // the last item.
    QTimer::singleShot(0, [&] {
        QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup) return;
        for (QAction* item : popup->actions())
            data << item->data(), texts << item->text();
        popup->setActiveAction(popup->actions().last());
        QTest::keyClick(popup, Qt::Key_Return);
    });
    QTest::mouseClick(chevron, Qt::LeftButton);
    QList<QVariant> hidden;
    for (int i : bar.HiddenButtons())
        hidden << i;
    EXPECT_EQ(data, hidden); // one item per hidden button, its data the button's index
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), "Q&&A"); // shown as it is, no mnemonic
    EXPECT_EQ(host.navigated, (QStringList{"http://l/qa"}));
}
