// 区划管理 → 选择区划 in the running main window: the zoning picked in the
// list becomes current at once, as a user would see it.
#include "common/AppState.h"
#include "common/Dict.h"
#include "common/Pinyin.h"
#include "pickers/ID_SELECT_FA.h"
#include "pickers/ReferencePickers.h"
#include "pickers/Register.h"
#include "platform/ui/MessageBox.h"
#include "shell/CommandRegistry.h"
#include "shell/MineSetMain.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/gui/GuiSteps.h"

#include <QComboBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ZoningPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Asserting in SetUp stops the test before any rows are inserted if the plan fixture
        // failed to open.
        ASSERT_TRUE(plan.ok());
        plan.makeMain();
        common::App().Program_Dir = testsupport::programDir();
        ASSERT_TRUE(common::Load_Dict());
        ASSERT_TRUE(common::Load_ABIT());
        // The zonings are inserted as K3, K1, K2 with sequences 3, 1, 2, so a list in sequence
        // order differs from insertion order. Only K1 has a main mine value, 11034, which the
        // first test expects to see in column 3 of row 0 as 石油天然气.
        struct Z {
            const char* key;
            int seq;
            const char* name;
            const char* type;
            const char* mains;
        } zonings[] = {
            {"K3", 3, "湖北磷矿区", "省级重点矿区（勘查区）", ""},
            {"K1", 1, "河北铁矿区", "一般矿区（勘查区）", "11034"},
            {"K2", 2, "河南金矿区", "一般矿区（勘查区）", ""},
        };
        // Each insert binds its five values by position, in the column order written in the
        // statement.
        for (const auto& z : zonings)
            plan.conn()->execute(
                QStringLiteral("INSERT INTO DB_FORMULA_AREA_MESS (FAQ_UID, QT_SEQUENCE, "
                               "NA_AREA_NAME, NA_AREA_TYPE, NA_MAIN_MINE) VALUES (?, ?, ?, ?, ?)"),
                {QString::fromUtf8(z.key), z.seq, QString::fromUtf8(z.name),
                 QString::fromUtf8(z.type), QString::fromUtf8(z.mains)});
        // TearDown unregisters the three command keys that the tests open through the main window.
        pickers::registerWindows();
    }
    void TearDown() override {
        for (const char* key : {"SelectItem", "DIC1", "DIC3"})
            shell::CommandRegistry::instance().unregisterWindow(QString::fromLatin1(key));
    }

    // The expectations below read column 1 of each row as the zoning name, in the model's row
    // order.
    static QStringList shownNames(pickers::PickerDialog* dlg) {
        QStringList out;
        auto* m = dlg->MEDFLEX()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 1).data().toString();
        return out;
    }

    testsupport::PlanFixture plan;
    platform::ui::MessageScript script;
};

// The rows come in QT_SEQUENCE order: 1 河北, 2 河南, 3 湖北. Label3 shows the row count, 3. Column 0 of
// the first row shows the sequence "1", and column 8 stays hidden.
TEST_F(ZoningPickerTest, ListsEveryZoningInSequenceWithMineralNames) {
    pickers::ID_SELECT_FA dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("区划选择"));
    EXPECT_EQ(shownNames(&dlg), (QStringList{QStringLiteral("河北铁矿区"),
                                            QStringLiteral("河南金矿区"),
                                            QStringLiteral("湖北磷矿区")}));
    EXPECT_EQ(dlg.Label3()->text(), QStringLiteral("3"));
    auto* m = dlg.MEDFLEX()->model();
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(m->index(0, 3).data().toString(), QStringLiteral("石油天然气"));
    EXPECT_TRUE(dlg.MEDFLEX()->isColumnHidden(8));
    // The first row is current and selected.
    EXPECT_EQ(dlg.MEDFLEX()->currentIndex().row(), 0);
}

TEST_F(ZoningPickerTest, OkRefusesNoRowAndSeveralRowsAndStaysOpen) {
    pickers::ID_SELECT_FA dlg;
    dlg.show();
    auto& app = common::App();
    // K9 is no listed key, so finding it unchanged shows that a refused OK never set the current
    // zoning.
    app.Cur_FAQ_UID = QStringLiteral("K9");

    // A filter that matches nothing drops the count to 0, and Command1_Click(0) then reports the
    // no-selection message through the message script.
    dlg.Text1()->setText(QStringLiteral("无此区划"));
    EXPECT_EQ(dlg.Label3()->text(), QStringLiteral("0"));
    dlg.Command1_Click(0);
    EXPECT_EQ(script.lastText(), QStringLiteral("必须选择一个项目..."));

    dlg.Text1()->clear();
    // Once the filter is cleared the first row is selected again, as the first test expects, so
    // selecting row 1 as well gives two rows. OK refuses them and the dialog stays open.
    dlg.MEDFLEX()->selectionModel()->select(
        dlg.MEDFLEX()->model()->index(1, 0),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dlg.Command1_Click(0);
    EXPECT_EQ(script.lastText(), QStringLiteral("只能选择一个项目..."));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(app.Cur_FAQ_UID, QStringLiteral("K9"));

    // Choosing the chooser entry again empties the words.
    dlg.Text1()->setText(QStringLiteral("hn"));
    // "hn" matches 河南金矿区 alone by its pinyin initials, so the count is 1.
    EXPECT_EQ(dlg.Label3()->text(), QStringLiteral("1"));
    // Stepping through -1 first makes selecting entry 0 a real change even when 0 was already
    // current. The filter text is emptied and the count returns to 3.
    dlg.Combo2()->setCurrentIndex(-1);
    dlg.Combo2()->setCurrentIndex(0);
    EXPECT_TRUE(dlg.Text1()->text().isEmpty());
    EXPECT_EQ(dlg.Label3()->text(), QStringLiteral("3"));
}

// All three cases run against one main window. The third one cancels, so its expected values
// repeat those left by the second.
TEST_F(ZoningPickerTest, PickingInTheMainWindowMakesTheZoningCurrentAtOnce) {
    auto& app = common::App();
    shell::MineSetMain w;
    w.show();
    w.fillStatusBar();
    struct Case {
        const char* typed;
        bool ok;
        const char* key;
        const char* label;
        const char* panel;
    } cases[] = {
        // Name fragment and pinyin initials together, lower case.
        {"河 hn", true, "K2", "河南金矿区", "当前区划名称：【河南金矿区】"},
        {"HB 磷", true, "K3", "湖北磷矿区", "当前区划名称：【湖北磷矿区】"},
        // 退 出 changes nothing.
        {"hb", false, "K3", "湖北磷矿区", "当前区划名称：【湖北磷矿区】"},
    };
    for (const auto& c : cases) {
        // The callback is set up before the toolbar click that opens the picker, and it drives the
        // modal dialog while it is open.
        testsupport::whenModal([&](QWidget* modal) {
            auto* dlg = qobject_cast<pickers::ID_SELECT_FA*>(modal);
            ASSERT_TRUE(dlg);
            testsupport::saveShot(dlg, "ZEN_SHOTS", QStringLiteral("zoning-picker"));
            dlg->Text1()->setFocus();
            // Each space-separated word must match. In "河 hn", 河 matches 河北 and 河南 by name and hn
            // leaves only 河南. In "HB 磷", HB in upper case matches both 河北 and 湖北 by initials and 磷
            // leaves only 湖北磷矿区. The bare "hb" matches two rows, but that case cancels anyway.
            testsupport::typeText(dlg->Text1(), QString::fromUtf8(c.typed));
            if (c.ok) {
                // An ASSERT inside the lambda only returns from the lambda, and the streamed text
                // names the case.
                ASSERT_EQ(dlg->Label3()->text(), QStringLiteral("1")) << c.typed;
                QTest::mouseClick(dlg->okButton(), Qt::LeftButton);
            } else {
                // The cancel button has no accessor here, so it is found by its caption.
                for (auto* b : dlg->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("退 出"))
                        QTest::mouseClick(b, Qt::LeftButton);
            }
        });
        w.Toolbar1_ButtonMenuClick(QStringLiteral("SelectItem"));
        // Dlg_Return is 1 after OK and 0 after 退 出.
        EXPECT_EQ(app.Dlg_Return, c.ok ? 1 : 0) << c.typed;
        EXPECT_EQ(app.Cur_FAQ_UID, QString::fromUtf8(c.key)) << c.typed;
        EXPECT_EQ(w.Label2()->text(), QString::fromUtf8(c.label)) << c.typed;
        EXPECT_EQ(w.panelText(2), QString::fromUtf8(c.panel)) << c.typed;
    }
    // The last accepted pick was K3, so the current area type is the one K3 was inserted with.
    EXPECT_EQ(app.Cur_Area_Type, QStringLiteral("省级重点矿区（勘查区）"));
}

} // namespace

namespace {

// Both dictionary areas open a ReferencePicker in browse-only mode. Its OK button is hidden, and a
// double click chooses nothing. Afterwards DIC_Kind and Dlg_Return are both 0.
TEST_F(ZoningPickerTest, TheMenuListsTheDictionaryAreasBrowseOnly) {
    auto& app = common::App();
    shell::MineSetMain w;
    w.show();
    struct Case {
        const char* key;
        const char* caption;
    } cases[] = {{"DIC1", "国家规划区域"}, {"DIC3", "整装勘查区"}};
    for (const auto& c : cases) {
        // Without this flag a dialog that never opened would pass, because none of the
        // expectations inside the callback would run.
        bool seen = false;
        testsupport::whenModal([&](QWidget* modal) {
            auto* dlg = qobject_cast<pickers::ReferencePicker*>(modal);
            ASSERT_TRUE(dlg);
            seen = true;
            EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_FALSE(dlg->okButton()->isVisible());
            // A double click takes nothing over and leaves the list open.
            auto* view = dlg->MEDFLEX();
            // A double click is made only when there are rows, at the centre of row 0, column 1.
            if (view->model()->rowCount() > 0) {
                const QRect r = view->visualRect(view->model()->index(0, 1));
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
            }
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_FALSE(dlg->chosen().has_value());
            // Command1_Click(1) is the last step inside the callback. The checks after the toolbar
            // call expect DIC_Kind and Dlg_Return to be 0 afterwards.
            dlg->Command1_Click(1);
        });
        w.Toolbar1_ButtonMenuClick(QString::fromLatin1(c.key));
        EXPECT_TRUE(seen) << c.key;
        EXPECT_EQ(app.DIC_Kind, 0) << c.key;
        EXPECT_EQ(app.Dlg_Return, 0) << c.key;
    }
}

} // namespace
