// The zoning-area window's logic against a real plan database: the record
// list and its save question, the stored field values, the checks, the
// current zoning, the delete with the zoning's rights, the authority trees.
#include "gridgraph/AreaCoordText.h"
#include "records/areas/FORMULA_AreaLogic.h"

#include "PlanFixture.h"
#include "PrintQt.h"

#include "common/AppState.h"
#include "common/Coordinates.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

using namespace records::areas;
using platform::ui::Answer;
using platform::ui::MessageScript;

namespace {

// One ring, closed by the writer.
const QString kRingRows = QStringLiteral(
    "118.1230,30.1200\r\n118.1500,30.1200\r\n118.1500,30.1000\r\n118.1230,30.1000\r\n");
// A second ring of three points, pasted after a 0,0 separator row to make two-ring boundaries.
const QString kSecondRing =
    QStringLiteral("118.1300,30.1100\r\n118.1400,30.1100\r\n118.1400,30.1050\r\n");

struct ZoningTest : ::testing::Test {
    areas_test::PlanDb db;
    MessageScript script;
    FORMULA_AreaLogic w;
    QString clip;

    void SetUp() override {
        // The grid's clipboard hook returns clip, so pasteBoundary can feed text without the
        // system clipboard.
        w.grid().hooks().clipboardText = [this]() { return clip; };
        w.Form_Load();
    }
    void pasteBoundary(const QString& rows) {
        clip = rows;
        // The paste target is column 1 of row Point_Rows + 1, and Ctrl+V then goes through the
        // grid's own key handler.
        w.grid().grid().setCurrent(w.grid().Point_Rows + 1, 1);
        w.grid().Area_Flex_KeyDown(gridgraph::keys::V, gridgraph::keys::CtrlBit);
    }
    // Fills the new-record screen and saves it through the toolbar.
    QString addZoning(const QString& name) {
        // Picks the new-record entry, names it, picks area type 2, pastes the ring and saves from
        // the toolbar. It returns the shown record's key, which stays empty when the save fails.
        w.selectEntry(w.newEntryPosition());
        w.setP1DATA(0, name);
        w.ChCBO_Click(2);
        pasteBoundary(kRingRows);
        w.Tool1_ButtonClick(QStringLiteral("SAVE"));
        return w.Cur_Key();
    }
    QVariant field(const QString& key, const QString& f) {
        return db.value(QStringLiteral("select ") + f +
                            QStringLiteral(" from DB_FORMULA_AREA_MESS where FAQ_UID=?"),
                        {key});
    }
};

} // namespace

TEST_F(ZoningTest, EmptyTableShowsOnlyTheNewEntry) {
    // An empty table lists only the new-record entry, and the counter reads 0/0.
    ASSERT_EQ(w.listEntries().size(), 1);
    EXPECT_EQ(w.listIndex(), 0);
    EXPECT_TRUE(w.isNewEntry(0));
    EXPECT_EQ(w.statusPanel(1), QStringLiteral("区划基本情况"));
    EXPECT_EQ(w.statusPanel(2), QString());
    EXPECT_EQ(w.statusPanel(3), QStringLiteral("0/0"));
    EXPECT_FALSE(w.saveActive());
    EXPECT_FALSE(w.Is_Modified());
}

TEST_F(ZoningTest, SaveAddsRowMakesItCurrentAndStoresTheBox) {
    w.setP1DATA(1, QStringLiteral("12.5"));
    w.setP1DATA(6, QStringLiteral("2024-05-06"));
    const QString key = addZoning(QStringLiteral("示范区划A"));
    EXPECT_TRUE(script.shown().empty()) << script.lastText().toStdString();
    // A new key has 32 characters, all upper case.
    ASSERT_EQ(key.size(), 32);
    EXPECT_EQ(key, key.toUpper());
    EXPECT_EQ(db.count(QStringLiteral("DB_FORMULA_AREA_MESS")), 1);
    // The first record of the table gets sequence 1.
    EXPECT_EQ(field(key, QStringLiteral("QT_SEQUENCE")).toInt(), 1);
    EXPECT_EQ(field(key, QStringLiteral("NA_AREA_TYPE")).toString(), QStringLiteral("整装勘查区"));
    EXPECT_DOUBLE_EQ(field(key, QStringLiteral("QT_TOTAL_AREA")).toDouble(), 12.5);
    EXPECT_EQ(field(key, QStringLiteral("DT_APPROVE_DATE")).toString().left(10), "2024-05-06");
    // The stored text begins 1,4 for one ring of four points, followed by the pairs in entry
    // order; reading it back adds the closing row, hence Point_Rows 5 below.
    EXPECT_EQ(field(key, QStringLiteral("NA_AREA_COORDINATE")).toString(),
              QStringLiteral("1,4,118.1230,30.1200,118.1500,30.1200,118.1500,30.1000,118.1230,"
                             "30.1000,0,0,0,"));
    // The box converts DDD.MMSS values to degrees: 118.1230 is 118°12'30", or 118 + 12.5/60, and
    // 118.1500 is 118.25. In the same way 30.1000 gives 30 + 10/60 and 30.1200 gives 30.2.
    EXPECT_NEAR(field(key, QStringLiteral("QT_LONGEAST_START")).toDouble(), 118 + 12.5 / 60, 1e-9);
    EXPECT_NEAR(field(key, QStringLiteral("QT_LONGEAST_END")).toDouble(), 118.25, 1e-9);
    EXPECT_NEAR(field(key, QStringLiteral("QT_LATNORTH_START")).toDouble(), 30 + 10.0 / 60, 1e-9);
    EXPECT_NEAR(field(key, QStringLiteral("QT_LATNORTH_END")).toDouble(), 30.2, 1e-9);

    // Listed, shown again, current.
    EXPECT_EQ(w.listEntries().size(), 2);
    EXPECT_EQ(w.listEntries()[0], QStringLiteral("示范区划A"));
    EXPECT_EQ(w.listIndex(), 0);
    EXPECT_EQ(w.statusPanel(3), QStringLiteral("1/1"));
    EXPECT_EQ(common::App().Cur_FAQ_UID, key);
    EXPECT_EQ(common::App().Cur_Area_Name, QStringLiteral("示范区划A"));
    EXPECT_EQ(common::App().Cur_Area_Type, QStringLiteral("整装勘查区"));
    EXPECT_FALSE(w.saveActive());
    EXPECT_FALSE(w.Is_Modified());
    EXPECT_EQ(w.p1DATA(1), QStringLiteral("12.5"));
    EXPECT_EQ(w.p1DATA(2), common::Degree_To_DMSText(118 + 12.5 / 60));

    // The reloaded grid (with the writer's closing row) can be saved again.
    EXPECT_EQ(w.grid().Point_Rows, 5);
    w.setP1DATA(17, QStringLiteral("国土资发〔2024〕1号"));
    w.Tool1_ButtonClick(QStringLiteral("SAVE"));
    EXPECT_TRUE(script.shown().empty()) << script.lastText().toStdString();
    EXPECT_EQ(field(key, QStringLiteral("NA_APPROVE_NUMBER")).toString(),
              QStringLiteral("国土资发〔2024〕1号"));
    EXPECT_EQ(db.count(QStringLiteral("DB_FORMULA_AREA_MESS")), 1);
}

TEST_F(ZoningTest, StoredFieldValues) {
    const QString key = addZoning(QStringLiteral("甲"));
    // No type: Null; empty area: Null; emptied date clears the stored date.
    w.setP1DATA(1, QStringLiteral("3"));
    w.setP1DATA(6, QStringLiteral("2020/1/2"));
    w.Tool1_ButtonClick(QStringLiteral("SAVE"));
    EXPECT_EQ(field(key, QStringLiteral("DT_APPROVE_DATE")).toString().left(10), "2020-01-02");
    // After the save, an area of 3 is shown back as 3.0.
    EXPECT_EQ(w.p1DATA(1), QStringLiteral("3.0"));
    // Index -1 selects no area type, which then stores Null.
    w.ChCBO_Click(-1);
    w.setP1DATA(1, QString());
    w.setP1DATA(6, QString());
    w.Tool1_ButtonClick(QStringLiteral("SAVE"));
    EXPECT_TRUE(field(key, QStringLiteral("NA_AREA_TYPE")).isNull());
    EXPECT_TRUE(field(key, QStringLiteral("QT_TOTAL_AREA")).isNull());
    EXPECT_TRUE(field(key, QStringLiteral("DT_APPROVE_DATE")).isNull());
    // An empty text box stores an empty text, not Null.
    EXPECT_EQ(field(key, QStringLiteral("NA_APPENDIX")).toString(), QString());
    EXPECT_FALSE(field(key, QStringLiteral("NA_APPENDIX")).isNull());

    // The next key gets the largest sequence of the table plus 1.
    db.conn().execute(QStringLiteral("update DB_FORMULA_AREA_MESS set QT_SEQUENCE=7"));
    const QString key2 = addZoning(QStringLiteral("乙"));
    EXPECT_EQ(field(key2, QStringLiteral("QT_SEQUENCE")).toInt(), 8);

    // Mineral names become codes; an unknown name becomes 0.
    w.setChTXT(0, QStringLiteral("铁矿、不存在矿"));
    w.markEdited();
    w.Tool1_ButtonClick(QStringLiteral("SAVE"));
    const QString codes = field(key2, QStringLiteral("NA_MAIN_MINE")).toString();
    // Names are separated by 、. The unknown name stores 0 in its place, and the known one a
    // nonzero code.
    EXPECT_TRUE(codes.endsWith(QStringLiteral("、0"))) << codes.toStdString();
    EXPECT_NE(codes.left(1), QStringLiteral("0"));
}

TEST_F(ZoningTest, Check01Messages) {
    struct C {
        const char* name;
        QString rows;
        QString date;
        QString area;
        QStringList messages;
        QString areaName = QStringLiteral("区划");
    };
    const QString coordMsg = QStringLiteral("请检查区域坐标是否存在分离区或其他异常！");
    const QString dateMsg = QStringLiteral("批准时间非日期型数据！");
    // Each case gives pasted rows (0,0 separates rings), a date, an area and the messages expected
    // in order, with the name 区划 unless a case names its own.
    const std::vector<C> cases = {
        {"valid ring", kRingRows, "2009-03-05", "1.5", {}},
        {"one ring closed by 0", kRingRows + "0,0\r\n", "", "", {}},
        {"empty everything", "", "", "", {}},
        // The second ring closed by the writer would come back as a second
        // separator row, and the area could never be saved again.
        {"two rings, the second open", kRingRows + "0,0\r\n" + kSecondRing, "", "", {coordMsg}},
        {"two rings each closed by 0",
         kRingRows + "0,0\r\n" + kSecondRing + "0,0\r\n",
         "",
         "",
         {coordMsg}},
        {"bad date", "", "2009-13-45", "", {dateMsg}},
        {"both, coordinates first",
         "1,1\r\n0,0\r\n,\r\n2,2\r\n3,3\r\n",
         "abc",
         "",
         {coordMsg, dateMsg}},
        {"non-numeric area", "", "", "12,5a", {QStringLiteral("区域面积非数值型数据！")}},
        {"ring that reads back empty",
         "118.1,30.1\r\n118.2,30.1\r\n",
         "",
         "",
         {QStringLiteral("区域坐标中每个区域至少应有三个拐点！")}},
        // A nameless zoning would be a blank list entry; a name is worded by
        // its caption when it is too long for its field.
        {"empty name", "", "", "", {QStringLiteral("请输入区域名称（编制单元）！")}, ""},
        {"blank name", "", "", "", {QStringLiteral("请输入区域名称（编制单元）！")}, "  "},
        {"name too long",
         "",
         "",
         "",
         {QStringLiteral("“区域名称（编制单元）”最多可输入255个字符，现有256个，请删减后再保存！")},
         QString(256, QChar(u'长'))},
        {"name that fits", "", "", "", {}, QString(255, QChar(u'长'))},
    };
    for (const auto& c : cases) {
        // Clear_Text resets the form before each case so that nothing carries over. The script is
        // cleared after the paste, so only Check01's messages are counted.
        w.Clear_Text();
        w.setP1DATA(0, c.areaName);
        if (!c.rows.isEmpty())
            pasteBoundary(c.rows);
        w.setP1DATA(6, c.date);
        w.setP1DATA(1, c.area);
        script.clear();
        // Check01 passes exactly when no message is expected.
        EXPECT_EQ(w.Check01(), c.messages.isEmpty()) << c.name;
        QStringList shown;
        for (const auto& m : script.shown())
            shown << m.text;
        EXPECT_EQ(shown, c.messages) << c.name;
        // Every error box carries the title 错误.
        for (const auto& m : script.shown())
            EXPECT_EQ(m.title, QStringLiteral("错误")) << c.name;
    }
}

TEST_F(ZoningTest, FailedStoreDoesNotLookSaved) {
    const QString first = addZoning(QStringLiteral("当前区划"));
    ASSERT_EQ(common::App().Cur_FAQ_UID, first);
    w.selectEntry(w.newEntryPosition());
    w.setP1DATA(0, QStringLiteral("新区划"));
    // A picked key longer than its field is refused by the row, and the
    // refusal names the field as the screen does, not the column.
    w.setP1DATA(16, QString(40, QLatin1Char('K')));
    script.clear();
    w.Tool1_ButtonClick(QStringLiteral("SAVE"));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.lastText(),
              QStringLiteral("存记录时出错！“区域名称”中的数据不符合要求，未能保存。"));
    EXPECT_EQ(db.count(QStringLiteral("DB_FORMULA_AREA_MESS")), 1);
    EXPECT_TRUE(w.Is_Modified());
    EXPECT_TRUE(w.saveActive());
    // No row was written, so Cur_Key stays empty and the first zoning stays current.
    EXPECT_TRUE(w.Cur_Key().isEmpty());
    EXPECT_EQ(common::App().Cur_FAQ_UID, first);
    // Leaving the record still asks.
    script.clear();
    // Cancel answers the save question, so the new entry stays selected.
    script.queue(Answer::Cancel);
    w.selectEntry(0);
    EXPECT_EQ(script.lastText(), QStringLiteral("此次修改需保存吗?"));
    EXPECT_TRUE(w.isNewEntry(w.listIndex()));
}

TEST_F(ZoningTest, SaveQuestionWhenLeavingAnEditedRecord) {
    const QString a = addZoning(QStringLiteral("A区"));
    const QString b = addZoning(QStringLiteral("B区"));
    w.selectEntry(0);
    ASSERT_EQ(w.Cur_Key(), a);

    // No: the other record is shown, nothing stored.
    w.setP1DATA(17, QStringLiteral("改动"));
    // No drops the edit, and record b is shown.
    script.queue(Answer::No);
    w.selectEntry(1);
    EXPECT_EQ(w.Cur_Key(), b);
    EXPECT_EQ(field(a, QStringLiteral("NA_APPROVE_NUMBER")).toString(), QString());

    // Cancel: the selection returns, the edits stay, the next click asks again.
    w.setP1DATA(17, QStringLiteral("改动"));
    script.queue(Answer::Cancel);
    w.selectEntry(0);
    // Cancel puts the list index back to 1, keeping b shown with its edit.
    EXPECT_EQ(w.listIndex(), 1);
    EXPECT_EQ(w.p1DATA(17), QStringLiteral("改动"));
    EXPECT_TRUE(w.Is_Modified());
    script.clear();
    script.queue(Answer::Cancel);
    w.selectEntry(0);
    EXPECT_EQ(script.shown().size(), 1u);

    // Yes with a refused check: its message, nothing stored, selection back.
    w.setP1DATA(6, QStringLiteral("not a date"));
    script.clear();
    script.queue(Answer::Yes);
    w.selectEntry(0);
    // Two boxes appear: the save question first, then the check's error.
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[1].text, QStringLiteral("批准时间非日期型数据！"));
    EXPECT_EQ(w.listIndex(), 1);

    // Yes: stored, then the clicked record is shown.
    w.setP1DATA(6, QString());
    script.queue(Answer::Yes);
    w.selectEntry(0);
    // The edit pending since the cancel step is stored on b before a is shown.
    EXPECT_EQ(field(b, QStringLiteral("NA_APPROVE_NUMBER")).toString(), QStringLiteral("改动"));
    EXPECT_EQ(w.Cur_Key(), a);

    // A change of the area type alone is asked about too.
    w.ChCBO_Click(4);
    script.clear();
    script.queue(Answer::Yes);
    w.selectEntry(1);
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(field(a, QStringLiteral("NA_AREA_TYPE")).toString(),
              QStringLiteral("一般矿区（勘查区）"));
}

TEST_F(ZoningTest, DeleteRemovesTheZoningWithItsRights) {
    const QString a = addZoning(QStringLiteral("删除对象"));
    const QString b = addZoning(QStringLiteral("保留对象"));
    ASSERT_EQ(common::App().Cur_FAQ_UID, b);
    const char* rightTables[] = {"DB_SETTED_PERAMBULATE", "DB_SETTED_MINING", "DB_PLAN_PERAMBULATE",
                                 "DB_PLAN_MINING"};
    for (const char* t : rightTables) {
        // Each rights table gets two rows for a and one for b, so the counts below show that only
        // a's rows were deleted.
        for (const QString& k : {a, a, b})
            db.conn().execute(QStringLiteral("insert into %1 (ITEM_UID, FAQ_UID, QT_SEQUENCE, "
                                             "ID_MINE_NO) values ('X', ?, 1, 1)")
                                  .arg(QLatin1String(t)),
                              {k});
    }
    w.selectEntry(0);
    ASSERT_EQ(w.Cur_Key(), a);
    script.queue(Answer::Yes);
    w.Tool1_ButtonClick(QStringLiteral("Delete"));
    ASSERT_FALSE(script.shown().empty());
    EXPECT_EQ(
        script.shown()[0].text,
        QStringLiteral("警告：该区划所属全部附表将被一并删除！\r\n确实要删除\r\n    删除对象   ?"));
    EXPECT_EQ(db.count(QStringLiteral("DB_FORMULA_AREA_MESS"), QStringLiteral("FAQ_UID=?"), {a}),
              0);
    for (const char* t : rightTables) {
        EXPECT_EQ(db.count(QLatin1String(t), QStringLiteral("FAQ_UID=?"), {a}), 0) << t;
        EXPECT_EQ(db.count(QLatin1String(t), QStringLiteral("FAQ_UID=?"), {b}), 1) << t;
    }
    // Not the current zoning: the current one stays.
    EXPECT_EQ(common::App().Cur_FAQ_UID, b);
    EXPECT_EQ(w.Cur_Key(), b);
    EXPECT_EQ(w.listEntries().size(), 2);

    // Deleting the only (and current) zoning empties the list and the current zoning.
    script.queue(Answer::Yes);
    w.Tool1_ButtonClick(QStringLiteral("Delete"));
    EXPECT_TRUE(common::App().Cur_FAQ_UID.isEmpty());
    EXPECT_EQ(w.listEntries().size(), 1);
    EXPECT_TRUE(w.Cur_Key().isEmpty());

    // The new-record entry is not deleted and asks nothing.
    script.clear();
    // After the last delete, the selection is the new-record entry.
    w.Tool1_ButtonClick(QStringLiteral("Delete"));
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(ZoningTest, InactiveSaveDoesNothingAndAuthorityCodeFillsTheName) {
    addZoning(QStringLiteral("丙"));
    script.clear();
    // Just after a save nothing is modified, so SAVE does nothing and shows nothing.
    EXPECT_FALSE(w.saveActive());
    w.Tool1_ButtonClick(QStringLiteral("SAVE"));
    EXPECT_TRUE(script.shown().empty());

    // A six-digit code in field 11 fills field 12 with the region's name; five digits clear it
    // again, and that change activates saving.
    w.setP1DATA(11, QStringLiteral("330100"));
    EXPECT_FALSE(w.p1DATA(12).isEmpty());
    EXPECT_TRUE(w.p1DATA(12).startsWith(QStringLiteral("浙江省"))) << w.p1DATA(12).toStdString();
    w.setP1DATA(11, QStringLiteral("33010"));
    EXPECT_TRUE(w.p1DATA(12).isEmpty());
    EXPECT_TRUE(w.saveActive());

    // The controlled-mineral list: ticks from the field, text in list order.
    w.setP1DATA(10, QStringLiteral("钨矿、稀土矿"));
    // Button 2 opens a list of three minerals, whose ticks are read from the names in field 10.
    w.CommandCL_Click(2);
    EXPECT_TRUE(w.List1Visible);
    EXPECT_EQ(w.List1Ticks, (std::array<bool, 3>{true, false, true}));
    // The text follows list order, not the order of the ticks.
    w.List1_Click({true, true, true});
    EXPECT_EQ(w.p1DATA(10), QStringLiteral("钨矿、锑矿、稀土矿"));
    w.List1_Click({false, false, false});
    EXPECT_TRUE(w.p1DATA(10).isEmpty());
}

TEST(XzqTreeTest, CodesOfNodes) {
    struct K {
        XzqTree::Kind kind;
        const char* key;
        const char* gov;
        const char* code;
    };
    // A root maps to gov for Compiling, but to 100000 for Approving whatever gov is. Other keys
    // drop their letter and pad to six digits: A33 gives 330000, A3301 gives 330100 and C330102
    // gives 330102.
    const std::vector<K> cases = {
        {XzqTree::Kind::Compiling, "root", "330100", "330100"},
        {XzqTree::Kind::Compiling, "root", "100000", "100000"},
        {XzqTree::Kind::Approving, "root", "330000", "100000"},
        {XzqTree::Kind::Compiling, "A33", "100000", "330000"},
        {XzqTree::Kind::Compiling, "A3301", "330000", "330100"},
        {XzqTree::Kind::Compiling, "B3301", "100000", "330100"},
        {XzqTree::Kind::Compiling, "C330102", "330000", "330102"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XzqTree::codeOfNode(c.kind, QLatin1String(c.key), QLatin1String(c.gov)),
                  QLatin1String(c.code))
            << c.key;
}

TEST(XzqTreeTest, TreesFromTheDictionary) {
    areas_test::loadDictionaries();
    auto& dict = *common::App().Dict_Conn;

    XzqTree prov(XzqTree::Kind::Compiling);
    prov.fill(dict, QStringLiteral("330000"));
    ASSERT_TRUE(prov.find(QStringLiteral("root")));
    EXPECT_EQ(prov.find(QStringLiteral("root"))->text, QStringLiteral("浙江省"));
    ASSERT_TRUE(prov.find(QStringLiteral("A3301")));
    for (const auto& n : prov.nodes())
        EXPECT_FALSE(n.key.startsWith(QLatin1String("A11"))) << n.key.toStdString();
    // A3301 starts with a single placeholder child named NULL until expand loads its real
    // children; a second expand returns false.
    auto kids = prov.children(QStringLiteral("A3301"));
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_EQ(kids[0].text, QStringLiteral("NULL"));
    EXPECT_TRUE(prov.expand(dict, QStringLiteral("A3301")));
    kids = prov.children(QStringLiteral("A3301"));
    ASSERT_GT(kids.size(), 1u);
    for (const auto& k : kids)
        EXPECT_TRUE(k.key.startsWith(QLatin1String("C3301"))) << k.key.toStdString();
    EXPECT_FALSE(prov.expand(dict, QStringLiteral("A3301")));

    XzqTree nat(XzqTree::Kind::Compiling);
    // The national code 100000 gives a tree with province nodes A and prefecture nodes B below
    // them.
    nat.fill(dict, QStringLiteral("100000"));
    EXPECT_EQ(nat.find(QStringLiteral("root"))->text, QStringLiteral("Varnholt"));
    ASSERT_TRUE(nat.find(QStringLiteral("A33")));
    ASSERT_TRUE(nat.find(QStringLiteral("B3301")));
    EXPECT_EQ(nat.find(QStringLiteral("B3301"))->parent, QStringLiteral("A33"));
    for (const auto& n : nat.nodes()) {
        EXPECT_FALSE(n.key.startsWith(QLatin1String("A20")));
        EXPECT_FALSE(n.key.startsWith(QLatin1String("A30")));
    }

    XzqTree appr(XzqTree::Kind::Approving);
    appr.fill(dict, QStringLiteral("330100"));
    EXPECT_EQ(appr.find(QStringLiteral("root"))->text, QStringLiteral("Varnholt"));
    EXPECT_TRUE(appr.find(QStringLiteral("A33")));
    // An Approving tree has no B nodes at all.
    for (const auto& n : appr.nodes())
        EXPECT_FALSE(n.key.startsWith(QLatin1String("B"))) << n.key.toStdString();
}

TEST_F(ZoningTest, AStoredBoundaryTheWindowCannotReadIsKept) {
    // A ring of two points, with its stored box.
    const QString stored = QStringLiteral("1,2,118.1230,30.1200,118.1500,30.1200,-1,0,0");
    // The stored text claims a ring of two points, too few for the grid, so the grid stays empty,
    // boundaryUnread is set and one message is shown on load.
    db.conn().execute(QStringLiteral("insert into DB_FORMULA_AREA_MESS (FAQ_UID, NA_AREA_NAME, "
                                     "QT_SEQUENCE, NA_AREA_COORDINATE, QT_LONGEAST_START) values "
                                     "('K1', '旧区', 1, ?, 118.2)"),
                      {stored});
    script.clear();
    w.Form_Load();
    ASSERT_EQ(w.Cur_Key(), QStringLiteral("K1"));
    EXPECT_EQ(w.grid().Point_Rows, 0);
    EXPECT_TRUE(w.boundaryUnread());
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(script.lastText().contains(QStringLiteral("无法在表格中显示")));

    // Saving another field leaves the boundary and its box as stored; the
    // record shown afresh after its save tells nothing again.
    w.setP1DATA(17, QStringLiteral("文号"));
    w.Tool1_ButtonClick(QStringLiteral("SAVE"));
    // The record shown again after its save gives no second message.
    EXPECT_EQ(script.shown().size(), 1u) << script.lastText().toStdString();
    EXPECT_EQ(field(QStringLiteral("K1"), QStringLiteral("NA_APPROVE_NUMBER")).toString(),
              QStringLiteral("文号"));
    // Both the stored boundary and its box stay as they were inserted.
    EXPECT_EQ(field(QStringLiteral("K1"), QStringLiteral("NA_AREA_COORDINATE")).toString(), stored);
    EXPECT_DOUBLE_EQ(field(QStringLiteral("K1"), QStringLiteral("QT_LONGEAST_START")).toDouble(),
                     118.2);

    // A boundary entered by the user replaces it.
    pasteBoundary(QStringLiteral(
        "118.1230,30.1200\r\n118.1500,30.1200\r\n118.1500,30.1000\r\n118.1230,30.1000\r\n"));
    // Pasting clears the unread flag, so the next save writes the grid's boundary.
    EXPECT_FALSE(w.boundaryUnread());
    w.Tool1_ButtonClick(QStringLiteral("SAVE"));
    EXPECT_EQ(field(QStringLiteral("K1"), QStringLiteral("NA_AREA_COORDINATE")).toString(),
              QStringLiteral("1,4,118.1230,30.1200,118.1500,30.1200,118.1500,30.1000,118.1230,"
                             "30.1000,0,0,0,"));
}

TEST_F(ZoningTest, APickedAreaWithAnUnreadableBoundaryLeavesTheGrid) {
    pasteBoundary(QStringLiteral("118.1,30.1\r\n118.2,30.1\r\n118.2,30.2\r\n"));
    ASSERT_EQ(w.grid().Point_Rows, 3);
    script.clear();
    // The picked name goes to field 7, but the unreadable boundary leaves the three pasted rows in
    // place and gives one message.
    w.loadPickedArea(QStringLiteral("规划区"), QStringLiteral("7"), QStringLiteral("5.5"),
                     QStringLiteral("1,2,118.1,30.1,118.2,30.1,-1,0,0"));
    EXPECT_EQ(w.p1DATA(7), QStringLiteral("规划区"));
    EXPECT_EQ(w.grid().Point_Rows, 3);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(script.lastText().contains(QStringLiteral("无法在表格中显示")));
}

TEST_F(ZoningTest, APickedAreaWithoutABoundaryKeepsTheZoningsBoundary) {
    const QString key = addZoning(QStringLiteral("甲"));
    const QString stored = field(key, QStringLiteral("NA_AREA_COORDINATE")).toString();
    const int rows = w.grid().Point_Rows;
    ASSERT_GT(rows, 0);
    // An empty text and a whitespace-only text both count as no boundary; the same record is
    // checked with each.
    for (const QString& coord : {QString(), QStringLiteral(" \r\n")}) {
        SCOPED_TRACE(coord.toStdString());
        script.clear();
        w.loadPickedArea(QStringLiteral("大区"), QStringLiteral("9"), QStringLiteral("2.5"), coord);
        EXPECT_TRUE(script.shown().empty()) << script.lastText().toStdString();
        EXPECT_EQ(w.p1DATA(7), QStringLiteral("大区"));
        EXPECT_EQ(w.grid().Point_Rows, rows);
        w.Tool1_ButtonClick(QStringLiteral("SAVE"));
        EXPECT_EQ(field(key, QStringLiteral("DQ_NAME")).toString(), QStringLiteral("大区"));
        EXPECT_EQ(field(key, QStringLiteral("NA_AREA_COORDINATE")).toString(), stored);
        EXPECT_EQ(w.grid().Point_Rows, rows);
    }
}
