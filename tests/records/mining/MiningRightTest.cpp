// The data side of the two mining-right windows: checks and their messages,
// what a save stores (new and existing rights, one transaction, nothing on a
// refused value), how a stored right comes back on the screen, the boundary
// that cannot be read, the list and the delete.
#include "records/mining/MiningRight.h"

#include "MiningFixture.h"

#include "common/Coordinates.h"

using namespace records::mining;
using namespace mining_test;
using platform::ui::Icon;

namespace {

// Adds two helpers to the mining fixture: one loads a stored right back into a window's data
// object, the other gives a full set of entries for an existing right.
struct RightTest : MiningDb {
    void show(MiningRight& r, const QString& key) {
        platform::db::Recordset rs;
        // table() names the table of either kind of right. ID_MINE_NO<2 keeps the right's own row
        // (number 1) and drops mineral rows numbered 2 and up; rows with a Null number drop out
        // too.
        rs.open(QStringLiteral("select * from %1 where ITEM_UID=? and ID_MINE_NO<2")
                    .arg(r.table().table),
                conn(), platform::db::CursorType::Keyset, platform::db::LockType::Optimistic,
                {key});
        // An ASSERT inside a void helper returns only from the helper, but the failure still fails
        // the test.
        ASSERT_FALSE(rs.eof());
        r.Show_Record(rs);
    }
    // Clear_Text comes first so nothing from an earlier fill survives. ValidFrom is written as
    // 2011-04-20 and ValidTo as 2026/4/20; the stored-row check later expects both as yyyy-mm-dd.
    static void fillSetted(SettedMiningRight& r) {
        r.Clear_Text();
        const std::pair<int, const char*> boxes[] = {
            {SettedMiningRight::MineName, "崇义县长坑钨矿"},
            {SettedMiningRight::Area, "1.9142"},
            {SettedMiningRight::Licence, "C3607002011041120110045"},
            {SettedMiningRight::ValidFrom, "2011-04-20"},
            {SettedMiningRight::ValidTo, "2026/4/20"},
            {SettedMiningRight::Holder, "崇义县宏鑫矿业有限公司"},
            {SettedMiningRight::MapNo, "G50E009005"},
            {SettedMiningRight::Remarks, "第一行\r\n第二行"},
            {SettedMiningRight::DesignScope, "6"},
            {SettedMiningRight::FactScope, "5.2"},
            {SettedMiningRight::ServiceYear, "14"}};
        for (const auto& [box, text] : boxes)
            r.setP1DATA(box, QString::fromUtf8(text));
        // A double-click on GovCode derives the code from the licence, so Licence must be set
        // before it. C3607002011041120110045 yields 360700.
        r.p1DATA_DblClick(SettedMiningRight::GovCode);
        // ChTXT(1) holds the main mineral code that is stored as QT_MAIN_MINE. chooseChCBO(0)
        // picks the first scale unit offered, and its text ends up in NA_SCOPE_UNIT.
        r.setChTXT(1, QStringLiteral("32014"));
        r.chooseChCBO(0);
        // The save derives the bounding box from the two rings. The largest x, 116.40, is read as
        // 116°40′ and stored as 116 + 40/60.
        r.coords().setText(kTwoRings);
    }
};

} // namespace

// Each case starts from a cleared right with a single box set, so only that box can fail. Licences
// of 0, 13 and 23 characters pass, while 12, 14 and 22 are refused. A date written with 年月日 is
// accepted for ValidTo.
TEST_F(RightTest, SettedCheckNamesTheFirstBadField) {
    struct Case {
        int box;
        const char* text;
        const char* message; // "" passes
    } cases[] = {
        {SettedMiningRight::Licence, "", ""},
        {SettedMiningRight::Licence, "1234567890123", ""},
        {SettedMiningRight::Licence, "12345678901234567890123", ""},
        {SettedMiningRight::Licence, "123456789012", "许可证号位数错误！"},
        {SettedMiningRight::Licence, "12345678901234", "许可证号位数错误！"},
        {SettedMiningRight::Licence, "1234567890123456789012", "许可证号位数错误！"},
        {SettedMiningRight::ValidFrom, "2011-13-01", "有效期起填写错误！"},
        {SettedMiningRight::ValidTo, "明年", "有效期止填写错误！"},
        {SettedMiningRight::ValidTo, "2030年1月2日", ""},
        {SettedMiningRight::Area, "abc", "区域面积非数值型数据！"},
        {SettedMiningRight::DesignScope, "6万", "开采设计规模非数值型数据！"},
        {SettedMiningRight::ServiceYear, "十年", "服务年限非数值型数据！"},
    };
    for (const auto& c : cases) {
        SettedMiningRight r;
        r.Clear_Text();
        r.setP1DATA(c.box, QString::fromUtf8(c.text));
        // Clearing drops what earlier cases showed, so lastText and shown().back() belong to this
        // case alone.
        script.clear();
        const QString msg = QString::fromUtf8(c.message);
        if (!msg.isEmpty())
            script.expect(msg);
        const bool ok = r.Check01();
        EXPECT_EQ(ok, msg.isEmpty()) << c.text;
        if (!msg.isEmpty()) {
            EXPECT_EQ(script.lastText(), msg);
            // A refusal uses the critical icon, and Check01 leaves focusBox on the box at fault.
            EXPECT_EQ(script.shown().back().icon, Icon::Critical);
            EXPECT_EQ(r.focusBox, c.box);
        }
    }
    // The start of validity is checked before its end.
    SettedMiningRight r;
    // Both dates are bad, but only the ValidFrom message is announced and expected, which fixes
    // the order of the two checks.
    r.setP1DATA(SettedMiningRight::ValidFrom, QStringLiteral("x"));
    r.setP1DATA(SettedMiningRight::ValidTo, QStringLiteral("y"));
    script.expect(QStringLiteral("有效期起填写错误！"));
    r.Check01();
    EXPECT_EQ(script.lastText(), QStringLiteral("有效期起填写错误！"));
}

// The planned check reads the controlled codes that the fixture put into App().Control_Mine_Codes.
// A case can show a warning and still pass, as the second and fourth cases do. A missing
// ControlMine for a right that touches a controlled mineral fails.
TEST_F(RightTest, PlannedCheckOfControlledMinerals) {
    struct Case {
        const char* type;
        const char* codes;
        const char* control;
        const char* messages; // joined with "|"
        bool ok;
    } cases[] = {
        {"1、空白区新设", "32014", "",
         "新设采矿权开采主矿种不应为开采总量控制矿种！|涉及开采总量控制矿种未填写！", false},
        {"1、空白区新设", "32014", "钨矿", "新设采矿权开采主矿种不应为开采总量控制矿种！", true},
        {"3、已设采矿权保留", "32014", "", "涉及开采总量控制矿种未填写！", false},
        {"2、探矿权转采矿权", "31100", "锑矿", "新设采矿权开采主矿种不应为开采总量控制矿种！",
         true},
        // Exact codes: two minerals, one controlled, counts; a part of a code does not.
        {"3、已设采矿权保留", "31100、32014", "", "涉及开采总量控制矿种未填写！", false},
        {"1、空白区新设", "5250", "", "", true},
        {"", "", "", "", true},
    };
    for (const auto& c : cases) {
        PlanMiningRight r;
        r.Clear_Text();
        // indexOf returns -1 for the empty type, so that case leaves no setting type chosen.
        r.chooseChCBO(
            static_cast<int>(PlanMiningRight::settingTypes().indexOf(QString::fromUtf8(c.type))));
        // takeMinerals takes the flag, names and codes that the mineral dialog hands back; codes
        // are joined with "、".
        r.takeMinerals({true, QStringLiteral("名"), QString::fromUtf8(c.codes)});
        r.setP1DATA(PlanMiningRight::ControlMine, QString::fromUtf8(c.control));
        script.clear();
        for (const QString& m :
             QString::fromUtf8(c.messages).split(QLatin1Char('|'), Qt::SkipEmptyParts))
            script.expect(m);
        EXPECT_EQ(r.Check01(), c.ok) << c.type << c.codes;
        QStringList texts;
        for (const auto& m : script.shown())
            texts << m.text;
        // Messages are compared joined in the order shown, so both their texts and their sequence
        // count.
        EXPECT_EQ(texts.join(QLatin1Char('|')), QString::fromUtf8(c.messages)) << c.codes;
        if (!c.ok) {
            // Every failing case puts the focus on ControlMine, the box the user must fill.
            EXPECT_EQ(r.focusBox, PlanMiningRight::ControlMine);
        }
    }
    // The planned right's Area message reads 矿区面积, where the existing right's reads 区域面积. It shows
    // under the title 警告.
    PlanMiningRight r;
    r.setP1DATA(PlanMiningRight::Area, QStringLiteral("abc"));
    script.expect(QStringLiteral("矿区面积非数值型数据！"));
    EXPECT_FALSE(r.Check01());
    EXPECT_EQ(script.lastText(), QStringLiteral("矿区面积非数值型数据！"));
    EXPECT_EQ(script.shown().back().title, QStringLiteral("警告"));
}

// Both valid licences give 360700: the 13-character one from its first six characters, the
// 23-character one from the six after its leading letter. An empty or 11-character licence leaves
// the box alone, so "x" remains.
TEST_F(RightTest, LicenceGivesTheAuthorityCode) {
    struct Case {
        const char* licence;
        const char* code;
    } cases[] = {{"3607002011041", "360700"},
                 {"C3607002011041120110045", "360700"},
                 {"", ""},
                 {"36070020110", ""}};
    for (const auto& c : cases) {
        SettedMiningRight r;
        r.setP1DATA(SettedMiningRight::Licence, QString::fromUtf8(c.licence));
        r.setP1DATA(SettedMiningRight::GovCode, QStringLiteral("x"));
        r.p1DATA_DblClick(SettedMiningRight::GovCode);
        EXPECT_EQ(r.p1DATA(SettedMiningRight::GovCode),
                  *c.code ? QString::fromUtf8(c.code) : QStringLiteral("x"))
            << c.licence;
    }
    // Six characters bring the division's full name, fewer empty it.
    SettedMiningRight r;
    // Setting GovCode looks up the division's name once the code has six characters; with five,
    // the name is emptied.
    r.setP1DATA(SettedMiningRight::GovCode, QStringLiteral("360100"));
    EXPECT_EQ(r.p1DATA(SettedMiningRight::GovName), QStringLiteral("江西省南昌市"));
    r.setP1DATA(SettedMiningRight::GovCode, QStringLiteral("36010"));
    EXPECT_EQ(r.p1DATA(SettedMiningRight::GovName), QString());
}

// The earlier right belongs to another zoning and has sequence 41. The new right gets 42, so the
// next sequence comes from the whole table's largest, not the zoning's.
TEST_F(RightTest, SettedRightIsStoredAndShownAgain) {
    conn().execute(QStringLiteral("insert into DB_SETTED_MINING (ITEM_UID,FAQ_UID,QT_SEQUENCE,"
                                  "ID_MINE_NO) values ('OLD',?,41,1)"),
                   {kOther});
    SettedMiningRight r;
    int edits = 0;
    // onEdited is called as boxes change, and filling the window must raise it at least once.
    r.onEdited = [&]() { ++edits; };
    fillSetted(r);
    EXPECT_GT(edits, 0);
    EXPECT_EQ(r.p1DATA(SettedMiningRight::GovCode), QStringLiteral("360700"));
    QString key;
    // An empty key makes SAVE_Data insert a new right and return its 32-character key. The
    // streamed lastText explains a failed save.
    ASSERT_TRUE(r.SAVE_Data(key)) << script.lastText().toStdString();
    EXPECT_EQ(key.size(), 32);
    EXPECT_EQ(r.shownSequence(), 42);
    // The ValidTo typed as 2026/4/20 is stored as 2026-04-20. NA_SCOPE_UNIT holds the chosen
    // unit's text.
    EXPECT_EQ(row(QStringLiteral("DB_SETTED_MINING"),
                  QStringLiteral("FAQ_UID,QT_SEQUENCE,ID_MINE_NO,QT_MAIN_MINE,NA_MINE_NAME,"
                                 "QT_DIGINGS_AREA,ID_LICENCEID,DT_USEFULLIFE_START,"
                                 "DT_USEFULLIFE_END,NA_GOV_CODE,NA_GOV_NAME,NA_MAP_NO,"
                                 "QT_DESIGN_SCOPE,QT_FACT_SCOPE,QT_SERVICE_YEAR,NA_SCOPE_UNIT"),
                  QStringLiteral("ITEM_UID=?"), {key}),
              kZoning +
                  QStringLiteral("|42|1|32014|崇义县长坑钨矿|1.9142|C3607002011041120110045|"
                                 "2011-04-20|2026-04-20|360700|江西省赣州市|G50E009005|"
                                 "6|5.2|14|") +
                  r.ChCBOText());
    // The boundary text is stored exactly as given, both rings included.
    EXPECT_EQ(value(QStringLiteral("select NA_AREA_COORDINATE from DB_SETTED_MINING where "
                                   "ITEM_UID=?"),
                    {key})
                  .toString(),
              kTwoRings);
    EXPECT_NEAR(value(QStringLiteral("select QT_LONGEAST_END from DB_SETTED_MINING where "
                                     "ITEM_UID=?"),
                      {key})
                    .toDouble(),
                116.0 + 40.0 / 60.0, 1e-9); // 116°40′ in the packed form

    // Boxes 2 to 5 are left out of the comparison. ValidTo comes back in its stored form, and the
    // two scales come back with three decimals.
    SettedMiningRight again;
    show(again, key);
    for (int i = 0; i < SettedMiningRight::kBoxes; ++i) {
        if (i >= 2 && i <= 5)
            continue;
        EXPECT_EQ(again.p1DATA(i), i == SettedMiningRight::ValidTo ? QStringLiteral("2026-04-20")
                                   : i == SettedMiningRight::DesignScope ? QStringLiteral("6.000")
                                   : i == SettedMiningRight::FactScope   ? QStringLiteral("5.200")
                                                                         : r.p1DATA(i))
            << i;
    }
    // The derived east bound is shown in degrees, minutes and seconds. Show_Record also sets
    // App().Cur_Range.East to that bound.
    EXPECT_EQ(again.p1DATA(SettedMiningRight::EastTo), QStringLiteral("116°40′00″"));
    EXPECT_EQ(again.ChTXT(1), QStringLiteral("32014"));
    EXPECT_EQ(again.ChCBOText(), r.ChCBOText());
    EXPECT_EQ(again.coords().text(), kTwoRings);
    EXPECT_NEAR(common::App().Cur_Range.East, 116.0 + 40.0 / 60.0, 1e-9);
}

// After the first save, emptying two boxes and saving with the same key writes Null over their
// stored values. It updates the row rather than adding a second one.
TEST_F(RightTest, EmptiedFieldsClearWhatWasStored) {
    SettedMiningRight r;
    fillSetted(r);
    QString key;
    ASSERT_TRUE(r.SAVE_Data(key));
    r.setP1DATA(SettedMiningRight::ValidFrom, QString());
    r.setP1DATA(SettedMiningRight::Area, QString());
    ASSERT_TRUE(r.SAVE_Data(key));
    EXPECT_EQ(row(QStringLiteral("DB_SETTED_MINING"),
                  QStringLiteral("DT_USEFULLIFE_START is null, QT_DIGINGS_AREA is null"),
                  QStringLiteral("ITEM_UID=?"), {key}),
              QStringLiteral("1|1"));
    EXPECT_EQ(count(QStringLiteral("DB_SETTED_MINING")), 1);
}

TEST_F(RightTest, RefusedValueStoresNothing) {
    SettedMiningRight r;
    // The only scale unit offered is 60 characters long, which the database refuses. The save
    // fails with the message plus a code, the key stays empty and no row is written.
    r.scaleUnitsOf = [](const QString&) { return QStringList{QString(60, QLatin1Char('u'))}; };
    fillSetted(r);
    r.chooseChCBO(0);
    QString key;
    script.expect(QStringLiteral("存记录时出错！存在非法数据。代码: "));
    EXPECT_FALSE(r.SAVE_Data(key));
    EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("存记录时出错！存在非法数据。代码: ")));
    EXPECT_TRUE(key.isEmpty());
    EXPECT_EQ(count(QStringLiteral("DB_SETTED_MINING")), 0);

    // An existing right keeps every stored field, not only the refused one.
    SettedMiningRight good;
    fillSetted(good);
    ASSERT_TRUE(good.SAVE_Data(key));
    const QString before = row(QStringLiteral("DB_SETTED_MINING"), QStringLiteral("*"),
                               QStringLiteral("ITEM_UID=?"), {key});
    r.setP1DATA(SettedMiningRight::MineName, QStringLiteral("改名"));
    script.expect(QStringLiteral("存记录时出错！存在非法数据。代码: "));
    EXPECT_FALSE(r.SAVE_Data(key));
    // Every column, the rename included, stays as before, so the rejected update is undone as a
    // whole.
    EXPECT_EQ(row(QStringLiteral("DB_SETTED_MINING"), QStringLiteral("*"),
                  QStringLiteral("ITEM_UID=?"), {key}),
              before);
}

// The stored boundary cannot be read. Showing it calls onUnreadableBoundary once, and a save of
// another field keeps the broken text and its stored east bound unchanged.
TEST_F(RightTest, UnreadableBoundaryIsKeptUntilANewOneIsEntered) {
    const QString broken = QStringLiteral("1,2,1,116.1,39.1,2,116.2,");
    conn().execute(QStringLiteral("insert into DB_PLAN_MINING (ITEM_UID,FAQ_UID,QT_SEQUENCE,"
                                  "ID_MINE_NO,NA_MINE_NAME,NA_AREA_COORDINATE,QT_LONGEAST_START) "
                                  "values ('K',?,1,1,'甲',?,116.1)"),
                   {kZoning, broken});
    PlanMiningRight r;
    int told = 0;
    r.onUnreadableBoundary = [&]() { ++told; };
    show(r, QStringLiteral("K"));
    EXPECT_EQ(told, 1);
    r.setP1DATA(PlanMiningRight::MineName, QStringLiteral("乙"));
    // Passing the existing key makes SAVE_Data update K instead of inserting.
    QString key = QStringLiteral("K");
    ASSERT_TRUE(r.SAVE_Data(key));
    EXPECT_EQ(row(QStringLiteral("DB_PLAN_MINING"),
                  QStringLiteral("NA_MINE_NAME,NA_AREA_COORDINATE,QT_LONGEAST_START"),
                  QStringLiteral("ITEM_UID='K'")),
              QStringLiteral("乙|") + broken + QStringLiteral("|116.1"));
    // Only an entered boundary replaces the unreadable one. The query below needs no where clause,
    // since K is the table's only row.
    r.coords().setText(kRing);
    ASSERT_TRUE(r.SAVE_Data(key));
    EXPECT_EQ(value(QStringLiteral("select NA_AREA_COORDINATE from DB_PLAN_MINING")).toString(),
              kRing);
}

// A readable boundary's box is worked out again at every save, also when
// only another field changed: a stored box that is wrong, or missing, is
// mended by opening the right and saving it.
TEST_F(RightTest, SavingMendsAStaleBoxOfAReadableBoundary) {
    const struct {
        const char* what;
        const char* box; // the four stored values
    } cases[] = {{"wrong box", "1,2,3,4"}, {"no box", "null,null,null,null"}};
    for (const auto& c : cases) {
        conn().execute(QStringLiteral("delete from DB_SETTED_MINING"));
        // The four values are spliced into the SQL text so that "null" becomes SQL Null, not a
        // string.
        conn().execute(QStringLiteral("insert into DB_SETTED_MINING (ITEM_UID,FAQ_UID,QT_SEQUENCE,"
                                      "ID_MINE_NO,NA_MINE_NAME,NA_AREA_COORDINATE,"
                                      "QT_LONGEAST_START,QT_LONGEAST_END,QT_LATNORTH_START,"
                                      "QT_LATNORTH_END) values ('K',?,1,1,'甲',?,%1)")
                           .arg(QString::fromUtf8(c.box)),
                       {kZoning, kRing});
        SettedMiningRight r;
        show(r, QStringLiteral("K"));
        r.setP1DATA(SettedMiningRight::MineName, QStringLiteral("乙"));
        QString key = QStringLiteral("K");
        ASSERT_TRUE(r.SAVE_Data(key)) << c.what;
        // The box is recomputed from kRing in the packed form: 116.10 gives 116.1667, 116.20 gives
        // 116.3333, 39.00 gives 39, and 39.10 gives 39.1667.
        EXPECT_EQ(row(QStringLiteral("DB_SETTED_MINING"),
                      QStringLiteral("NA_MINE_NAME,NA_AREA_COORDINATE,round(QT_LONGEAST_START,4),"
                                     "round(QT_LONGEAST_END,4),round(QT_LATNORTH_START,4),"
                                     "round(QT_LATNORTH_END,4)"),
                      QStringLiteral("ITEM_UID='K'")),
                  QStringLiteral("乙|") + kRing + QStringLiteral("|116.1667|116.3333|39|39.1667"))
            << c.what;
    }
}

// An entered boundary goes through the grid's value rule again at the
// save: what the grid would refuse is not stored, and the message names
// the row.
TEST_F(RightTest, SaveRefusesCoordinatesTheGridWouldRefuse) {
    // The second point is checked at the save with the grid's rule. 1e308 is out of range, abc and
    // 0x1A are not numbers, and only the plain decimal is stored.
    const struct {
        const char* second; // the second point's "x,y"
        const char* says;   // empty: stored
    } cases[] = {{"1e308,39.10", "超出有效范围"},
                 {"abc,39.10", "不是数值"},
                 {"0x1A,39.10", "不是数值"},
                 {"116.20,39.10", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        conn().execute(QStringLiteral("delete from DB_PLAN_MINING"));
        PlanMiningRight r;
        r.Clear_Text();
        r.setP1DATA(PlanMiningRight::MineName, QStringLiteral("甲"));
        r.coords().setText(QStringLiteral("1,4,1,116.10,39.10,2,%1,3,116.20,39.00,4,116.10,"
                                          "39.00,0,0,,1,")
                               .arg(QString::fromUtf8(c.second)));
        script.clear();
        QString key;
        // An empty says text means the save must succeed and leave exactly one row.
        const bool stored = *c.says == 0;
        if (!stored)
            script.expect(QStringLiteral("第2行坐标数据"));
        EXPECT_EQ(r.SAVE_Data(key), stored);
        EXPECT_EQ(count(QStringLiteral("DB_PLAN_MINING")), stored ? 1 : 0);
        if (!stored) {
            // The message starts with the row, 第2行, and goes on with the grid's reason.
            EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("第2行")))
                << script.lastText().toStdString();
            EXPECT_TRUE(script.lastText().contains(QString::fromUtf8(c.says)));
        }
    }
}

// Ticks are set in the order 1 then 0, yet ControlMine lists the names in list order. MapNo keeps
// ten of its fourteen characters. The setting type is stored without its "1、" prefix, and the
// first code, 32014, becomes the main mineral.
TEST_F(RightTest, PlannedRightStoresItsSettingTypeAndMainMineral) {
    PlanMiningRight r;
    r.Clear_Text();
    r.setP1DATA(PlanMiningRight::MineName, QStringLiteral("新矿"));
    r.setP1DATA(PlanMiningRight::Area, QStringLiteral("3"));
    r.setP1DATA(PlanMiningRight::MapNo, QStringLiteral("12345678901234"));
    r.chooseChCBO(0);
    r.takeMinerals({true, QStringLiteral("钨矿、锡矿"), QStringLiteral("32014、32015")});
    r.tickControl(1, true);
    r.tickControl(0, true);
    EXPECT_EQ(r.p1DATA(PlanMiningRight::ControlMine), QStringLiteral("钨矿、锑矿"));
    EXPECT_EQ(r.p1DATA(PlanMiningRight::MapNo), QStringLiteral("1234567890"));
    r.coords().setText(kRing);
    QString key;
    ASSERT_TRUE(r.SAVE_Data(key));
    const QString fields = QStringLiteral(
        "QT_MAIN_MINE,NA_SETTING_TYPE,NA_CONTROL_MINE,QT_DIGINGS_AREA,NA_MAP_NO,ID_MINE_NO");
    EXPECT_EQ(row(QStringLiteral("DB_PLAN_MINING"), fields, QStringLiteral("ITEM_UID=?"), {key}),
              QStringLiteral("32014|空白区新设|钨矿、锑矿|3|1234567890|1"));
    // A rewrite leaves the main mineral to the mineral dialog; no type is Null.
    r.takeMinerals({true, QStringLiteral("铁矿"), QStringLiteral("31100")});
    // Choosing no type stores NA_SETTING_TYPE as Null, while QT_MAIN_MINE keeps 32014.
    r.chooseChCBO(-1);
    ASSERT_TRUE(r.SAVE_Data(key));
    EXPECT_EQ(row(QStringLiteral("DB_PLAN_MINING"),
                  QStringLiteral("QT_MAIN_MINE, NA_SETTING_TYPE is null"),
                  QStringLiteral("ITEM_UID=?"), {key}),
              QStringLiteral("32014|1"));
    PlanMiningRight again;
    show(again, key);
    // A stored area of 3 shows as 3.0, and 12.34567 shows rounded to 12.3457. The first two
    // control ticks come back from the stored names.
    EXPECT_EQ(again.p1DATA(PlanMiningRight::Area), QStringLiteral("3.0"));
    EXPECT_EQ(again.controlTicks(), (std::vector<bool>{true, true, false}));
    // A stored type without its number prefix still selects the entry "3、已设采矿权保留".
    conn().execute(QStringLiteral("update DB_PLAN_MINING set NA_SETTING_TYPE='已设采矿权保留', "
                                  "QT_DIGINGS_AREA=12.34567"));
    show(again, key);
    EXPECT_EQ(again.ChCBOText(), QStringLiteral("3、已设采矿权保留"));
    EXPECT_EQ(again.p1DATA(PlanMiningRight::Area), QStringLiteral("12.3457"));
}

// listRights gives one entry per right of Z1: A's two rows count once and Z2's rows are left out.
// A comes first although B was inserted first.
TEST_F(RightTest, ListAndDeleteKeepToTheZoning) {
    const char* rows[][4] = {{"B", "Z1", "2", "1"},
                             {"A", "Z1", "1", "1"},
                             {"A", "Z1", "1", "2"},
                             {"C", "Z2", "3", "1"},
                             {"A", "Z2", "1", "1"}};
    for (const auto& r : rows)
        conn().execute(QStringLiteral("insert into DB_PLAN_MINING (ITEM_UID,FAQ_UID,QT_SEQUENCE,"
                                      "ID_MINE_NO,NA_MINE_NAME) values (?,?,?,?,?)"),
                       {r[0], r[1], QString::fromLatin1(r[2]).toInt(),
                        QString::fromLatin1(r[3]).toInt(), QStringLiteral("矿") + r[0]});
    const auto list =
        records::rights::listRights(conn(), common::rightTable(common::RightKind::PlannedMining),
                                    QStringLiteral("Z1"), QStringLiteral("NA_MINE_NAME"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].key, QStringLiteral("A"));
    EXPECT_EQ(list[1].text, QStringLiteral("矿B"));
    // deleteRight removes both of A's rows in Z1 but leaves A in Z2, so three of the five rows
    // stay.
    records::rights::deleteRight(conn(), common::rightTable(common::RightKind::PlannedMining),
                                 QStringLiteral("A"), QStringLiteral("Z1"));
    EXPECT_EQ(count(QStringLiteral("DB_PLAN_MINING"), QStringLiteral("ITEM_UID='A'")), 1);
    EXPECT_EQ(count(QStringLiteral("DB_PLAN_MINING")), 3);
}
