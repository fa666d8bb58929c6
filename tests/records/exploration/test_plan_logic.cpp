// The planned exploration-right window's logic: the checks and their
// messages, what a save stores (choice texts, Null for no choice, the
// release plan only where it applies), what showing a right puts on the
// screen, the stored boundary kept when it cannot be read, and the mineral
// button with the right's own sequence number.
#include "records/exploration/PlanPerambulateLogic.h"

#include "test_plan_fixture.h"

#include "gridgraph/AreaCoordText.h"

using namespace records::exploration;
using namespace plan_test;
using platform::ui::Answer;
using L = Frm_PLAN_PERAMBULATELogic;
namespace minerals = records::minerals;

namespace {

struct PlanLogic : PlanDb {
    // The window on a new right.
    void openNew(L& w) {
        // Loading shows the zoning's rights, and selecting the new-entry position gives a blank
        // new right.
        w.Form_Load();
        w.selectEntry(w.newEntryPosition());
    }
    // The mineral code text the dialog would have handed back.
    static void setCodes(L& w, const QString& codes) {
        // Only the codes matter to the checks, so the names are a fixed text.
        minerals::MineralHandBack b;
        b.saved = true;
        b.codes = codes;
        b.names = QStringLiteral("某矿");
        w.takeMinerals(b);
    }
};

} // namespace

// Each case uses a fresh window. Check01 returns true only when saving may go on, shows at most
// one box titled "错误", and sets focusBox to the failing box.
TEST_F(PlanLogic, CheckMessagesInTheirOrder) {
    struct Case {
        const char* areaType;
        int setting; // index in ChCBO(3), -1 none
        const char* year;
        const char* codes;
        const char* control;
        const char* area;
        const char* message; // "" when the screen may be saved
        // The box expected to get the focus; -1 when the case passes.
        int focus;
    } cases[] = {
        {"整装勘查区", 0, "2015", "", "", "", "", -1},
        {"整装勘查区", 0, "15", "", "", "", "计划投放年度填写错误！", L::InputYear},
        {"整装勘查区", 0, "201a", "", "", "", "计划投放年度填写错误！", L::InputYear},
        {"整装勘查区", 0, "", "", "", "", "计划投放年度填写错误！", L::InputYear},
        {"整装勘查区", 0, " 2015", "", "", "", "计划投放年度填写错误！", L::InputYear},
        {"整装勘查区", 0, "0000", "", "", "", "计划投放年度填写错误！", L::InputYear},
        // No release plan: the year is not looked at.
        {"整装勘查区", 1, "15", "", "", "", "", -1},
        {"重点勘查区", 0, "15", "", "", "", "", -1},
        {"整装勘查区", -1, "", "", "", "", "", -1},
        // Controlled main mineral.
        {"其他", 1, "", "52500", "", "", "涉及开采总量控制矿种未填写！", L::ControlMine},
        {"其他", 1, "", "52500", "稀土矿", "", "", -1},
        {"其他", 1, "", "31100、52500", "", "", "涉及开采总量控制矿种未填写！", L::ControlMine},
        {"其他", 1, "", "5250", "", "", "", -1}, // a part of a listed code is not that code
        // Both failing: the first message only.
        {"整装勘查区", 0, "15", "32014", "", "", "涉及开采总量控制矿种未填写！", L::ControlMine},
        // An area that is no number is refused instead of being dropped.
        {"其他", 1, "", "", "", "abc", "区域面积非数值型数据！", L::Area},
        {"其他", 1, "", "", "", "12.5", "", -1},
    };
    for (const auto& c : cases) {
        // Set before the window is made, since every window reads the area type as it loads.
        common::App().Cur_Area_Type = QString::fromUtf8(c.areaType);
        L w;
        openNew(w);
        // A setting of -1 clears the choice.
        w.ChCBO_Click(L::Setting, c.setting);
        w.setP1DATA(L::InputYear, QString::fromUtf8(c.year));
        w.setP1DATA(L::ControlMine, QString::fromUtf8(c.control));
        w.setP1DATA(L::Area, QString::fromUtf8(c.area));
        // The codes go in last, through the same hand-back the mineral dialog uses.
        setCodes(w, QString::fromUtf8(c.codes));
        // Cleared so only boxes from Check01 are counted.
        script.clear();
        // The cases show the year must be exactly four digits and not "0000": "15", "201a", "" and
        // " 2015" all fail. It is checked only for this area type with setting 0.
        if (*c.message)
            script.expect(QString::fromUtf8(c.message));
        const bool ok = w.Check01();
        const QString what = QStringLiteral("%1/%2/%3/%4")
                                 .arg(QString::fromUtf8(c.areaType), QString::number(c.setting),
                                      QString::fromUtf8(c.year), QString::fromUtf8(c.codes));
        EXPECT_EQ(ok, QString::fromUtf8(c.message).isEmpty()) << what.toStdString();
        EXPECT_EQ(script.lastText(), QString::fromUtf8(c.message)) << what.toStdString();
        // When two checks fail only the first box is shown; in the combined case the mineral
        // message comes before the year message.
        EXPECT_EQ(script.shown().size(), ok ? 0u : 1u) << what.toStdString();
        if (!ok) {
            EXPECT_EQ(script.shown().back().title, QStringLiteral("错误"));
            EXPECT_EQ(w.focusBox, c.focus) << what.toStdString();
        }
    }
}

// A boundary that would be stored broken is refused with its 1-based row number, and a block of
// fewer than three corners is refused. Three corners without an end row pass, and so does an empty
// grid.
TEST_F(PlanLogic, BoundaryRowsThatWouldBeStoredBroken) {
    struct Case {
        std::vector<const char*> rows; // "lon,lat"
        const char* message;
    } cases[] = {
        {{"116.1000,39.1000", "116.2000,39.1000", "116.2000,39.0000"}, ""},
        {{"116.1000,39.1000", "116.2000,39.1000", "116.2000,39.0000", "0,"}, ""},
        // A corner filled ahead and left without its longitude.
        {{"116.1000,39.1000", "116.2000,39.1000", "116.2000,39.0000", ",39.0000"},
         "区域坐标第4行数据不完整，请补全或删除该行！"},
        {{"116.1000,39.1000", "116.2000,"}, "区域坐标第2行数据不完整，请补全或删除该行！"},
        {{"116.1000,39.1000", "116.2000,39.1000"}, "区域坐标中每个区域至少应有三个拐点！"},
        {{}, ""},
    };
    common::App().Cur_Area_Type = QStringLiteral("其他");
    for (const auto& c : cases) {
        L w;
        openNew(w);
        // For three rows this builds "3\r\n116.1000,39.1000,\r\n…", the same row text the window
        // loads into its grid.
        QString rows = QString::number(c.rows.size()) + QStringLiteral("\r\n");
        for (const char* r : c.rows)
            rows += QString::fromUtf8(r) + QStringLiteral(",\r\n");
        w.Point_Text = rows;
        // Init_para loads Point_Text into the grid, and changed() marks the grid as edited, as
        // typing would.
        w.Init_para();
        w.grid().hooks().changed();
        script.clear();
        const QString expected = QString::fromUtf8(c.message);
        if (!expected.isEmpty())
            script.expect(expected);
        EXPECT_EQ(w.Check01(), expected.isEmpty()) << rows.toStdString();
        EXPECT_EQ(script.lastText(), expected) << rows.toStdString();
        if (!expected.isEmpty()) {
            // On a grid failure the focus goes to the grid's own marker and not to a text box.
            EXPECT_EQ(w.focusBox, L::kGridBox);
        }
    }
}

TEST_F(PlanLogic, ASaveStoresChoiceTextsAndTheBoundary) {
    L w;
    openNew(w);
    w.setP1DATA(L::ItemName, QStringLiteral("甲区块"));
    w.setP1DATA(L::Area, QStringLiteral("12.3456"));
    // 14 characters in the box become "G50E009005".
    w.setP1DATA(L::MapNo, QStringLiteral("G50E0090051234")); // cut at ten characters
    w.setP1DATA(L::Remarks, QStringLiteral("一行\r\n二行"));
    // Index 3 means different texts in the two lists: "勘探（勘查区）" as the phase and "详查" as the
    // grade.
    w.ChCBO_Click(L::Phase, 3);
    w.ChCBO_Click(L::Grade, 3);
    w.ChCBO_Click(L::Setting, 0);
    w.setP1DATA(L::InputYear, QStringLiteral("2015"));
    w.ChCBO_Click(L::SellWay, 4);
    // Hazard and funding stay without a choice.
    w.List1_Click(2, true);
    w.List1_Click(0, true);
    EXPECT_EQ(w.p1DATA(L::ControlMine), QStringLiteral("钨矿、稀土矿"));
    // The first code is the main mineral, stored in QT_PERAMBULATE_MINE as 52500.
    setCodes(w, QStringLiteral("52500、32014"));
    // Converts the packed kRect into grid row text.
    w.Point_Text = gridgraph::area::rowTextOf(kRect);
    w.Init_para();
    w.grid().hooks().changed(); // as a typed change would
    ASSERT_TRUE(w.Rec_Changed());
    w.Tool1_ButtonClick(QStringLiteral("SAVE"));
    ASSERT_TRUE(script.shown().empty()) << script.lastText().toStdString();
    EXPECT_FALSE(w.Rec_Changed());
    ASSERT_FALSE(w.Rec_UID().isEmpty());
    // The first right in an empty zoning gets sequence 1.
    EXPECT_EQ(w.sequence(), 1);
    // Unchosen hazard and funding are stored as Null, the remark keeps its CRLF, sell way 4
    // becomes "协议出让", and the boundary is stored as kRect exactly.
    EXPECT_EQ(row(QStringLiteral("FAQ_UID,QT_SEQUENCE,ID_MINE_NO,QT_PERAMBULATE_MINE,NA_ITEM_NAME,"
                                 "QT_TOTAL_AREA,NA_PERAMBULATE_PHASE,NA_PERAMBULATE_GRADE,"
                                 "NA_HAZARD_TYPE,NA_SETTING_TYPE,NA_CONTROL_MINE,NA_MAP_NO,"
                                 "NA_APPENDIX,QT_INPUT_YEAR,NA_SELL_TREAMENT,"
                                 "IN_CONTRIBUTION_KIND,NA_AREA_COORDINATE"),
                  QStringLiteral("ITEM_UID=?"), {w.Rec_UID()}),
              kZoning +
                  QStringLiteral("|1|1|52500|甲区块|12.3456|勘探（勘查区）|详查|<null>|"
                                 "空白区新设|钨矿、稀土矿|G50E009005|一行\r\n二行|2015|"
                                 "协议出让|<null>|") +
                  kRect);
    // kRect's east edge 116.2 is packed, 116°20′, so the stored decimal value is 116.3333.
    EXPECT_NEAR(
        conn().scalar(QStringLiteral("select QT_LONGEAST_END from DB_PLAN_PERAMBULATE")).toDouble(),
        116 + 20.0 / 60, 1e-9);
}

// P1's stored setting calls for the release plan, so the fields show on loading.
TEST_F(PlanLogic, OutsideTheReleasePlanItsStoredFieldsStayAsTheyAre) {
    addPlanned(QStringLiteral("P1"), 4, QStringLiteral("乙区块"));
    exec("update DB_PLAN_PERAMBULATE set NA_SETTING_TYPE='空白区新设',QT_INPUT_YEAR=2016,"
         "NA_SELL_TREAMENT='招标',IN_CONTRIBUTION_KIND='社会出资'");
    L w;
    w.Form_Load();
    ASSERT_TRUE(w.releaseFieldsShown());
    EXPECT_EQ(w.p1DATA(L::InputYear), QStringLiteral("2016"));
    // Stored plain texts are shown as numbered list entries; "招标" is entry 2.
    EXPECT_EQ(w.ChCBOText(L::SellWay), QStringLiteral("2、招标"));
    EXPECT_EQ(w.ChCBOText(L::Funding), QStringLiteral("2、社会出资"));
    // Another setting type hides them; back again they show what was there.
    w.ChCBO_Click(L::Setting, 1);
    EXPECT_FALSE(w.releaseFieldsShown());
    w.ChCBO_Click(L::Setting, 0);
    EXPECT_TRUE(w.releaseFieldsShown());
    EXPECT_EQ(w.p1DATA(L::InputYear), QStringLiteral("2016"));
    w.ChCBO_Click(L::Setting, 1);
    // While the fields are hidden, an invalid year and a cleared funding choice are neither
    // checked nor written.
    w.setP1DATA(L::InputYear, QStringLiteral("15"));
    w.ChCBO_Click(L::Funding, -1);
    w.Tool1_ButtonClick(QStringLiteral("SAVE"));
    ASSERT_TRUE(script.shown().empty()) << script.lastText().toStdString();
    // Only the setting changes; the year, sell way and funding keep their stored values.
    EXPECT_EQ(row(QStringLiteral("NA_SETTING_TYPE,QT_INPUT_YEAR,NA_SELL_TREAMENT,"
                                 "IN_CONTRIBUTION_KIND"),
                  QStringLiteral("ITEM_UID='P1'")),
              QStringLiteral("已设探矿权保留|2016|招标|社会出资"));
    // A new right starts with every list empty and the release plan hidden.
    w.selectEntry(w.newEntryPosition());
    for (int l = 0; l < L::kLists; ++l)
        EXPECT_EQ(w.ChCBOIndex(l), -1) << l;
    EXPECT_FALSE(w.releaseFieldsShown());
    EXPECT_TRUE(w.p1DATA(L::InputYear).isEmpty());
}

// Stored texts map to list indexes, and a text missing from a list gives -1: "勘探（勘查区）" is Phase
// index 3 but is not in Grade, and "其他" is not in Setting.
TEST_F(PlanLogic, ShowingARight) {
    struct Case {
        const char* phase;
        const char* grade;
        const char* setting;
        double area;
        int phaseIndex, gradeIndex, settingIndex;
        // Area shown with up to three decimals: 3 gives "3.0", 12.3456 gives "12.346" and 0.5
        // gives "0.5".
        const char* areaText;
    } cases[] = {
        {"勘探（勘查区）", "详查", "已设探矿权保留", 3, 3, 3, 1, "3.0"},
        {"普查", "勘探（勘查区）", "空白区新设", 12.3456, 1, -1, 0, "12.346"},
        {"", "", "其他", 0.5, -1, -1, -1, "0.5"},
    };
    common::App().Cur_Area_Type = QStringLiteral("其他");
    for (const auto& c : cases) {
        // The table is emptied, so P1 is the only right in every round.
        exec("delete from DB_PLAN_PERAMBULATE");
        addPlanned(QStringLiteral("P1"), 7, QStringLiteral("丙区块"));
        conn().execute(QStringLiteral("update DB_PLAN_PERAMBULATE set NA_PERAMBULATE_PHASE=?,"
                                      "NA_PERAMBULATE_GRADE=?,NA_SETTING_TYPE=?,QT_TOTAL_AREA=?"),
                       {QString::fromUtf8(c.phase), QString::fromUtf8(c.grade),
                        QString::fromUtf8(c.setting), c.area});
        L w;
        w.Form_Load();
        EXPECT_EQ(w.ChCBOIndex(L::Phase), c.phaseIndex) << c.phase;
        EXPECT_EQ(w.ChCBOIndex(L::Grade), c.gradeIndex) << c.grade;
        EXPECT_EQ(w.ChCBOIndex(L::Setting), c.settingIndex) << c.setting;
        EXPECT_EQ(w.p1DATA(L::Area), QString::fromUtf8(c.areaText));
        EXPECT_EQ(w.p1DATA(L::ZoningName), QStringLiteral("示范区划"));
        EXPECT_EQ(w.statusPanel(1), QStringLiteral("拟设探矿权项目"));
        // The third panel shows position and count.
        EXPECT_EQ(w.statusPanel(3), QStringLiteral("1/1"));
        EXPECT_FALSE(w.Rec_Changed());
        EXPECT_FALSE(w.saveActive());
        // The sequence comes from the stored row.
        EXPECT_EQ(w.sequence(), 7);
        // No boundary: an empty grid and a zero box.
        EXPECT_EQ(w.grid().Point_Rows, 0);
        EXPECT_EQ(common::App().Cur_Range.East, 0.0);
    }
    // With no rights the panel reads "0/0" and there is no key.
    exec("delete from DB_PLAN_PERAMBULATE");
    L empty;
    empty.Form_Load();
    EXPECT_EQ(empty.statusPanel(3), QStringLiteral("0/0"));
    EXPECT_TRUE(empty.Rec_UID().isEmpty());
}

TEST_F(PlanLogic, AnUnreadableBoundaryIsKeptUntilANewOneIsEntered) {
    // A ring of two points cannot be read back into the grid.
    const QString broken = QStringLiteral("1,2,116.1000,39.1000,116.2000,39.1000,0,0,0,");
    addPlanned(QStringLiteral("P1"), 1, QStringLiteral("丁区块"));
    exec("update DB_PLAN_PERAMBULATE set NA_AREA_COORDINATE=?, QT_LONGEAST_START=116.1", {broken});
    L w;
    // Registered first, since the box appears while the right is loaded.
    script.expect(QStringLiteral("该项目存储的区域坐标无法读出"));
    w.Form_Load();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(script.lastText().contains(QStringLiteral("无法读出")));
    EXPECT_TRUE(w.boundaryUnread());
    w.setP1DATA(L::ItemName, QStringLiteral("丁区块二"));
    // The saved right is shown again with the same boundary: no second box.
    w.Tool1_ButtonClick(QStringLiteral("SAVE"));
    EXPECT_TRUE(w.boundaryUnread());
    // The save kept both the unread coordinate text and QT_LONGEAST_START as stored, and changed
    // only the name.
    EXPECT_EQ(row(QStringLiteral("NA_ITEM_NAME,NA_AREA_COORDINATE,QT_LONGEAST_START"),
                  QStringLiteral("ITEM_UID='P1'")),
              QStringLiteral("丁区块二|") + broken + QStringLiteral("|116.1"));
    // A boundary entered in the grid replaces it.
    w.Point_Text = gridgraph::area::rowTextOf(kRect);
    w.Init_para();
    w.grid().hooks().changed();
    w.Tool1_ButtonClick(QStringLiteral("SAVE"));
    EXPECT_EQ(row(QStringLiteral("NA_AREA_COORDINATE"), QStringLiteral("ITEM_UID='P1'")), kRect);
}

TEST_F(PlanLogic, AChoiceAloneIsAskedAboutBeforeItIsLost) {
    addPlanned(QStringLiteral("P1"), 1, QStringLiteral("甲区块"));
    addPlanned(QStringLiteral("P2"), 2, QStringLiteral("乙区块"));
    L w;
    w.Form_Load();
    // A list choice alone, with no typed change, makes save active.
    w.ChCBO_Click(L::Hazard, 1);
    EXPECT_TRUE(w.saveActive());
    script.queue(Answer::Yes);
    // Leaving the changed right asks first, and the queued Yes saves it before P2 is shown.
    w.selectEntry(1);
    EXPECT_EQ(script.lastText(), QStringLiteral("此次修改需保存吗?"));
    // Hazard index 1 is stored as its plain text.
    EXPECT_EQ(row(QStringLiteral("NA_HAZARD_TYPE"), QStringLiteral("ITEM_UID='P1'")),
              QStringLiteral("低风险"));
    EXPECT_EQ(w.Rec_UID(), QStringLiteral("P2"));
}

TEST_F(PlanLogic, TheMineralButtonSavesFirstAndUsesTheRightsOwnSequence) {
    addPlanned(QStringLiteral("P1"), 7, QStringLiteral("甲区块"));
    L w;
    std::vector<PlanMineralRequest> asked;
    // Records each request and hands back a saved result, so no real dialog opens.
    w.onMineralDialog = [&](const PlanMineralRequest& r) {
        asked.push_back(r);
        minerals::MineralHandBack b;
        b.saved = true;
        b.names = QStringLiteral("金矿、银矿");
        b.codes = QStringLiteral("41100、41200");
        return b;
    };
    w.Form_Load();
    // Another window has shown or added a right since.
    common::App().Cur_Seq = 99;
    w.CommandCL_Click(0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].input.itemUid, QStringLiteral("P1"));
    EXPECT_EQ(asked[0].input.seq, 7);
    EXPECT_EQ(asked[0].input.faqUid, kZoning);
    EXPECT_EQ(w.ChTXT(0), QStringLiteral("金矿、银矿"));
    EXPECT_EQ(w.ChTXT(1), QStringLiteral("41100、41200"));
    // The hand-back was already saved, so the record is not left changed.
    EXPECT_FALSE(w.Rec_Changed());

    // A new right without a name is refused; with a name it is saved first.
    w.selectEntry(w.newEntryPosition());
    // A new right without a name never reaches the dialog.
    script.expect(QStringLiteral("请先输入区块名称并保存！"));
    w.CommandCL_Click(0);
    EXPECT_EQ(script.lastText(), QStringLiteral("请先输入区块名称并保存！"));
    EXPECT_EQ(asked.size(), 1u);
    w.setP1DATA(L::ItemName, QStringLiteral("新区块"));
    common::App().Cur_Seq = 99;
    // With a name, the right is saved first, so the request carries its new key and sequence 8,
    // one past P1's 7, with prefill set.
    w.CommandCL_Click(0);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_FALSE(asked[1].input.itemUid.isEmpty());
    EXPECT_EQ(asked[1].input.itemUid, w.Rec_UID());
    EXPECT_EQ(asked[1].input.seq, 8);
    EXPECT_TRUE(asked[1].prefill);
    // Saved once and only once.
    EXPECT_EQ(count(QStringLiteral("DB_PLAN_PERAMBULATE"), QStringLiteral("NA_ITEM_NAME=?"),
                    {QStringLiteral("新区块")}),
              1);
}

TEST_F(PlanLogic, DeleteRemovesEveryRowOfTheRightInItsZoning) {
    addPlanned(QStringLiteral("P1"), 1, QStringLiteral("甲区块"));
    // P1 gets a second row in kZoning and another row in kOther under the same key.
    exec("insert into DB_PLAN_PERAMBULATE (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,"
         "QT_PERAMBULATE_MINE) values ('P1',?,1,2,41100),('P1',?,1,1,41100)",
         {kZoning, kOther});
    L w;
    w.Form_Load();
    script.queue(Answer::Yes);
    w.Tool1_ButtonClick(QStringLiteral("Delete"));
    // Every P1 row in kZoning is deleted, and the kOther row stays.
    EXPECT_EQ(count(QStringLiteral("DB_PLAN_PERAMBULATE"), QStringLiteral("FAQ_UID=?"), {kZoning}),
              0);
    EXPECT_EQ(count(QStringLiteral("DB_PLAN_PERAMBULATE"), QStringLiteral("FAQ_UID=?"), {kOther}),
              1);
}

TEST_F(PlanLogic, ASecondBlockStaysAnOuterRing) {
    // Two blocks: the first ended by a "0" row, the second left open.
    addPlanned(QStringLiteral("P1"), 1, QStringLiteral("双区块"));
    L w;
    w.Form_Load();
    // Two blocks of three corners each, both ended by a zero row in the packed text.
    w.Point_Text = gridgraph::area::rowTextOf(
        QStringLiteral("2,3,116.1000,39.1000,116.2000,39.1000,116.2000,39.0000,0,0,0,"
                       "3,117.1000,39.1000,117.2000,39.1000,117.2000,39.0000,0,0,0,"));
    w.Init_para();
    // The user removes the second block's closing row and saves.
    auto& g = w.grid().grid();
    const int closing = w.grid().Point_Rows;
    // The last row's cells are emptied and the row count lowered, as a user removing the row
    // would.
    g.setText(closing, 1, QString());
    g.setText(closing, 2, QString());
    g.setRows(g.rows() - 1);
    w.grid().Point_Rows -= 1;
    w.grid().hooks().changed();
    w.Tool1_ButtonClick(QStringLiteral("SAVE"));
    const QString stored =
        row(QStringLiteral("NA_AREA_COORDINATE"), QStringLiteral("ITEM_UID='P1'"));
    // The save closes the second block again, so the stored text still ends with a zero row.
    EXPECT_TRUE(stored.endsWith(QStringLiteral("117.2000,39.0000,0,0,0,"))) << stored.toStdString();
}

// A value the row refuses is reported as the other right windows report it,
// with the engine's number and text, and nothing is stored.
TEST_F(PlanLogic, RefusedValueGivesTheRightWindowsMessage) {
    // A file whose map-number column is narrower than the box.
    QString create = conn()
                         .scalar(QStringLiteral("select sql from sqlite_master where "
                                                "name='DB_PLAN_PERAMBULATE'"))
                         .toString();
    // The stored create statement is reused with a narrower map-number column, and the table is
    // rebuilt empty.
    ASSERT_TRUE(create.contains(QStringLiteral("NA_MAP_NO VARCHAR(20)")));
    create.replace(QStringLiteral("NA_MAP_NO VARCHAR(20)"), QStringLiteral("NA_MAP_NO VARCHAR(5)"));
    conn().execute(QStringLiteral("drop table DB_PLAN_PERAMBULATE"));
    conn().execute(create);
    L w;
    openNew(w);
    w.setP1DATA(L::ItemName, QStringLiteral("新区块"));
    // 8 characters pass the ten-character cut but not the 5-character column.
    w.setP1DATA(L::MapNo, QStringLiteral("I50E0090")); // the column holds 5
    QString key;
    script.expect(QStringLiteral("存记录时出错！存在非法数据。代码: "));
    // SAVE_Data returns false and shows the refusal prefix followed by the engine's code and text.
    EXPECT_FALSE(w.SAVE_Data(key));
    EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("存记录时出错！存在非法数据。代码: ")))
        << script.lastText().toStdString();
    // Nothing of the refused row was stored.
    EXPECT_EQ(count(QStringLiteral("DB_PLAN_PERAMBULATE")), 0);
}
