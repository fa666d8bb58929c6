// The map window offscreen, as a user works with it: opened from a right,
// zoomed, a right selected and handed to the overlap check, the overview,
// printed to a PDF, closed keeping the styles.
#include "map/FrmMap.h"
#include "map/FrmMapPrinT.h"
#include "map/core/MapFeatures.h"
#include "map/core/MapRender.h"

#include "tests/support/RecordingWindows.h"
#include "tests/support/RightsFixture.h"
#include "tests/support/gui/GuiSteps.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace map;
using testsupport::kZoning;

// 115.1000 = 115°10′; the zoning 115.00–115.30 × 25.00–25.20.
QString rect(const char* w, const char* s, const char* e, const char* n) {
    return QStringLiteral("1,4,%1,%2,%3,%2,%3,%4,%1,%4,0,0,0,").arg(w, s, e, n);
}
QString mineRect(const char* w, const char* s, const char* e, const char* n) {
    return QStringLiteral("1,4,1,%1,%2,2,%3,%2,3,%3,%4,4,%1,%4,0,0,,1,").arg(w, s, e, n);
}

struct MapWindow : testsupport::RightsDb {
    QTemporaryDir programFolder;
    testsupport::RecordingWindows windows;

    void SetUp() override {
        RightsDb::SetUp();
        common::App().Program_Dir = programFolder.path();
        Map_Layers() = Default_Map_Layers();
        conn().execute(QStringLiteral("INSERT INTO DB_FORMULA_AREA_MESS (FAQ_UID, NA_AREA_NAME, "
                                      "NA_AREA_TYPE, NA_AREA_COORDINATE) VALUES (?,?,?,?)"),
                       {kZoning, QStringLiteral("示范区划"), QStringLiteral("一般矿区（勘查区）"),
                        rect("115.0000", "25.0000", "115.3000", "25.2000")});
        const auto right = [&](const char* table, const char* nameField, const char* uid,
                               const QString& coord) {
            conn().execute(QStringLiteral("INSERT INTO %1 (ITEM_UID, FAQ_UID, ID_MINE_NO, %2, "
                                          "NA_MAP_NO, NA_AREA_COORDINATE) VALUES (?,?,1,?,?,?)")
                               .arg(QLatin1String(table), QLatin1String(nameField)),
                           {QString::fromLatin1(uid), kZoning,
                            QStringLiteral("矿权") + QString::fromLatin1(uid),
                            QStringLiteral("图") + QString::fromLatin1(uid), coord});
        };
        right("DB_SETTED_PERAMBULATE", "NA_ITEM_NAME", "E1", rect("115.0200", "25.0200", "115.1000", "25.0800"));
        right("DB_PLAN_MINING", "NA_MINE_NAME", "M1", mineRect("115.2000", "25.1000", "115.2200", "25.1100"));
    }
    void TearDown() override {
        if (FrmMap* w = FrmMap::instance())
            delete w;
        RightsDb::TearDown();
    }
    static QPoint pictureOf(FrmMap& w, double lonDeg, double latDeg) {
        return w.view().toPicture(lonDeg * 100000, latDeg * 100000).toPoint();
    }
};

TEST_F(MapWindow, OpenedFromARightZoomsOntoItAndTheCheckTakesIt) {
    FrmMap* w = Open_Map(QStringLiteral("M1"), true);
    ASSERT_TRUE(w);
    w->resize(1200, 800);
    QApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Zoomed onto the planned mining right, highlighted, named in the status bar.
    EXPECT_GT(w->view().Zoom_Level, 100);
    EXPECT_FALSE(Map_Select().Map_Data_OK);
    EXPECT_EQ(w->statusText(3), QStringLiteral("拟设采矿权区"));
    EXPECT_EQ(w->statusText(4), QStringLiteral("矿权M1"));
    EXPECT_EQ(w->statusText(6), QStringLiteral("图M1"));
    const QPoint c = pictureOf(*w, 115 + 21.0 / 60, 25 + 10.5 / 60);
    EXPECT_EQ(w->picture().pixelColor(c.x(), c.y()).red(), 255);

    // Back to the whole zoning, then a zoom-in click: 15.
    w->runCommand(QStringLiteral("RESET"));
    EXPECT_EQ(w->view().Zoom_Level, 10);
    w->runCommand(QStringLiteral("ZOOMIN"));
    EXPECT_EQ(w->toolMode(), FrmMap::ZoomIn);
    QTest::mouseClick(w->canvas(), Qt::LeftButton, {}, QPoint(600, 350));
    EXPECT_EQ(w->view().Zoom_Level, 15);

    // Select the existing exploration right with a click.
    w->runCommand(QStringLiteral("PSelect"));
    QTest::mouseClick(w->canvas(), Qt::LeftButton, {}, pictureOf(*w, 115 + 4.0 / 60, 25 + 5.0 / 60));
    EXPECT_EQ(Map_Select().Cur_Select_UID, QStringLiteral("E1"));
    EXPECT_EQ(Map_Select().Cur_Select_Layer, 3);
    EXPECT_EQ(w->statusText(3), QStringLiteral("已设探矿权区"));
    testsupport::saveShot(w, "ZEN_SHOTS", QStringLiteral("map_window"));

    w->runCommand(QStringLiteral("Check"));
    ASSERT_EQ(windows.requests.size(), 1);
    EXPECT_EQ(windows.requests[0],
              QStringLiteral("overlap %1 E1").arg(int(common::RightKind::SettedExploration)));

    // The zoning itself is no right.
    QTest::mouseClick(w->canvas(), Qt::LeftButton, {}, pictureOf(*w, 115 + 15.0 / 60, 25 + 15.0 / 60));
    EXPECT_EQ(Map_Select().Cur_Select_UID, kZoning);
    script.expect(QStringLiteral("请选已设/拟设探矿权/采矿权图层..."));
    w->runCommand(QStringLiteral("Check"));
    EXPECT_EQ(windows.requests.size(), 1);
}

TEST_F(MapWindow, OverviewFollowsTheViewAndItsFramePans) {
    FrmMap* w = Open_Map(QString(), false);
    w->resize(1200, 800);
    QApplication::processEvents();
    w->view().Zoom_In_At(0, 0);
    w->view().Zoom_In_At(0, 0);
    w->Draw_In_Picture(false);
    w->runCommand(QStringLiteral("LOOK"));
    ASSERT_TRUE(w->overviewShown());
    // Drag the view frame by (20, 10) pixels: the map pans by the same share.
    QWidget* eye = w->overview();
    const double z = w->view().Zoom_Level * 0.1;
    const QPoint grab(int(eye->width() / z / 2), int(eye->height() / z / 2));
    QTest::mousePress(eye, Qt::LeftButton, {}, grab);
    QMouseEvent move(QEvent::MouseMove, QPointF(grab + QPoint(20, 10)), eye->mapToGlobal(QPointF(grab + QPoint(20, 10))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(eye, &move);
    QTest::mouseRelease(eye, Qt::LeftButton, {}, grab + QPoint(20, 10));
    EXPECT_NEAR(w->view().Pan_X, 20 / 0.3 * z, 2);
    EXPECT_NEAR(w->view().Pan_Y, 10 / 0.3 * z, 2);
    // Resizing hides it.
    w->resize(1100, 760);
    QApplication::processEvents();
    EXPECT_FALSE(w->overviewShown());
}

TEST_F(MapWindow, PrintedToPdfAndClosingKeepsTheStylesAndLeavesNoPicture) {
    FrmMap* w = Open_Map(QStringLiteral("E1"), true);
    w->resize(1200, 800);
    QApplication::processEvents();
    // The picture for the preview lies in a folder of this window only.
    const QString folder = w->pictureFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::ReadGroup | QFile::WriteOther), 0);
    EXPECT_NE(folder, FrmMap().pictureFolder()); // another window, another folder
    const QString image = folder + QStringLiteral("/QEL_1.png");
    ASSERT_TRUE(w->picture().save(image));

    const Map_View view = w->view();
    FrmMapPrinT preview(image, w->canvas()->size(), w->layers(), [&](QPainter& p) {
        Render_Options o;
        Draw_Layers(p, view, o);
    });
    EXPECT_EQ(preview.subtitleBox()->text(), QStringLiteral("示范区划"));
    preview.subtitleBox()->setText(QStringLiteral("示范区划（局部）"));
    EXPECT_TRUE(preview.previewImage().width() > preview.previewImage().height()); // landscape
    testsupport::saveShot(&preview, "ZEN_SHOTS", QStringLiteral("map_preview"));

    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("map.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    common::App().Printer_Count = 1;
    script.expect(QStringLiteral("输出完成..."));
    EXPECT_TRUE(preview.printOn(printer));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    if (const QString dir = qEnvironmentVariable("ZEN_SHOTS"); !dir.isEmpty())
        QFile::copy(pdf, dir + QStringLiteral("/map.pdf"));

    // A new fill colour survives the window.
    w->layers()[Layer_Plan_Explore].BackColor = 65280;
    w->runCommand(QStringLiteral("Exit"));
    QApplication::processEvents();
    EXPECT_FALSE(QFileInfo::exists(folder));
    Map_Layer_Table next;
    Init_Map_Layers(next, Map_Ini_Path());
    EXPECT_EQ(next[Layer_Plan_Explore].BackColor, 65280);
}

} // namespace
