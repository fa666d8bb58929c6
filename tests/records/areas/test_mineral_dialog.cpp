// The mineral-species dialog's rows, suggestions, tree picks and checks, and
// the zoning window's hand-over to it.
#include "records/areas/FORMULA_AreaLogic.h"
#include "records/frame/FrmKZLogic.h"

#include "PrintQt.h"

#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

using namespace records::areas;
using platform::ui::Answer;
using platform::ui::MessageScript;
using records::frame::FrmKZLogic;
using records::frame::MineralInput;
using records::frame::MineralResult;

namespace {

// Fixture for the dialog tests. script is declared first, so it is built before zoning and dlg and
// destroyed after them. Through it each test reads the messages shown and queues answers to
// questions. dlg is replaced on every call to open.
struct KzTest : ::testing::Test {
    MessageScript script;
    FORMULA_AreaLogic zoning;
    std::unique_ptr<FrmKZLogic> dlg;

    // Builds a new dialog for each case and destroys the previous one. mode "0" means the main
    // list; any other string means the associated list. otherCodes holds the other list's codes
    // for the cross check. The dictionary is set before Form_Load runs. Class 3 has no minerals,
    // and 油页岩 of class 1 comes after the class 2 rows, which the tree test relies on.
    void open(const QString& codes, const QString& names, const QString& mode,
              const QString& otherCodes = {}) {
        dlg = std::make_unique<FrmKZLogic>(
            MineralInput{codes, names, mode == QStringLiteral("0"), otherCodes});
        dlg->classes = {{1, QStringLiteral("能源矿产")},
                        {2, QStringLiteral("金属矿产")},
                        {3, QStringLiteral("空类")}};
        dlg->minerals = {{1, 10100, QStringLiteral("煤")},
                         {1, 10200, QStringLiteral("石煤")},
                         {2, 31100, QStringLiteral("铁矿")},
                         {2, 32014, QStringLiteral("钨矿")},
                         {1, 10300, QStringLiteral("油页岩")}};
        dlg->Form_Load();
    }
    // Collects the code box of every row. Boxes alternate code and name, so 0-based row r keeps
    // its code in box 2r and its name in box 2r+1. For example, the dialog's third row uses boxes
    // 4 and 5.
    QStringList codes() const {
        QStringList out;
        for (int r = 0; r < FrmKZLogic::kRows; ++r)
            out << dlg->box(2 * r);
        return out;
    }
};

} // namespace

// Returns the codes handed back by the last OK, joined with 、.
const QString& codesOf(const std::unique_ptr<FrmKZLogic>& d) {
    return d->result().codes;
}
// Returns the names handed back by the last OK, in the same order and with the same separator as
// the codes.
const QString& namesOf(const std::unique_ptr<FrmKZLogic>& d) {
    return d->result().names;
}

// The hand-over strings are split on 、 and keep their empty places. So "31100、、32014、" fills rows
// 1 and 3 and leaves rows 2 and 4 empty, and row 3's name lands in box 5. A fresh dialog keeps OK
// disabled until something is edited.
TEST_F(KzTest, RowsFromTheHandOver) {
    open(QStringLiteral("31100、、32014、"), QStringLiteral("铁矿、、钨矿、"), QStringLiteral("0"));
    EXPECT_EQ(dlg->caption, QStringLiteral("主要矿种输入"));
    EXPECT_EQ(codes().mid(0, 4), (QStringList{"31100", "", "32014", ""}));
    EXPECT_EQ(dlg->box(5), QStringLiteral("钨矿"));
    EXPECT_FALSE(dlg->okEnabled);

    // Mode "1" switches the caption to the associated list. Empty input gives ten empty code
    // boxes, one per row.
    open({}, {}, QStringLiteral("1"));
    EXPECT_EQ(dlg->caption, QStringLiteral("共伴生矿种输入"));
    EXPECT_EQ(codes(), QStringList(10, QString()));
}

TEST_F(KzTest, OkHandsBackTheFilledRowsClosedUp) {
    open(QStringLiteral("31100、、32014"), QStringLiteral("铁矿、、钨矿"), QStringLiteral("0"));
    dlg->setBox(0, QString()); // row 1 emptied: rows 3 and ... remain
    dlg->setBox(1, QString());
    dlg->setBox(6, QStringLiteral("10100")); // row 4 without a name
    // Trace: after the edits the rows are empty, empty, 32014/钨矿 and 10100/blank. OK keeps only
    // rows with a code, in order, and joins them, giving "32014、10100". A passing check shows no
    // message.
    dlg->Command1_Click(0);
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(codesOf(dlg), QStringLiteral("32014、10100"));
    // A known code typed without its name brings the dictionary name, so
    // the zoning (which stores the codes of the names) keeps it.
    EXPECT_EQ(namesOf(dlg), QStringLiteral("钨矿、煤"));
    EXPECT_TRUE(dlg->result().changed);
    // applyMinerals with 0 writes the main list: codes into p1DATA(8) and names into ChTXT(0). It
    // also marks the zoning modified.
    zoning.applyMinerals(0, dlg->result());
    EXPECT_EQ(zoning.p1DATA(8), codesOf(dlg));
    EXPECT_EQ(zoning.ChTXT(0), namesOf(dlg));
    EXPECT_TRUE(zoning.Is_Modified());
    // After OK the dialog refills its rows from the result with the gaps closed up, and disables
    // OK again.
    EXPECT_EQ(codes().mid(0, 3), (QStringList{"32014", "10100", ""}));
    EXPECT_FALSE(dlg->okEnabled);

    // Only a name changed: nothing is handed back and the refill shows the old name.
    dlg->setBox(1, QStringLiteral("别名"));
    // After the close-up, row 1 holds 32014/钨矿, so box 1 is that row's name box.
    dlg->Command1_Click(0);
    EXPECT_EQ(namesOf(dlg), QStringLiteral("钨矿、煤"));
    EXPECT_EQ(dlg->box(1), QStringLiteral("钨矿"));
}

TEST_F(KzTest, Checks) {
    struct C {
        const char* name;
        QString mode;
        QString otherCodes;
        std::vector<std::pair<int, QString>> rows; // row (1-based), code
        QString message;
    };
    // Cases hold 1-based rows. Codes are compared after trimming blanks, and the first equal pair
    // in row order is the one reported. Blank-only codes count as empty. A code also found in
    // otherCodes is refused, with wording that depends on which list the dialog edits.
    const std::vector<C> cases = {
        {"equal codes",
         "0",
         "",
         {{2, "31100"}, {5, " 31100 "}},
         QStringLiteral("第2组数据和第5组数据矿种不应相同！")},
        {"first pair named",
         "0",
         "",
         {{1, "1"}, {2, "1"}, {3, "2"}, {4, "2"}},
         QStringLiteral("第1组数据和第2组数据矿种不应相同！")},
        {"blank code is empty", "0", "", {{1, "  "}, {2, "  "}}, QString()},
        {"main against associated",
         "0",
         "10100、31100",
         {{10, "31100"}},
         QStringLiteral("第10组主要矿种数据和共伴生矿种数据矿种不应相同！")},
        {"associated against main",
         "1",
         "32014",
         {{3, "32014"}},
         QStringLiteral("第3组共伴生矿种数据和主要矿种数据矿种不应相同！")},
        {"passes", "0", "10100", {{1, "31100"}}, QString()},
    };
    // Each case opens a fresh dialog and writes row r's code into box 2(r-1). Check_Rows should
    // pass exactly when no message is expected.
    for (const auto& c : cases) {
        open({}, {}, c.mode, c.otherCodes);
        for (const auto& [r, code] : c.rows)
            dlg->setBox(2 * (r - 1), code);
        // Cleared after open so that lastText reflects only Check_Rows. With nothing shown, it
        // equals the empty message of the passing cases.
        script.clear();
        EXPECT_EQ(dlg->Check_Rows(), c.message.isEmpty()) << c.name;
        EXPECT_EQ(script.lastText(), c.message) << c.name;
        if (!c.message.isEmpty()) {
            // Refusals are shown under the title 提示.
            EXPECT_EQ(script.shown().back().title, QStringLiteral("提示")) << c.name;
        }
    }
}

TEST_F(KzTest, SuggestionsTreeAndDelete) {
    open({}, {}, QStringLiteral("0"));
    // With focus on box 1 (row 1's name), typing 煤 lists every dictionary entry whose name
    // contains it, as "code name": 煤 and 石煤, but not 油页岩. Clicking item 1 puts 10200 and 石煤 into
    // row 1 and hides the list.
    dlg->Kn4Data_GotFocus(1);
    dlg->setBox(1, QStringLiteral("煤"));
    EXPECT_TRUE(dlg->listVisible);
    EXPECT_EQ(dlg->listItems, (QStringList{"10100 煤", "10200 石煤"}));
    dlg->List1_Click(1);
    EXPECT_EQ(dlg->box(0), QStringLiteral("10200"));
    EXPECT_EQ(dlg->box(1), QStringLiteral("石煤"));
    EXPECT_FALSE(dlg->listVisible);
    dlg->setBox(2, QStringLiteral("31")); // a code being typed shows no list
    EXPECT_FALSE(dlg->listVisible);

    // Expected nodes in order: 能源矿产, 10100 煤, 10200 石煤, 金属矿产, 31100 铁矿, 32014 钨矿, 空类. That is
    // three class nodes and four minerals; a class without minerals still gets its node.
    const auto nodes = dlg->Init_TreeView2();
    // Class 1 stops at the first row of another class: 油页岩 comes later and is not listed.
    ASSERT_EQ(nodes.size(), 7u);
    EXPECT_EQ(nodes[0].text, QStringLiteral("能源矿产"));
    EXPECT_EQ(nodes[2].text, QStringLiteral("10200 石煤"));
    EXPECT_EQ(nodes[5].text, QStringLiteral("32014 钨矿"));
    EXPECT_EQ(nodes[6].text, QStringLiteral("空类"));

    // The drop button follows focus only onto a row with an entry above it.
    dlg->Kn4Data_GotFocus(4); // row 3, row 2 filled
    EXPECT_EQ(dlg->activeCodeBox, 4);
    dlg->Kn4Data_GotFocus(6); // row 4, row 3 empty
    EXPECT_EQ(dlg->activeCodeBox, 4);
    // With true, the clicked mineral fills the active row's code and name (boxes 4 and 5). With
    // false, as for a class node, the row stays unchanged.
    dlg->TreeView2_NodeClick(QStringLiteral("32014 钨矿"), true);
    EXPECT_EQ(dlg->box(4), QStringLiteral("32014"));
    EXPECT_EQ(dlg->box(5), QStringLiteral("钨矿"));
    dlg->TreeView2_NodeClick(QStringLiteral("能源矿产"), false);
    EXPECT_EQ(dlg->box(4), QStringLiteral("32014"));

    // Clear_Row empties the active row and disables the delete button.
    dlg->Clear_Row();
    EXPECT_TRUE(dlg->box(4).isEmpty());
    EXPECT_FALSE(dlg->deleteEnabled);

    // Leaving with unapplied edits asks; Cancel keeps the dialog.
    script.queue(Answer::Cancel);
    EXPECT_FALSE(dlg->Form_Unload());
    EXPECT_EQ(script.lastText(), QStringLiteral("矿石质量信息已经修改，将不保存，确定要退出吗？"));
    // OK applies the edits, so the next unload closes without asking.
    dlg->Command1_Click(0);
    script.clear();
    EXPECT_TRUE(dlg->Form_Unload());
    EXPECT_TRUE(script.shown().empty());
}

// Twelve entries are handed over, but only ten rows are shown. After row 1 changes and OK is
// pressed, entries 11 and 12 (10010, 10011) are kept after the shown rows. So the result still has
// twelve codes, starting with 20000 and ending with 10011.
TEST_F(KzTest, EntriesBeyondTheTenthAreKept) {
    QStringList c, n;
    for (int i = 0; i < 12; ++i) {
        c << QString::number(10000 + i);
        n << QStringLiteral("矿%1").arg(i);
    }
    open(c.join(QStringLiteral("、")), n.join(QStringLiteral("、")), QStringLiteral("0"));
    dlg->setBox(0, QStringLiteral("20000"));
    dlg->Command1_Click(0);
    EXPECT_EQ(codesOf(dlg).split(QStringLiteral("、")).size(), 12);
    EXPECT_TRUE(codesOf(dlg).startsWith(QStringLiteral("20000、")));
    EXPECT_TRUE(codesOf(dlg).endsWith(QStringLiteral("10011")));
}

// Row 1 holds 32014/钨矿 and each case writes row 2 (boxes 2 and 3). So the names handed back are
// "钨矿、" followed by row 2's name, and an empty name leaves the list ending in 、.
TEST_F(KzTest, EmptyNamesOfKnownCodesAreFilledOnOk) {
    struct C {
        const char* code;
        const char* name;
        const char* handedBack;
    };
    const std::vector<C> cases = {
        {"10100", "", "煤"},           // known code, no name: the dictionary's
        {" 31100 ", "", "铁矿"},       // blanks around the code
        {"99999", "", ""},             // unknown code keeps its empty place
        {"10100", "自定名", "自定名"}, // a typed name stays as typed
        {"101", "", ""},               // only a whole code counts
    };
    for (const auto& c : cases) {
        open(QStringLiteral("32014"), QStringLiteral("钨矿"), QStringLiteral("0"));
        dlg->setBox(2, QString::fromUtf8(c.code));
        dlg->setBox(3, QString::fromUtf8(c.name));
        dlg->Command1_Click(0);
        EXPECT_EQ(namesOf(dlg), QStringLiteral("钨矿、") + QString::fromUtf8(c.handedBack))
            << c.code;
    }
}

// The zoning keeps the main list in p1DATA(8)/ChTXT(0) and the associated list in
// p1DATA(9)/ChTXT(1). Button 0 hands over the main list with mainList true and the associated
// codes as otherCodes; button 1 does the reverse. A default MineralResult leaves the field
// unchanged.
TEST_F(KzTest, TheZoningHandsItsListsOverAndTakesBackOnlyAChange) {
    zoning.setP1DATA(8, QStringLiteral("31100"));
    zoning.setChTXT(0, QStringLiteral("铁矿"));
    zoning.setP1DATA(9, QStringLiteral("10100"));
    zoning.setChTXT(1, QStringLiteral("煤"));
    struct C {
        int button;
        MineralInput expected;
    };
    for (const auto& c :
         {C{0, {"31100", "铁矿", true, "10100"}}, C{1, {"10100", "煤", false, "31100"}}}) {
        MineralInput seen;
        zoning.onMineralDialog = [&](const MineralInput& in) {
            seen = in;
            return MineralResult{}; // closed without an OK
        };
        zoning.CommandCL_Click(c.button);
        EXPECT_EQ(seen.codes, c.expected.codes) << c.button;
        EXPECT_EQ(seen.names, c.expected.names) << c.button;
        EXPECT_EQ(seen.mainList, c.expected.mainList) << c.button;
        EXPECT_EQ(seen.otherCodes, c.expected.otherCodes) << c.button;
        EXPECT_EQ(zoning.p1DATA(8 + c.button), c.expected.codes) << c.button;
    }
    // A result marked changed from button 1 replaces only the associated list; the main list keeps
    // 31100.
    zoning.onMineralDialog = [](const MineralInput&) {
        return MineralResult{true, QStringLiteral("32014"), QStringLiteral("钨矿")};
    };
    zoning.CommandCL_Click(1);
    EXPECT_EQ(zoning.p1DATA(9), QStringLiteral("32014"));
    EXPECT_EQ(zoning.ChTXT(1), QStringLiteral("钨矿"));
    EXPECT_EQ(zoning.p1DATA(8), QStringLiteral("31100"));
}
