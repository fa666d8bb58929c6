// The major-area window's logic: one kind per opening, its stored values
// and its single-ring check.
#include "records/areas/Big_AreaLogic.h"

#include "PlanFixture.h"
#include "PrintQt.h"

#include "common/AppState.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

using namespace records::areas;
using platform::ui::MessageScript;

namespace {

// Fixture whose open() replaces the window, so one test can reopen it with another kind against
// the same database and message script.
struct MajorTest : ::testing::Test {
    areas_test::PlanDb db;
    MessageScript script;
    std::unique_ptr<Big_AreaLogic> w;
    QString clip;

    // DIC_Kind is set before the window is built and loaded, because the kind is taken at opening.
    // The clipboard hook is installed before Form_Load so every paste reads clip rather than the
    // system clipboard.
    void open(int kind) {
        common::App().DIC_Kind = kind;
        w = std::make_unique<Big_AreaLogic>();
        w->grid().hooks().clipboardText = [this]() { return clip; };
        w->Form_Load();
    }
    void paste(const QString& rows) {
        clip = rows;
        // The cell at row Point_Rows + 1, column 1 is made current before Ctrl+V, so the pasted
        // rows start there.
        w->grid().grid().setCurrent(w->grid().Point_Rows + 1, 1);
        w->grid().Area_Flex_KeyDown(gridgraph::keys::V, gridgraph::keys::CtrlBit);
    }
    // Selects the new-record entry, names it, pastes a three-point ring and saves, then returns
    // the key the save gave the record.
    QString add(const QString& name) {
        w->selectEntry(w->newEntryPosition());
        w->setP1DATA(0, name);
        paste(QStringLiteral("120.1,30.1\r\n120.2,30.1\r\n120.2,30.2\r\n"));
        w->Tool1_ButtonClick(QStringLiteral("SAVE"));
        return w->Cur_Key();
    }
    // Reads one column of a saved major-area row by its key; f is spliced into the SQL text, so
    // only literal column names are passed.
    QVariant field(const QString& key, const char* f) {
        return db.value(
            QStringLiteral("select %1 from DB_MAIN_AREA_MESS where DQ_UID=?").arg(QLatin1String(f)),
            {key});
    }
};

} // namespace

TEST_F(MajorTest, KindDecidesCaptionTypeAndList) {
    // Kind 5 sets the caption and type 4, and the grid is editable. Nothing is saveable before an
    // edit.
    open(5);
    EXPECT_EQ(w->caption, QStringLiteral("一般矿区（勘查区）"));
    EXPECT_EQ(w->ChCBO(), 4);
    EXPECT_TRUE(w->gridEditable);
    EXPECT_FALSE(w->saveActive());
    const QString k5 = add(QStringLiteral("五类区"));
    // The saved type is the caption text. The sequence is 1, and the total area stays null.
    EXPECT_EQ(field(k5, "NA_AREA_TYPE").toString(), QStringLiteral("一般矿区（勘查区）"));
    EXPECT_EQ(field(k5, "QT_SEQUENCE").toInt(), 1);
    EXPECT_TRUE(field(k5, "QT_TOTAL_AREA").isNull());

    open(2);
    // Under kind 2 the list holds only the new-record entry, so the kind-5 row is not listed.
    EXPECT_EQ(w->listEntries().size(), 1);
    const QString k2 = add(QStringLiteral("二类区"));
    // The sequence runs over the whole table, whatever the kind.
    EXPECT_EQ(field(k2, "QT_SEQUENCE").toInt(), 2);
    // Closing resets DIC_Kind to 0.
    w->Form_Unloaded();
    EXPECT_EQ(common::App().DIC_Kind, 0);
}

TEST_F(MajorTest, DatesAreasAndTheRingCheck) {
    open(4);
    const QString k = add(QStringLiteral("四类区"));
    w->setP1DATA(1, QStringLiteral("12.5"));
    w->setP1DATA(6, QStringLiteral("2011-02-03"));
    w->Tool1_ButtonClick(QStringLiteral("SAVE"));
    // The area is shown with three decimals after saving. The stored date is compared on its first
    // ten characters.
    EXPECT_EQ(w->p1DATA(1), QStringLiteral("12.500"));
    EXPECT_EQ(field(k, "DT_SETTED_DATE").toString().left(10), QStringLiteral("2011-02-03"));

    // A date that is not one is refused rather than dropped; an emptied one clears.
    w->setP1DATA(6, QStringLiteral("2011-02-30"));
    // Cleared so that lastText reflects only this save.
    script.clear();
    w->Tool1_ButtonClick(QStringLiteral("SAVE"));
    EXPECT_EQ(script.lastText(), QStringLiteral("设立时间非日期型数据！"));
    EXPECT_EQ(field(k, "DT_SETTED_DATE").toString().left(10), QStringLiteral("2011-02-03"));
    w->setP1DATA(6, QString());
    w->Tool1_ButtonClick(QStringLiteral("SAVE"));
    EXPECT_TRUE(field(k, "DT_SETTED_DATE").isNull());

    // Each case pastes coordinate rows and expects Check01 to accept only a single ring; the case
    // name gives the row rule it covers.
    struct C {
        const char* name;
        QString rows;
        bool ok;
    };
    const std::vector<C> cases = {
        {"one ring closed by 0", "1.1,1\r\n2,2\r\n3,3\r\n0,0\r\n", true},
        {"last ring's -1 row only", "1.1,1\r\n2,2\r\n3,3\r\n-1,0\r\n", true},
        {"-2 rows never count", "1.1,1\r\n2,2\r\n3,3\r\n-2,0\r\n4,4\r\n5,5\r\n6,6\r\n-2,0\r\n",
         true},
        {"three rings",
         "1.1,1\r\n2,2\r\n3,3\r\n0,0\r\n4,4\r\n5,5\r\n6,6\r\n-1,0\r\n7,7\r\n8,8\r\n9,"
         "9\r\n",
         false},
        {"empty longitudes count", "1.1,1\r\n ,2\r\n3,3\r\n ,4\r\n5,5\r\n", false},
    };
    for (const auto& c : cases) {
        // Each case starts from Clear_Text and re-enters a name before pasting its own rows.
        w->Clear_Text();
        w->setP1DATA(0, QStringLiteral("重点区"));
        paste(c.rows);
        script.clear();
        EXPECT_EQ(w->Check01(), c.ok) << c.name;
        // Only a rejected case must show the separated-area warning.
        if (!c.ok) {
            EXPECT_EQ(script.lastText(), QStringLiteral("请检查区域坐标是否存在分离区或其他异常！"))
                << c.name;
        }
    }
}
