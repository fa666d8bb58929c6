// The mining windows and their mineral dialogs from the keyboard and F1:
// Tab and Enter go through the fields in the order given for the window,
// Tab leaves the remarks instead of typing into them, the mineral search
// list is worked with the arrow keys and Enter, and every window and dialog
// opens a help page of its own that names only controls it has.
#include "records/minerals/MineralDialog.h"
#include "records/mining/ID_SELECT_CK_SETTED.h"
#include "records/mining/MiningWindows.h"

#include "MiningFixture.h"

#include "platform/ui/Help.h"
#include "tests/support/gui/FocusWalk.h"
#include "tests/support/gui/GuiSteps.h"
#include "tests/support/gui/HelpPages.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <memory>

using namespace records::mining;
using namespace mining_test;
using records::minerals::MineralDialogInput;
using Col = records::minerals::MineralDialogLogic::Col;

namespace {

struct MiningKeys : MiningDb {
    void SetUp() override {
        MiningDb::SetUp();
        for (const char* table : {"DB_SETTED_MINING", "DB_PLAN_MINING"})
            conn().execute(QStringLiteral("insert into %1 (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,"
                                          "NA_MINE_NAME) values ('K',?,1,1,'甲矿')")
                               .arg(QLatin1String(table)),
                           {kZoning});
    }
};

QStringList names(const char* list) {
    return QString::fromLatin1(list).split(QLatin1Char(' '));
}

} // namespace

TEST_F(MiningKeys, TabAndEnterFollowTheWindowsOrder) {
    const struct {
        const char* window;
        std::function<std::unique_ptr<MiningWindow>()> make;
        const char* order; // disabled boxes (the bounds) are passed over
    } cases[] = {
        {"Frm_SETTED_MINING", [] { return std::make_unique<Frm_SETTED_MINING>(); },
         "p1DATA_0 p1DATA_6 p1DATA_7 p1DATA_9 p1DATA_8 p1DATA_11 p1DATA_12 ChTXT_0 CommandCL_0 "
         "CommandXZQ_0 Command3 p1DATA_1 p1DATA_10 p1DATA_13 p1DATA_15 ChCBO_0 p1DATA_16 "
         "p1DATA_17 p1DATA_14"},
        {"Frm_PLAN_MINING", [] { return std::make_unique<Frm_PLAN_MINING>(); },
         "p1DATA_0 p1DATA_7 p1DATA_8 ChTXT_0 CommandCL_0 p1DATA_6 CommandCL_1 ChCBO_0 p1DATA_1 "
         "p1DATA_9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        auto w = c.make();
        testsupport::activate(w.get());
        const QStringList order = names(c.order);
        EXPECT_EQ(testsupport::walkFocus(w.get(), order.front(), int(order.size()) - 1,
                                         Qt::Key_Tab),
                  order);
        // Enter in a one-line box moves on as Tab does.
        EXPECT_EQ(testsupport::enterSteps(w.get(), order, QStringLiteral("p1DATA_")),
                  QStringList());

        // Tab in the remarks moves on and types nothing.
        auto* remarks = w->findChild<QPlainTextEdit*>(order.back());
        ASSERT_TRUE(remarks);
        EXPECT_EQ(testsupport::tabLeavesBox(remarks), QString());
    }
}

TEST_F(MiningKeys, EachWindowAndDialogHasItsOwnHelpPage) {
    const MineralDialogInput in{QStringLiteral("K"), kZoning, 1};
    const struct {
        int topic;
        std::function<std::unique_ptr<QWidget>()> make;
    } cases[] = {
        {5311, [] { return std::make_unique<Frm_SETTED_MINING>(); }},
        {5312, [] { return std::make_unique<Frm_PLAN_MINING>(); }},
        {5321, [&] { return std::make_unique<records::minerals::FrmKszlCK1>(conn(), in); }},
        {5322,
         [&] {
             return std::make_unique<records::minerals::FrmKszlCK2>(conn(), in,
                                                                     QStringLiteral("1、空白区新设"));
         }},
        {5330, [&] { return std::make_unique<ID_SELECT_CK_SETTED>(conn(), kZoning); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topic);
        const auto w = c.make();
        EXPECT_EQ(platform::ui::helpTopicFor(w.get(), 0), c.topic);
        EXPECT_FALSE(testsupport::helpPageNames(c.topic).isEmpty());
        EXPECT_EQ(testsupport::namesNotShown(c.topic, w.get()), QStringList());
    }
}

TEST_F(MiningKeys, MineralSearchListFromTheKeyboard) {
    records::minerals::FrmKszlCK1 d(conn(), {QStringLiteral("K"), kZoning, 1});
    testsupport::activate(&d);
    QLineEdit* name = d.box(0, Col::Name);
    name->setFocus(Qt::OtherFocusReason);
    testsupport::typeText(name, QStringLiteral("钨"));
    QListWidget* list = d.List1(0);
    ASSERT_TRUE(list->isVisible());
    ASSERT_GE(list->count(), 1);
    QTest::keyClick(name, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 0);
    const QString chosen = list->currentItem()->text();
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(chosen.endsWith(d.box(0, Col::Name)->text())) << chosen.toStdString();
    EXPECT_TRUE(chosen.startsWith(d.box(0, Col::Code)->text())) << chosen.toStdString();
    EXPECT_FALSE(d.box(0, Col::Code)->text().isEmpty());
}
