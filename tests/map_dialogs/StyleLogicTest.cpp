// The layer style dialog's working copy and the layer control grid's rows
// and switches.
#include "map/LayerStyleLogic.h"

#include <gtest/gtest.h>

namespace {

using map::LayerStyleLogic;
using map::Map_Layer_Table;

// Layer names and cell texts are UTF-8 text, so every expected string is built through fromUtf8.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

// Names as the dialog lists them, top layer first: row r shows table entry 5 − r, so row 0 is
// entry 5 and row 2 is entry 3.
const QStringList kTopDown{s("拟设采矿权区"), s("拟设探矿权区"), s("已设采矿权区"),
                           s("已设探矿权区"), s("区划区域"), s("区划大区")};

TEST(StyleDialog, ListRunsFromTheTopLayerAndMovesSwapTheOrder) {
    Map_Layer_Table table = map::Default_Map_Layers();
    LayerStyleLogic l;
    l.Fill_Layer_List(table);
    EXPECT_EQ(l.listNames(), kTopDown);
    EXPECT_EQ(l.selectedRow(), 0);
    EXPECT_EQ(l.current(), 5);

    EXPECT_FALSE(l.move(true)); // the top entry cannot go up
    l.selectRow(5);
    EXPECT_FALSE(l.move(false)); // nor the bottom one down

    // Moves swap SNo values, not table entries: after two moves up, entry 3 holds SNo 6, the
    // highest, and the two layers it passed each drop by one.
    l.selectRow(2); // 已设采矿权区, SNo 4
    ASSERT_TRUE(l.move(true));
    ASSERT_TRUE(l.move(true));
    EXPECT_EQ(l.selectedRow(), 0);
    EXPECT_EQ(l.listNames().first(), s("已设采矿权区"));
    EXPECT_EQ(l.layer(3).SNo, 6);
    EXPECT_EQ(l.layer(5).SNo, 5);
    EXPECT_EQ(l.layer(4).SNo, 4);
    // Not confirmed: the table keeps its order.
    EXPECT_EQ(table[3].SNo, 4);
    l.accept(table);
    EXPECT_EQ(table[3].SNo, 6);
    EXPECT_EQ(table[5].SNo, 5);
    EXPECT_EQ(table[4].SNo, 4);
    LayerStyleLogic again;
    again.Fill_Layer_List(table);
    EXPECT_EQ(again.listNames().first(), s("已设采矿权区"));
}

TEST(StyleDialog, EditsOfTheCurrentLayer) {
    Map_Layer_Table table = map::Default_Map_Layers();
    LayerStyleLogic l;
    l.Fill_Layer_List(table);
    l.selectRow(kTopDown.indexOf(s("已设采矿权区"))); // filled 13158655
    EXPECT_EQ(l.fillSwatch(), 13158655);
    // The swatch keeps the last filled colour, and setFill(true) applies that swatch colour
    // (13158655) to the current layer.
    l.selectRow(kTopDown.indexOf(s("区划区域"))); // not filled: the swatch keeps its colour
    EXPECT_EQ(l.fillSwatch(), 13158655);
    l.setFill(true);
    EXPECT_EQ(l.currentLayer().BackColor, 13158655);
    l.setFill(false);
    EXPECT_EQ(l.currentLayer().BackColor, map::No_Fill);
    l.setBackColor(0x00FF00);
    l.setForeColor(255);
    l.setLineWidth(s("5"));
    l.setDisplay(false);
    EXPECT_EQ(l.labelFields(), QStringList{s("区域名称")});

    l.selectRow(kTopDown.indexOf(s("已设探矿权区")));
    EXPECT_EQ(l.labelFields(), (QStringList{s("项目名称"), s("许可证号"), s("图面号")}));
    // Label field 0 is stored as Note_No 1, and turning the note off and on again keeps it.
    EXPECT_EQ(l.labelIndex(), 2);
    l.setLabelField(0);
    l.setNote(true);
    l.setNote(false); // unticking keeps the chosen field
    l.setNote(true);
    EXPECT_EQ(l.currentLayer().Note_No, 1);

    l.accept(table);
    // 区划区域 is row 4, so its edits land in table entry 1, and 已设探矿权区 (row 3) in entry 2.
    EXPECT_EQ(table[1].BackColor, 0x00FF00);
    EXPECT_EQ(table[1].ForeColor, 255);
    EXPECT_EQ(table[1].LineWidth, 5);
    EXPECT_FALSE(table[1].Display);
    EXPECT_TRUE(table[2].Note);
    EXPECT_EQ(table[2].Note_No, 1);
    EXPECT_EQ(table[0].LineWidth, 2); // untouched layers keep their styles
}

TEST(LayerGrid, RowsSwitchesAndFilterCells) {
    Map_Layer_Table table = map::Default_Map_Layers();
    // Grid rows run top-down like the dialog list; a filter counts as set only when it is both
    // active and has allowed values, which is what the trailing "*" marks.
    table[2].Display = false;
    table[4].Filter_Active[1] = true;
    table[4].Filter_Allowed[1] = s("空白区新设");
    table[5].Filter_Active[0] = true; // active without values: not in force
    table[3].Filter_Allowed[0] = s("22001"); // values without being active: not in force

    const auto rows = map::Fill_Layer_Grid(table);
    ASSERT_EQ(rows.size(), 6u);
    struct Want {
        const char* name;
        const char* visible;
        const char* filter;
    } want[] = {
        {"拟设采矿权区", "√", "设置"}, {"拟设探矿权区", "√", "设置*"}, {"已设采矿权区", "√", "设置"},
        {"已设探矿权区", "", "设置"},  {"区划区域", "√", ""},          {"区划大区", "√", ""},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].name, s(want[i].name));
        EXPECT_EQ(rows[i].visible, s(want[i].visible)) << want[i].name;
        EXPECT_EQ(rows[i].note, QString());
        EXPECT_EQ(rows[i].filter, s(want[i].filter)) << want[i].name;
    }

    // Column 1 switches Display and column 2 switches Note for the named layer.
    map::Set_Layer_Switch(table, s("已设探矿权区"), true, 1);
    map::Set_Layer_Switch(table, s("区划区域"), true, 2);
    EXPECT_TRUE(table[2].Display);
    EXPECT_TRUE(table[1].Note);

    table[4].Filter_Active[0] = true;
    table[4].Filter_Allowed[0] = s("42200、32013");
    // Text is built only from filters in force, field 0 first, with the parts joined by "；".
    EXPECT_EQ(map::Get_Filter_Text(table, s("拟设探矿权区")),
              s("勘查矿种 42200、32013；设置类型 空白区新设"));
    EXPECT_EQ(map::Get_Filter_Text(table, s("已设采矿权区")), QString());
    EXPECT_EQ(map::layerByName(table, s("拟设探矿权区")), 4);
    EXPECT_EQ(map::layerByName(table, s("无此图层")), -1);
}

} // namespace
