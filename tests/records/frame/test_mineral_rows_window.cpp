// A record window of its own over the frame: a right with a main row and
// mineral rows (ID_MINE_NO 2 onward) sharing its key, listed by main rows of
// the current zoning only, with two display fields and the seven-button
// toolbar. It checks what the frame offers such windows: the list, the
// display-field change, the store of all rows in one transaction, a failure
// half-way that leaves the file as it was, and the window's own commands.
#include "records/frame/RecordFrame.h"

#include "common/AppState.h"
#include "common/RightWriter.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/PlanFixture.h"

#include <gtest/gtest.h>

using platform::ui::Answer;
using platform::ui::MessageScript;
using records::frame::DisplayField;
using records::frame::ToolDef;

namespace {

// The zoning the fixture makes current; only main rows carrying it are listed, so rows of Z2 stay
// out.
const QString kZoning = QStringLiteral("Z1");

// A record window reduced to its logic: the screen is plain fields, and the frame supplies
// listing, storing, deleting and toolbar dispatch.
class RightLogic : public records::frame::RecordFrame {
public:
    // The frame's state under this window's names.
    const QString& Rec_UID() const { return currentKey; }
    // m_modified is set by markEdited and cleared by Clear_Text and Show_Rec, since clearing or
    // loading the screen is not an edit.
    bool Rec_Changed() const { return m_modified; }

    // The screen.
    QString name;
    QString mapNo;
    QList<int> minerals;    // main mineral first, then the others
    // Counts mineral rows from 0, so 1 refuses minerals[2], the second mineral row; -1 refuses
    // none.
    int failAtMineral = -1; // the mineral row whose value is refused
    // With a row chosen to fail, that row throws an engine error in place of returning false.
    bool throwAtMineral = false;
    QStringList tools; // window commands received

    // Changes the name the way a typed edit would, marking the record edited.
    void setName(const QString& n) {
        name = n;
        markEdited();
    }

    bool Check01() override { return true; }
    void Clear_Text() override {
        name.clear();
        mapNo.clear();
        minerals.clear();
        m_modified = false;
        Set_ToolHot(false);
    }
    bool SAVE_Data(QString& key) override {
        // Read once and captured by value, so the main row and every mineral row get the same
        // zoning.
        const QString zoning = common::App().Cur_FAQ_UID;
        // The chain of && stops at the first refused field; ID_MINE_NO 1 marks the main row, and
        // QT_MAIN_MINE is null when no mineral is chosen.
        auto main = [this, zoning](platform::db::Recordset& rs) {
            return writeField(rs, QStringLiteral("NA_MINE_NAME"), name) &&
                   writeField(rs, QStringLiteral("NA_MAP_NO"), mapNo) &&
                   writeField(rs, QStringLiteral("FAQ_UID"), zoning) &&
                   writeField(rs, QStringLiteral("ID_MINE_NO"), 1) &&
                   writeField(rs, QStringLiteral("QT_MAIN_MINE"),
                              minerals.isEmpty() ? QVariant() : QVariant(minerals[0]));
        };
        std::vector<RowFill> rows;
        // One fill per mineral after the first: minerals {5, 6, 7} give two, stored as rows 2 and
        // 3 with codes 6 and 7.
        for (int i = 1; i < minerals.size(); ++i) {
            const int code = minerals[i];
            // Traced with failAtMineral 1 and minerals {1, 2, 3, 4}: the fill for code 2 writes,
            // and the fill for code 3 refuses after that one mineral row was written.
            const bool fail = i - 1 == failAtMineral;
            const bool doThrow = throwAtMineral;
            rows.push_back([this, code, fail, doThrow, zoning](platform::db::Recordset& rs) {
                if (fail && doThrow)
                    throw platform::db::DbError(
                        {3022, QStringLiteral("Zenvora"), QStringLiteral("磁盘已满。")});
                if (fail)
                    return false;
                return writeField(rs, QStringLiteral("FAQ_UID"), zoning) &&
                       writeField(rs, QStringLiteral("QT_MAIN_MINE"), code);
            });
        }
        // storeRecord calls this with a key and keeps the key writeRight reports, or treats
        // nullopt as failure; the tests show a new record's key as 32 characters.
        return storeRecord(key, [&](const QString& k) -> std::optional<QString> {
            common::RightRows right;
            right.key = k;
            right.faqUid = zoning;
            right.main = main;
            right.mineralRows = rows;
            // The main fill and all mineral fills go to writeRight together; after a failed row
            // the tests find no transaction open and none of the rows kept.
            const auto stored =
                common::writeRight(*common::App().Main_Conn,
                                   common::rightTable(common::RightKind::PlannedMining), right);
            return stored ? std::optional<QString>(stored->key) : std::nullopt;
        });
    }

    // The seven keys come from the frame; only the texts passed here are this window's own, the
    // first being the first button's caption.
    std::vector<ToolDef> toolbar() const override {
        return records::frame::sevenButtonToolbar(QStringLiteral("读取"),
                                                  QStringLiteral("读取已设项目"));
    }

protected:
    QString windowName() const override { return QStringLiteral("拟设采矿权项目"); }
    QString table() const override { return QStringLiteral("DB_PLAN_MINING"); }
    QString keyField() const override { return QStringLiteral("ITEM_UID"); }
    // Switched with Combo2_Click by index: 0 lists mine names, 1 map numbers.
    std::vector<DisplayField> listFields() const override {
        return {{QStringLiteral("矿山名称"), QStringLiteral("NA_MINE_NAME")},
                {QStringLiteral("图面号"), QStringLiteral("NA_MAP_NO")}};
    }
    // Fills the one "?" with the current zoning, read when the list is built.
    QString listFilter(QVariantList& params) const override {
        params = {common::App().Cur_FAQ_UID};
        return QStringLiteral("FAQ_UID=?");
    }
    // Only main rows reach the list, so a right with mineral rows appears once.
    QString mainRowCondition() const override { return QStringLiteral("ID_MINE_NO<2"); }
    // Loads the main fields from the shown row, then appends the right's mineral rows in
    // ID_MINE_NO order after the main mineral; the flag is cleared because loading is not an edit.
    void Show_Rec() override {
        name = shownRow.text(QStringLiteral("NA_MINE_NAME"));
        mapNo = shownRow.text(QStringLiteral("NA_MAP_NO"));
        minerals = {shownRow.value(QStringLiteral("QT_MAIN_MINE")).toInt()};
        platform::db::Recordset rs;
        rs.open(QStringLiteral("select QT_MAIN_MINE from DB_PLAN_MINING where ITEM_UID=? and "
                               "ID_MINE_NO>=2 order by ID_MINE_NO"),
                common::App().Main_Conn, platform::db::CursorType::ForwardOnly,
                platform::db::LockType::ReadOnly, {currentKey});
        for (; !rs.eof(); rs.moveNext())
            minerals << rs.value(0).toInt();
        m_modified = false;
        setRecordStatus(name);
    }
    // Receives the keys the frame does not act on itself; the tests see ReadDisk, Map and an
    // unmatched "map" arrive here.
    void onTool(const QString& key) override { tools << key; }
};

struct MineralRowsWindow : ::testing::Test {
    testsupport::PlanFixture plan;
    MessageScript script;
    RightLogic w;

    void SetUp() override {
        ASSERT_TRUE(plan.ok());
        plan.makeMain();
        // Set before any record is opened; TearDown clears it so the zoning does not carry into
        // the next test.
        common::App().Cur_FAQ_UID = kZoning;
    }
    void TearDown() override { common::App().Cur_FAQ_UID.clear(); }

    auto& db() { return *plan.conn(); }
    // no becomes ID_MINE_NO (1 for a main row) and seq QT_SEQUENCE.
    void addRow(const QString& key, const QString& zoning, int no, int seq, const QString& name,
                const QString& mapNo, int code) {
        db().execute(QStringLiteral("insert into DB_PLAN_MINING (ITEM_UID, FAQ_UID, ID_MINE_NO, "
                                    "QT_SEQUENCE, NA_MINE_NAME, NA_MAP_NO, QT_MAIN_MINE) values "
                                    "(?, ?, ?, ?, ?, ?, ?)"),
                     {key, zoning, no, seq, name, mapNo, code});
    }
    // Every row of a key as "ID_MINE_NO:QT_MAIN_MINE:NA_MINE_NAME", in row order.
    QStringList rowsOf(const QString& key) {
        // A mineral row with no name ends in a colon, as in "2:6:".
        platform::db::Recordset rs;
        rs.open(QStringLiteral("select ID_MINE_NO, QT_MAIN_MINE, NA_MINE_NAME, QT_SEQUENCE from "
                               "DB_PLAN_MINING where ITEM_UID=? order by ID_MINE_NO"),
                plan.conn(), platform::db::CursorType::ForwardOnly,
                platform::db::LockType::ReadOnly, {key});
        QStringList out;
        while (!rs.eof()) {
            out << rs.value(0).toString() + ":" + rs.value(1).toString() + ":" +
                       rs.text("NA_MINE_NAME");
            rs.moveNext();
        }
        return out;
    }
    // Counts rows of every key and zoning, so it catches stray inserts anywhere in the table.
    int rowCount() {
        return db().scalar(QStringLiteral("select count(*) from DB_PLAN_MINING")).toInt();
    }
};

} // namespace

TEST_F(MineralRowsWindow, ListsMainRowsOfTheZoningInTheChosenField) {
    addRow("B", kZoning, 1, 2, "乙矿", "H-2", 10);
    addRow("B", kZoning, 2, 2, "", "", 11);
    addRow("A", kZoning, 1, 1, "甲矿", "H-1", 20);
    addRow("C", "Z2", 1, 3, "他区矿", "H-3", 30);
    w.openRecords();
    // B's mineral row and the Z2 right are left out, "..." closes the list, and "1/2" reports the
    // first of two records.
    EXPECT_EQ(w.listEntries(), (QStringList{"甲矿", "乙矿", "..."}));
    EXPECT_EQ(w.Rec_UID(), "A");
    EXPECT_EQ(w.statusPanel(3), "1/2");

    // Another display field: same records, the first one shown.
    w.selectEntry(1);
    w.Combo2_Click(1);
    EXPECT_EQ(w.listEntries(), (QStringList{"H-1", "H-2", "..."}));
    EXPECT_EQ(w.listIndex(), 0);
    EXPECT_EQ(w.Rec_UID(), "A");

    // With an edit pending the question is about the record on the screen:
    // Cancel keeps it, its edits and its entry.
    w.selectEntry(1);
    w.setName("乙矿改");
    script.queue(Answer::Cancel);
    w.Combo2_Click(0);
    EXPECT_EQ(script.lastText(), "此次修改需保存吗?");
    EXPECT_EQ(w.Rec_UID(), "B");
    EXPECT_EQ(w.listIndex(), 1);
    EXPECT_TRUE(w.Rec_Changed());
    EXPECT_EQ(w.name, "乙矿改");
    // Yes stores them under that record's key, then the first entry is shown.
    script.queue(Answer::Yes);
    w.Combo2_Click(0);
    EXPECT_EQ(w.listEntries(), (QStringList{"甲矿", "乙矿改", "..."}));
    EXPECT_EQ(w.Rec_UID(), "A");
    EXPECT_EQ(rowsOf("B").first(), "1:10:乙矿改");
    // Still four rows: the save rewrote B's main row rather than adding one.
    EXPECT_EQ(rowCount(), 4);
}

TEST_F(MineralRowsWindow, StoresAndRewritesTheMainRowWithItsMineralRows) {
    w.openRecords();
    w.setName("新矿");
    w.minerals = {5, 6, 7};
    // The first save of an unsaved screen creates the key, read back from the frame afterwards.
    w.Tool1_ButtonClick("SAVE");
    const QString key = w.Rec_UID();
    ASSERT_EQ(key.size(), 32);
    EXPECT_EQ(rowsOf(key), (QStringList{"1:5:新矿", "2:6:", "3:7:"}));
    // All three rows share one QT_SEQUENCE value.
    EXPECT_EQ(db().scalar("select count(distinct QT_SEQUENCE) from DB_PLAN_MINING").toInt(), 1);
    EXPECT_EQ(w.listEntries(), (QStringList{"新矿", "..."}));
    EXPECT_EQ(w.listIndex(), 0);

    // A rewrite replaces the mineral rows, fewer of them included.
    w.setName("新矿二");
    // Fewer minerals than stored: row 3 must go, leaving rows 1 and 2.
    w.minerals = {5, 9};
    w.Tool1_ButtonClick("SAVE");
    EXPECT_EQ(rowsOf(key), (QStringList{"1:5:新矿二", "2:9:"}));
    EXPECT_EQ(w.listEntries(), (QStringList{"新矿二", "..."}));
    // No message was shown across both saves.
    EXPECT_TRUE(script.shown().empty()) << script.lastText().toStdString();
}

TEST_F(MineralRowsWindow, AFailureHalfWayLeavesTheFileAsItWas) {
    addRow("A", kZoning, 1, 1, "甲矿", "H-1", 20);
    addRow("A", kZoning, 2, 1, "", "", 21);
    addRow("A", kZoning, 3, 1, "", "", 22);
    struct Case {
        bool newRecord;
        bool engineError; // else a value the row refuses
    };
    for (const Case c :
         {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "new " << c.newRecord << " engine " << c.engineError);
        w.openRecords();
        // The new-entry position is the trailing "..." entry, so the save starts with no key.
        if (c.newRecord)
            w.selectEntry(w.newEntryPosition());
        w.setName("改名");
        w.minerals = {1, 2, 3, 4};
        w.failAtMineral = 1; // the second mineral row, after one was written
        w.throwAtMineral = c.engineError;
        script.clear();
        w.Tool1_ButtonClick("SAVE");
        // Still the fixture's three rows, although the mineral row with code 2 was written before
        // the failure.
        EXPECT_EQ(rowsOf("A"), (QStringList{"1:20:甲矿", "2:21:", "3:22:"}));
        EXPECT_EQ(rowCount(), 3);
        // Nothing stored: the screen keeps its edits, the list and key stay.
        EXPECT_TRUE(w.Rec_Changed());
        EXPECT_TRUE(w.saveActive());
        EXPECT_EQ(w.name, "改名");
        EXPECT_EQ(w.Rec_UID(), c.newRecord ? QString() : QStringLiteral("A"));
        EXPECT_EQ(w.listEntries(), (QStringList{"甲矿", "..."}));
        // Only the thrown engine error is reported to the user; a refused value shows no message.
        EXPECT_EQ(!script.shown().empty(), c.engineError);
        EXPECT_FALSE(db().inTransaction());
        // The same edits stored once the refusal is gone.
        w.failAtMineral = -1;
        // The same screen saved again without the refusal; for a new record this makes a fresh
        // key.
        w.Tool1_ButtonClick("SAVE");
        const QString key = w.Rec_UID();
        EXPECT_EQ(rowsOf(key), (QStringList{"1:1:改名", "2:2:", "3:3:", "4:4:"}));
        // Back to the fixture's rows for the next case.
        db().execute("delete from DB_PLAN_MINING");
        addRow("A", kZoning, 1, 1, "甲矿", "H-1", 20);
        addRow("A", kZoning, 2, 1, "", "", 21);
        addRow("A", kZoning, 3, 1, "", "", 22);
    }
}

TEST_F(MineralRowsWindow, SevenButtonsAndTheWindowsOwnCommands) {
    const auto tools = w.toolbar();
    QStringList keys;
    for (const auto& t : tools)
        keys << t.key;
    EXPECT_EQ(keys, (QStringList{"ReadDisk", "SAVE", "Delete", "Map", "Find", "Exit", "Help"}));
    EXPECT_EQ(tools[0].caption, "读取");
    EXPECT_EQ(tools[3].image, "图查询");
    w.openRecords();
    w.Tool1_ButtonClick("ReadDisk");
    w.Tool1_ButtonClick("Map");
    w.Tool1_ButtonClick("map"); // keys are matched exactly
    // ReadDisk and Map are not handled by the frame and reach onTool, and so does the unmatched
    // "map".
    EXPECT_EQ(w.tools, (QStringList{"ReadDisk", "Map", "map"}));
}

TEST_F(MineralRowsWindow, DeleteRemovesEveryRowOfTheRightAndMovesOn) {
    addRow("A", kZoning, 1, 1, "甲矿", "", 20);
    addRow("A", kZoning, 2, 1, "", "", 21);
    addRow("B", kZoning, 1, 2, "乙矿", "", 30);
    w.openRecords();
    script.queue(Answer::Yes);
    w.Tool1_ButtonClick("Delete");
    // Both rows of A go, its main row and its mineral row; the list moves on to B, now 1 of 1.
    EXPECT_TRUE(rowsOf("A").isEmpty());
    EXPECT_EQ(w.listEntries(), (QStringList{"乙矿", "..."}));
    EXPECT_EQ(w.Rec_UID(), "B");
    EXPECT_EQ(w.statusPanel(3), "1/1");
}
