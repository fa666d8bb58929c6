// The mineral dialogs of the mining rights against a real plan database:
// the row checks and their messages, the rewrite of a right's rows (closed
// up, all or nothing, only this right of this zoning), the hand-back, the
// controlled-mineral warning and the row editing rules.
#include "records/minerals/MineralDialogLogic.h"

#include "MineralFixture.h"

#include "common/Dict.h"
#include "tests/support/TestSupport.h"

using namespace records::minerals;
using namespace minerals_test;
using platform::ui::Answer;
using Col = MineralDialogLogic::Col;

namespace {

// Fixture for the mining dialogs. Its rows always carry sequence 7, and each test reads them back
// through the mining columns.
struct MineralTest : MineralDb {
    // Inserts one row of the right. The type is set only when the code is non-zero, so a main row
    // written with code 0 has no type. An empty unit is stored as NULL, and only row 1, the main
    // row, carries the name 矿山.
    void addRow(const QString& table, const QString& faq, int no, const QVariant& code,
                const QVariant& metal = {}, const QString& unit = {}) {
        conn().execute(QStringLiteral("insert into %1 (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,"
                                      "QT_MAIN_MINE,NA_MINE_TYPE,NA_RESOURCE_RESERVES1,"
                                      "NA_RESERVES_UNIT1,NA_MINE_NAME) values (?,?,7,?,?,?,?,?,?)")
                           .arg(table),
                       {kRight, faq, no, code,
                        code.toInt() != 0 ? QVariant(QStringLiteral("主要矿产")) : QVariant(),
                        metal, unit.isEmpty() ? QVariant() : QVariant(unit),
                        no == 1 ? QVariant(QStringLiteral("矿山")) : QVariant()});
    }
    // Builds the dialog for sequence 7 and forwards any extra constructor arguments, such as the
    // planned dialog's right type. The test dictionaries are installed before Form_Load, so the
    // load already runs against them.
    template <class D, class... A> std::unique_ptr<D> open(A&&... extra) {
        auto d = std::make_unique<D>(conn(), MineralDialogInput{kRight, kZoning, 7},
                                     std::forward<A>(extra)...);
        useTestDictionaries(*d);
        d->Form_Load();
        return d;
    }
    // Fills one row as the user would: pick from the name list, type, quantities.
    static void fill(MineralDialogLogic& d, int r, const QString& name, const QString& type,
                     const QString& metal = {}, const QString& ore = {}) {
        // Row focus comes first so that the name search and the list click below act on row r.
        d.rowFocus(r);
        d.setText(r, Col::Name, name);
        // An ASSERT inside this void helper only returns from the helper. The calling test goes
        // on, with the failing name printed.
        ASSERT_FALSE(d.lists[0].isEmpty()) << name.toStdString();
        // Takes the first entry of the name list, which also fills the code and any single unit of
        // that mineral.
        d.List1_Click(0, 0);
        d.setText(r, Col::Type, type);
        // Quantities are typed only when given, so an empty argument leaves the box as the pick
        // left it.
        if (!metal.isEmpty())
            d.setText(r, Col::Metal, metal);
        if (!ore.isEmpty())
            d.setText(r, Col::Ore, ore);
    }
    // Each stored row comes back as its fields joined by "|". A NULL shows as empty and a zero
    // quantity as 0, as in "2|32015|共生矿产|2.5|吨|0|万吨|7|". The zoning defaults to kZoning.
    QVariantList stored(const QString& table, const QString& faq = kZoning) {
        return MineralDb::stored(table,
                                 QStringLiteral("ID_MINE_NO,QT_MAIN_MINE,NA_MINE_TYPE,"
                                                "NA_RESOURCE_RESERVES1,NA_RESERVES_UNIT1,"
                                                "NA_RESOURCE_RESERVES2,NA_RESERVES_UNIT2,"
                                                "QT_SEQUENCE,NA_MINE_NAME"),
                                 faq);
    }
};

} // namespace

// Each case starts from a fresh dialog on a main row with code 0. The check must refuse, and the
// last message must be that case's text under the title 提示.
TEST_F(MineralTest, CheckRefusesWithTheRowsMessage) {
    struct Case {
        const char* what;
        std::function<void(MineralDialogLogic&)> edit;
        const char* message;
    } cases[] = {
        {"unit without mineral",
         [](MineralDialogLogic& d) { d.setText(0, Col::MetalUnit, QStringLiteral("吨")); },
         "请将第1组数据填写完整！"},
        {"mineral without type",
         [](MineralDialogLogic& d) {
             // Row 1 is complete. Row 2 gets a code but no type, so the message names group 2.
             fill(d, 0, QStringLiteral("钨"), QStringLiteral("主要矿产"));
             d.setText(1, Col::Code, QStringLiteral("31100"));
         },
         "请将第2组数据填写完整！"},
        {"metal without unit",
         [](MineralDialogLogic& d) {
             // Iron's only metal unit is empty (see UnitRuleTypeOrderAndFocusGuard), so a metal
             // quantity of 5 has no unit to go with.
             fill(d, 0, QStringLiteral("铁"), QStringLiteral("主要矿产"), QStringLiteral("5"));
         },
         "第1组数据金属量不必填写！"},
        {"ore without unit",
         [](MineralDialogLogic& d) {
             // Tungsten's pick supplies an ore unit, which is then emptied so that the ore
             // quantity 5 stands alone.
             fill(d, 0, QStringLiteral("钨"), QStringLiteral("主要矿产"), {}, QStringLiteral("5"));
             d.setText(0, Col::OreUnit, QString());
         },
         "第1组数据矿石量不必填写！"},
        {"metal not a number",
         [](MineralDialogLogic& d) {
             fill(d, 0, QStringLiteral("钨"), QStringLiteral("主要矿产"), QStringLiteral("abc"));
         },
         "第1组数据金属量非数值型数据！"},
        {"ore beyond any number",
         [](MineralDialogLogic& d) {
             // "1e999" overflows a double and is refused as not a number. The empty row 2 between
             // the two filled rows is skipped, not reported.
             fill(d, 0, QStringLiteral("铁"), QStringLiteral("主要矿产"));
             fill(d, 2, QStringLiteral("钨"), QStringLiteral("共生矿产"), {},
                  QStringLiteral("1e999"));
         },
         "第3组数据矿石量非数值型数据！"},
        {"same mineral twice",
         [](MineralDialogLogic& d) {
             // Rows 1 and 4 hold the same mineral under different types. The message names both
             // groups, so types do not make a repeat acceptable.
             fill(d, 0, QStringLiteral("钨"), QStringLiteral("主要矿产"));
             fill(d, 1, QStringLiteral("锡"), QStringLiteral("共生矿产"));
             fill(d, 3, QStringLiteral("钨"), QStringLiteral("伴生矿产"));
         },
         "第1组数据和第4组数据开采主矿种不应相同！"},
    };
    addRow(QStringLiteral("DB_SETTED_MINING"), kZoning, 1, 0);
    for (const auto& c : cases) {
        auto d = open<FrmKszlCK1Logic>();
        c.edit(*d);
        // Clearing first makes lastText reflect only what the check itself shows.
        script.clear();
        script.expect(QString::fromUtf8(c.message));
        EXPECT_FALSE(d->Check_MineRows()) << c.what;
        EXPECT_EQ(script.lastText(), QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(script.shown().back().title, QStringLiteral("提示"));
    }
    // The refused quantity is emptied and the dialog still has something to save.
    auto d = open<FrmKszlCK1Logic>();
    // In this dialog the refused metal quantity is emptied and the dialog stays dirty. The
    // exploration dialog instead leaves such a quantity in its box.
    fill(*d, 0, QStringLiteral("铁"), QStringLiteral("主要矿产"), QStringLiteral("5"));
    script.expect(QStringLiteral("第1组数据金属量不必填写！"));
    d->Check_MineRows();
    EXPECT_TRUE(d->text(0, Col::Metal).isEmpty());
    EXPECT_TRUE(d->saveEnabled);
}

TEST_F(MineralTest, SaveClosesUpTheRowsAndHandsBack) {
    addRow(QStringLiteral("DB_SETTED_MINING"), kZoning, 1, 10100);
    addRow(QStringLiteral("DB_SETTED_MINING"), kZoning, 2, 10100);
    auto d = open<FrmKszlCK1Logic>();
    EXPECT_TRUE(d->clearEnabled);
    // Both stored rows are cleared, the second before the first, as in the exploration test.
    d->rowFocus(1);
    d->Clear_MineRow();
    d->rowFocus(0);
    d->Clear_MineRow();
    // The ore quantity 512 takes the default ore unit 万吨 (ten thousand tonnes), which shows up in
    // the stored row.
    fill(*d, 0, QStringLiteral("钨"), QStringLiteral("主要矿产"), QStringLiteral("4860"),
         QStringLiteral("512"));
    fill(*d, 1, QStringLiteral("锡"), QStringLiteral("共生矿产"), QStringLiteral("2.5"));
    // Tin offers two units and fills none, so the unit is typed by hand.
    d->setText(1, Col::MetalUnit, QStringLiteral("吨"));
    // Row 3 left empty, row 4 filled: stored as the third row.
    d->setText(3, Col::Code, QStringLiteral("31100"));
    d->setText(3, Col::Name, QStringLiteral("铁矿"));
    d->setText(3, Col::Type, QStringLiteral("伴生矿产"));
    d->setText(3, Col::Ore, QStringLiteral("12.5"));
    // Argument 0 saves; argument 2, in LeavingWithUnsavedRowsAsks, leaves the dialog.
    d->Command1_Click(0);
    EXPECT_TRUE(script.shown().empty()) << script.lastText().toStdString();
    // The empty row 3 is closed up, so row 4 is stored as ID_MINE_NO 3. An empty metal is stored
    // as 0 with an empty unit, and only row 1 keeps the name 矿山.
    EXPECT_EQ(
        stored(QStringLiteral("DB_SETTED_MINING")),
        (QVariantList{"1|32014|主要矿产|4860|吨(WO3)|512|万吨|7|矿山",
                      "2|32015|共生矿产|2.5|吨|0|万吨|7|", "3|31100|伴生矿产|0||12.5|万吨|7|"}));
    // Names are handed back for every row, joined by 、, but this dialog hands back only the main
    // row's code. The planned dialog hands back all codes.
    EXPECT_EQ(d->handBack().names, QStringLiteral("钨矿、锡矿、铁矿"));
    EXPECT_EQ(d->handBack().codes, QStringLiteral("32014"));
    // Reloaded closed up, quantities in their display form.
    EXPECT_EQ(d->text(1, Col::Metal), QStringLiteral("2.50"));
    EXPECT_EQ(d->text(2, Col::Code), QStringLiteral("31100"));
    EXPECT_EQ(d->text(2, Col::Metal), QString());
    // A fresh reload counts as unchanged, so save is disabled.
    EXPECT_FALSE(d->saveEnabled);
}

// The right's type is passed to the constructor. Only types 1 and 2 warn about the controlled
// codes 32014 in row 2 and 52501 in row 4.
TEST_F(MineralTest, PlannedDialogHandsBackEveryCodeAndWarnsOnlyForNewRights) {
    struct Case {
        const char* type;
        int warnings;
    } cases[] = {{"1、空白区新设", 2}, {"2、探矿权转采矿权", 2}, {"3、已设采矿权保留", 0}, {"", 0}};
    for (const auto& c : cases) {
        // Emptying the table makes each case start from one main row with code 0.
        conn().execute(QStringLiteral("delete from DB_PLAN_MINING"));
        addRow(QStringLiteral("DB_PLAN_MINING"), kZoning, 1, 0);
        auto d = open<FrmKszlCK2Logic>(QString::fromUtf8(c.type));
        fill(*d, 0, QStringLiteral("铁"), QStringLiteral("主要矿产"));
        fill(*d, 1, QStringLiteral("钨"), QStringLiteral("共生矿产"));
        fill(*d, 2, QStringLiteral("锡"), QStringLiteral("共生矿产"));
        // Row 4 has a code and a type but no name. It still takes a slot in the names hand-back,
        // which therefore ends in a bare 、.
        d->setText(3, Col::Code, QStringLiteral("52501"));
        d->setText(3, Col::Type, QStringLiteral("伴生矿产"));
        script.clear();
        if (c.warnings) {
            script.expect(QStringLiteral("第2组开采主矿种数据不应为控制矿种！"));
            script.expect(QStringLiteral("第4组开采主矿种数据不应为控制矿种！"));
        }
        d->Command1_Click(0);
        // ASSERT stops the case before shown() is indexed when the count is wrong.
        ASSERT_EQ(static_cast<int>(script.shown().size()), c.warnings) << c.type;
        if (c.warnings) {
            EXPECT_EQ(script.shown()[0].text,
                      QStringLiteral("第2组开采主矿种数据不应为控制矿种！"));
            EXPECT_EQ(script.shown()[1].text,
                      QStringLiteral("第4组开采主矿种数据不应为控制矿种！"));
            EXPECT_EQ(script.shown()[0].title, QStringLiteral("警告"));
        }
        // The warnings do not stop the save: all four rows are written for every type.
        EXPECT_EQ(stored(QStringLiteral("DB_PLAN_MINING")).size(), 4) << c.type;
        EXPECT_EQ(d->handBack().codes, QStringLiteral("31100、32014、32015、52501"));
        EXPECT_EQ(d->handBack().names, QStringLiteral("铁矿、钨矿、锡矿、"));
    }
}

// A code counts only as a whole entry of the 、-separated text. Surrounding spaces are ignored, so
// " 52501 " matches. Partial codes ("5250", "2014") and "32014," do not match.
TEST(ControlledMineral, ExactCodesOnly) {
    const QString list = QString::fromLatin1(common::kControlMineCodes);
    struct Case {
        const char* codes;
        bool controlled;
    } cases[] = {{"32014", true}, {" 52501 ", true},      {"5250", false},  {"2014", false},
                 {"", false},     {"31100、32014", true}, {"31100", false}, {"32014,", false}};
    for (const auto& c : cases)
        EXPECT_EQ(isControlledMineral(QString::fromUtf8(c.codes), list), c.controlled) << c.codes;
}

// Clearing every row keeps row 1 as a reset main row. It has code 0, no type, zero quantities and
// its name 矿山, while row 2 is deleted.
TEST_F(MineralTest, EmptyDialogResetsTheMainRowAndEmptiesTheHandBack) {
    addRow(QStringLiteral("DB_PLAN_MINING"), kZoning, 1, 32014, 5.0, QStringLiteral("吨"));
    addRow(QStringLiteral("DB_PLAN_MINING"), kZoning, 2, 32015);
    auto d = open<FrmKszlCK2Logic>(QString());
    for (int r : {1, 0}) {
        d->rowFocus(r);
        d->Clear_MineRow();
    }
    d->Command1_Click(0);
    EXPECT_EQ(stored(QStringLiteral("DB_PLAN_MINING")), (QVariantList{"1|0||0||0||7|矿山"}));
    EXPECT_TRUE(d->handBack().saved);
    EXPECT_TRUE(d->handBack().names.isEmpty());
    EXPECT_TRUE(d->handBack().codes.isEmpty());
    EXPECT_EQ(d->text(0, Col::Code), QString()); // a stored 0 is no mineral
}

// The right has the same item key in kZoning and kOther. A save must rewrite only the kZoning
// rows.
TEST_F(MineralTest, RewriteTouchesOnlyThisRightOfThisZoningAndIsAllOrNothing) {
    addRow(QStringLiteral("DB_SETTED_MINING"), kZoning, 1, 32014);
    addRow(QStringLiteral("DB_SETTED_MINING"), kZoning, 2, 32015);
    // The same key in another zoning (a copied file, an import) is left alone.
    addRow(QStringLiteral("DB_SETTED_MINING"), kOther, 1, 31100);
    addRow(QStringLiteral("DB_SETTED_MINING"), kOther, 2, 10100);
    const QVariantList before = stored(QStringLiteral("DB_SETTED_MINING"));
    const QVariantList other = stored(QStringLiteral("DB_SETTED_MINING"), kOther);
    auto d = open<FrmKszlCK1Logic>();
    // A unit longer than its column is refused by the row: nothing is written.
    d->rowFocus(1);
    // A 60-character unit is longer than its column. The database refuses it, and the save reports
    // a message starting with 错误代码: .
    d->setText(1, Col::MetalUnit, QString(60, QLatin1Char('x')));
    d->setText(1, Col::Metal, QStringLiteral("3"));
    script.expect(QStringLiteral("错误代码: "));
    d->Command1_Click(0);
    ASSERT_FALSE(script.shown().empty());
    EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("错误代码: ")));
    // Not even the valid row 1 is rewritten, so the rows compare equal to the snapshot.
    EXPECT_EQ(stored(QStringLiteral("DB_SETTED_MINING")), before);
    // The failed save leaves the dialog dirty and hands nothing back.
    EXPECT_TRUE(d->saveEnabled);
    EXPECT_FALSE(d->handBack().saved);
    // A good save rewrites this zoning's right only.
    d->setText(1, Col::MetalUnit, QStringLiteral("吨"));
    script.clear();
    d->Command1_Click(0);
    EXPECT_TRUE(script.shown().empty()) << script.lastText().toStdString();
    // After the unit is corrected, the kZoning right holds its two rows and the kOther rows are
    // unchanged.
    EXPECT_EQ(stored(QStringLiteral("DB_SETTED_MINING")).size(), 2);
    EXPECT_EQ(stored(QStringLiteral("DB_SETTED_MINING"), kOther), other);
}

// The recreated table lacks the type and quantity columns, so the load fails.
TEST_F(MineralTest, RowsThatCannotBeReadAreNeverOverwritten) {
    // A right table without the type column: its rows cannot be read.
    conn().execute(QStringLiteral("drop table DB_SETTED_MINING"));
    conn().execute(QStringLiteral("create table DB_SETTED_MINING (ITEM_UID VARCHAR(32), FAQ_UID "
                                  "VARCHAR(32), QT_SEQUENCE INTEGER, ID_MINE_NO SMALLINT, "
                                  "QT_MAIN_MINE INTEGER, NA_MINE_NAME VARCHAR(255))"));
    conn().execute(QStringLiteral("insert into DB_SETTED_MINING values (?,?,7,1,32014,'x')"),
                   {kRight, kZoning});
    conn().execute(QStringLiteral("insert into DB_SETTED_MINING values (?,?,7,2,32015,null)"),
                   {kRight, kZoning});
    // The load reports the failure and sets readFailed. The save then refuses with a second
    // message, and both rows stay in the table.
    script.expect(QStringLiteral("矿种数据读取失败，不能修改："));
    auto d = open<FrmKszlCK1Logic>();
    EXPECT_TRUE(d->readFailed);
    ASSERT_FALSE(script.shown().empty());
    script.expect(QStringLiteral("矿种数据未能读出，不能保存！"));
    d->Command1_Click(0);
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from DB_SETTED_MINING")).toInt(), 2);
    EXPECT_FALSE(d->handBack().saved);
}

// Twelve rows are stored, and only the first ten fit on the screen.
TEST_F(MineralTest, LoadShowsTenRowsAndKeepsTheRest) {
    for (int no = 1; no <= 12; ++no)
        addRow(QStringLiteral("DB_PLAN_MINING"), kZoning, no, 10000 + no,
               no == 2 ? QVariant(2.5) : QVariant(0.0), QStringLiteral("吨"));
    auto d = open<FrmKszlCK2Logic>(QString());
    // Row 2's 2.5 shows as "2.50", a 0 shows as empty, and row 10 shows code 10010.
    EXPECT_EQ(d->text(1, Col::Metal), QStringLiteral("2.50"));
    EXPECT_EQ(d->text(2, Col::Metal), QString());
    EXPECT_EQ(d->text(9, Col::Code), QStringLiteral("10010"));
    EXPECT_FALSE(d->saveEnabled);
    // One edit and a save still leave all twelve rows stored, including the two that were never
    // shown.
    d->setText(1, Col::Metal, QStringLiteral("3"));
    d->Command1_Click(0);
    // Rows past the tenth were not on the screen and are not lost.
    EXPECT_EQ(stored(QStringLiteral("DB_PLAN_MINING")).size(), 12);
}

TEST_F(MineralTest, UnitRuleTypeOrderAndFocusGuard) {
    addRow(QStringLiteral("DB_SETTED_MINING"), kZoning, 1, 0);
    auto d = open<FrmKszlCK1Logic>();
    // One unit: filled and offered; two: offered, left for the user; one
    // empty unit: hidden, emptied and the quantity locked.
    struct Case {
        const char* name;
        bool shown;
        const char* unit;
        bool qty;
    } cases[] = {
        {"钨", true, "吨(WO3)", true}, {"锡", true, "吨(WO3)", true}, {"铁", false, "", false}};
    d->rowFocus(0);
    for (const auto& c : cases) {
        d->setText(0, Col::Name, QString::fromUtf8(c.name));
        d->List1_Click(0, 0);
        EXPECT_EQ(d->metalButtonShown, c.shown) << c.name;
        EXPECT_EQ(d->text(0, Col::MetalUnit), QString::fromUtf8(c.unit)) << c.name;
        EXPECT_EQ(d->quantityEnabled(0, Col::Metal), c.qty) << c.name;
    }
    // Types never rise down the rows; an empty type above is asked for.
    d->Command4_Click();
    EXPECT_EQ(d->lists[2].size(), 3);
    d->List1_Click(2, 1); // 共生矿产
    d->rowFocus(1);
    // Row 2's list starts at row 1's type, so it drops 主要矿产.
    d->Command4_Click();
    EXPECT_EQ(d->lists[2], (QStringList{"共生矿产", "伴生矿产"}));
    // Row index 3 cannot take the focus while row index 1 has no mineral, so activeRow stays 1.
    d->rowFocus(3); // row 3 has no mineral: the buttons stay on row 2
    EXPECT_EQ(d->activeRow, 1);
    // Row index 1 now has a code but no type. Asking for types on row index 2 names it as 【 2】
    // (the number padded with a space), and no list opens.
    d->setText(1, Col::Code, QStringLiteral("32014"));
    d->rowFocus(2);
    script.clear();
    script.expect(QStringLiteral("请先指定序号为【 2】的矿产类型！"));
    d->Command4_Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("请先指定序号为【 2】的矿产类型！"));
    EXPECT_FALSE(d->listShown[2]);
    // A text beginning with a number searches nothing.
    d->setText(2, Col::Name, QStringLiteral("3钨"));
    EXPECT_FALSE(d->listShown[0]);
    // The tree: classes with their minerals; a class node picks nothing.
    d->Command2_Click();
    // The tree holds six nodes. Mineral nodes read as code, a space and the name, as in "10100 煤".
    const auto nodes = d->Init_TreeView2();
    ASSERT_EQ(nodes.size(), 6u);
    EXPECT_EQ(nodes[1].text, QStringLiteral("10100 煤"));
    // Node 0 is a class and fills nothing. Node 5 puts iron into the active row index 2.
    d->TreeView2_NodeClick(0);
    EXPECT_EQ(d->text(2, Col::Code), QString());
    d->TreeView2_NodeClick(5);
    EXPECT_EQ(d->text(2, Col::Code), QStringLiteral("31100"));
    EXPECT_EQ(d->text(2, Col::Name), QStringLiteral("铁矿"));
}

TEST_F(MineralTest, LeavingWithUnsavedRowsAsks) {
    addRow(QStringLiteral("DB_SETTED_MINING"), kZoning, 1, 0);
    auto d = open<FrmKszlCK1Logic>();
    bool closed = false;
    // onClose records whether the dialog closed.
    d->onClose = [&]() { closed = true; };
    // With nothing changed, leaving closes the dialog without asking.
    d->Command1_Click(2);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(script.shown().empty());
    closed = false;
    // Filling the first row from outside counts as an unsaved change.
    d->prefillFirstRow(QStringLiteral("32014"), QStringLiteral("钨矿"), QStringLiteral("主要矿产"),
                       QStringLiteral("吨(WO3)"));
    EXPECT_EQ(d->text(0, Col::Type), QStringLiteral("主要矿产"));
    // The queued answers are consumed by the exit question: Cancel keeps the dialog open and Ok
    // closes it.
    script.queue(Answer::Cancel);
    d->Command1_Click(2);
    EXPECT_FALSE(closed);
    EXPECT_EQ(script.lastText(), QStringLiteral("矿石质量信息已经修改，将不保存，确定要退出吗？"));
    script.queue(Answer::Ok);
    d->Command1_Click(2);
    EXPECT_TRUE(closed);
}
