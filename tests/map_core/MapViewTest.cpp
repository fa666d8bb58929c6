// The view: conversions both ways, the zoom and pan steps, hit tests by
// drawing order and filters, zoom onto a feature; and the print command's
// checks of printer and paper.
#include "map/core/MapPrint.h"
#include "map/core/MapRender.h"
#include "map/core/MapView.h"

#include "platform/core/Notify.h"
#include "tests/support/BoxScript.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

using namespace map;

// A square ring from (x, y) with side s, closed and ended by a separator.
Map_Feature_Rec square(const QString& uid, std::int32_t x, std::int32_t y, std::int32_t s) {
    // Five corners, the last repeating the first to close the ring, then Ring_Separator. The
    // bounding box is set to match; for example, square(uid, 10000, 10000, 20000) spans
    // 10000..30000 on both axes. The uid doubles as the first label text.
    Map_Feature_Rec f;
    f.UID = uid;
    f.Points = {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}, {x, y}, Ring_Separator};
    f.Min_X = x, f.Max_X = x + s, f.Min_Y = y, f.Max_Y = y + s;
    f.Note_Text[0] = uid;
    return f;
}

struct ViewFixture : ::testing::Test {
    Map_Layer_Table table = Default_Map_Layers();
    Map_Index index;
    void SetUp() override {
        // The extent is 100000 units wide and 50000 high, twice as wide as tall. The 1000 × 600
        // picture is less wide by ratio, so the fit is decided by the width.
        table.Extent = {0, 100000, 0, 50000};
        // The zoning square covers the left half. A and B overlap from 15000 to 30000, and P lies
        // inside both. F sits alone in the right half with attribute 101 for the filter cases.
        table[Layer_Zoning_Area].Features = {square(QStringLiteral("Z"), 0, 0, 50000)};
        table[Layer_Setted_Explore].Features = {square(QStringLiteral("A"), 10000, 10000, 20000),
                                                square(QStringLiteral("B"), 15000, 15000, 20000)};
        table[Layer_Plan_Mining].Features = {square(QStringLiteral("P"), 20000, 20000, 10000)};
        table[Layer_Plan_Explore].Features = {square(QStringLiteral("F"), 60000, 10000, 10000)};
        table[Layer_Plan_Explore].Features[0].Attr_Text[0] = QStringLiteral("101");
        // The index is built from the finished table. Tests that replace features rebuild it
        // before making a view.
        index.build(table);
    }
    // Every view is 1000 × 600 pixels and is prepared for drawing before it is returned, so each
    // test starts at the full-extent fit.
    Map_View view() {
        Map_View v(table, index);
        v.setPictureSize(1000, 600);
        v.Prepare_Draw(true);
        return v;
    }
};

TEST_F(ViewFixture, FullExtentFitAndConversionsBothWays) {
    Map_View v = view();
    // 90 % box: 900 × 540 from (45, 27); the width decides: 100000 / 900.
    EXPECT_EQ(v.Fit_Left, 45);
    // 100000 / 900 ≈ 111.11 map units per pixel, checked here times 1000. The 50000 height then
    // takes 450 pixels, which gives Fit_Top.
    EXPECT_NEAR(v.Fit_Scale, 100000.0 / 900 * 1000, 0.01);
    EXPECT_EQ(v.Fit_Top, 72); // (540 − 450) / 2 + 27
    // Two corners of the extent and an inner point go to picture coordinates and back within one
    // map unit. Screen_To_World returns whole units.
    for (const QPointF map : {QPointF(0, 0), QPointF(100000, 50000), QPointF(31234, 17777)}) {
        const QPointF pic = v.toPicture(map.x(), map.y());
        std::int32_t mx, my;
        v.Screen_To_World(pic.x(), pic.y(), mx, my);
        EXPECT_NEAR(mx, map.x(), 1);
        EXPECT_NEAR(my, map.y(), 1);
    }
    // The visible area reaches past the extent on both checked sides because of the margin around
    // the 90 % box.
    EXPECT_LT(v.View_Left, 0);
    EXPECT_GT(v.View_Top, 50000);
}

TEST_F(ViewFixture, ZoomStepsRoundHalvesToEvenAndStayInRange) {
    Map_View v = view();
    // From the full-extent level 10, each step multiplies by 1.5 and rounds halves to even. So 10
    // gives 15, 15 × 1.5 = 22.5 gives 22, 22 gives 33, and 33 × 1.5 = 49.5 gives 50.
    const int in[] = {15, 22, 33, 50};
    for (const int z : in) {
        v.Zoom_In_At(500, 300);
        EXPECT_EQ(v.Zoom_Level, z);
    }
    v.Zoom_Level = Max_Zoom_Level;
    v.Zoom_In_At(500, 300);
    EXPECT_EQ(v.Zoom_Level, Max_Zoom_Level);
    // The clicked point stays under the pointer.
    Map_View w = view();
    std::int32_t bx, by, ax, ay;
    w.Screen_To_World(200, 100, bx, by);
    w.Zoom_In_At(200, 100);
    w.Screen_To_World(200, 100, ax, ay);
    // A tolerance of 200 units, under two pixels at about 111 units per pixel, absorbs rounding in
    // re-centring on the clicked point.
    EXPECT_NEAR(ax, bx, 200);
    EXPECT_NEAR(ay, by, 200);
    // Out from 12 gives 8: the full extent.
    w.Zoom_Level = 12;
    w.Zoom_Out_At(200, 100);
    // The stepped-out value 8 is below the full-extent level, so the level is held at 10 and the
    // pan goes back to 0.
    EXPECT_EQ(w.Zoom_Level, 10);
    EXPECT_EQ(w.Pan_X, 0);
    // A band of one pixel is a click at the release point.
    Map_View b = view();
    // A band one pixel wide is treated as a single click, giving the same level 15 as one step in.
    b.Zoom_In_Band(QRectF(100, 100, 1, 300), 100, 100);
    EXPECT_EQ(b.Zoom_Level, 15);
    Map_View c = view();
    c.Zoom_In_Band(QRectF(100, 100, 250, 150), 225, 175);
    EXPECT_EQ(c.Zoom_Level, 32); // 10 × 4 × 0.8
}

TEST_F(ViewFixture, PanStaysInsideTheCanvasAndArrowsRespectItsEdges) {
    Map_View v = view();
    v.Zoom_In_At(0, 0); // 15, pan 0
    // Clamp_Drag limits a drag so the picture stays on the canvas. A positive x would show past
    // the canvas's left edge and is cut to 0. A large negative y is cut to the canvas height minus
    // the 600-pixel picture.
    const QPointF clamped = v.Clamp_Drag(QPointF(300, -10000));
    EXPECT_EQ(clamped.x(), 0);                           // no further left than the canvas
    EXPECT_EQ(clamped.y(), -(v.Canvas_Height - 600.0));  // down to the canvas's bottom
    // The pan moves opposite to the drag: dragging by (-100, -50) from pan (0, 0) gives pan (100,
    // 50).
    v.Pan_By(QPointF(-100, -50));
    EXPECT_EQ(v.Pan_X, 100);
    EXPECT_EQ(v.Pan_Y, 50);
    // Right arrow moves the content right: allowed while the pan stays >= 0.
    v.Pan_X = 5;
    // A step of 10 would take the pan from 5 to -5, past the canvas edge. Arrow_Key refuses the
    // step, returns false and leaves Pan_X unchanged.
    EXPECT_FALSE(v.Arrow_Key(Qt::Key_Right));
    EXPECT_EQ(v.Pan_X, 5);
    v.Pan_X = v.Canvas_Width - v.Last_Pic_Width;
    EXPECT_FALSE(v.Arrow_Key(Qt::Key_Left));
    v.Pan_X = 100;
    // From 100 the left arrow adds 10, which stays inside the canvas, so it returns true.
    EXPECT_TRUE(v.Arrow_Key(Qt::Key_Left));
    EXPECT_EQ(v.Pan_X, 110);
}

TEST_F(ViewFixture, HitTestsFollowTheDrawingOrderFiltersAndVisibility) {
    Map_View v = view();
    struct Case {
        std::function<void(Map_Layer_Table&)> change;
        std::int32_t x, y;
        const char* uid;
        const char* what;
    };
    // The point (25000, 25000) lies in P, in A and B, and in the zoning, so the cases there show
    // which layer wins. Moving the zoning's SNo to 9 puts it above every default layer number.
    const Case cases[] = {
        {{}, 25000, 25000, "P", "the layer drawn last wins"},
        {{}, 17000, 17000, "A", "of two in one layer, the first loaded"},
        {{}, 33000, 33000, "B", "only the second there"},
        {{}, 45000, 45000, "Z", "the zoning below the rights"},
        {{}, 90000, 45000, "", "nothing"},
        {[](Map_Layer_Table& t) { t[Layer_Plan_Mining].Display = false; }, 25000, 25000, "A",
         "a hidden layer is never hit"},
        {[](Map_Layer_Table& t) { t[Layer_Zoning_Area].SNo = 9; }, 25000, 25000, "Z",
         "a layer moved to the top, above 6"},
        {[](Map_Layer_Table& t) {
             t[Layer_Plan_Explore].Filter_Active[0] = true;
             t[Layer_Plan_Explore].Filter_Allowed[0] = QStringLiteral("10、102");
         },
         65000, 15000, "", "a filtered feature is never hit"},
        {[](Map_Layer_Table& t) {
             t[Layer_Plan_Explore].Filter_Active[0] = true;
             t[Layer_Plan_Explore].Filter_Allowed[0] = QStringLiteral("101、102");
         },
         65000, 15000, "F", "a feature whose value is allowed"},
    };
    for (const Case& c : cases) {
        // SetUp restores the table and rebuilds the index before each case's change, so no change
        // carries into the next case.
        SetUp();
        if (c.change)
            c.change(table);
        const Feature_Ref r = v.Hit_Test_Feature(c.x, c.y);
        const QString uid = r.valid() ? table[r.layer].Features[std::size_t(r.feature)].UID : QString();
        EXPECT_EQ(uid.toStdString(), c.uid) << c.what;
    }
}

TEST(FeatureFilter, WholeEntriesAndActiveFieldsOnly) {
    Map_Layer_Rec l = Default_Map_Layers()[Layer_Plan_Explore];
    Map_Feature_Rec f;
    l.Filter_Active[0] = true;
    l.Filter_Allowed[0] = QStringLiteral("101、102");
    const struct {
        const char* attr;
        bool hidden;
    } cases[] = {{"101", false}, {"102", false}, {"10", true}, {"", true}, {"1", true}};
    for (const auto& c : cases) {
        f.Attr_Text[0] = QString::fromUtf8(c.attr);
        EXPECT_EQ(Is_Feature_Filtered(l, f), c.hidden) << c.attr;
    }
    // With Filter_Flag off, the active field and its allowed list are not applied, so the feature
    // is not filtered.
    l.Filter_Flag = false;
    EXPECT_FALSE(Is_Feature_Filtered(l, f));
}

TEST_F(ViewFixture, ZoomOntoAFeatureFillsTheViewAndCentresIt) {
    Map_View v = view();
    // P is 10000 units square and centred on (25000, 25000). That point must land at the picture
    // centre (500, 300).
    v.Zoom_To_Feature(table[Layer_Plan_Mining].Features[0]);
    EXPECT_EQ(v.Zoom_Level, 50); // the height decides: 50000 × 10 / 10000
    const QPointF c = v.toPicture(25000, 25000);
    EXPECT_NEAR(c.x(), 500, 1);
    EXPECT_NEAR(c.y(), 300, 1);
    // A feature larger than the extent: the full extent.
    v.Zoom_To_Feature(square(QStringLiteral("X"), -100000, -100000, 400000));
    EXPECT_EQ(v.Zoom_Level, 10);
    EXPECT_EQ(v.Pan_X, 0);
}

TEST_F(ViewFixture, DrawingOutlinesFillsHolesAndTheHighlight) {
    Map_Feature_Rec holed = square(QStringLiteral("H"), 60000, 20000, 20000);
    // The inner square 65000..75000 is closed and ended by Hole_Separator, so it is left unfilled
    // inside the outer ring.
    const std::vector<Map_Point> hole = {{65000, 25000}, {75000, 25000}, {75000, 35000}, {65000, 35000},
                                         {65000, 25000}, Hole_Separator};
    holed.Points.insert(holed.Points.end(), hole.begin(), hole.end());
    table[Layer_Plan_Explore].Features = {holed};
    index.build(table);
    Map_View v = view();
    QImage img(1000, 600, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        Render_Options o;
        // Antialiasing is off so the sampled pixels carry the exact fill colours without blended
        // edges.
        o.antialias = false;
        Draw_Layers(p, v, o);
    }
    // Samples the image at the picture position of a map point.
    const auto at = [&](double x, double y) {
        const QPointF q = v.toPicture(x, y);
        return img.pixelColor(q.toPoint());
    };
    EXPECT_EQ(at(62000, 22000), QColor(0, 0, 255)); // layer 4 fill
    EXPECT_EQ(at(70000, 30000), QColor(Qt::white)); // its hole
    EXPECT_EQ(at(27000, 27000), QColor(255, 0, 0)); // planned mining on top
    // Existing exploration rights fill (192, 192, 255).
    EXPECT_EQ(at(12000, 12000), QColor(192, 192, 255));
    QPainter p(&img);
    // The highlight is drawn over the finished layers. Counting pure magenta pixels shows it was
    // painted without testing its exact shape.
    Draw_Selected_Feature(p, v, table[Layer_Setted_Explore].Features[0]);
    p.end();
    int magenta = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            magenta += img.pixelColor(x, y) == QColor(255, 0, 255);
    EXPECT_GT(magenta, 100);
}

// ---- printing ----

class FakePrinter : public Map_Printer {
public:
    // Reports a given paper size and records what the print command asks of it. Drawing goes to a
    // PDF file in the test directory.
    explicit FakePrinter(QSizeF paperMm, QString pdf) : m_paperMm(paperMm), m_writer(pdf) {}
    QSizeF setA4(bool landscape) override {
        asked = landscape ? "A4 landscape" : "A4 portrait";
        // Millimetres convert to twips at 1440 per 25.4 mm; for example, 210 mm gives about 11906.
        // Landscape swaps width and height.
        const QSizeF s = m_paperMm * (1440 / 25.4);
        return landscape ? s.transposed() : s;
    }
    QPagedPaintDevice* device() override { return &m_writer; }
    bool finish() override { return true; }
    // Counts calls, so the test can check the paper was put back exactly once.
    void restorePaper() override { ++restored; }
    std::string asked;
    int restored = 0;

private:
    QSizeF m_paperMm;
    QPdfWriter m_writer;
};

TEST(MapPrint, PaperMustHoldTheFullPageAndIsAlwaysPutBack) {
    QTemporaryDir dir;
    Map_Layer_Table t = Default_Map_Layers();
    Print_Page page;
    page.title = QStringLiteral("Zenvora示意图");
    page.mapSize = QSizeF(800, 600);
    // An 800 × 600 map is wider than tall, so every case with a printer expects A4 landscape to be
    // requested.
    page.landscape = Print_Landscape(page.mapSize);
    page.layers = &t;
    struct Case {
        QSizeF paperMm; // portrait
        int printers;
        const char* box;
        bool printed;
    };
    // The A5 sheet is too small for the full page and the print fails. With no printer, only the
    // message is shown.
    const Case cases[] = {
        {{210, 297}, 1, "输出完成...", true},
        {{297, 420}, 1, "输出完成...", true},
        {{148, 210}, 1, "打印机页面设置不正确...", false}, // A5
        {{210, 297}, 0, "你的 Windows 系统没有安装打印机", false},
    };
    for (const Case& c : cases) {
        testsupport::BoxScript script;
        // The script holds the one message box text the print command must show. verify checks it
        // after the call.
        script.expect(QString::fromUtf8(c.box));
        FakePrinter printer(c.paperMm, dir.filePath(QStringLiteral("p.pdf")));
        EXPECT_EQ(Print_Map(printer, c.printers, page), c.printed) << c.box;
        script.verify();
        // asked and restored are checked only when a printer exists. In the failing A5 case, the
        // paper must still be put back once.
        if (c.printers > 0) {
            EXPECT_EQ(printer.asked, "A4 landscape");
            EXPECT_EQ(printer.restored, 1) << c.box;
        }
    }
}

TEST(MapPrint, ThePortraitTestIsWidthBelowHeight) {
    // Width equal to height counts as landscape. Only a width below the height gives portrait.
    EXPECT_TRUE(Print_Landscape(QSizeF(600, 600)));
    EXPECT_FALSE(Print_Landscape(QSizeF(599, 600)));
}

TEST(MapPrint, TheMapKeepsItsProportionsInsideThePage) {
    Map_Layer_Table t = Default_Map_Layers();
    for (const QSizeF map : {QSizeF(1600, 900), QSizeF(500, 900), QSizeF(1600, 300), QSizeF(900, 900)}) {
        Print_Page page;
        page.mapSize = map;
        page.landscape = Print_Landscape(map);
        page.layers = &t;
        // The image is half the page size in twips, divided by 15. The same 1/15 and 0.5 go to
        // Compose_Print_Page, which returns the rectangle the map fills.
        const QSizeF tw = Print_Page_Twips(page.landscape) * 0.5;
        QImage img((tw / 15).toSize(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        const QRectF r = Compose_Print_Page(p, page, 1.0 / 15, 0.5);
        // Wide, tall, very wide and square maps all keep their width-to-height ratio within 0.01
        // and stay inside the image on the left, right and bottom.
        EXPECT_NEAR(r.width() / r.height(), map.width() / map.height(), 0.01);
        EXPECT_GE(r.left(), 0);
        EXPECT_LE(r.right(), img.width());
        EXPECT_LE(r.bottom(), img.height());
    }
}

} // namespace

namespace {

// A panned picture, the old one moved with only the uncovered strips drawn,
// is the picture a full redraw gives (but for edges on the half pixel,
// which the two passes may round to neighbouring rows).
TEST_F(ViewFixture, APannedPictureEqualsAFullRedraw) {
    table[Layer_Zoning_Area].BackColor = 65280; // no white where the zoning is
    Map_View v = view();
    // Two steps in make the canvas larger than the picture, so the drags below have room to move
    // both ways.
    v.Zoom_In_At(500, 300);
    v.Zoom_In_At(500, 300);
    Render_Options o;
    QImage before(1000, 600, QImage::Format_ARGB32_Premultiplied);
    before.fill(Qt::white);
    Draw_Layers(before, v, o, 1);
    for (const QPointF drag : {QPointF(-37, -21), QPointF(55, 0), QPointF(0, 80), QPointF(120, -60)}) {
        Map_View moved = v;
        moved.Pan_By(drag);
        // The shift is the old pan minus the new one and must equal the drag in whole pixels. For
        // example, the drag (-37, -21) gives a shift of (-37, -21).
        const QPoint shift(v.Pan_X - moved.Pan_X, v.Pan_Y - moved.Pan_Y);
        ASSERT_EQ(shift, drag.toPoint());
        const QImage panned = Pan_Picture(before, shift, moved, o);
        QImage full(1000, 600, QImage::Format_ARGB32_Premultiplied);
        full.fill(Qt::white);
        Draw_Layers(full, moved, o, 3); // in strips, too
        int differing = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x) {
                const QColor a = panned.pixelColor(x, y), b = full.pixelColor(x, y);
                // A pixel counts as differing only when its summed channel difference exceeds 96.
                // Fewer than 600 of the 600000 pixels, 0.1 %, may differ.
                differing += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                                 std::abs(a.blue() - b.blue()) > 96;
            }
        EXPECT_LT(differing, 600) << drag.x() << "," << drag.y();
    }
}

} // namespace

namespace {

// A label that would cover one already placed is left out; one elsewhere is
// drawn.
TEST_F(ViewFixture, LabelsDoNotCoverEachOther) {
    // Builds two features with the second at a chosen x and with a chosen label. Labels are on,
    // fill is off and planned mining is hidden, so the images differ only in outlines and labels.
    const auto render = [&](const QString& secondLabel, std::int32_t secondX) {
        table[Layer_Setted_Explore].Features = {square(QStringLiteral("A"), 10000, 10000, 20000),
                                                square(QStringLiteral("B"), secondX, 10000, 20000)};
        table[Layer_Setted_Explore].Features[0].Note_Text[0] = QStringLiteral("第一个矿权名称");
        table[Layer_Setted_Explore].Features[1].Note_Text[0] = secondLabel;
        table[Layer_Setted_Explore].Note = true;
        table[Layer_Setted_Explore].Note_No = 1;
        table[Layer_Setted_Explore].BackColor = No_Fill;
        table[Layer_Plan_Mining].Display = false;
        index.build(table);
        Map_View v = view();
        QImage img(1000, 600, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        Render_Options o;
        o.labelFont.setPixelSize(16);
        Draw_Layers(img, v, o, 1);
        return img;
    };
    // Nearly on top of each other: the second label stays out.
    const QImage both = render(QStringLiteral("第二个矿权名称"), 10500);
    const QImage firstOnly = render(QString(), 10500);
    // With the second square 500 units from the first, its label would cover the first label.
    // Equal images show it was not drawn at all.
    EXPECT_EQ(both, firstOnly);
    // Far apart: both are drawn.
    EXPECT_NE(render(QStringLiteral("第二个矿权名称"), 70000), render(QString(), 70000));
}

} // namespace
