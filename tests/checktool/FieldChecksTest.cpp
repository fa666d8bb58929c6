// Field checks of the five tables: a clean record of each table passes, and
// each change in the table below gives exactly the listed codes in order.
#include "CheckFixture.h"

#include "checktool/rules/FieldChecks.h"

#include <gtest/gtest.h>

namespace {

using namespace checktest;

} // namespace

// Readable lists in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{' << l.join(QLatin1Char(',')).toStdString() << '}';
}
// PrintTo is placed in Qt's namespace so gtest finds it by argument-dependent lookup for
// QStringList. A failure then prints the list as, for example, {1030,1028}.
QT_END_NAMESPACE

namespace {

using namespace checktest;
using checktool::ErrList;

// Converts UTF-8 literals to QString. The table uses it for the Chinese values, while ASCII values
// are passed to Row directly.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

// One row of the table below. The change is applied to the zoning record when `table` is 0,
// otherwise to a clean right of that table, and `expected` is compared in order against the codes
// the fixture reports.
struct Case {
    // Also becomes the test's name through caseName.
    const char* name;
    // 0 is zoning areas, 1 existing exploration rights, 2 existing mining rights, 3 planned
    // exploration rights and 4 planned mining rights, as grouped in the table below.
    int table;
    // Column-to-value overrides. An empty string and a null QVariant are different values here: ""
    // leaves a field empty, while `null` stores no value.
    Row change;
    QStringList expected;
    // Each extra row starts from a clean right with the same UID, with only its own columns
    // changed. Extra rows are ignored when `table` is 0.
    std::vector<Row> extraMinerals = {}; // further mineral rows (ID_MINE_NO 2, 3, ...)
    // Copied into the context's Plan_11001_Flag before the check.
    bool flag11001 = false;
    // Copied into the context's Zoning_Area_Type through fromUtf8, so Chinese zoning types can be
    // given as plain literals.
    const char* zoningType = "";
};

// A 32-character UID for the right under test. The clean-records test derives one UID per table by
// replacing the last character, for example "…002" for table 1.
const QString kUid = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAA001");
// Reference coordinate text. The case pairing DQ_UID "1" with exactly this text passes, while the
// same text with one more trailing comma gives 1031, so the comparison does not ignore that comma.
const QString kRef1 = QStringLiteral(
    "1,4,114.4200,25.0000,114.5400,25.0000,114.5400,24.4800,114.4200,24.4800,0,0,0,");

std::vector<Case> cases() {
    // A default QVariant, which is null. Cases use it where a column must hold no value rather
    // than an empty string.
    const QVariant null;
    return {
        // zoning areas
        {"zoning name empty", 0, {{"NA_AREA_NAME", ""}}, {"1001"}},
        {"zoning type empty", 0, {{"NA_AREA_TYPE", null}}, {"1002"}},
        {"zoning type unknown", 0, {{"NA_AREA_TYPE", s("某类矿区")}}, {"1003"}},
        {"planning area without reference", 0, {{"NA_AREA_TYPE", s("国家规划矿区")}}, {"1030"}},
        {"planning area with unknown reference",
         0,
         {{"NA_AREA_TYPE", s("国家规划矿区")}, {"DQ_UID", "99"}},
         {"1030"}},
        {"planning area differing from reference",
         0,
         {{"NA_AREA_TYPE", s("国家规划矿区")}, {"DQ_UID", "1"}},
         {"1031"}},
        {"planning area equal to reference",
         0,
         {{"NA_AREA_TYPE", s("国家规划矿区")}, {"DQ_UID", "1"}, {"NA_AREA_COORDINATE", kRef1}},
         {}},
        {"planning area differing by a trailing comma",
         0,
         {{"NA_AREA_TYPE", s("国家规划矿区")},
          {"DQ_UID", "1"},
          {"NA_AREA_COORDINATE", kRef1 + ","}},
         {"1031"}},
        {"main mineral empty", 0, {{"NA_MAIN_MINE", ""}}, {"1004"}},
        {"main mineral unknown", 0, {{"NA_MAIN_MINE", "99999"}}, {"1005"}},
        {"11001 zoning with a second main mineral",
         0,
         {{"NA_MAIN_MINE", s("11001、12001")}},
         {"1029"},
         {},
         true},
        {"11001 zoning with 11001 alone", 0, {{"NA_MAIN_MINE", "11001"}}, {}, {}, true},
        {"other minerals end with the separator", 0, {{"NA_OTHER_MINE", s("32015、")}}, {"1006"}},
        {"other minerals with an unknown code",
         0,
         {{"NA_OTHER_MINE", s("99999、32015")}},
         {"1006"}},
        {"area zero", 0, {{"QT_TOTAL_AREA", 0}}, {"1007"}},
        {"compiling authority code empty", 0, {{"NA_CP_GOV_CODE", ""}}, {"1013"}},
        {"compiling authority code unknown", 0, {{"NA_CP_GOV_CODE", "999999"}}, {"1014"}},
        {"compiling authority name empty", 0, {{"NA_CP_GOV_NAME", ""}}, {"1015"}},
        {"approving authority code empty", 0, {{"NA_AP_GOV_CODE", ""}}, {"1016"}},
        {"approving authority code unknown", 0, {{"NA_AP_GOV_CODE", "999999"}}, {"1017"}},
        {"approving authority name empty", 0, {{"NA_AP_GOV_NAME", ""}}, {"1018"}},
        {"approval date empty", 0, {{"DT_APPROVE_DATE", null}}, {"1019"}},
        {"approval date not a date", 0, {{"DT_APPROVE_DATE", s("去年")}}, {"1028"}},
        {"approval date tomorrow", 0, {{"DT_APPROVE_DATE", "2026-12-18"}}, {"1028"}},
        {"approval date today", 0, {{"DT_APPROVE_DATE", "2026-12-17"}}, {}},
        {"integrated area approved before May 2011",
         0,
         {{"NA_AREA_TYPE", s("整装勘查区")}, {"DT_APPROVE_DATE", "2011-04-30"}},
         {"1030", "1028"}},
        {"integrated area approved on 1 May 2011",
         0,
         {{"NA_AREA_TYPE", s("整装勘查区")}, {"DT_APPROVE_DATE", "2011-05-01"}},
         {"1030"}},
        {"approval number empty", 0, {{"NA_APPROVE_NUMBER", ""}}, {"1020"}},

        // existing exploration rights
        {"exploration map number empty", 1, {{"NA_MAP_NO", ""}}, {"2001"}},
        {"exploration licence empty", 1, {{"ID_LICENCEID", ""}}, {"2002"}},
        {"exploration licence of 17", 1, {{"ID_LICENCEID", "T3600000000011234"}}, {"2003"}},
        {"exploration licence of 18", 1, {{"ID_LICENCEID", "T36000000000112345"}}, {}},
        {"exploration licence of 19", 1, {{"ID_LICENCEID", "T360000000001123456"}}, {"2003"}},
        {"exploration name empty", 1, {{"NA_ITEM_NAME", ""}}, {"2004"}},
        {"exploration holder empty", 1, {{"NA_APPLY_PERSON", ""}}, {"2005"}},
        {"exploration in an 11001 zoning", 1, {}, {"2034"}, {}, true},
        {"exploration mineral empty", 1, {{"QT_PERAMBULATE_MINE", ""}}, {"2006"}},
        {"exploration mineral unknown", 1, {{"QT_PERAMBULATE_MINE", "99999"}}, {"2007"}},
        {"exploration two minerals without code",
         1,
         {},
         {"2006"},
         {{{"QT_PERAMBULATE_MINE", ""}},
          {{"QT_PERAMBULATE_MINE", "32015"}},
          {{"QT_PERAMBULATE_MINE", ""}}}},
        {"both-unit mineral without quantities",
         1,
         {{"NA_RESOURCE_RESERVES1", ""}, {"NA_RESOURCE_RESERVES2", "0"}},
         {"2008", "2010"}},
        {"both-unit mineral without units",
         1,
         {{"NA_RESERVES_UNIT1", ""}, {"NA_RESERVES_UNIT2", null}},
         {"2009", "2011"}},
        {"both-unit mineral with one quantity and one unit",
         1,
         {{"NA_RESOURCE_RESERVES1", ""}, {"NA_RESERVES_UNIT2", ""}},
         {}},
        {"metal mineral without quantity and unit",
         1,
         {{"QT_PERAMBULATE_MINE", "12001"},
          {"NA_RESOURCE_RESERVES1", "0"},
          {"NA_RESERVES_UNIT1", ""}},
         {"2008", "2009"}},
        {"ore mineral without quantity and unit",
         1,
         {{"QT_PERAMBULATE_MINE", "11001"},
          {"NA_RESOURCE_RESERVES2", ""},
          {"NA_RESERVES_UNIT2", ""}},
         {"2010", "2011"}},
        {"mineral without unit row",
         1,
         {{"QT_PERAMBULATE_MINE", "11034"},
          {"NA_RESOURCE_RESERVES1", ""},
          {"NA_RESERVES_UNIT1", ""},
          {"NA_RESOURCE_RESERVES2", ""},
          {"NA_RESERVES_UNIT2", ""}},
         {}},
        {"exploration area zero", 1, {{"QT_TOTAL_AREA", null}}, {"2012"}},
        {"exploration phase empty", 1, {{"NA_PERAMBULATE_PHASE", ""}}, {"2014"}},
        {"exploration phase unknown", 1, {{"NA_PERAMBULATE_PHASE", s("初查")}}, {"2015"}},
        {"exploration start empty", 1, {{"DT_USEFULLIFE_START", null}}, {"2016"}},
        {"exploration end empty", 1, {{"DT_USEFULLIFE_END", null}}, {"2017"}},
        {"exploration both dates empty",
         1,
         {{"DT_USEFULLIFE_START", null}, {"DT_USEFULLIFE_END", null}},
         {"2016", "2017"}},
        {"exploration equal dates", 1, {{"DT_USEFULLIFE_END", "2012-01-01"}}, {"2018"}},
        {"exploration authority code empty", 1, {{"NA_GOV_CODE", ""}}, {"2019"}},
        {"exploration authority code unknown", 1, {{"NA_GOV_CODE", "999999"}}, {"2020"}},
        {"exploration authority name empty", 1, {{"NA_GOV_NAME", ""}}, {"2021"}},

        // existing mining rights
        {"mining map number empty", 2, {{"NA_MAP_NO", ""}}, {"3001"}},
        {"mining licence empty", 2, {{"ID_LICENCEID", null}}, {"3002"}},
        {"mining licence of 13", 2, {{"ID_LICENCEID", "C360000000001"}}, {}},
        {"mining licence of 18", 2, {{"ID_LICENCEID", "C36000000000112345"}}, {"3003"}},
        {"mining name empty", 2, {{"NA_MINE_NAME", ""}}, {"3004"}},
        {"mining holder empty", 2, {{"NA_APPLY_PERSON", ""}}, {"3005"}},
        {"mining type empty", 2, {{"NA_MINE_TYPE", ""}}, {"3006"}},
        {"mining type unknown", 2, {{"NA_MINE_TYPE", s("次要矿产")}}, {"3007"}},
        {"mining in an 11001 zoning", 2, {}, {"3036"}, {}, true},
        {"mining mineral empty", 2, {{"QT_MAIN_MINE", ""}}, {"3008"}},
        {"mining second mineral unknown", 2, {}, {"3009"}, {{{"QT_MAIN_MINE", "99999"}}}},
        {"mining metal mineral without unit",
         2,
         {{"QT_MAIN_MINE", "12001"}, {"NA_RESERVES_UNIT1", ""}, {"NA_RESOURCE_RESERVES2", ""}},
         {"3011"}},
        {"mining both-unit mineral without quantities",
         2,
         {{"NA_RESOURCE_RESERVES1", "0"}, {"NA_RESOURCE_RESERVES2", "0.00"}},
         {"3010", "3012"}},
        {"mining both-unit mineral without units",
         2,
         {{"NA_RESERVES_UNIT1", ""}, {"NA_RESERVES_UNIT2", ""}},
         {"3011", "3013"}},
        {"mining area zero", 2, {{"QT_DIGINGS_AREA", 0}}, {"3014"}},
        {"mining service life 0", 2, {{"QT_SERVICE_YEAR", "0"}}, {"3016"}},
        {"mining design scale not a number", 2, {{"QT_DESIGN_SCOPE", s("约五万吨")}}, {"3017"}},
        {"mining scale unit empty", 2, {{"NA_SCOPE_UNIT", ""}}, {"3018"}},
        {"mining actual scale zero", 2, {{"QT_FACT_SCOPE", null}}, {"3019"}},
        {"mining two empty dates",
         2,
         {{"DT_USEFULLIFE_START", null}, {"DT_USEFULLIFE_END", null}},
         {"3020", "3021"}},
        {"mining start after end", 2, {{"DT_USEFULLIFE_START", "2023-01-01"}}, {"3022"}},
        {"mining authority code empty", 2, {{"NA_GOV_CODE", ""}}, {"3023"}},
        {"mining authority code unknown", 2, {{"NA_GOV_CODE", "123456"}}, {"3024"}},
        {"mining authority name empty", 2, {{"NA_GOV_NAME", ""}}, {"3025"}},

        // planned exploration rights
        {"planned exploration map number empty", 3, {{"NA_MAP_NO", ""}}, {"4001"}},
        {"planned exploration name empty", 3, {{"NA_ITEM_NAME", ""}}, {"4002"}},
        {"planned exploration in an 11001 zoning", 3, {}, {"4033"}, {}, true},
        {"planned exploration mineral empty", 3, {{"QT_PERAMBULATE_MINE", ""}}, {"4003"}},
        {"planned exploration mineral unknown", 3, {{"QT_PERAMBULATE_MINE", "99999"}}, {"4004"}},
        {"planned exploration holds no reserves", 3, {{"QT_PERAMBULATE_MINE", "12001"}}, {}},
        {"planned exploration area zero", 3, {{"QT_TOTAL_AREA", "0"}}, {"4005"}},
        {"grade empty", 3, {{"NA_PERAMBULATE_GRADE", ""}}, {"4007"}},
        {"grade empty in a blank area",
         3,
         {{"NA_PERAMBULATE_GRADE", ""}, {"NA_SETTING_TYPE", s("空白区新设")}},
         {}},
        {"grade unknown", 3, {{"NA_PERAMBULATE_GRADE", s("初查")}}, {"4008"}},
        {"hazard empty", 3, {{"NA_HAZARD_TYPE", ""}}, {"4009"}},
        {"hazard unknown", 3, {{"NA_HAZARD_TYPE", s("中风险")}}, {"4010"}},
        {"setting empty and grade empty",
         3,
         {{"NA_SETTING_TYPE", ""}, {"NA_PERAMBULATE_GRADE", ""}},
         {"4007", "4011"}},
        {"setting unknown", 3, {{"NA_SETTING_TYPE", s("探矿权转采矿权")}}, {"4012"}},
        {"phase empty", 3, {{"NA_PERAMBULATE_PHASE", ""}}, {"4013"}},
        {"phase unknown", 3, {{"NA_PERAMBULATE_PHASE", s("勘探")}}, {"4014"}},
        {"new right of an integrated area without sale data",
         3,
         {{"NA_SETTING_TYPE", s("空白区新设")}},
         {"4028", "4029", "4031"},
         {},
         false,
         "整装勘查区"},
        {"new right of an integrated area with unknown sale data",
         3,
         {{"NA_SETTING_TYPE", s("空白区新设")},
          {"QT_INPUT_YEAR", s("明年")},
          {"NA_SELL_TREAMENT", s("转让")},
          {"IN_CONTRIBUTION_KIND", s("外资")}},
         {"4028", "4030", "4032"},
         {},
         false,
         "整装勘查区"},
        {"new right of an integrated area with sale data",
         3,
         {{"NA_SETTING_TYPE", s("空白区新设")},
          {"QT_INPUT_YEAR", 2027},
          {"NA_SELL_TREAMENT", s("挂牌")},
          {"IN_CONTRIBUTION_KIND", s("社会出资")}},
         {},
         {},
         false,
         "整装勘查区"},
        {"new right of another zoning type",
         3,
         {{"NA_SETTING_TYPE", s("空白区新设")}},
         {},
         {},
         false,
         "省级重点矿区（勘查区）"},

        // planned mining rights
        {"planned mining map number empty", 4, {{"NA_MAP_NO", ""}}, {"5001"}},
        {"planned mining name empty", 4, {{"NA_MINE_NAME", ""}}, {"5002"}},
        {"planned mining type empty", 4, {{"NA_MINE_TYPE", ""}}, {"5003"}},
        {"planned mining type unknown", 4, {{"NA_MINE_TYPE", "x"}}, {"5004"}},
        {"planned mining in an 11001 zoning", 4, {}, {"5027"}, {}, true},
        {"planned mining mineral empty",
         4,
         {{"QT_MAIN_MINE", null}, {"NA_SETTING_TYPE", ""}},
         {"5005", "5013"}},
        {"planned mining mineral unknown", 4, {{"QT_MAIN_MINE", "99999"}}, {"5006"}},
        {"planned mining reserves missing",
         4,
         {{"NA_RESOURCE_RESERVES1", ""},
          {"NA_RESOURCE_RESERVES2", ""},
          {"NA_RESERVES_UNIT1", ""},
          {"NA_RESERVES_UNIT2", ""}},
         {"5007", "5008", "5009", "5010"}},
        {"controlled second mineral of a converted right",
         4,
         {{"NA_SETTING_TYPE", s("探矿权转采矿权")}},
         {"5026"},
         {{{"QT_MAIN_MINE", "52500"}}}},
        {"controlled mineral of a new right in a blank area",
         4,
         {{"NA_SETTING_TYPE", s("空白区新设")}},
         {"5026"},
         {}},
        {"controlled mineral of a kept right",
         4,
         {{"NA_SETTING_TYPE", s("已设采矿权保留")}},
         {},
         {{{"QT_MAIN_MINE", "52500"}}}},
        {"a part of a controlled code is not controlled",
         4,
         {{"NA_SETTING_TYPE", s("空白区新设")}, {"QT_MAIN_MINE", "11001"}},
         {}},
        {"controlled code missing from the dictionary",
         4,
         {{"NA_SETTING_TYPE", s("探矿权转采矿权")}, {"QT_MAIN_MINE", "11001"}},
         {"5006"},
         {{{"QT_MAIN_MINE", "52609"}}}},
        {"planned mining area zero", 4, {{"QT_DIGINGS_AREA", ""}}, {"5011"}},
        {"planned mining setting unknown", 4, {{"NA_SETTING_TYPE", s("已设探矿权保留")}}, {"5014"}},
    };
}

// Holds no state of its own. Each test builds a fresh CheckFixture, so no rows from one case
// remain for the next.
class FieldCheckCase : public ::testing::TestWithParam<Case> {};

TEST_P(FieldCheckCase, GivesExactlyItsCodes) {
    const Case& c = GetParam();
    CheckFixture fx;
    // Stops the case at once if the fixture's database could not be set up, rather than reporting
    // codes from a missing database.
    ASSERT_TRUE(fx.ok());
    Row zoning = cleanZoning();
    Row right = cleanRight(c.table, kUid);
    // Refers to whichever of the two clean records the case edits. The other record stays clean.
    Row& changed = c.table == 0 ? zoning : right;
    // Each override replaces the column's value in the clean record, or adds the column if it was
    // absent.
    for (auto it = c.change.begin(); it != c.change.end(); ++it)
        changed[it.key()] = it.value();
    // The zoning record is inserted in every case, so a right's checks always run alongside a
    // zoning that is clean unless `table` is 0.
    fx.insert(QStringLiteral("DB_FORMULA_AREA_MESS"), zoning);
    if (c.table > 0) {
        fx.insertRight(c.table, right);
        // Extra mineral rows are numbered from 2, matching the comment on extraMinerals. For
        // example, two extras get ID_MINE_NO 2 and 3.
        int no = 2;
        for (const Row& extra : c.extraMinerals) {
            Row r = cleanRight(c.table, kUid);
            r["ID_MINE_NO"] = no++;
            for (auto it = extra.begin(); it != extra.end(); ++it)
                r[it.key()] = it.value();
            fx.insertRight(c.table, r);
        }
    }
    // Context flags are set after the inserts and before codes() runs the check, and they hold for
    // the whole case.
    fx.ctx().Plan_11001_Flag = c.flag11001;
    fx.ctx().Zoning_Area_Type = QString::fromUtf8(c.zoningType);
    // A zoning is looked up by the fixture's kZoning, and a right by kUid.
    const QString key = c.table == 0 ? kZoning : kUid;
    EXPECT_EQ(fx.codes(c.table, key), c.expected);
}

// The index prefix keeps names unique even if two descriptions coincide. Every character that is
// not a letter or digit becomes '_', so case 14 "area zero" is named "14_area_zero".
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string n = std::to_string(info.index) + "_";
    for (const char* p = info.param.name; *p; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
}

// Each entry of cases() becomes its own test under Tables/FieldCheckCase, named by caseName.
INSTANTIATE_TEST_SUITE_P(Tables, FieldCheckCase, ::testing::ValuesIn(cases()), caseName);

// Checks all five tables in one fixture. Each right gets a distinct UID: table t uses kUid with
// its last character set to t+1, giving "…002" to "…005", and is looked up by that UID.
TEST(FieldChecks, CleanRecordsOfEveryTablePass) {
    CheckFixture fx;
    ASSERT_TRUE(fx.ok());
    fx.insert(QStringLiteral("DB_FORMULA_AREA_MESS"), cleanZoning());
    EXPECT_EQ(fx.codes(0, kZoning), QStringList());
    for (int t = 1; t <= 4; ++t) {
        const QString uid = kUid.left(31) + QString::number(t + 1);
        fx.insertRight(t, cleanRight(t, uid));
        EXPECT_EQ(fx.codes(t, uid), QStringList()) << t;
    }
}

// No record "GONE" was ever inserted. For every table from 0 to 4, the lookup must yield an empty
// list rather than a code or a failure.
TEST(FieldChecks, RecordGoneSinceTheListingGivesNoCode) {
    CheckFixture fx;
    ASSERT_TRUE(fx.ok());
    for (int t = 0; t <= 4; ++t)
        EXPECT_TRUE(fx.codes(t, QStringLiteral("GONE")).isEmpty()) << t;
}

// The first right's UID holds quotes and SQL text, and its map number is empty, so it alone gives
// 2001. If the key were pasted into the query text instead of bound, the lookup would no longer be
// limited to that single record.
TEST(FieldChecks, KeyWithQuoteIsBoundNotPasted) {
    CheckFixture fx;
    ASSERT_TRUE(fx.ok());
    Row r = cleanRight(1, QStringLiteral("X' OR '1'='1"));
    r["NA_MAP_NO"] = QString();
    fx.insertRight(1, r);
    fx.insertRight(1, cleanRight(1, kUid));
    EXPECT_EQ(fx.codes(1, QStringLiteral("X' OR '1'='1")), QStringList({"2001"}));
    // The quoted suffix alone matches no stored key, so it yields no codes.
    EXPECT_TRUE(fx.codes(1, QStringLiteral("' OR '1'='1")).isEmpty());
}

// Listed codes count as controlled, while fragments do not: "5250" is a prefix of 52500, "2014" a
// suffix of 32014, and a lone comma, "0,5" and the empty string are also rejected.
TEST(ControlledMinerals, OnlyWholeCodesOfTheListCount) {
    using checktool::isControlledMineral;
    EXPECT_TRUE(isControlledMineral(QStringLiteral("52500")));
    EXPECT_TRUE(isControlledMineral(QStringLiteral("32014")));
    EXPECT_TRUE(isControlledMineral(QStringLiteral("52606")));
    for (const char* part : {"5250", "2014", "52", "0,5", ",", ""})
        EXPECT_FALSE(isControlledMineral(QString::fromLatin1(part))) << part;
}

} // namespace
