#include "links/LinksTestSupport.h"
#include "support/GnomeButtonOrder.h"

#include "bookmarkeditor/frmProp.h"
#include "icq/frmICQ.h"
#include "links/frmLinks.h"
#include "platform/DialogButtonRow.h"
#include "toolbars/frmTBar.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

namespace {
const LinksList kBarLinks = {{"A", "http://a/", "ta"}, {"B", "http://b/", ""}};

// Where a button starts along its row (x) or column (y), and across it.
int along(const QPushButton* button, const QWidget* window, Qt::Orientation orientation) {
    const QPoint at = button->mapTo(window, QPoint(0, 0));
    return orientation == Qt::Horizontal ? at.x() : at.y();
}
int across(const QPushButton* button, const QWidget* window, Qt::Orientation orientation) {
    const QPoint at = button->mapTo(window, QPoint(0, 0));
    return orientation == Qt::Horizontal ? at.y() : at.x();
}
} // namespace

class DialogButtonRowsTest : public LinksTest {
protected:
    LinksList processed;
};

// Each dialog's closing buttons keep their texts, their order (left to right; top to bottom in
// a column) and the dialog's default button, the one Enter clicks, whatever order the desktop
// would give a button box. The toolbar editor's column and the ICQ form's row stay plain rows of
// buttons: in a button box, Reset would follow Cancel, and OK or Send would become the default.
TEST_F(DialogButtonRowsTest, ClosingButtonsKeepTheirTextsOrderAndDefault) {
    using Buttons = QList<QPushButton*>;
    const struct {
        const char* dialog;
        std::function<std::unique_ptr<QWidget>()> open;
        std::function<Buttons(QWidget&)> row;
        Qt::Orientation orientation;
        QStringList texts;
        QString defaultButton; // empty: none
    } cases[] = {
        {"frmLinks",
         [&] { return std::make_unique<frmLinks>(kBarLinks, processed, *files, messages); },
         [](QWidget& w) {
             auto& d = static_cast<frmLinks&>(w);
             return Buttons{d.Command1[0], d.Command1[1]};
         },
         Qt::Horizontal,
         {"OK", "&Cancel"},
         "&Edit"},
        {"frmProp",
         [&] { return std::make_unique<frmProp>(messages); },
         [](QWidget& w) {
             auto& d = static_cast<frmProp&>(w);
             return Buttons{d.Command1[0], d.Command1[1], d.Command1[2]};
         },
         Qt::Horizontal,
         {"OK", "&Cancel", "&Help"},
         "OK"},
        {"frmTBar",
         [] { return std::make_unique<frmTBar>(QString()); },
         [](QWidget& w) {
             auto& d = static_cast<frmTBar&>(w);
             return Buttons{d.Command1(0), d.Command1(1), d.Command1(2), d.Command1(3)};
         },
         Qt::Vertical,
         {"&OK", "&Reset", "&Cancel", "&Help"},
         ""},
        {"frmICQ",
         [] { return std::make_unique<frmICQ>(IcqServices{}); },
         [](QWidget& w) {
             auto& d = static_cast<frmICQ&>(w);
             return Buttons{d.cmd(0), d.cmd(1)};
         },
         Qt::Horizontal,
         {"&Send", "&Cancel"},
         ""},
    };
    for (const bool gnome : {false, true}) {
        std::optional<GnomeButtonOrder> desktopOrder;
        if (gnome) desktopOrder.emplace();
        for (const auto& c : cases) {
            const std::string where = std::string(c.dialog) + (gnome ? " (GNOME order)" : "");
            const std::unique_ptr<QWidget> dialog = c.open();
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get())) << where;
            const Buttons row = c.row(*dialog);
            ASSERT_EQ(row.size(), c.texts.size()) << where;
            const int line = across(row[0], dialog.get(), c.orientation);
            int before = -1;
            for (qsizetype i = 0; i < row.size(); ++i) {
                EXPECT_EQ(row[i]->text(), c.texts[i]) << where;
                const int at = along(row[i], dialog.get(), c.orientation);
                EXPECT_GT(at, before) << where << " " << qPrintable(c.texts[i]);
                EXPECT_EQ(across(row[i], dialog.get(), c.orientation), line)
                    << where << " " << qPrintable(c.texts[i]);
                before = at;
            }
            QStringList defaults;
            for (const QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->isDefault()) defaults << button->text();
            EXPECT_EQ(defaults,
                      c.defaultButton.isEmpty() ? QStringList() : QStringList{c.defaultButton})
                << where;
        }
    }
}

// The row's own style answers the question of order only: its buttons are drawn by the
// application's style.
TEST(DialogButtonRow, ButtonsKeepTheApplicationsStyle) {
    QWidget owner;
    QDialogButtonBox* row = NewDialogButtonRow(&owner);
    const QPushButton* ok = row->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    EXPECT_EQ(ok->style(), QApplication::style());
    EXPECT_NE(row->style(), QApplication::style());
}
