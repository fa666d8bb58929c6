// The two mining windows' logic on the record-window frame: the record
// cycle over the zoning's rights, the save question also for a choice-list
// edit, a failed save that stays unsaved, the mineral button, the read-in
// command, the delete, and the authority chooser.
#include "records/mining/MiningWindowLogic.h"

#include "MiningFixture.h"

using namespace records::mining;
using namespace mining_test;
using platform::ui::Answer;

namespace {

// Every right added by addPlanned gets exactly one mineral row, numbered 1 with main mineral
// 31100. The placeholders are bound in order: key to ITEM_UID, zoning to FAQ_UID, seq to
// QT_SEQUENCE and name to NA_MINE_NAME.
struct WindowLogic : MiningDb {
    void addPlanned(const QString& key, int seq, const QString& name, const QString& zoning) {
        conn().execute(QStringLiteral("insert into DB_PLAN_MINING (ITEM_UID,FAQ_UID,QT_SEQUENCE,"
                                      "ID_MINE_NO,NA_MINE_NAME,QT_MAIN_MINE) values "
                                      "(?,?,?,1,?,31100)"),
                       {key, zoning, seq, name});
    }
};

} // namespace

TEST_F(WindowLogic, PlannedRightsOfTheZoningAndANewOne) {
    addPlanned(QStringLiteral("P1"), 1, QStringLiteral("甲矿"), kZoning);
    // P2 lies in kOther, so it must stay out of the window's list. Its sequence 2 still counts
    // toward the next free sequence below.
    addPlanned(QStringLiteral("P2"), 2, QStringLiteral("他区乙矿"), kOther);
    Frm_PLAN_MININGLogic w;
    w.Form_Load();
    // The list holds one entry per right of kZoning and then the trailing new-record entry, so P2
    // adds nothing.
    EXPECT_EQ(w.listEntries().size(), 2); // 甲矿 and the new-record entry
    EXPECT_EQ(w.Rec_UID(), QStringLiteral("P1"));
    EXPECT_EQ(w.plan().p1DATA(PlanMiningRight::MineName), QStringLiteral("甲矿"));
    // ChTXT(1) shows the main mineral code that addPlanned wrote.
    EXPECT_EQ(w.plan().ChTXT(1), QStringLiteral("31100"));
    EXPECT_EQ(w.statusPanel(3), QStringLiteral("1/1"));

    // The name, a choice and a ring are filled in because the save that follows is expected to
    // raise no box at all.
    w.selectEntry(w.newEntryPosition());
    w.plan().setP1DATA(PlanMiningRight::MineName, QStringLiteral("新矿"));
    w.plan().chooseChCBO(0);
    w.plan().coords().setText(kRing);
    EXPECT_TRUE(w.Rec_Changed());
    w.Tool1_ButtonClick(QStringLiteral("SAVE"));
    // Any box shown during the save lands in script.shown(), and the last one's text is printed
    // with the failure.
    EXPECT_TRUE(script.shown().empty()) << script.lastText().toStdString();
    EXPECT_EQ(w.listEntries().size(), 3);
    // Index 1 puts the new right right after P1 and before the new-record entry, so the list grows
    // to 3.
    EXPECT_EQ(w.listIndex(), 1);
    EXPECT_FALSE(w.Rec_Changed());
    // The expected 3 is one past P2's 2, even though P2 belongs to the other zoning.
    EXPECT_EQ(w.plan().shownSequence(), 3);
    // row() joins the columns with '|'. Choice 0 is stored as its text in NA_SETTING_TYPE.
    EXPECT_EQ(row(QStringLiteral("DB_PLAN_MINING"),
                  QStringLiteral("FAQ_UID,QT_SEQUENCE,ID_MINE_NO,NA_SETTING_TYPE"),
                  QStringLiteral("ITEM_UID=?"), {w.Rec_UID()}),
              kZoning + QStringLiteral("|3|1|空白区新设"));
}

// Changing only the choice list marks the record changed. Leaving it asks the save question, and
// Yes writes P1 before P2 is shown.
TEST_F(WindowLogic, AChoiceAloneIsAskedAboutBeforeItIsLost) {
    addPlanned(QStringLiteral("P1"), 1, QStringLiteral("甲矿"), kZoning);
    addPlanned(QStringLiteral("P2"), 2, QStringLiteral("乙矿"), kZoning);
    Frm_PLAN_MININGLogic w;
    w.Form_Load();
    w.plan().chooseChCBO(3);
    script.queue(Answer::Yes);
    w.selectEntry(1);
    EXPECT_EQ(script.lastText(), QStringLiteral("此次修改需保存吗?"));
    // The text of choice 3 is what the Yes answer stored for P1.
    EXPECT_EQ(value(QStringLiteral("select NA_SETTING_TYPE from DB_PLAN_MINING where "
                                   "ITEM_UID='P1'"))
                  .toString(),
              QStringLiteral("已设采矿权调整"));
    EXPECT_EQ(w.Rec_UID(), QStringLiteral("P2"));
}

TEST_F(WindowLogic, AFailedSaveStaysUnsaved) {
    Frm_SETTED_MININGLogic w;
    // The replaced lookup hands back a 60-character unit, and the test expects that to make the
    // save fail.
    w.setted().scaleUnitsOf = [](const QString&) {
        return QStringList{QString(60, QLatin1Char('u'))};
    };
    w.Form_Load();
    w.setted().setP1DATA(SettedMiningRight::MineName, QStringLiteral("矿"));
    w.setted().setChTXT(1, QStringLiteral("32014"));
    w.setted().chooseChCBO(0);
    // The error box is announced so that it passes instead of failing the test. Its full text only
    // has to start with this.
    script.expect(QStringLiteral("存记录时出错！"));
    w.Tool1_ButtonClick(QStringLiteral("SAVE"));
    EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("存记录时出错！")));
    // After the failed save, the save button stays on, the edits stay pending, no key is given and
    // no row is written.
    EXPECT_TRUE(w.saveActive());
    EXPECT_TRUE(w.Rec_Changed());
    EXPECT_TRUE(w.Rec_UID().isEmpty());
    EXPECT_EQ(count(QStringLiteral("DB_SETTED_MINING")), 0);
    // Leaving it asks, and No drops the edits.
    script.queue(Answer::No);
    // Form_Unload asks the save question again, and with No it returns true.
    EXPECT_TRUE(w.Form_Unload());
}

TEST_F(WindowLogic, MineralButtonSavesFirstAndTakesTheDialogsResult) {
    Frm_PLAN_MININGLogic w;
    w.Form_Load();
    MineralRequest asked;
    int opened = 0;
    w.onMineralDialog = [&](const MineralRequest& r) {
        asked = r;
        ++opened;
        return records::minerals::MineralHandBack{true, QStringLiteral("钨矿、锡矿"),
                                                  QStringLiteral("32014、32015")};
    };
    // With no name, the button shows this box and the dialog stays closed.
    script.expect(QStringLiteral("请先输入矿区名称并保存！"));
    w.CommandCL_Click(0);
    EXPECT_EQ(script.lastText(), QStringLiteral("请先输入矿区名称并保存！"));
    EXPECT_EQ(opened, 0);
    w.plan().setP1DATA(PlanMiningRight::MineName, QStringLiteral("新矿"));
    w.plan().setP1DATA(PlanMiningRight::Area, QStringLiteral("x"));
    // A non-numeric area fails the check the button runs before saving, so the dialog is not
    // opened.
    script.expect(QStringLiteral("矿区面积非数值型数据！"));
    w.CommandCL_Click(0);
    EXPECT_EQ(opened, 0); // the check refused the screen
    w.plan().setP1DATA(PlanMiningRight::Area, QStringLiteral("2"));
    script.clear();
    // This time the right is saved first. The request then carries its new 32-character key, the
    // zoning and sequence 1.
    w.CommandCL_Click(0);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(asked.input.itemUid.size(), 32);
    EXPECT_EQ(asked.input.itemUid, w.Rec_UID());
    EXPECT_EQ(asked.input.faqUid, kZoning);
    EXPECT_EQ(asked.input.seq, 1);
    // The handed-back names and codes go into ChTXT(0) and ChTXT(1), and the window is left with
    // nothing to save.
    EXPECT_EQ(w.plan().ChTXT(0), QStringLiteral("钨矿、锡矿"));
    EXPECT_EQ(w.plan().ChTXT(1), QStringLiteral("32014、32015"));
    EXPECT_FALSE(w.saveActive());
}

TEST_F(WindowLogic, MineralRowsTakeTheShownRightsOwnSequence) {
    addPlanned(QStringLiteral("P1"), 7, QStringLiteral("甲矿"), kZoning);
    Frm_PLAN_MININGLogic w;
    w.Form_Load();
    // Another record window shows its own right meanwhile.
    common::App().Cur_Seq = 99;
    int seq = -1;
    w.onMineralDialog = [&](const MineralRequest& r) {
        seq = r.input.seq;
        return records::minerals::MineralHandBack{};
    };
    w.CommandCL_Click(0);
    EXPECT_EQ(seq, 7);
}

TEST_F(WindowLogic, ReadInReloadsOnlyAfterACopyAndDeleteRemovesEveryRow) {
    addPlanned(QStringLiteral("P1"), 1, QStringLiteral("甲矿"), kZoning);
    // A second mineral row, number 2, is added for P1 so that the delete below has more than one
    // row to remove.
    conn().execute(QStringLiteral("insert into DB_PLAN_MINING (ITEM_UID,FAQ_UID,QT_SEQUENCE,"
                                  "ID_MINE_NO,QT_MAIN_MINE) values ('P1',?,1,2,32015)"),
                   {kZoning});
    Frm_PLAN_MININGLogic w;
    w.Form_Load();
    w.onCopyDialog = [&]() {
        addPlanned(QStringLiteral("P9"), 9, QStringLiteral("读入矿"), kZoning);
        // When the dialog returns false, the list is not reloaded, so P9 stays unseen and the
        // count stays at 2.
        return false; // left with 退 出
    };
    w.Tool1_ButtonClick(QStringLiteral("ReadDisk"));
    EXPECT_EQ(w.listEntries().size(), 2);
    w.onCopyDialog = [&]() {
        // Only a true return with Dlg_Return set to 1 reloads the list, which then shows P9.
        common::App().Dlg_Return = 1;
        return true;
    };
    w.Tool1_ButtonClick(QStringLiteral("ReadDisk"));
    EXPECT_EQ(w.listEntries().size(), 3);

    script.queue(Answer::Yes);
    w.Tool1_ButtonClick(QStringLiteral("Delete"));
    // The delete question names the mine. Yes removes both of P1's rows, and the window moves on
    // to P9.
    EXPECT_EQ(script.lastText(), QStringLiteral("确实要删除\r\n    甲矿   ?"));
    EXPECT_EQ(count(QStringLiteral("DB_PLAN_MINING"), QStringLiteral("ITEM_UID='P1'")), 0);
    EXPECT_EQ(w.Rec_UID(), QStringLiteral("P9"));
}

TEST_F(WindowLogic, ExistingRightsWindowRefusals) {
    Frm_SETTED_MININGLogic w;
    w.Form_Load();
    // With the registration connection reset, ReadDisk and Command3 each refuse with one box. The
    // box text has a suffix after the announced prefix.
    common::App().Ext_Link[0].Conn.reset();
    for (const char* key : {"ReadDisk"}) {
        script.expect(QStringLiteral("请先连接采矿权登记数据库！"));
        w.Tool1_ButtonClick(QString::fromLatin1(key));
        EXPECT_EQ(script.lastText(),
                  QStringLiteral("请先连接采矿权登记数据库！（系统设置-采矿权数据库）"));
    }
    script.clear();
    script.expect(QStringLiteral("请先连接采矿权登记数据库！"));
    w.Command3_Click();
    EXPECT_EQ(script.shown().size(), 1u);
    script.expect(QStringLiteral("请先输入矿山名称并保存！"));
    w.CommandCL_Click(0);
    EXPECT_EQ(script.lastText(), QStringLiteral("请先输入矿山名称并保存！"));
    w.setted().setP1DATA(SettedMiningRight::MineName, QStringLiteral("矿"));
    // A three-digit licence fails the length check, so the dialog stays closed and no row is
    // saved.
    w.setted().setP1DATA(SettedMiningRight::Licence, QStringLiteral("123"));
    int opened = 0;
    w.onMineralDialog = [&](const MineralRequest&) {
        ++opened;
        return records::minerals::MineralHandBack{};
    };
    script.expect(QStringLiteral("许可证号位数错误！"));
    w.CommandCL_Click(0);
    EXPECT_EQ(script.lastText(), QStringLiteral("许可证号位数错误！"));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(count(QStringLiteral("DB_SETTED_MINING")), 0);
}

TEST_F(WindowLogic, AuthorityChooserWritesTheCodeAndItsName) {
    // With Gov_Code 360000, clicking node B3601 writes code 360100 and its full name and marks the
    // record changed.
    common::App().Gov_Code = QStringLiteral("360000");
    Frm_SETTED_MININGLogic w;
    w.Form_Load();
    w.CommandXZQ_Click();
    EXPECT_TRUE(w.treeShown);
    w.TreeView1_NodeClick(QStringLiteral("B3601"));
    EXPECT_EQ(w.setted().p1DATA(SettedMiningRight::GovCode), QStringLiteral("360100"));
    EXPECT_EQ(w.setted().p1DATA(SettedMiningRight::GovName), QStringLiteral("江西省南昌市"));
    EXPECT_TRUE(w.Rec_Changed());
    // A double-click closes the tree, and the pending edit keeps the save button on.
    w.TreeView1_DblClick();
    EXPECT_FALSE(w.treeShown);
    EXPECT_TRUE(w.saveActive());
}

TEST_F(WindowLogic, AuthorityChooserWithoutDictionaryStaysEmpty) {
    // Without the dictionary database the chooser opens empty instead of
    // reading through a missing connection.
    auto dict = std::move(common::App().Dict_Conn);
    common::App().Dict_Conn = nullptr;
    Frm_SETTED_MININGLogic w;
    w.Form_Load();
    w.CommandXZQ_Click();
    w.TreeView1_Expand(QStringLiteral("B3601"));
    EXPECT_TRUE(w.treeShown);
    EXPECT_FALSE(w.tree.filled());
    common::App().Dict_Conn = std::move(dict);
}

// The box about an unreadable boundary comes when the right is shown, not
// again when it is shown afresh after its own save.
TEST_F(WindowLogic, AnUnreadableBoundaryIsToldOnceAcrossASave) {
    // Only one box is announced, the one Form_Load shows. A second box after the save would be
    // unannounced and fail the test. The save writes the new name and keeps the broken string as
    // it was.
    const QString broken = QStringLiteral("1,2,1,116.1,39.1,2,116.2,");
    addPlanned(QStringLiteral("P1"), 1, QStringLiteral("甲矿"), kZoning);
    conn().execute(QStringLiteral("update DB_PLAN_MINING set NA_AREA_COORDINATE=?"), {broken});
    Frm_PLAN_MININGLogic w;
    script.expect(QStringLiteral("该项目存储的区域坐标无法读出"));
    w.Form_Load();
    w.plan().setP1DATA(PlanMiningRight::MineName, QStringLiteral("乙矿"));
    w.Tool1_ButtonClick(QStringLiteral("SAVE"));
    EXPECT_FALSE(w.Rec_Changed());
    EXPECT_EQ(row(QStringLiteral("DB_PLAN_MINING"), QStringLiteral("NA_MINE_NAME,NA_AREA_COORDINATE"),
                  QStringLiteral("ITEM_UID='P1'")),
              QStringLiteral("乙矿|") + broken);
}
