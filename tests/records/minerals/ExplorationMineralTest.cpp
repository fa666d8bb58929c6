// The mineral dialogs of the exploration rights against a real plan
// database: the checks and messages where they differ from the mining
// dialogs, the rewrite and hand-back of every code, the quantity that a
// mineral without unit would leave stuck, a reset main row that must not
// come back as the mineral "0", and the sequence new rows take.
#include "records/minerals/MineralDialogLogic.h"

#include "MineralFixture.h"

#include <functional>

using namespace records::minerals;
using namespace minerals_test;
using Col = MineralDialogLogic::Col;

namespace {

const QString kSetted = QStringLiteral("DB_SETTED_PERAMBULATE");
const QString kPlan = QStringLiteral("DB_PLAN_PERAMBULATE");
const QString kSettedFields =
    QStringLiteral("ID_MINE_NO,QT_PERAMBULATE_MINE,NA_RESOURCE_RESERVES1,NA_RESERVES_UNIT1,"
                   "NA_RESOURCE_RESERVES2,NA_RESERVES_UNIT2,QT_SEQUENCE,NA_ITEM_NAME");
const QString kPlanFields =
    QStringLiteral("ID_MINE_NO,QT_PERAMBULATE_MINE,QT_SEQUENCE,NA_ITEM_NAME");

struct ExplorationMinerals : MineralDb {
    // A row of the right; the main row carries the right's own fields.
    void addRow(const QString& table, int no, const QVariant& code, const QVariant& seq = 7) {
        conn().execute(QStringLiteral("insert into %1 (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,"
                                      "QT_PERAMBULATE_MINE,NA_ITEM_NAME) values (?,?,?,?,?,?)")
                           .arg(table),
                       {kRight, kZoning, seq, no, code,
                        no == 1 ? QVariant(QStringLiteral("区块")) : QVariant()});
    }
    template <class D> std::unique_ptr<D> open(int seq = 7) {
        auto d = std::make_unique<D>(conn(), MineralDialogInput{kRight, kZoning, seq});
        useTestDictionaries(*d);
        d->Form_Load();
        return d;
    }
    // Chooses a mineral for the row from the name list, as the user does.
    static void pick(MineralDialogLogic& d, int r, const QString& name) {
        d.rowFocus(r, Col::Name);
        d.setText(r, Col::Name, name);
        ASSERT_FALSE(d.lists[0].isEmpty()) << name.toStdString();
        d.List1_Click(0, 0);
    }
};

using Edit = std::function<void(MineralDialogLogic&)>;

} // namespace

TEST_F(ExplorationMinerals, ChecksAndTheirMessages) {
    struct Case {
        const char* what;
        bool planned; // FrmKszl2, else FrmKszl
        Edit edit;
        const char* message; // "" when the check passes
    } cases[] = {
        {"unit without mineral", false,
         [](MineralDialogLogic& d) { d.setText(0, Col::MetalUnit, QStringLiteral("吨")); },
         "请将第1组数据填写完整！"},
        {"a blank in a quantity counts", false,
         [](MineralDialogLogic& d) {
             pick(d, 0, QStringLiteral("钨"));
             d.setText(1, Col::Metal, QStringLiteral(" "));
         },
         "请将第2组数据填写完整！"},
        {"no type needed", false, [](MineralDialogLogic& d) { pick(d, 0, QStringLiteral("煤")); },
         ""},
        {"metal without unit", false,
         [](MineralDialogLogic& d) {
             pick(d, 0, QStringLiteral("锡")); // two units: none chosen
             d.setText(0, Col::Metal, QStringLiteral("5"));
         },
         "第1组数据金属量不必填写！"},
        {"both faults: metal first", false,
         [](MineralDialogLogic& d) {
             pick(d, 0, QStringLiteral("锡"));
             d.setText(0, Col::Metal, QStringLiteral("5"));
             d.setText(0, Col::Ore, QStringLiteral("6"));
             d.setText(0, Col::OreUnit, QString());
         },
         "第1组数据金属量不必填写！"},
        {"ore without unit", false,
         [](MineralDialogLogic& d) {
             pick(d, 0, QStringLiteral("钨"));
             d.setText(0, Col::Ore, QStringLiteral("6"));
             d.setText(0, Col::OreUnit, QString());
         },
         "第1组数据矿石量不必填写！"},
        {"same mineral twice", false,
         [](MineralDialogLogic& d) {
             pick(d, 0, QStringLiteral("钨"));
             pick(d, 1, QStringLiteral("锡"));
             pick(d, 2, QStringLiteral("煤"));
             pick(d, 3, QStringLiteral("铁"));
             pick(d, 4, QStringLiteral("锡"));
         },
         "第2组数据和第5组数据勘查主矿种不应相同！"},
        {"planned: same mineral twice", true,
         [](MineralDialogLogic& d) {
             pick(d, 0, QStringLiteral("钨"));
             pick(d, 1, QStringLiteral("锡"));
             pick(d, 2, QStringLiteral("煤"));
             pick(d, 3, QStringLiteral("铁"));
             pick(d, 4, QStringLiteral("锡"));
         },
         "第2组数据和第5组数据勘查矿种不应相同！"},
        {"planned: a name alone passes", true,
         [](MineralDialogLogic& d) { d.setText(1, Col::Name, QStringLiteral("无此矿")); }, ""},
    };
    addRow(kSetted, 1, 0);
    addRow(kPlan, 1, 0);
    for (const auto& c : cases) {
        std::unique_ptr<MineralDialogLogic> d;
        if (c.planned)
            d = open<FrmKszl2Logic>();
        else
            d = open<FrmKszlLogic>();
        c.edit(*d);
        script.clear();
        const QString message = QString::fromUtf8(c.message);
        if (!message.isEmpty())
            script.expect(message);
        EXPECT_EQ(d->Check_MineRows(), message.isEmpty()) << c.what;
        if (message.isEmpty()) {
            EXPECT_TRUE(script.shown().empty()) << c.what;
        } else {
            EXPECT_EQ(script.lastText(), message) << c.what;
            EXPECT_EQ(script.shown().back().title, QStringLiteral("提示")) << c.what;
        }
    }
    // A refused quantity that the user can still give a unit stays in its box.
    auto d = open<FrmKszlLogic>();
    cases[3].edit(*d);
    script.expect(QString::fromUtf8(cases[3].message));
    d->Check_MineRows();
    EXPECT_EQ(d->text(0, Col::Metal), QStringLiteral("5"));
}

// A mineral whose only metal unit is empty locks its quantity box; a
// quantity typed before must not block every later save.
TEST_F(ExplorationMinerals, LockedQuantityWithoutUnitDoesNotBlockTheSave) {
    addRow(kSetted, 1, 0);
    auto d = open<FrmKszlLogic>();
    d->rowFocus(0);
    d->setText(0, Col::Metal, QStringLiteral("5"));
    pick(*d, 0, QStringLiteral("铁"));
    ASSERT_FALSE(d->quantityEnabled(0, Col::Metal));
    script.expect(QStringLiteral("第1组数据金属量不必填写！"));
    d->Command1_Click(0);
    EXPECT_EQ(script.lastText(), QStringLiteral("第1组数据金属量不必填写！"));
    EXPECT_EQ(d->text(0, Col::Metal), QString());
    EXPECT_TRUE(d->saveEnabled);
    script.clear();
    d->Command1_Click(0);
    EXPECT_TRUE(script.shown().empty()) << script.lastText().toStdString();
    EXPECT_EQ(stored(kSetted, kSettedFields), (QVariantList{"1|31100|0||0|万吨|7|区块"}));
}

TEST_F(ExplorationMinerals, SettedSaveClosesUpAndHandsBackEveryCode) {
    addRow(kSetted, 1, 10100);
    addRow(kSetted, 2, 10100);
    auto d = open<FrmKszlLogic>();
    EXPECT_TRUE(d->clearEnabled);
    for (int r : {1, 0}) {
        d->rowFocus(r);
        d->Clear_MineRow();
    }
    pick(*d, 0, QStringLiteral("钨"));
    d->setText(0, Col::Metal, QStringLiteral("4860"));
    d->setText(0, Col::Ore, QStringLiteral("12.5"));
    // Row 2 stays empty; row 3 is stored as the second row.
    pick(*d, 2, QStringLiteral("锡"));
    d->List1_Click(1, 1); // 千克
    d->setText(2, Col::Metal, QStringLiteral("2.5"));
    d->setText(2, Col::Ore, QStringLiteral(" "));
    d->Command1_Click(0);
    EXPECT_TRUE(script.shown().empty()) << script.lastText().toStdString();
    EXPECT_EQ(stored(kSetted, kSettedFields), (QVariantList{"1|32014|4860|吨(WO3)|12.5|万吨|7|区块",
                                                            "2|32015|2.5|千克|0|万吨|7|"}));
    EXPECT_TRUE(d->handBack().saved);
    EXPECT_EQ(d->handBack().names, QStringLiteral("钨矿、锡矿"));
    EXPECT_EQ(d->handBack().codes, QStringLiteral("32014、32015"));
    // Reloaded closed up, quantities in their display form.
    EXPECT_EQ(d->text(1, Col::Code), QStringLiteral("32015"));
    EXPECT_EQ(d->text(1, Col::Name), QStringLiteral("锡矿"));
    EXPECT_EQ(d->text(0, Col::Ore), QStringLiteral("12.50"));
    EXPECT_EQ(d->text(1, Col::Ore), QString());
    EXPECT_FALSE(d->saveEnabled);
}

// A reset main row holds the code 0, which is no mineral: it is neither
// shown nor handed back nor kept as a mineral of the right.
TEST_F(ExplorationMinerals, PlannedDialogNeverShowsOrHandsBackZero) {
    addRow(kPlan, 1, 0);
    addRow(kPlan, 2, 32015);
    auto d = open<FrmKszl2Logic>();
    EXPECT_EQ(d->text(0, Col::Code), QString());
    EXPECT_EQ(d->text(1, Col::Code), QStringLiteral("32015"));
    EXPECT_EQ(d->text(1, Col::Name), QStringLiteral("锡矿"));
    // Rows 1 and 3 with codes, row 2 with a name only.
    pick(*d, 0, QStringLiteral("钨"));
    d->rowFocus(1);
    d->Clear_MineRow();
    d->setText(1, Col::Name, QStringLiteral("无此矿"));
    pick(*d, 2, QStringLiteral("煤"));
    d->Command1_Click(0);
    EXPECT_EQ(stored(kPlan, kPlanFields), (QVariantList{"1|32014|7|区块", "2|10100|7|"}));
    EXPECT_EQ(d->handBack().names, QStringLiteral("钨矿、煤"));
    EXPECT_EQ(d->handBack().codes, QStringLiteral("32014、10100"));
    // Everything cleared: the main row goes back to 0, the window's boxes to empty.
    for (int r : {1, 0}) {
        d->rowFocus(r);
        d->Clear_MineRow();
    }
    for (int round = 0; round < 2; ++round) { // the second saves the reloaded rows again
        d->Command1_Click(0);
        EXPECT_EQ(stored(kPlan, kPlanFields), (QVariantList{"1|0|7|区块"})) << round;
        EXPECT_TRUE(d->handBack().saved);
        EXPECT_EQ(d->handBack().codes, QString()) << round;
        EXPECT_EQ(d->handBack().names, QString()) << round;
        EXPECT_EQ(d->text(0, Col::Code), QString()) << round;
    }
}

// New rows share the right's main-row position, not the one the opening
// window last held (another right's, after a list of several windows).
TEST_F(ExplorationMinerals, NewRowsTakeTheMainRowsSequence) {
    struct Case {
        const char* table;
        QVariant mainSeq;
        int expected;
    } cases[] = {{"DB_SETTED_PERAMBULATE", 42, 42},
                 {"DB_PLAN_PERAMBULATE", 42, 42},
                 {"DB_SETTED_MINING", 42, 42},
                 {"DB_PLAN_MINING", 42, 42},
                 {"DB_PLAN_PERAMBULATE", QVariant(), 7}};
    for (const auto& c : cases) {
        const QString table = QString::fromUtf8(c.table);
        const MineralTable t = table == kSetted ? MineralTable::settedExploration()
                               : table == kPlan ? MineralTable::planExploration()
                               : table.contains(QLatin1String("SETTED"))
                                   ? MineralTable::settedMining()
                                   : MineralTable::planMining();
        conn().execute(QStringLiteral("delete from %1").arg(table));
        conn().execute(QStringLiteral("insert into %1 (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,%2) "
                                      "values (?,?,?,1,0)")
                           .arg(table, t.codeField),
                       {kRight, kZoning, c.mainSeq});
        MineralRow a, b;
        a.code = QStringLiteral("32014");
        b.code = QStringLiteral("32015");
        writeMineralRows(conn(), t, kRight, kZoning, 7, {a, b});
        EXPECT_EQ(
            conn()
                .scalar(QStringLiteral("select QT_SEQUENCE from %1 where ID_MINE_NO=2").arg(table))
                .toInt(),
            c.expected)
            << c.table;
    }
}

TEST_F(ExplorationMinerals, FocusRulesOfTheExplorationRows) {
    struct Case {
        const char* what;
        bool planned;
        int row;
        Col col;
        bool listStaysOpen;
        int activeRow;
        bool clearEnabled;
    } cases[] = {
        // Row 1 holds a mineral, row 2 none: row 3 is behind the guard.
        {"code box behind the guard closes the lists", false, 2, Col::Code, false, 0, true},
        {"quantity box behind the guard closes them", false, 2, Col::Ore, false, 0, true},
        {"name box behind the guard leaves all", false, 2, Col::Name, true, 0, true},
        {"name box past the guard keeps the list", false, 1, Col::Name, true, 1, false},
        {"code box past the guard", false, 1, Col::Code, false, 1, false},
        {"planned: code box behind the guard", true, 2, Col::Code, false, 0, true},
        {"planned: name box keeps list and clear", true, 1, Col::Name, true, 1, true},
        {"planned: code box past the guard", true, 1, Col::Code, false, 1, false},
    };
    addRow(kSetted, 1, 32014);
    addRow(kPlan, 1, 32014);
    for (const auto& c : cases) {
        std::unique_ptr<MineralDialogLogic> d;
        if (c.planned)
            d = open<FrmKszl2Logic>();
        else
            d = open<FrmKszlLogic>();
        d->rowFocus(0);
        ASSERT_TRUE(d->clearEnabled) << c.what;
        // A search running in row 3's name box shows the list.
        d->setText(2, Col::Name, QStringLiteral("矿"));
        ASSERT_TRUE(d->listShown[0]) << c.what;
        d->rowFocus(c.row, c.col);
        EXPECT_EQ(d->listShown[0], c.listStaysOpen) << c.what;
        EXPECT_EQ(d->activeRow, c.activeRow) << c.what;
        EXPECT_EQ(d->clearEnabled, c.clearEnabled) << c.what;
    }
}
