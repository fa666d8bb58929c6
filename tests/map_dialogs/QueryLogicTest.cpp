// The attribute query and the point inquiry without windows: the filter as
// a condition with bound values, the query of the zoning's rights, the
// keyword search, and the sheet of one right.
#include "map/AttributeQueryLogic.h"
#include "map/PointInquiryLogic.h"
#include "tests/support/RightsFixture.h"

#include <gtest/gtest.h>

namespace {

using testsupport::kOther;
using testsupport::kZoning;

// Wraps QString::fromUtf8 so the UTF-8 literals compare as QStrings.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

// Rights of the zoning in the four tables, one of another zoning, a mineral
// row and a row without key.
struct MapRights : testsupport::RightsDb {
    void SetUp() override {
        RightsDb::SetUp();
        // Inserts one DB_SETTED_PERAMBULATE row. The map number, the area 12.5, the reserve 30 吨
        // and the coordinate text are the same for every row.
        auto sp = [&](const char* uid, const QString& zoning, int no, int mine, const char* name,
                      const char* licence, const char* person, const char* phase) {
            conn().execute(
                s("insert into DB_SETTED_PERAMBULATE (ITEM_UID, FAQ_UID, QT_SEQUENCE, ID_MINE_NO, "
                  "QT_PERAMBULATE_MINE, NA_ITEM_NAME, ID_LICENCEID, NA_APPLY_PERSON, "
                  "NA_PERAMBULATE_PHASE, NA_MAP_NO, QT_TOTAL_AREA, NA_RESOURCE_RESERVES1, "
                  "NA_RESERVES_UNIT1, NA_RESERVES_UNIT2, NA_AREA_COORDINATE) values "
                  "(?,?,1,?,?,?,?,?,?,'I50E001',12.5,'30','吨','',?)"),
                {s(uid), zoning, no, mine, s(name), s(licence), s(person), s(phase),
                 s("1,4,120.1000,30.1000,120.2000,30.1000,120.2000,30.2000,120.1000,30.2000,1,0,"
                   "0")});
        };
        // SP1 has two rows, sequences 1 and 2, with different minerals, and SP3 has sequence 0.
        sp("SP1", kZoning, 1, 42200, "黄山金矿普查", "T3400001", "安徽地勘局", "普查");
        sp("SP1", kZoning, 2, 32013, "黄山金矿普查", "T3400001", "安徽地勘局", "普查");
        sp("SP2", kZoning, 1, 32013, "铜陵铜矿详查", "T3400002", "铜陵有色", "详查");
        sp("SP3", kZoning, 0, 22001, "马鞍山铁矿勘探", "T3400003", "马钢集团", "勘探（勘查区）");
        sp("SP9", kOther, 1, 42200, "别处金矿", "T9900009", "别处", "普查");
        sp("", kZoning, 1, 42200, "无键金矿", "T0000000", "无键", "普查");
        conn().execute(
            s("insert into DB_PLAN_MINING (ITEM_UID, FAQ_UID, QT_SEQUENCE, ID_MINE_NO, "
              "QT_MAIN_MINE, NA_MINE_NAME, QT_DIGINGS_AREA, NA_SETTING_TYPE, NA_CONTROL_MINE, "
              "NA_MAP_NO, NA_RESOURCE_RESERVES1, NA_RESERVES_UNIT1, NA_RESOURCE_RESERVES2, "
              "NA_RESERVES_UNIT2, NA_AREA_COORDINATE) values "
              "('PM1',?,1,1,22001,'繁昌铁矿',3.25,'空白区新设','铁矿、铜矿','H50E002','',"
              "'万吨','80','',?)"),
            {kZoning, s("1,4,1,120.1000,30.1000,2,120.2000,30.1000,3,120.2000,30.2000,4,120.1000,"
                        "30.2000,1,0,0,0,")});
    }
    // Column 0 of each result row is the right's key.
    QStringList keys(const std::vector<map::Pick_Row_Rec>& rows) {
        QStringList out;
        for (const auto& r : rows)
            out << r[0];
        return out;
    }
};

// One value gives column=?, and several values split on 、 give a bracketed or-list. Numeric
// columns bind qlonglong, and other values bind the text.
TEST(ValueCondition, OneValuePlainSeveralAnOrListAllBound) {
    struct Case {
        const char* values;
        bool numeric;
        const char* sql;
        QVariantList params;
    } cases[] = {
        {"普查", false, "NA_X=?", {s("普查")}},
        {"101、102", true, "(NA_X=? or NA_X=?)", {qlonglong(101), qlonglong(102)}},
        {"预查、普查、详查", false, "(NA_X=? or NA_X=? or NA_X=?)",
         {s("预查"), s("普查"), s("详查")}},
        // A value that reads as no number stays a bound text: never SQL.
        {"1 or 1=1", true, "NA_X=?", {s("1 or 1=1")}},
        {"a'b", false, "NA_X=?", {s("a'b")}},
    };
    for (const Case& c : cases) {
        const auto got = map::Make_Value_Condition(s("NA_X"), s(c.values), c.numeric);
        EXPECT_EQ(got.sql, s(c.sql)) << c.values;
        EXPECT_EQ(got.params, c.params) << c.values;
    }
}

// Inactive fields and active fields with empty values add nothing. Of the rest, only 勘查矿种, 设置类型
// and 风险类别 add a term, joined with and, with their parameters in order.
TEST(FilterCondition, ActiveKnownFieldsOnlyJoinedWithAnd) {
    const auto& pp = common::rightTable(common::RightKind::PlannedExploration);
    std::vector<map::FilterField> fields{
        {s("勘查矿种"), true, s("42200、32013")}, {s("设置类型"), true, s("空白区新设")},
        {s("勘查程度"), false, s("普查")},        {s("勘查阶段"), true, QString()},
        {s("风险类别"), true, s("低风险")},       {s("计划投放年度"), true, s("2026")},
        {s("拟出让方式"), true, s("招标")},       {s("出资性质"), true, s("社会出资")},
    };
    const auto c = map::Get_Filter_Condition(pp, fields);
    EXPECT_EQ(c.sql, s("(QT_PERAMBULATE_MINE=? or QT_PERAMBULATE_MINE=?) and NA_SETTING_TYPE=? "
                       "and NA_HAZARD_TYPE=?"));
    EXPECT_EQ(c.params, (QVariantList{qlonglong(42200), qlonglong(32013), s("空白区新设"),
                                      s("低风险")}));
    // A caption whose column the table lacks adds nothing.
    const auto& sm = common::rightTable(common::RightKind::SettedMining);
    EXPECT_TRUE(map::Get_Filter_Condition(sm, {{s("设置类型"), true, s("x")}}).isEmpty());
    // No fields give an empty condition.
    EXPECT_TRUE(map::Get_Filter_Condition(sm, {}).isEmpty());
}

// Table 0 returns SP1, SP2 and SP3 once each. SP1's second row, SP9 of kOther and the keyless row
// are absent.
TEST_F(MapRights, QueryListsMainRowsOfTheZoningWithKeysUnderTheFilter) {
    const auto all = map::Query_Rights(conn(), 0, kZoning, {});
    EXPECT_EQ(keys(all), (QStringList{s("SP1"), s("SP2"), s("SP3")}));
    const auto& r = all.front();
    EXPECT_EQ(r[1], s("I50E001"));
    EXPECT_EQ(r[2], s("T3400001"));
    EXPECT_EQ(r[3], s("黄山金矿普查"));
    // Column 4 holds the initials of the name in column 3, and column 17 those of the mineral name
    // in column 16.
    EXPECT_EQ(r[4], s("hsjkpc"));
    EXPECT_EQ(r[8], s("安徽地勘局"));
    EXPECT_EQ(r[16], s("金矿"));
    EXPECT_EQ(r[17], s("jk"));

    // queryOption(0) supplies the table that option 0 reads, from which the conditions below are
    // built.
    const auto& sp = *map::queryOption(0).table;
    struct Case {
        std::vector<map::FilterField> fields;
        QStringList keys;
    } cases[] = {
        {{{s("勘查矿种"), true, s("32013")}}, {s("SP2")}},
        {{{s("勘查矿种"), true, s("32013、22001")}}, {s("SP2"), s("SP3")}},
        {{{s("勘查矿种"), true, s("42200")}, {s("勘查阶段"), true, s("详查")}}, {}},
        {{{s("勘查阶段"), true, s("勘探（勘查区）")}}, {s("SP3")}},
        // Values that were once pasted into the statement match nothing now.
        {{{s("勘查阶段"), true, s("x' or '1'='1")}}, {}},
        {{{s("勘查矿种"), true, s("0 or 1=1")}}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keys(map::Query_Rights(conn(), 0, kZoning, map::Get_Filter_Condition(sp, c.fields))),
                  c.keys);
    // The zoning key is a value as well.
    EXPECT_TRUE(map::Query_Rights(conn(), 0, s("x' or '1'='1"), {}).empty());

    // Option 3 reads the planned mining table: only PM1, with its area in column 2 and its setting
    // type in column 8.
    const auto planned = map::Query_Rights(conn(), 3, kZoning, {});
    ASSERT_EQ(planned.size(), 1u);
    EXPECT_EQ(planned[0][2], s("3.25"));
    EXPECT_EQ(planned[0][8], s("空白区新设"));
    EXPECT_EQ(planned[0][16], s("铁矿"));
}

// setKeywords narrows the rows given to setRows. Column 0 numbers the shown rows from 1, and
// shownRecord returns the row behind a shown index.
TEST_F(MapRights, KeywordsMatchTextAndInitialsInAnyCase) {
    map::ResultModel model;
    model.setRows(0, map::Query_Rights(conn(), 0, kZoning, {}));
    // Joins the shown number and the key of each row, for example '1SP2' for the first shown row
    // with key SP2.
    auto shown = [&](const char* box) {
        model.setKeywords(s(box));
        QStringList out;
        for (int i = 0; i < model.shownCount(); ++i)
            out << model.index(i, 0).data().toString() + model.shownRecord(i)[0];
        return out.join(QLatin1Char(' '));
    };
    struct Case {
        const char* box;
        const char* shown;
    } cases[] = {
        {"", "1SP1 2SP2 3SP3"},
        {"   ", "1SP1 2SP2 3SP3"},
        {"铜", "1SP2"},          // name and applicant
        {"TLTK", "1SP2"},        // initials of the name, upper case
        {"hs jk", "1SP1"},       // two words, initials
        {"mgjt", "1SP3"},        // initials of the applicant
        {"t3400003", "1SP3"},    // licence, lower case typed
        {"普查T34", "1SP1"},     // across the border of name and licence
        {"i50e", "1SP1 2SP2 3SP3"}, // map number
        {"金矿 详查", ""},
        {"tk", "1SP2 2SP3"},     // 铁矿/铜矿 initials: numbering restarts at 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.box), s(c.shown)) << c.box;

    // For the planned tables the area takes no part in the search.
    model.setRows(3, map::Query_Rights(conn(), 3, kZoning, {}));
    EXPECT_EQ(shown("3.25"), QString());
    EXPECT_EQ(shown("kbqxs"), s("1PM1"));
    // The model still shows the area in column 3, heads column 1 with 矿区名称 and puts the key in
    // column 6.
    EXPECT_EQ(model.index(0, 3).data().toString(), s("3.25"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), s("矿区名称"));
    EXPECT_EQ(model.index(0, 6).data().toString(), s("PM1"));
}

// A single row across columns 0 to 6 locates, while a single cell or two rows do not.
TEST(Locate, OneRowAndMoreThanOneColumn) {
    EXPECT_TRUE(map::selectionLocates(1, 1, 0, 6));
    EXPECT_FALSE(map::selectionLocates(1, 1, 2, 2)); // one cell
    EXPECT_FALSE(map::selectionLocates(1, 2, 0, 6)); // two rows
}

// Layers 3 to 6 map to the four right tables, each sheet's last caption is 区域坐标, and every listed
// field exists in its table. Layers -1, 1, 2 and 7 give an empty sheet.
TEST(PointSheet, LayersThreeToSixOnly) {
    struct Case {
        int layer;
        int count;
        const char* table;
        const char* label;
        const char* last;
    } cases[] = {
        {3, 13, "DB_SETTED_PERAMBULATE", "已设探矿权", "NA_RESERVES_UNIT2"},
        {4, 14, "DB_SETTED_MINING", "已设采矿权", "NA_RESERVES_UNIT2"},
        {5, 10, "DB_PLAN_PERAMBULATE", "拟设探矿权", "NA_AREA_COORDINATE"},
        {6, 9, "DB_PLAN_MINING", "拟设采矿权", "NA_RESERVES_UNIT2"},
    };
    for (const Case& c : cases) {
        const auto sheet = map::Init_Seek_Fields(c.layer);
        ASSERT_TRUE(sheet.table);
        EXPECT_EQ(sheet.Seek_Count(), c.count);
        EXPECT_EQ(sheet.table->table, s(c.table));
        EXPECT_EQ(sheet.label, s(c.label));
        EXPECT_EQ(sheet.Seek_Fields().last(), s(c.last));
        EXPECT_EQ(sheet.Seek_Captions().last(), s("区域坐标"));
        for (const QString& f : sheet.Seek_Fields())
            EXPECT_TRUE(sheet.table->field(f)) << f.toStdString();
    }
    // The field list has 15 names while Seek_Count is 13. The two reserve units follow
    // NA_AREA_COORDINATE, which matches the last caption.
    EXPECT_EQ(map::Init_Seek_Fields(3).Seek_Fields().join(QLatin1Char(',')),
              s("NA_ITEM_NAME,ID_LICENCEID,NA_APPLY_PERSON,NA_MAP_NO,QT_PERAMBULATE_MINE,"
                "NA_RESOURCE_RESERVES1,NA_RESOURCE_RESERVES2,QT_TOTAL_AREA,NA_PERAMBULATE_PHASE,"
                "DT_USEFULLIFE_START,DT_USEFULLIFE_END,NA_GOV_NAME,NA_AREA_COORDINATE,"
                "NA_RESERVES_UNIT1,NA_RESERVES_UNIT2"));
    for (int layer : {-1, 1, 2, 7})
        EXPECT_EQ(map::Init_Seek_Fields(layer).Seek_Count(), 0);
}

// The format is chosen by caption. Areas get ' 平方公里' even when empty, and metal reserves append
// unit1 while ore reserves here stay bare. Mineral codes become names, or empty when unknown, and
// other captions pass through unchanged.
TEST_F(MapRights, SheetValuesAreFormattedByCaption) {
    struct Case {
        const char* caption;
        const char* value;
        const char* unit1;
        const char* unit2;
        const char* shown;
    } cases[] = {
        {"总 面 积", "12.5", "", "", "12.5 平方公里"},
        {"矿区面积", "", "", "", " 平方公里"},
        {"资源储量金属", "30", "吨", "", "30吨"},
        {"资源储量金属", "", "吨", "", "吨"},
        {"资源储量矿石", "80", "吨", "", "80"},
        {"开采矿种", "11034", "", "", "石油天然气"},
        {"勘查矿种", "99999", "", "", ""},
        {"控制矿种", "铁矿、铜矿", "", "", "铁矿、铜矿"},
        {"图 面 号", "I50E001", "", "", "I50E001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map::formatSeekValue(s(c.caption), s(c.value), s(c.unit1), s(c.unit2), 0),
                  s(c.shown))
            << c.caption;
}

// Returns one value per sheet row, 13 for layer 3, read from SP1's row with sequence 1.
TEST_F(MapRights, SheetOfARightReadsItsMainRowByBoundKey) {
    auto sheet = map::Init_Seek_Fields(3);
    auto values = map::Fill_Seek_Values(conn(), sheet, s("SP1"));
    ASSERT_EQ(values.size(), 13);
    EXPECT_EQ(values[0], s("黄山金矿普查"));
    EXPECT_EQ(values[4], s("金矿")); // the main row's mineral, not the second row's
    EXPECT_EQ(values[5], s("30吨"));
    EXPECT_EQ(values[6], QString());
    EXPECT_EQ(values[7], s("12.5 平方公里"));
    // Here the coordinate text after its first two numbers is split into lines of two numbers,
    // each ending in \r\n, and the single trailing 0 is left out.
    EXPECT_EQ(values[12], s("120.1000,30.1000,\r\n120.2000,30.1000,\r\n120.2000,30.2000,\r\n"
                            "120.1000,30.2000,\r\n1,0,\r\n"));

    sheet = map::Init_Seek_Fields(6);
    values = map::Fill_Seek_Values(conn(), sheet, s("PM1"));
    // For layer 6, values[3] is the unit 万吨 and values[4] the reserve 80. The coordinate lines
    // keep the point number, three values per line.
    EXPECT_EQ(values[3], s("万吨"));
    EXPECT_EQ(values[4], s("80"));
    EXPECT_EQ(values[5], s("3.25 平方公里"));
    EXPECT_TRUE(values[8].startsWith(s("1,120.1000,30.1000,\r\n"))) << values[8].toStdString();

    // A right without a main row, and a key that was once pasted into the
    // statement: captions with empty values.
    for (const char* key : {"NOPE", "x' or ID_MINE_NO<2 or '1'='1"}) {
        values = map::Fill_Seek_Values(conn(), map::Init_Seek_Fields(3), s(key));
        // Every value is empty, but the count stays 13.
        EXPECT_EQ(values.join(QString()), QString()) << key;
        EXPECT_EQ(values.size(), 13);
    }
}

} // namespace
