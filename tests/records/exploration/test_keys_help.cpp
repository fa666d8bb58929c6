// The exploration windows and their mineral dialogs from the keyboard and
// F1: Tab and Enter reach every field in the order of the page (勘查阶段 and
// 勘查主矿种 in the existing window, the choice lists in the planned one),
// Tab leaves the remarks, and each window and dialog opens a help page of
// its own that names only controls it has.
#include "records/exploration/PlanWindows.h"
#include "records/exploration/SettedWindows.h"
#include "records/minerals/MineralDialog.h"

#include "common/Pinyin.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/RightsFixture.h"
#include "tests/support/gui/FocusWalk.h"
#include "tests/support/gui/HelpPages.h"

#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <memory>

using namespace records::exploration;
using records::minerals::MineralDialogInput;
using testsupport::kZoning;

namespace {

struct ExplorationKeys : testsupport::RightsDb {
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(RightsDb::SetUp());
        common::App().Cur_Area_Type = QStringLiteral("整装勘查区");
        for (const char* table : {"DB_SETTED_PERAMBULATE", "DB_PLAN_PERAMBULATE"})
            conn().execute(QStringLiteral("insert into %1 (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,"
                                          "NA_ITEM_NAME) values ('K',?,1,1,'甲区')")
                               .arg(QLatin1String(table)),
                           {kZoning});
    }
};

} // namespace

TEST_F(ExplorationKeys, TabAndEnterReachEveryField) {
    const struct {
        const char* window;
        std::function<std::unique_ptr<QWidget>()> make;
        const char* order; // disabled boxes (the bounds) and hidden ones are passed over
    } cases[] = {
        {"Frm_SETTED_PERAMBULATE", [] { return std::make_unique<Frm_SETTED_PERAMBULATE>(); },
         "p1DATA_0 Command3 p1DATA_6 p1DATA_13 p1DATA_7 ChCBO_0 ChTXT_0 CommandCL_0 p1DATA_8 "
         "p1DATA_9 p1DATA_10 p1DATA_11 p1DATA_12 CommandXZQ_0 p1DATA_1 p1DATA_14"},
        {"Frm_PLAN_PERAMBULATE", [] { return std::make_unique<Frm_PLAN_PERAMBULATE>(); },
         "p1DATA_0 p1DATA_7 p1DATA_8 ChTXT_0 CommandCL_0 p1DATA_6 CommandCL_1 ChCBO_1 ChCBO_0 "
         "ChCBO_2 ChCBO_3 p1DATA_9 p1DATA_1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        auto w = c.make();
        testsupport::activate(w.get());
        const QStringList order = QString::fromLatin1(c.order).split(QLatin1Char(' '));
        EXPECT_EQ(testsupport::walkFocus(w.get(), order.front(), int(order.size()) - 1,
                                         Qt::Key_Tab),
                  order);
        EXPECT_EQ(testsupport::enterSteps(w.get(), order, QStringLiteral("p1DATA_")),
                  QStringList());

        // Tab in the remarks moves on and types nothing.
        auto* remarks = w->findChild<QPlainTextEdit*>();
        ASSERT_TRUE(remarks);
        EXPECT_EQ(testsupport::tabLeavesBox(remarks), QString());
    }
}

TEST_F(ExplorationKeys, EachWindowAndDialogHasItsOwnHelpPage) {
    const MineralDialogInput in{QStringLiteral("K"), kZoning, 1};
    const struct {
        int topic;
        std::function<std::unique_ptr<QWidget>()> make;
    } cases[] = {
        {5313, [] { return std::make_unique<Frm_SETTED_PERAMBULATE>(); }},
        {5314, [] { return std::make_unique<Frm_PLAN_PERAMBULATE>(); }},
        {5323, [&] { return std::make_unique<records::minerals::FrmKszl>(conn(), in); }},
        {5324, [&] { return std::make_unique<records::minerals::FrmKszl2>(conn(), in); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topic);
        const auto w = c.make();
        EXPECT_EQ(platform::ui::helpTopicFor(w.get(), 0), c.topic);
        EXPECT_FALSE(testsupport::helpPageNames(c.topic).isEmpty());
        EXPECT_EQ(testsupport::namesNotShown(c.topic, w.get()), QStringList());
    }
}
