/*
 * Tests the dictionaries read from dict.sys: loading the mineral, mineral class and general code
 * lists into global vectors, lookups between codes and names, region names, unit lists filled into
 * widgets, an item's minerals read through App().Main_Conn, and opening para.sys. Each fixture
 * test builds a scratch dict.sys with TempDb and points App().Program_Dir at its folder; lookups
 * need Load_Dict to have run first. The last test loads the dictionaries the build ships instead.
 */
#include "TempDb.h"

#include "common/AppState.h"
#include "common/Dict.h"
#include "common/ui/UnitLists.h"
#include "tests/support/ScopedAppState.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace common;
using commontest::TempDb;

namespace {

// A small dict.sys in a scratch program folder.
class DictFixture : public ::testing::Test {
protected:
    // The rows cover edge cases: a name padded with blanks, NULL and empty scale units, class
    // codes of which 70065 keeps its own name, two general groups whose code 0 row names the
    // group, regions with and without a prefecture row, and one mineral with two metal units.
    void SetUp() override {
        db = std::make_unique<TempDb>(
            QStringLiteral("dict.sys"),
            QStringList{
                QStringLiteral("create table 矿产代码词表 (矿类 INTEGER, 矿产代码 INTEGER, "
                               "矿产名称 VARCHAR(50), "
                               "设计规模 VARCHAR(20), 设计规模2 VARCHAR(20))"),
                QStringLiteral("create table 矿类词表 (代码 INTEGER, 矿类名称 VARCHAR(50))"),
                QStringLiteral(
                    "create table 综合词表 (类别 SMALLINT, 代码 INTEGER, 名称 VARCHAR(50))"),
                QStringLiteral("create table 行政区代码 (代码 VARCHAR(6), 名称 VARCHAR(50))"),
                QStringLiteral(
                    "create table 储量单位词表 (矿产代码 INTEGER, 金属量单位 VARCHAR(50), "
                    "矿石量单位 VARCHAR(50))"),
                QStringLiteral(
                    "insert into 矿产代码词表 values (10010, 11001, ' 煤 ', '万吨/年', '')"),
                QStringLiteral("insert into 矿产代码词表 values (10010, 11034, '石油', '万吨/年', "
                               "'亿立方米/年')"),
                QStringLiteral(
                    "insert into 矿产代码词表 values (20010, 21001, '铁矿', '万吨/年', NULL)"),
                QStringLiteral("insert into 矿类词表 values (10010, '能源矿产')"),
                QStringLiteral("insert into 矿类词表 values (70060, '稀有金属')"),
                QStringLiteral("insert into 矿类词表 values (70065, '其他')"),
                QStringLiteral("insert into 综合词表 values (1, 0, '勘查阶段')"),
                QStringLiteral("insert into 综合词表 values (1, 1, '普查')"),
                QStringLiteral("insert into 综合词表 values (1, 2, '详查')"),
                QStringLiteral("insert into 综合词表 values (2, 0, '其他阶段')"),
                QStringLiteral("insert into 综合词表 values (2, 5, '远景')"),
                QStringLiteral("insert into 行政区代码 values ('110000', '北京市')"),
                QStringLiteral("insert into 行政区代码 values ('370000', '山东省')"),
                QStringLiteral("insert into 行政区代码 values ('370200', '青岛市')"),
                QStringLiteral("insert into 行政区代码 values ('370211', '黄岛区')"),
                QStringLiteral("insert into 行政区代码 values ('370911', '岱岳区')"),
                QStringLiteral("insert into 储量单位词表 values (21001, '万吨', '千吨')"),
                QStringLiteral("insert into 储量单位词表 values (11001, '亿吨', NULL)"),
                QStringLiteral("insert into 储量单位词表 values (11001, '万吨', NULL)"),
            });
        // Load_Dict and Open_ParaDB look for their files in Program_Dir.
        App().Program_Dir = db->dir();
    }
    // The dictionaries are globals, so they are emptied after each test; otherwise one test's load
    // would carry into the next.
    void TearDown() override {
        Mineral_Dict.clear();
        Mineral_Class_Dict.clear();
        General_Code_Dict.clear();
    }
    // Declared before db, so db is destroyed first.
    testsupport::ScopedAppState state;
    std::unique_ptr<TempDb> db;
};

TEST_F(DictFixture, LoadsTheDictionaries) {
    ASSERT_TRUE(Load_Dict());
    ASSERT_TRUE(App().Dict_Conn);
    ASSERT_EQ(Mineral_Dict.size(), 3u);
    EXPECT_EQ(Mineral_Dict[0].Mine_Code, 11001);
    EXPECT_EQ(Mineral_Dict[0].Mine_Name, QStringLiteral("煤")); // blanks trimmed
    ASSERT_EQ(Mineral_Class_Dict.size(), 3u);
    // Class 70060 is given the name of its code range, not its own row's name.
    EXPECT_EQ(Mineral_Class_Dict[1].Group_Name, QStringLiteral("稀有、稀散稀土矿产"));
    EXPECT_EQ(Mineral_Class_Dict[2].Group_Name,
              QStringLiteral("其他")); // inside the range, own name
    // All five general rows load, the group rows with code 0 included.
    ASSERT_EQ(General_Code_Dict.size(), 5u);
    EXPECT_EQ(General_Code_Dict[0].Name, QStringLiteral("勘查阶段"));
}

// 600 extra rows are added in one transaction. All must load (603 with the fixture's three), and
// the last one inserted must still be found by its code.
TEST_F(DictFixture, EveryMineralRowIsKept) {
    db->conn()->beginTrans();
    for (int i = 0; i < 600; ++i)
        db->exec(QStringLiteral("insert into 矿产代码词表 values (90000, ?, ?, '', '')"),
                 {50000 + i, QStringLiteral("矿%1").arg(i)});
    db->conn()->commitTrans();
    ASSERT_TRUE(Load_Dict());
    EXPECT_EQ(Mineral_Dict.size(), 603u);
    EXPECT_EQ(Get_MineName(QStringLiteral("50599")), QStringLiteral("矿599"));
}

TEST_F(DictFixture, LoadFailures) {
    // A single row whose class is NULL makes the whole load fail.
    db->exec(QStringLiteral("insert into 矿产代码词表 values (NULL, 1, 'x', '', '')"));
    EXPECT_FALSE(Load_Dict());
    // Neither dict.sys nor para.sys exists in this folder.
    App().Program_Dir = db->dir() + QStringLiteral("/missing");
    EXPECT_FALSE(Load_Dict());
    EXPECT_FALSE(Open_ParaDB());
}

TEST_F(DictFixture, MineralLookups) {
    ASSERT_TRUE(Load_Dict());
    // Codes are trimmed before lookup. Get_MineName gives 未知 for an empty or unknown code where
    // Find_MineName gives an empty string, and Get_MineCode matches names exactly, giving 0
    // otherwise.
    EXPECT_EQ(Get_MineName(QStringLiteral("11001")), QStringLiteral("煤"));
    EXPECT_EQ(Get_MineName(QStringLiteral(" 11001")), QStringLiteral("煤"));
    EXPECT_EQ(Get_MineName(QString()), QStringLiteral("未知"));
    EXPECT_EQ(Get_MineName(QStringLiteral("99999")), QStringLiteral("未知"));
    EXPECT_EQ(Find_MineName(QStringLiteral("99999")), QString());
    EXPECT_EQ(Find_MineName(QStringLiteral("21001")), QStringLiteral("铁矿"));
    EXPECT_EQ(Get_MineCode(QStringLiteral("铁矿")), 21001);
    EXPECT_EQ(Get_MineCode(QStringLiteral("铁矿 ")), 0);

    // Lists are split on 、: a trailing empty code is dropped, an empty code between two others
    // becomes 未知, and an unknown name becomes code 0.
    EXPECT_EQ(Codes_To_Names(QStringLiteral("11001、")), QStringLiteral("煤"));
    EXPECT_EQ(Codes_To_Names(QStringLiteral("11001、、21001")), QStringLiteral("煤、未知、铁矿"));
    EXPECT_EQ(Codes_To_Names(QStringLiteral(" ")), QString());
    EXPECT_EQ(Names_To_Codes(QStringLiteral("煤、金子")), QStringLiteral("11001、0"));
    EXPECT_EQ(Names_To_Codes(QString()), QString());

    // Field 开采主矿种 names 11034 as 石油天然气, not by its dictionary name 石油. 勘查阶段 reads the general
    // group whose code 0 row carries that name, so code 5, which sits in the other group, gives
    // nothing; an unknown field gives nothing too.
    EXPECT_EQ(Trans_FieldText(QStringLiteral("开采主矿种"), QStringLiteral("11034")),
              QStringLiteral("石油天然气"));
    EXPECT_EQ(Trans_FieldText(QStringLiteral("勘查矿种"), QStringLiteral("21001")),
              QStringLiteral("铁矿"));
    EXPECT_EQ(Trans_FieldText(QStringLiteral("勘查矿种"), QStringLiteral("1")),
              QStringLiteral("未知"));
    EXPECT_EQ(Trans_FieldText(QStringLiteral("勘查阶段"), QStringLiteral("2")),
              QStringLiteral("详查"));
    EXPECT_EQ(Trans_FieldText(QStringLiteral("勘查阶段"), QStringLiteral("5")),
              QString()); // other group
    EXPECT_EQ(Trans_FieldText(QStringLiteral("无此字段"), QStringLiteral("1")), QString());
}

TEST_F(DictFixture, RegionNames) {
    ASSERT_TRUE(Load_Dict());
    EXPECT_EQ(Get_XZQName(QStringLiteral("370200")), QStringLiteral("青岛市"));
    EXPECT_EQ(Get_XZQName(QStringLiteral("999999")), QString());
    // The full name joins, without repeats, the province row (first two digits then 0000), the
    // prefecture row (first four digits then 00) and the code's own row, skipping any row that is
    // missing.
    EXPECT_EQ(Get_XZQFullName(QStringLiteral("370000")), QStringLiteral("山东省"));
    EXPECT_EQ(Get_XZQFullName(QStringLiteral("370200")), QStringLiteral("山东省青岛市"));
    EXPECT_EQ(Get_XZQFullName(QStringLiteral("370211")), QStringLiteral("山东省青岛市黄岛区"));
    EXPECT_EQ(Get_XZQFullName(QStringLiteral("370911")),
              QStringLiteral("山东省岱岳区")); // no prefecture row
    EXPECT_EQ(Get_XZQFullName(QStringLiteral("999999")), QString());
    // A code is a value, never statement text.
    EXPECT_EQ(Get_XZQName(QStringLiteral("1' or '1'='1")), QString());
}

TEST_F(DictFixture, UnitLists) {
    ASSERT_TRUE(Load_Dict());
    QListWidget list;
    // 21001 has one metal unit, and row 0 becomes current; 11001 has two, and no row is current.
    // For ore units, a NULL shows as an empty item, and a blank code empties the list. For scales,
    // 11001's empty second scale is left out, 11034 has two, and an unknown code has none.
    Fill_MetalUnit(QStringLiteral("21001"), &list);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.currentRow(), 0);
    Fill_MetalUnit(QStringLiteral("11001"), &list);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.currentRow(), -1);
    Fill_OreUnit(QStringLiteral("11001"), &list);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), QString()); // Null shows empty
    Fill_OreUnit(QStringLiteral(" "), &list);
    EXPECT_EQ(list.count(), 0);

    QComboBox combo;
    Fill_ScaleUnit(QStringLiteral("11001"), &combo);
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.currentIndex(), 0);
    Fill_ScaleUnit(QStringLiteral("11034"), &combo);
    EXPECT_EQ(combo.count(), 2);
    Fill_ScaleUnit(QStringLiteral("99999"), &combo);
    EXPECT_EQ(combo.count(), 0);
}

TEST_F(DictFixture, RightMinerals) {
    ASSERT_TRUE(Load_Dict());
    TempDb plan(
        QStringLiteral("plan.mdb"),
        {QStringLiteral("create table DB_SETTED_MINING (ITEM_UID VARCHAR(32), ID_MINE_NO SMALLINT, "
                        "QT_MAIN_MINE INTEGER, ID_LICENCEID VARCHAR(30))"),
         QStringLiteral(
             "create table DB_SETTED_PERAMBULATE (ITEM_UID VARCHAR(32), ID_MINE_NO SMALLINT, "
             "QT_PERAMBULATE_MINE INTEGER, ID_LICENCEID VARCHAR(30))"),
         QStringLiteral(
             "create table DB_PLAN_PERAMBULATE (ITEM_UID VARCHAR(32), ID_MINE_NO SMALLINT, "
             "QT_PERAMBULATE_MINE INTEGER)"),
         QStringLiteral("insert into DB_SETTED_MINING values ('A', 2, 21001, 'C100')"),
         QStringLiteral("insert into DB_SETTED_MINING values ('A', 1, 11001, 'C100')"),
         QStringLiteral("insert into DB_SETTED_MINING values ('A', 3, 11001, 'C100')"),
         QStringLiteral("insert into DB_SETTED_MINING values ('A', 4, 0, 'C100')"),
         QStringLiteral("insert into DB_SETTED_MINING values ('B', 1, 21001, 'C200')"),
         QStringLiteral("insert into DB_SETTED_PERAMBULATE values ('P', 1, 88888, 'T1')")});
    // The item lookups read App().Main_Conn, here the scratch plan database.
    App().Main_Conn = plan.conn();
    // Kind 0 reads the item's DB_SETTED_MINING rows in ID_MINE_NO order, repeating 煤 and skipping
    // the code 0 row; the code list, in contrast, holds each code once.
    EXPECT_EQ(Get_ItemMineNames(0, QStringLiteral("A")), QStringLiteral("煤、铁矿、煤"));
    const QStringList codes = Get_ItemMineCodes(0, QStringLiteral("A")).split(QStringLiteral("、"));
    EXPECT_EQ(codes.size(), 2);
    EXPECT_TRUE(codes.contains(QStringLiteral("11001")));
    // Kind 1 reads DB_SETTED_PERAMBULATE, whose unknown code gives 未知. An item without rows, or
    // kind 7, gives an empty string.
    EXPECT_EQ(Get_ItemMineNames(1, QStringLiteral("P")), QStringLiteral("未知"));
    EXPECT_EQ(Get_ItemMineNames(3, QStringLiteral("none")), QString());
    EXPECT_EQ(Get_ItemMineNames(7, QStringLiteral("A")), QString());

    // Exist_Licence returns false for a licence held in its kind's table and true for one that
    // table lacks: C100 is only in DB_SETTED_MINING and T1 only in DB_SETTED_PERAMBULATE.
    EXPECT_FALSE(Exist_Licence(0, QStringLiteral("C100")));
    EXPECT_TRUE(Exist_Licence(0, QStringLiteral("C999")));
    EXPECT_FALSE(Exist_Licence(1, QStringLiteral("T1")));
    EXPECT_TRUE(Exist_Licence(1, QStringLiteral("C100")));
}

// para.sys is looked for in Program_Dir, here the folder of this scratch file, and its connection
// is left open in App().Para_Conn.
TEST_F(DictFixture, OpensTheParameterDatabase) {
    TempDb para(QStringLiteral("para.sys"),
                {QStringLiteral("create table 系统参数表 (参数1 VARCHAR(32))")});
    App().Program_Dir = para.dir();
    ASSERT_TRUE(Open_ParaDB());
    ASSERT_TRUE(App().Para_Conn);
    EXPECT_TRUE(App().Para_Conn->isOpen());
}

} // namespace

namespace {

// The side databases the build puts into the program folder.
TEST(ShippedDictionaries, LoadFromTheProgramFolder) {
    // ZEN_PROGRAM_DIR is set by the build to the program folder; the test stops if dict.sys was
    // not built there.
    const QString dir = QStringLiteral(ZEN_PROGRAM_DIR);
    ASSERT_TRUE(QFile::exists(dir + QStringLiteral("/dict.sys"))) << "dict.sys not built";
    testsupport::ScopedAppState state;
    App().Program_Dir = dir;
    ASSERT_TRUE(Load_Dict());
    EXPECT_FALSE(Mineral_Dict.empty());
    EXPECT_FALSE(Mineral_Class_Dict.empty());
    EXPECT_NE(Get_MineName(QStringLiteral("11001")), QStringLiteral("未知"));
    // These codes must have names in the shipped dictionary.
    for (const char* code : {"32014", "52500", "52606"})
        EXPECT_NE(Find_MineName(QString::fromLatin1(code)), QString()) << code;
    EXPECT_FALSE(Trans_FieldText(QStringLiteral("勘查阶段"), QStringLiteral("1")).isEmpty());
    // para.sys is only checked when it is present.
    if (QFile::exists(dir + QStringLiteral("/para.sys"))) {
        EXPECT_TRUE(Open_ParaDB());
    }
}

} // namespace
