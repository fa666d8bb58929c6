// The plan listing with its statistics, the view filter of the check window,
// the project search and the error summary.
#include "CheckFixture.h"

#include "checktool/rules/PlanListing.h"
#include "checktool/ui/CheckReport.h"
#include "checktool/ui/CheckWindowLogic.h"

#include <gtest/gtest.h>

namespace {

using namespace checktool;
using namespace checktest;

// Converts UTF-8 literals so the Chinese field values and expected cells compare as QString.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

// Builds a 32-character key: 'B', then n zero-padded to 31 decimal digits, so uid(2) is 'B'
// followed by thirty zeros and '2'.
QString uid(int n) {
    return QStringLiteral("B%1").arg(n, 31, 10, QLatin1Char('0'));
}

// The zoning is a national planning area with 11001 first, which should set the 11001 flag and
// move the overlap mode from 1 to 2. Rights a and b are inserted out of map-number order, so the
// listing's sorting shows.
TEST(PlanListing, ListsMainRowsAndSumsPlannedMiningBySettingType) {
    CheckFixture fx;
    ASSERT_TRUE(fx.ok());
    Row z = cleanZoning();
    z["NA_AREA_TYPE"] = s("国家规划矿区");
    z["NA_MAIN_MINE"] = s("11001、12001");
    fx.insert(QStringLiteral("DB_FORMULA_AREA_MESS"), z);
    Row a = cleanRight(4, uid(1));
    a["QT_MAIN_MINE"] = QStringLiteral("11001");
    a["QT_DIGINGS_AREA"] = 1.23456;
    a["NA_SETTING_TYPE"] = s("空白区新设");
    a["NA_MAP_NO"] = QStringLiteral("M2");
    Row b = cleanRight(4, uid(2));
    b["QT_MAIN_MINE"] = QStringLiteral("11001");
    b["QT_DIGINGS_AREA"] = 2;
    b["NA_SETTING_TYPE"] = s("已设采矿权整合");
    b["NA_MAP_NO"] = QStringLiteral("M1");
    // Shares b's key but carries mine number 2.
    Row further = cleanRight(4, uid(2));
    further["ID_MINE_NO"] = 2;
    Row noNumber = cleanRight(4, uid(3));
    noNumber["ID_MINE_NO"] = QVariant();
    for (const Row& r : {a, b, further, noNumber})
        fx.insertRight(4, r);
    // A planned exploration right with an empty setting type and a mineral code that has no name;
    // both must still reach the exploration statistics.
    Row e = cleanRight(3, uid(4));
    e["NA_SETTING_TYPE"] = QString();
    e["QT_PERAMBULATE_MINE"] = QStringLiteral("99999");
    fx.insertRight(3, e);

    PlanLists lists;
    // Preset to 1 so the check below proves that loadPlanList itself switches the mode to 2 for
    // this zoning.
    fx.ctx().Overlap_Mode = 1;
    loadPlanList(fx.data(), fx.ctx(), lists);
    EXPECT_TRUE(fx.ctx().Plan_11001_Flag);
    EXPECT_EQ(fx.ctx().Overlap_Mode, 2);
    EXPECT_EQ(fx.ctx().Zoning_Name, s("测试区划"));
    // Only a and b are listed: neither further nor noNumber counts as a main row, so the table has
    // two data rows, not four.
    ASSERT_EQ(lists.results[4].dataRowCount(), 2);
    EXPECT_EQ(lists.results[4].cell(1, ColMapNo), QStringLiteral("M1")); // by map number
    // Row 1 is b (map M1) even though a was inserted first; its key confirms which record landed
    // there.
    EXPECT_EQ(lists.results[4].cell(1, ColKey), uid(2));

    // stats[1] is the planned mining table: a header row, one row per main mineral, then the total
    // row. Areas print with four decimals, so 1.23456 becomes 1.2346. a's blank-ground setting
    // fills columns 4 and 5, b's integration fills columns 12 and 13, and columns 14 and 15 carry
    // 2 rights and 1.2346 + 2 = 3.2346.
    const StatTable& m = lists.stats[1];
    ASSERT_EQ(m.rowCount(), 3);
    const QStringList row = m.rows[1];
    EXPECT_EQ(row[0], QStringLiteral("1"));
    EXPECT_EQ(row[1], s("煤"));
    EXPECT_EQ(row.mid(2, 14), QStringList({"", "", "1", "1.2346", "", "", "", "", "", "", "1", "2",
                                           "2", "3.2346"}));
    // In the total row an unused setting type shows 0 rather than the blank that a mineral row
    // leaves.
    EXPECT_EQ(m.rows[2].mid(0, 6), QStringList({"2", s("合 计"), "0", "0", "1", "1.2346"}));
    EXPECT_EQ(m.rows[2].mid(12, 4), QStringList({"1", "2", "2", "3.2346"}));

    // An empty setting type counts with the kept rights; an unknown code stays.
    const StatTable& x = lists.stats[0];
    // The header, the row for e and the total row make three rows.
    ASSERT_EQ(x.rowCount(), 3);
    EXPECT_EQ(x.rows[1][1], QStringLiteral("99999"));
    EXPECT_EQ(x.rows[1][6], QStringLiteral("1"));
    EXPECT_EQ(x.rows[1][7], QStringLiteral("4"));
}

// Runs through CheckWindowLogic::load rather than loadPlanList, so the same rule reaches the
// window: only a national planning area whose main-mineral list starts with 11001 sets the flag.
TEST(PlanListing, ElevenThousandOneMustLeadTheMainMinerals) {
    struct Case {
        const char* type;
        const char* main;
        bool flag;
    };
    // The second case keeps the mineral order but changes the area type; the third keeps the type
    // but puts 11001 second; either change clears the flag.
    const Case cases[] = {{"国家规划矿区", "11001、12001", true},
                          {"整装勘查区", "11001、12001", false},
                          {"国家规划矿区", "12001、11001", false}};
    for (const Case& c : cases) {
        CheckFixture fx;
        ASSERT_TRUE(fx.ok());
        Row z = cleanZoning();
        z["NA_AREA_TYPE"] = s(c.type);
        z["NA_MAIN_MINE"] = s(c.main);
        fx.insert(QStringLiteral("DB_FORMULA_AREA_MESS"), z);
        CheckWindowLogic logic(fx.data(), fx.ctx());
        logic.load();
        EXPECT_EQ(logic.context().Plan_11001_Flag, c.flag) << c.type << c.main;
        EXPECT_EQ(logic.context().Overlap_Mode, c.flag ? 2 : 1);
        // Popup item 8 is ticked when the mode is 2 and item 7 when it is 1, so the menu mirrors
        // the mode that load chose.
        EXPECT_TRUE(logic.popupTicked(c.flag ? 8 : 7));
    }
}

// A coal planning zoning with three planned exploration rights: one clean,
// one with a warning only (a mineral other than coal), one with an error and
// that warning.
struct ViewFixture {
    CheckFixture fx;
    std::unique_ptr<CheckWindowLogic> logic;
    ViewFixture() {
        Row z = cleanZoning();
        z["NA_AREA_TYPE"] = s("国家规划矿区");
        z["NA_MAIN_MINE"] = QStringLiteral("11001");
        z["DQ_UID"] = QStringLiteral("1");
        z["NA_AREA_COORDINATE"] = QStringLiteral(
            "1,4,114.4200,25.0000,114.5400,25.0000,114.5400,24.4800,114.4200,24.4800,0,0,0,");
        fx.insert(QStringLiteral("DB_FORMULA_AREA_MESS"), z);
        Row clean = cleanRight(3, uid(1));
        // Coal as the exploration mineral keeps this right free of the other-mineral warning that
        // warn and both keep with cleanRight's mineral.
        clean["QT_PERAMBULATE_MINE"] = QStringLiteral("11001");
        clean["NA_MAP_NO"] = QStringLiteral("G1");
        fx.insertRight(3, clean);
        Row warn = cleanRight(3, uid(2));
        warn["NA_MAP_NO"] = QStringLiteral("G2");
        fx.insertRight(3, warn);
        Row both = cleanRight(3, uid(3));
        both["NA_ITEM_NAME"] = QString(); // 4002 is an error
        both["NA_MAP_NO"] = QStringLiteral("G3");
        fx.insertRight(3, both);
        // Built only after every insert, because load reads the rows into its tables.
        logic = std::make_unique<CheckWindowLogic>(fx.data(), fx.ctx());
        logic->load();
    }
};

TEST(CheckView, FiltersKeepUncheckedRowsAndRenumber) {
    ViewFixture v;
    ASSERT_TRUE(v.fx.ok());
    ASSERT_EQ(v.fx.data().Error_Desc_Table[v.fx.data().Find_Err_Desc("4033")].type, s("警告"));
    CheckWindowLogic& l = *v.logic;
    // Before any check every row stays under every filter.
    EXPECT_TRUE(l.choosePopupItem(5));
    EXPECT_EQ(l.table(3).rows[1].height, kRowHeight);
    EXPECT_EQ(l.table(3).rows[3].height, kRowHeight);
    EXPECT_FALSE(l.choosePopupItem(5)); // the ticked item changes nothing

    l.runAllChecks();
    const ResultTable& t = l.table(3);
    EXPECT_EQ(t.cell(2, ColWarnings), QStringLiteral("1"));
    EXPECT_EQ(t.cell(3, ColErrors), QStringLiteral("1"));
    // Only errors: the warning-only row is hidden and the error row loses its
    // own table's warnings from the shown text.
    EXPECT_FALSE(t.rows[1].shown());
    EXPECT_FALSE(t.rows[2].shown());
    ASSERT_TRUE(t.rows[3].shown());
    // Hidden rows are skipped in the sequence column, so the only shown row is numbered 1.
    EXPECT_EQ(t.cell(3, ColSeq), QStringLiteral("1"));
    // The shown text drops this table's coal warning, while the full description column still
    // holds it.
    EXPECT_FALSE(t.cell(3, ColFieldShown).contains(s("煤")));
    EXPECT_TRUE(t.cell(3, ColFieldDescs).contains(s("煤")));
    EXPECT_EQ(l.rowPanelText(), QStringLiteral("0 / 1")); // the clean zoning is hidden

    l.setCurrentTab(3);
    // findItemTexts lists the current tab's shown rows as map number, two spaces, then name; G3's
    // name was cleared, so its entry ends in the two spaces.
    EXPECT_EQ(l.findItemTexts(), QStringList({s("G3  ")}));

    // Item 4 also shows rows that have only warnings, which makes row 2 visible and renumbers rows
    // 2 and 3 as 1 and 2; the panel reads shown / total.
    EXPECT_TRUE(l.choosePopupItem(4));
    EXPECT_TRUE(t.rows[2].shown());
    EXPECT_EQ(t.cell(2, ColSeq), QStringLiteral("1"));
    EXPECT_EQ(t.cell(3, ColSeq), QStringLiteral("2"));
    EXPECT_EQ(l.rowPanelText(), QStringLiteral("2 / 3"));

    // With item 0 the error's code appears in brackets in the shown text.
    EXPECT_TRUE(l.choosePopupItem(0));
    EXPECT_TRUE(t.cell(3, ColFieldShown).contains(QStringLiteral("[4002]")));
    // Item 3 shows every row, the clean one included.
    EXPECT_TRUE(l.choosePopupItem(3));
    EXPECT_TRUE(t.rows[1].shown());
    EXPECT_EQ(l.rowPanelText(), QStringLiteral("3 / 3"));
    // A table without rows keeps its header.
    ASSERT_EQ(l.table(2).dataRowCount(), 0);
    // Row 0 is the header, here the sequence column's title.
    EXPECT_EQ(l.table(2).cell(0, ColSeq), s("序号"));
    l.setCurrentTab(2);
    EXPECT_EQ(l.rowPanelText(), QStringLiteral("0 / 0"));
    l.setCurrentTab(3);

    // Overlap mode items change the mode only.
    EXPECT_FALSE(l.choosePopupItem(8));
    EXPECT_EQ(l.context().Overlap_Mode, 2);
}

// Tab 1 rows are ordered A1 then A2. findRow picks the first row whose name ends the chosen text:
// '金矿' (row 1, map A1) ends 'A2  某某金矿', so row 1 wins over row 2 even though the text names A2. No
// name ends the copper choice, which gives -1.
TEST(CheckView, FindSelectsTheFirstRowWhoseNameEndsTheChoice) {
    CheckFixture fx;
    ASSERT_TRUE(fx.ok());
    fx.insert(QStringLiteral("DB_FORMULA_AREA_MESS"), cleanZoning());
    Row a = cleanRight(1, uid(1));
    a["NA_ITEM_NAME"] = s("金矿");
    a["NA_MAP_NO"] = QStringLiteral("A1");
    Row b = cleanRight(1, uid(2));
    b["NA_ITEM_NAME"] = s("某某金矿");
    b["NA_MAP_NO"] = QStringLiteral("A2");
    fx.insertRight(1, a);
    fx.insertRight(1, b);
    CheckWindowLogic l(fx.data(), fx.ctx());
    l.load();
    l.setCurrentTab(1);
    EXPECT_EQ(l.findRow(s("A2  某某金矿")), 1);
    EXPECT_EQ(l.findRow(s("A9  铜矿")), -1);
}

TEST(ErrorSummary, CountsEveryOccurrenceAndDropsUnseenCodes) {
    ViewFixture v;
    ASSERT_TRUE(v.fx.ok());
    CheckWindowLogic& l = *v.logic;
    // Before any check the summary is only a header and a total row with empty counts.
    EXPECT_FALSE(l.hasFindings());
    std::vector<QStringList> none = buildErrorSummary(l.data(), l.lists());
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(none[1], QStringList({s("合计"), "", "", "", "", ""}));

    l.runAllChecks();
    l.choosePopupItem(5); // hidden rows still count
    EXPECT_TRUE(l.hasFindings());
    // One row per code found: 4002 once as an error, with '-' in the warning column; 4033 twice as
    // a warning, on rows 2 and 3; then totals of 1 and 2.
    const auto rows = buildErrorSummary(l.data(), l.lists());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1][0], QStringLiteral("4002"));
    EXPECT_EQ(rows[1].mid(4), QStringList({"1", "-"}));
    EXPECT_EQ(rows[2][0], QStringLiteral("4033"));
    EXPECT_EQ(rows[2].mid(4), QStringList({"-", "2"}));
    EXPECT_EQ(rows[3], QStringList({s("合计"), "", "", "", "1", "2"}));
}

TEST(ErrorCatalogue, FindByTheBeginningOfTheCode) {
    CheckFixture fx;
    ASSERT_TRUE(fx.ok());
    const auto rows = buildErrorCatalogue(fx.data());
    // The catalogue is a header row plus one row per entry of Error_Desc_Table.
    ASSERT_EQ(rows.size(), fx.data().Error_Desc_Table.size() + 1);
    // findCatalogueRow matches the start of the code after trimming spaces, so '20' finds a 2001
    // row and '  4001 ' finds 4001; a prefix that no code has, or an empty text, gives -1.
    const int r20 = findCatalogueRow(rows, QStringLiteral("20"));
    ASSERT_GT(r20, 0);
    EXPECT_EQ(rows[r20][1], QStringLiteral("2001"));
    EXPECT_EQ(rows[findCatalogueRow(rows, QStringLiteral("  4001 "))][1], QStringLiteral("4001"));
    EXPECT_EQ(findCatalogueRow(rows, QStringLiteral("9")), -1);
    EXPECT_EQ(findCatalogueRow(rows, QString()), -1);
}

} // namespace
