// The copy of existing exploration rights into the plan: the list (area
// format, phase, read-in mark against planned exploration rights only),
// and what the copy writes: new key and number, "已设探矿权保留", the phase
// as the exploration degree, mineral rows with key fields and code only,
// all in one transaction.
#include "records/exploration/PlanCopyLogic.h"

#include "test_plan_fixture.h"

using namespace records::exploration;
using namespace plan_test;
using platform::ui::Answer;

namespace {

// Five source rows in two zonings: S1 has three mineral rows, and only its first row carries
// details; S2 has one row; S3 sits in the kOther zoning. A planned right P1 with sequence 5 takes
// S2's name, so the next copied right gets sequence 6.
struct PlanCopy : PlanDb {
    void SetUp() override {
        PlanDb::SetUp();
        // The parameters fill the placeholders in order: S1's first row takes kZoning and then
        // kRect as its coordinate text, S1's other two rows and S2 take kZoning, and S3 takes
        // kOther.
        exec("insert into DB_SETTED_PERAMBULATE (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,"
             "QT_PERAMBULATE_MINE,NA_ITEM_NAME,ID_LICENCEID,NA_APPLY_PERSON,NA_MAP_NO,"
             "QT_TOTAL_AREA,NA_PERAMBULATE_PHASE,DT_USEFULLIFE_START,DT_USEFULLIFE_END,"
             "NA_AREA_COORDINATE,QT_LONGEAST_START,QT_LONGEAST_END,QT_LATNORTH_START,"
             "QT_LATNORTH_END,NA_APPENDIX,NA_RESOURCE_RESERVES1) values "
             "('S1',?,1,1,42200,'金山金矿勘探','T36120080102001234','金山公司','G50E001',0.5,"
             "'详查','2020-01-01','2025-12-31',?,116.1,116.2,39.0,39.1,'原备注',100),"
             "('S1',?,1,2,42300,null,null,null,null,null,null,null,null,null,null,null,null,"
             "null,null,50),"
             "('S1',?,1,3,32014,null,null,null,null,null,null,null,null,null,null,null,null,"
             "null,null,null),"
             "('S2',?,2,1,22001,'铁山铁矿普查',null,'铁山公司','G50E002',12,'普查',null,null,"
             "null,null,null,null,null,null,null),"
             "('S3',?,3,1,22001,'他区铁矿',null,null,null,3.14159,'预查',null,null,null,null,"
             "null,null,null,null,null)",
             {kZoning, kRect, kZoning, kZoning, kZoning, kOther});
        // A planned exploration right bears the second name; a planned mining
        // right with the first name does not count.
        addPlanned(QStringLiteral("P1"), 5, QStringLiteral("铁山铁矿普查"));
        // Because this mining row shares S1's name, S1 is expected to show "否" and not the read-in
        // mark.
        exec("insert into DB_PLAN_MINING (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,NA_MINE_NAME) "
             "values ('M1',?,1,1,'金山金矿勘探')",
             {kZoning});
    }
};

} // namespace

// Only kZoning's rights are listed, one entry per right and not per mineral row, so S3 and S1's
// extra rows drop out.
TEST_F(PlanCopy, ListsTheZoningsRightsWithPhaseAndReadInMark) {
    ID_SELECT_TK_SETTEDLogic d(conn(), kZoning);
    d.Form_Load();
    ASSERT_EQ(d.entries().size(), 2u);
    EXPECT_EQ(d.columnHeaders().size(), 13);
    // Cells run: sequence, empty tick, read-in mark, map number, licence, name, mineral name from
    // the main code, area with two decimals and no leading zero, holder, phase, both dates with
    // slashes, and the key last.
    EXPECT_EQ(d.rowCells(0),
              (QStringList{"1", "", "否", "G50E001", "T36120080102001234", "金山金矿勘探", "金矿",
                           ".50", "金山公司", "详查", "2020/01/01", "2025/12/31", "S1"}));
    // S2's area 12 shows as "12.00". Its mark is "已读入" because P1 already bears its name.
    EXPECT_EQ(d.rowCells(1)[7], QStringLiteral("12.00"));
    EXPECT_EQ(d.rowCells(1)[2], QStringLiteral("已读入"));
    // The filter matches the holder's pinyin initials, so only S1 stays in shown().
    d.Text1_Change(QStringLiteral("jsgs")); // the holder's pinyin key
    EXPECT_EQ(d.shown().size(), 1u);
}

// S3 is moved into kZoning so that it is listed. Its area 3.14159 keeps four rounded decimals,
// where 0.5 and 12 got two.
TEST_F(PlanCopy, AreaFormat) {
    exec("update DB_SETTED_PERAMBULATE set FAQ_UID=? where ITEM_UID='S3'", {kZoning});
    ID_SELECT_TK_SETTEDLogic d(conn(), kZoning);
    d.Form_Load();
    ASSERT_EQ(d.entries().size(), 3u);
    EXPECT_EQ(d.entries()[2].area, QStringLiteral("3.1416"));
}

TEST_F(PlanCopy, CopiesTheTickedRightsAsRetainedPlannedRights) {
    ID_SELECT_TK_SETTEDLogic d(conn(), kZoning);
    d.Form_Load();
    // Ticks S1's row only, so one right is copied.
    d.MEDFLEX_Click(1, 0, 0);
    // Reset first, so the check after confirm() proves that confirm() set it to 1.
    common::App().Dlg_Return = 0;
    // The queued Yes answers the confirmation question, whose text carries the count of ticked
    // rights.
    script.queue(Answer::Yes);
    ASSERT_TRUE(d.confirm());
    EXPECT_EQ(script.lastText(), QStringLiteral("执行1个已设矿权读入拟设矿权操作，确认吗？"));
    EXPECT_EQ(common::App().Dlg_Return, 1);
    ASSERT_EQ(d.created().size(), 1u);
    // created() holds one key and sequence pair per copied right.
    const auto [key, seq] = d.created()[0];
    // 6 is one past the 5 of P1, the only planned right in the zoning.
    EXPECT_EQ(seq, 6);
    EXPECT_EQ(d.created().back().second, 6);
    const QString fields = QStringLiteral(
        "FAQ_UID,QT_SEQUENCE,ID_MINE_NO,QT_PERAMBULATE_MINE,NA_ITEM_NAME,NA_MAP_NO,QT_TOTAL_AREA,"
        "NA_SETTING_TYPE,NA_PERAMBULATE_GRADE,NA_PERAMBULATE_PHASE,QT_LONGEAST_END,"
        "NA_AREA_COORDINATE,NA_APPENDIX");
    // The main row keeps S1's fields. The setting becomes the retained text, the phase "详查" is
    // stored as the grade while NA_PERAMBULATE_PHASE stays null, and the east longitude and
    // coordinate text come along. The remark "原备注" is not copied.
    EXPECT_EQ(row(fields, QStringLiteral("ITEM_UID=? and ID_MINE_NO=1"), {key}),
              kZoning +
                  QStringLiteral("|6|1|42200|金山金矿勘探|G50E001|0.5|已设探矿权保留|详查|"
                                 "<null>|116.2|") +
                  kRect + QStringLiteral("|<null>"));
    // A mineral row without details copies only its keys and code; every other field stays null.
    EXPECT_EQ(row(fields, QStringLiteral("ITEM_UID=? and ID_MINE_NO=3"), {key}),
              kZoning + QStringLiteral("|6|3|32014|<null>|<null>|<null>|<null>|<null>|<null>|"
                                       "<null>|<null>|<null>"));
    // Three rows under the new key, one for each source mineral row of S1.
    EXPECT_EQ(count(QStringLiteral("DB_PLAN_PERAMBULATE"), QStringLiteral("ITEM_UID=?"), {key}), 3);
}

// The trigger aborts any insert of S2's name, so the copy fails part-way.
TEST_F(PlanCopy, AFailedCopyCopiesNothing) {
    exec("create trigger refuse before insert on DB_PLAN_PERAMBULATE when "
         "new.NA_ITEM_NAME='铁山铁矿普查' begin select raise(abort, 'refused'); end");
    ID_SELECT_TK_SETTEDLogic d(conn(), kZoning);
    d.Form_Load();
    // Ticks S2's row, whose name is already planned, so a warning comes before the failure.
    d.MEDFLEX_Click(1, 0, 1);
    script.queue(Answer::Yes);
    // Two boxes appear: the queued Yes answers the warning about the name already being planned,
    // then the failure box is shown.
    script.expect(QStringLiteral("读入失败"));
    EXPECT_FALSE(d.confirm());
    EXPECT_EQ(script.shown().front().text,
              QStringLiteral("选择读入的项目中，拟设矿权中已经存在，继续吗？"));
    EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("读入失败")));
    // Only P1 remains, so nothing of the failed copy was kept.
    EXPECT_EQ(count(QStringLiteral("DB_PLAN_PERAMBULATE")), 1);
}
