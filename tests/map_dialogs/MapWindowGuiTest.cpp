// The dialogs reached from the running map window's commands: the style
// dialog restyles a layer, the layer grid hides one, the attribute query
// locates a right on the map, and a point-inquiry click shows its sheet.
#include "common/AppState.h"
#include "map/ColorSwatch.h"
#include "map/FrmMap.h"
#include "map/FrmMapFSet.h"
#include "map/FrmMapProSELECT.h"
#include "map/FrmMapSet.h"
#include "map/MapDialogs.h"
#include "map/frmPointseek.h"
#include "map/core/MapFeatures.h"
#include "tests/support/RightsFixture.h"
#include "tests/support/gui/GuiSteps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testsupport::kZoning;

QString s(const char* t) {
    return QString::fromUtf8(t);
}

struct MapWindowGui : testsupport::RightsDb {
    QTemporaryDir folder; // FORMULA_MAP.ini of this test, not the program folder's
    map::Map_Layer_Table table = map::Default_Map_Layers();

    void SetUp() override {
        RightsDb::SetUp();
        common::App().Program_Dir = folder.path();
        const char* rows[][5] = {
            {"SM1", "铜陵铜矿", "32013", "120.1000", "30.1000"},
            {"SM2", "马鞍山铁矿", "22001", "120.3000", "30.3000"},
        };
        int seq = 1;
        for (const auto& r : rows) {
            const QString x0 = s(r[3]);
            const QString x1 = QString::number(x0.toDouble() + 0.1, 'f', 4);
            const QString y0 = s(r[4]);
            const QString y1 = QString::number(y0.toDouble() + 0.1, 'f', 4);
            conn().execute(
                s("insert into DB_SETTED_MINING (ITEM_UID, FAQ_UID, QT_SEQUENCE, ID_MINE_NO, "
                  "NA_MINE_NAME, QT_MAIN_MINE, ID_LICENCEID, NA_MAP_NO, NA_AREA_COORDINATE) "
                  "values (?,?,?,1,?,?,'C1','I50',?)"),
                {s(r[0]), kZoning, seq++, s(r[1]), s(r[2]).toInt(),
                 s("1,4,1,%1,%3,2,%2,%3,3,%2,%4,4,%1,%4,1,0,0,0,").arg(x0, x1, y0, y1)});
        }
        ASSERT_EQ(map::Load_Map_Data(table), QString());
        map::Map_Select() = {};
        map::Install_Map_Dialogs();
    }
    void TearDown() override {
        map::Map_Hooks() = {};
        RightsDb::TearDown();
    }
    // The picture point of a feature's centre.
    static QPointF centre(map::FrmMap& m, const QString& uid) {
        const map::Feature_Ref r = m.view().Find_Feature(uid);
        const auto& f = m.layers()[r.layer].Features[size_t(r.feature)];
        return m.view().toPicture((f.Min_X + f.Max_X) / 2.0, (f.Min_Y + f.Max_Y) / 2.0);
    }
};

TEST_F(MapWindowGui, CommandsOpenTheDialogsOnTheMapsLayers) {
    // The window deletes itself when closed.
    QPointer<map::FrmMap> window = new map::FrmMap(table);
    map::FrmMap& m = *window;
    m.resize(1000, 700);
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));

    // 图层显示配置: 已设采矿权区 gets a green fill.
    map::setColorChooser([](QWidget*, map::Map_Color) { return map::Map_Color(0x00AA00); });
    testsupport::whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<map::FrmMapSet*>(w);
        ASSERT_TRUE(dlg);
        dlg->List1->setCurrentRow(dlg->List1->row(
            dlg->List1->findItems(s("已设采矿权区"), Qt::MatchExactly).first()));
        QTest::mouseDClick(dlg->Picture1[1], Qt::LeftButton);
        QTest::mouseClick(dlg->Command2[0], Qt::LeftButton);
    });
    m.runCommand(s("LayerSet"));
    map::setColorChooser({});
    EXPECT_EQ(table[3].BackColor, 0x00AA00);

    // 项目查询: locating a right selects and zooms onto it, the query stays open.
    testsupport::whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<map::FrmMapProSELECT*>(w);
        ASSERT_TRUE(dlg);
        QTest::mouseClick(dlg->Option1[1], Qt::LeftButton);
        testsupport::typeText(dlg->Text1, s("mas"));
        QTest::mouseClick(dlg->Command1[0], Qt::LeftButton);
        EXPECT_EQ(map::Map_Select().Cur_Select_UID, s("SM2"));
        EXPECT_GT(m.view().Zoom_Level, 10);
        EXPECT_EQ(m.statusText(4), s("马鞍山铁矿"));
        EXPECT_TRUE(dlg->isVisible());
        QTest::mouseClick(dlg->Command1[1], Qt::LeftButton);
    });
    m.runCommand(s("XSEL"));
    EXPECT_EQ(map::Map_Select().Cur_Select_UID, s("SM2"));

    // 点选查询: a click on the right shows its sheet beside the map.
    m.runCommand(s("RESET"));
    m.runCommand(s("PSEL"));
    m.mouseDown(centre(m, s("SM1")), Qt::LeftButton);
    auto* sheet = m.findChild<map::frmPointseek*>();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->MedFlex->item(0, 1)->text(), s("铜陵铜矿"));

    // 图层控制: hiding 已设采矿权区 leaves nothing there to hit.
    m.runCommand(s("LayerCtr"));
    auto* grid = m.findChild<map::FrmMapFSet*>();
    ASSERT_TRUE(grid);
    for (int r = 0; r < grid->MEDFLEX->rowCount(); ++r)
        if (grid->MEDFLEX->item(r, 0)->text() == s("已设采矿权区"))
            grid->pressCell(r, 1);
    EXPECT_FALSE(table[3].Display);
    map::Map_Select() = {};
    m.runCommand(s("PSEL"));
    m.mouseDown(centre(m, s("SM2")), Qt::LeftButton);
    EXPECT_EQ(map::Map_Select().Cur_Select_UID, QString());

    // Closing the map closes the grid and the sheet.
    QPointer<map::FrmMapFSet> g = grid;
    QPointer<map::frmPointseek> p = sheet;
    m.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(g);
    EXPECT_FALSE(p);
    EXPECT_FALSE(window);
}

} // namespace
