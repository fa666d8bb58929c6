// The control hosted in a window, driven offscreen through keys and the
// clipboard; optional screenshots of both faces.
#include "gridgraph/Grid_Graph.h"

#include "GridFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace gridgraph;

namespace {

// Keys go to whatever has the focus: the grid or the open cell editor.
void typeKeys(Grid_Graph& g, const QString& text) {
    // Each character is sent to the widget that has the focus at that moment, because Return can
    // open a cell editor that takes the focus; the grid is used when nothing has focus.
    for (QChar ch : text) {
        QWidget* w = QApplication::focusWidget();
        if (!w)
            w = g.grid();
        QTest::keyClick(w, ch.toLatin1());
    }
}

void press(Grid_Graph& g, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* w = QApplication::focusWidget();
    QTest::keyClick(w ? w : g.grid(), key, mods);
}

void typeCell(Grid_Graph& g, const QString& text) {
    typeKeys(g, text);
    press(g, Qt::Key_Return);
}

// Records the control's signals. The SetZBType handler applies the type and relabels the columns,
// as a host would. The window is shown and made active so key clicks reach the focus, and the
// current cell starts at the top-left.
struct HostedControl : ::testing::Test {
    Grid_Graph g;
    std::vector<bool> enable;
    std::vector<int> types;
    int changed = 0, frames = 0;

    void SetUp() override {
        QObject::connect(&g, &Grid_Graph::ZBChanged, [this] { ++changed; });
        QObject::connect(&g, &Grid_Graph::EnableStatus, [this](bool& f) { enable.push_back(f); });
        QObject::connect(&g, &Grid_Graph::SetZBType, [this](int& t) {
            types.push_back(t);
            g.setZB_Type(t); // as the host's type list does
            g.Coor_Select();
        });
        QObject::connect(&g, &Grid_Graph::FrameZB, [this] { ++frames; });
        g.resize(760, 420);
        g.show();
        QApplication::setActiveWindow(&g);
        // An ASSERT in SetUp ends the test at once if the window never becomes active, instead of
        // sending keys to nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
        g.grid()->setFocus();
        g.grid()->setCurrentIndex(g.grid()->model()->index(0, 0));
    }
};

TEST_F(HostedControl, TypePasteAndReadBack) {
    platform::ui::MessageScript script;
    typeCell(g, "J1");
    ASSERT_TRUE(g.textEditor()->isVisible()); // moved on to X
    typeCell(g, "3500000");
    typeCell(g, "39500000");
    typeCell(g, "J2");
    typeCell(g, "3502000");
    typeCell(g, "39500000");
    typeCell(g, "J3");
    typeCell(g, "3502000");
    typeCell(g, "39502000");
    typeCell(g, "*");
    typeCell(g, "120");
    typeCell(g, "80");
    typeCell(g, "K1");
    typeCell(g, "1");
    press(g, Qt::Key_Escape);
    EXPECT_FALSE(g.textEditor()->isVisible());
    EXPECT_EQ(g.model().Row_Count, 4);
    EXPECT_GT(changed, 0);
    ASSERT_FALSE(enable.empty());
    EXPECT_TRUE(enable.back());

    // A hole pasted from the clipboard below the first ring.
    QGuiApplication::clipboard()->setText(QStringLiteral(
        "H1,3500500,39500500\r\nH2,3501000,39500500\r\nH3,3501000,39501000\r\n*,120,80,孔,-1\r\n"));
    g.grid()->setFocus();
    g.grid()->setCurrentIndex(g.grid()->model()->index(4, 0)); // the entry row
    press(g, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(script.shown().empty()) << script.lastText().toStdString();
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types.back(), 0);
    EXPECT_EQ(g.ZB_String(),
              QStringLiteral(
                  "2,3,J1,3500000,39500000,J2,3502000,39500000,J3,3502000,39502000,120,80,K1,1,"
                  "3,H1,3500500,39500500,H2,3501000,39500500,H3,3501000,39501000,120,80,孔,-1,"));
    // The outer triangle has an area of 2,000,000 coordinate units and the hole 125,000; their
    // difference divided by 1,000,000 is 1.875, and the expected text keeps a trailing space.
    g.Area_Calc();
    EXPECT_EQ(g.Area_Size(), QStringLiteral("1.875 "));
    // The grid view shows the model's rows.
    EXPECT_EQ(g.grid()->model()->rowCount(), 9);
    EXPECT_EQ(g.grid()->model()->data(g.grid()->model()->index(7, 3)).toString(),
              QStringLiteral("孔"));
}

// In geographic mode the coordinates go through the masked editor. Typing 11630 fills degrees and
// minutes, and the minutes are stored after the point as typed, giving 116.3000. Typing "3." puts
// 3 in the degree field and moves on to the minutes.
TEST_F(HostedControl, GeographicCellsThroughTheMaskedEditor) {
    g.setZB_Type(1);
    g.Coor_Select();
    typeCell(g, "J1");
    ASSERT_TRUE(g.maskEditor()->isVisible());
    typeKeys(g, "11630");
    EXPECT_EQ(g.maskEditor()->displayText(), QStringLiteral("116°30′  ″"));
    press(g, Qt::Key_Return);
    EXPECT_EQ(g.model().Area_Flex.text(1, col::X), QStringLiteral("116.3000"));
    ASSERT_TRUE(g.maskEditor()->isVisible());
    // A point typed in the degree field moves behind the degree sign.
    typeKeys(g, "3.");
    EXPECT_EQ(g.maskEditor()->displayText(), QStringLiteral(" 3°  ′  ″"));
    typeKeys(g, "30");
    press(g, Qt::Key_Return);
    EXPECT_EQ(g.model().Area_Flex.text(1, col::Y), QStringLiteral("3.3000"));
    // Enter walks on from the text box of the point number into the mask of
    // the longitude; the grid's current cell goes along.
    typeCell(g, "J2");
    ASSERT_TRUE(g.maskEditor()->isVisible());
    EXPECT_TRUE(g.maskEditor()->hasFocus());
    EXPECT_FALSE(g.textEditor()->isVisible());
    EXPECT_EQ(g.grid()->currentIndex(), g.grid()->model()->index(1, 1));
    typeKeys(g, "11630");
    EXPECT_EQ(g.maskEditor()->displayText(), QStringLiteral("116°30′  ″"));
    // A store on the way back opens the text box again on the next row.
    press(g, Qt::Key_Return);
    // Return stores the longitude, and Tab then goes on to the text editor on grid row 3, which is
    // view row 2, column 0.
    press(g, Qt::Key_Tab);
    ASSERT_TRUE(g.textEditor()->isVisible());
    EXPECT_EQ(g.model().editor().row, 3);
    EXPECT_EQ(g.grid()->currentIndex(), g.grid()->model()->index(2, 0));
    press(g, Qt::Key_Escape);
}

// The text, the type and the area are reached as Qt properties and invokable methods by name. The
// written text shows four decimals because it is written from the reloaded grid.
TEST_F(HostedControl, MembersReachableByName) {
    g.setProperty("ZB_String",
                  QStringLiteral("1,3,A,116.3,39.5,B,116.31,39.5,C,116.31,39.51,1,0,,1,"));
    QMetaObject::invokeMethod(&g, "init_grid_graph");
    EXPECT_EQ(g.property("ZB_Type").toInt(), 1);
    EXPECT_EQ(
        g.property("ZB_String").toString(),
        QStringLiteral("1,3,A,116.3000,39.5000,B,116.3100,39.5000,C,116.3100,39.5100,1,0,,1,"));
    QMetaObject::invokeMethod(&g, "Area_Calc");
    EXPECT_FALSE(g.property("Area_Size").toString().isEmpty());
}

TEST_F(HostedControl, EditMenuReachesTheGrid) {
    platform::ui::MessageScript script;
    g.setZB_String(
        QStringLiteral("1,3,A,3500000,39500000,B,3501000,39500000,C,3501000,39501000,1,0,,1,"));
    g.init_grid_graph();
    g.grid()->setCurrentIndex(g.grid()->model()->index(1, 0));
    // Inserting at view row 1 adds a row, taking Row_Count from 4 to 5. Appending then opens the
    // text editor on the new row.
    g.editInsert();
    EXPECT_EQ(g.model().Row_Count, 5);
    g.editAppend();
    EXPECT_TRUE(g.textEditor()->isVisible());
    press(g, Qt::Key_Escape);
    EXPECT_FALSE(g.textEditor()->isVisible());
}

// Graph_Draw shows the drawing face, and COORCOM goes back to the grid and raises FrameZB once. A
// second draw followed by an init with empty text shows a message, returns to the grid and raises
// FrameZB a second time.
TEST_F(HostedControl, DrawingFaceAndBack) {
    platform::ui::MessageScript script;
    g.setZB_String(
        QStringLiteral("1,3,A,3500000,39500000,B,3501000,39500000,C,3501000,39501000,1,0,K,1,"));
    g.init_grid_graph();
    int mode = 1;
    g.Graph_Draw(mode);
    EXPECT_TRUE(g.drawingFaceShown());
    EXPECT_FALSE(g.picture().isNull());
    g.COORCOM();
    EXPECT_FALSE(g.drawingFaceShown());
    EXPECT_EQ(frames, 1);
    // An init while the drawing shows draws again; an empty grid fails and returns.
    g.Graph_Draw(mode);
    g.setZB_String(QString());
    g.init_grid_graph();
    EXPECT_EQ(script.lastText(), QStringLiteral("坐标数据不完整..."));
    EXPECT_FALSE(g.drawingFaceShown());
    EXPECT_EQ(frames, 2);
}

// The four-point ring gives Row_Count 5. A Shift-click from column 0 to column 4 selects whole
// rows, and each grid row is one more than its view row. Delete asks how many rows to remove: view
// rows 1 to 2 give 2 rows below, and 3 to 1 give 3 rows above. Answering No keeps all 5 rows.
TEST_F(HostedControl, ShiftClickSelectsFromTheFirstCell) {
    g.setZB_String(QStringLiteral(
        "1,4,A,3500000,39500000,B,3501000,39500000,C,3501000,39501000,D,3500000,39501000,"
        "1,0,,1,"));
    g.init_grid_graph();
    auto* view = g.grid();
    auto centre = [view](int r, int c) {
        return view->visualRect(view->model()->index(r, c)).center();
    };
    struct {
        int fromRow, toRow;
        const char* question;
    } cases[] = {{1, 2, "确认删除从当前记录行以下2行数据！"},
                 {3, 1, "确认删除从当前记录行以上3行数据！"}};
    for (const auto& c : cases) {
        platform::ui::MessageScript script;
        script.queue(platform::ui::Answer::No);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre(c.fromRow, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(c.toRow, 4));
        EXPECT_EQ(g.model().Area_Flex.row(), c.fromRow + 1);
        EXPECT_EQ(g.model().Area_Flex.rowSel(), c.toRow + 1);
        press(g, Qt::Key_Delete);
        EXPECT_EQ(script.lastText(), QString::fromUtf8(c.question));
        EXPECT_EQ(g.model().Row_Count, 5);
    }
    // Ctrl+Down still moves the grid's current cell.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre(0, 1));
    press(g, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_NE(g.model().Area_Flex.row(), 1);
}

// Index 2 is 200%, so the surface is 7600 twips wide, and 7600 / 15 gives 3800 * 2 / 15 pixels.
// Both bars have a maximum of 7600 − 3800 = 3800. A value of 3000 twips moves the surface by 3000
// / 15 = 200 pixels. Going back to 100% sets both bars to 1, and a position of 1 twip rounds to
// pixel 0.
TEST_F(HostedControl, ZoomBackToFullSizeResetsTheBars) {
    platform::ui::MessageScript script;
    g.setZB_String(
        QStringLiteral("1,3,A,3500000,39500000,B,3501000,39500000,C,3501000,39501000,1,0,K,1,"));
    g.init_grid_graph();
    int mode = 1;
    g.Graph_Draw(mode);
    auto* zoom = g.findChild<QComboBox*>();
    zoom->setCurrentIndex(2);
    emit zoom->activated(2); // 200%
    EXPECT_EQ(g.drawingSurface()->width(), 3800 * 2 / 15);
    std::vector<QScrollBar*> bars;
    for (auto* bar : g.findChildren<QScrollBar*>())
        if (bar->maximum() == 3800)
            bars.push_back(bar);
    ASSERT_EQ(bars.size(), 2u);
    for (auto* bar : bars)
        bar->setValue(3000);
    EXPECT_EQ(g.drawingSurface()->pos(), QPoint(-200, -200));
    zoom->setCurrentIndex(0);
    emit zoom->activated(0);
    for (auto* bar : bars) {
        EXPECT_EQ(bar->maximum(), 1);
        EXPECT_EQ(bar->value(), 1);
    }
    EXPECT_EQ(g.drawingSurface()->pos(), QPoint(0, 0)); // -1 twip
    EXPECT_EQ(g.model().Zoom_Percent, 100);
}

// Saves pictures of both faces when GRIDGRAPH_SCREENS names a folder.
TEST_F(HostedControl, Screenshots) {
    // Screenshots are taken only when GRIDGRAPH_SCREENS is set; otherwise the test is skipped.
    const QString dir = qEnvironmentVariable("GRIDGRAPH_SCREENS");
    if (dir.isEmpty())
        GTEST_SKIP() << "GRIDGRAPH_SCREENS not set";
    QDir().mkpath(dir);
    g.setZB_String(QStringLiteral(
        "2,6,J1,3500000,39500000,J2,3501200,39499600,J3,3502400,39500300,J4,3502600,39501800,"
        "J5,3501300,39502500,J6,3500100,39501600,300,120,主矿体,1,"
        "4,K1,3501300,39500700,K2,3502100,39500800,K3,3502200,39501500,K4,3501400,39501400,"
        "260,180,夹石,-1,"));
    g.init_grid_graph();
    g.grab().save(dir + QStringLiteral("/gridgraph-grid.png"));
    int mode = 1;
    g.Graph_Draw(mode);
    QApplication::processEvents();
    g.grab().save(dir + QStringLiteral("/gridgraph-horizontal.png"));
    auto* zoom = g.findChild<QComboBox*>();
    zoom->setCurrentIndex(3);
    emit zoom->activated(3); // 250%
    EXPECT_EQ(g.model().Zoom_Percent, 250);
    EXPECT_EQ(g.drawingSurface()->width(), 3800 * 250 / 100 / 15);
    // At 250% the bars have a maximum of 9500 − 3800 = 5700 twips, and each bar with that maximum
    // is set to its middle.
    for (auto* bar : g.findChildren<QScrollBar*>())
        if (bar->maximum() == 3800 * 250 / 100 - 3800)
            bar->setValue(bar->maximum() / 2);
    QApplication::processEvents();
    g.grab().save(dir + QStringLiteral("/gridgraph-zoom250.png"));
    zoom->setCurrentIndex(0);
    emit zoom->activated(0);
    EXPECT_EQ(g.drawingSurface()->pos(), QPoint(0, 0));
    for (auto* rb : g.findChildren<QRadioButton*>())
        if (rb->text() == QStringLiteral("垂直投影图"))
            rb->setChecked(true);
    QApplication::processEvents();
    g.grab().save(dir + QStringLiteral("/gridgraph-vertical.png"));
    for (auto* cb : g.findChildren<QCheckBox*>())
        if (cb->text() == QStringLiteral("透明显示"))
            cb->setChecked(false);
    // The turn and tilt are changed on the model directly for the last solid vertical picture.
    g.model().HSzoom_Change(12);
    g.model().VSzoom_Change(30);
    QApplication::processEvents();
    g.grab().save(dir + QStringLiteral("/gridgraph-vertical-solid.png"));
}

} // namespace
