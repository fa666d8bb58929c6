// The box rules the right windows share: a date or number box holding only
// blanks is cleared on the save, in every window that has one; anything
// else that is no date or number is refused.
#include "records/exploration/PlanPerambulateLogic.h"
#include "records/exploration/SettedLogic.h"
#include "records/mining/MiningWindowLogic.h"
#include "records/rights/RightFields.h"
#include "tests/support/RightsFixture.h"

using testsupport::kZoning;

namespace {

// Each case says whether the date check and the number check refuse the text. Texts of only blanks
// (empty, one space, two spaces and a tab) pass both checks, so clearing them is left to the save.
// A date with blanks around it still passes as a date but is refused as a number.
TEST(RightBoxRules, DatesAndNumbers) {
    const struct {
        const char* text;
        bool dateRefused;
        bool numberRefused;
    } cases[] = {{"", false, false},           {" ", false, false},  {"  \t", false, false},
                 {"2011-04-20", false, true},  {"3.5", true, false}, {"x", true, true},
                 {" 2011-04-20 ", false, true}};
    for (const auto& c : cases) {
        const QString t = QString::fromUtf8(c.text);
        // The text itself goes into the failure message, so a failing row names its own case.
        EXPECT_EQ(records::rights::dateRefused(t), c.dateRefused) << c.text;
        EXPECT_EQ(records::rights::numberRefused(t), c.numberRefused) << c.text;
    }
}

struct BlankBoxes : testsupport::RightsDb {};

// A stored date and area, then boxes holding one blank: saved without a
// word, the fields cleared.
TEST_F(BlankBoxes, AreClearedInTheWindowsOfExistingRights) {
    using records::exploration::Frm_SETTED_PERAMBULATELogic;
    using records::mining::Frm_SETTED_MININGLogic;
    using records::mining::SettedMiningRight;
    // Each case holds the right's table, its name and area columns, and an edit that writes a date
    // into both validity boxes and an area into the area box of its own window.
    struct Case {
        const char* table;
        const char* name;
        const char* area;
        std::function<void(const QString& date, const QString& area)> edit;
    };
    // Both windows are built before the case array so the edit lambdas can capture them by
    // reference.
    Frm_SETTED_MININGLogic mining;
    Frm_SETTED_PERAMBULATELogic exploration;
    const Case cases[] = {
        {"DB_SETTED_MINING", "NA_MINE_NAME", "QT_DIGINGS_AREA",
         [&](const QString& d, const QString& a) {
             // The mining window's boxes are reached through setted(), while the exploration
             // window takes them directly.
             mining.setted().setP1DATA(SettedMiningRight::ValidFrom, d);
             mining.setted().setP1DATA(SettedMiningRight::ValidTo, d);
             mining.setted().setP1DATA(SettedMiningRight::Area, a);
         }},
        {"DB_SETTED_PERAMBULATE", "NA_ITEM_NAME", "QT_TOTAL_AREA",
         [&](const QString& d, const QString& a) {
             exploration.setP1DATA(Frm_SETTED_PERAMBULATELogic::ValidFrom, d);
             exploration.setP1DATA(Frm_SETTED_PERAMBULATELogic::ValidTo, d);
             exploration.setP1DATA(Frm_SETTED_PERAMBULATELogic::Area, a);
         }},
    };
    // The windows are listed in the same order as the cases, so index i pairs each table with its
    // own window.
    records::frame::RecordFrame* windows[] = {&mining, &exploration};
    for (size_t i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        // Stores right 'K' in the fixture zoning with area 2.5 and both dates, so the save has
        // stored values to clear.
        conn().execute(QStringLiteral("insert into %1 (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,%2,"
                                      "%3,DT_USEFULLIFE_START,DT_USEFULLIFE_END) values "
                                      "('K',?,1,1,'甲',2.5,'2011-04-20','2026-04-20')")
                           .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.name),
                                QString::fromLatin1(c.area)),
                       {kZoning});
        auto& w = *windows[i];
        // Form_Load is called on the concrete window rather than through RecordFrame, hence the
        // branch on the index.
        if (i == 0)
            mining.Form_Load();
        else
            exploration.Form_Load();
        // The loaded window must show the inserted right; otherwise the edits would land on
        // another record.
        ASSERT_EQ(w.currentKey, QStringLiteral("K")) << c.table;
        script.clear();
        // One blank in each date and area box: the save must show no message, leave the window
        // unmodified, and read back null for all three fields.
        c.edit(QStringLiteral(" "), QStringLiteral(" "));
        w.Tool1_ButtonClick(QStringLiteral("SAVE"));
        EXPECT_TRUE(script.shown().empty()) << c.table << script.lastText().toStdString();
        EXPECT_FALSE(w.modified()) << c.table;
        EXPECT_EQ(rowText(QStringLiteral("select DT_USEFULLIFE_START, DT_USEFULLIFE_END, %1 from "
                                         "%2 where ITEM_UID='K'")
                              .arg(QString::fromLatin1(c.area), QString::fromLatin1(c.table))),
                  QStringLiteral("<null>|<null>|<null>"))
            << c.table;

        // Month 13 is no date, so the save must show the start-date error and keep the window
        // modified. The area is passed as an empty string.
        c.edit(QStringLiteral("2011-13-45"), QString());
        // The message is registered with the script before the click that shows it.
        script.expect(QStringLiteral("有效期起填写错误！"));
        w.Tool1_ButtonClick(QStringLiteral("SAVE"));
        EXPECT_EQ(script.lastText(), QStringLiteral("有效期起填写错误！")) << c.table;
        EXPECT_TRUE(w.modified()) << c.table;
    }
}

} // namespace
