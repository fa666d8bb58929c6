// View controls of the drawing face: zoom bars, turn and tilt, label options,
// and how the kind of a ring plays no part in the drawing.
#include "gridgraph/RingDrawing.h"

#include "GridFixture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace gridgraph;
using gridtest::setRows;

namespace {

constexpr int kBack = 3800; // twips of the window the surface moves in

TEST(Zoom, BarsKeepTheirRelativePosition) {
    struct Case {
        const char* name;
        ZoomBar before;
        int percent;
        ZoomBar after;
    } cases[] = {
        // Back to 100 % from moved bars: everything 1.
        {"back to 100%", {26600, 9000, 2660, 665}, 100, {1, 1, 1, 1}},
        // 200 % with the bar in the middle to 400 %: still in the middle.
        {"200% middle to 400%", {3800, 1900, 380, 95}, 400, {11400, 5699, 1140, 285}},
        // From 100 % (value 1 of maximum 1) the bar lands in the middle.
        {"100% to 200%", {1, 1, 1, 1}, 200, {3800, 1900, 380, 95}},
        // A bar near its start that would land below 1 gets 1.
        {"start stays at 1", {26600, 1, 2660, 665}, 150, {1900, 1, 190, 48}},
        {"150%", {1, 1, 1, 1}, 150, {1900, 950, 190, 48}},
    };
    for (const auto& c : cases) {
        const ZoomBar b = zoomBar(c.before, kBack, kBack * c.percent / 100);
        EXPECT_EQ(b.maximum, c.after.maximum) << c.name;
        EXPECT_EQ(b.value, c.after.value) << c.name;
        EXPECT_EQ(b.largeChange, c.after.largeChange) << c.name;
        EXPECT_EQ(b.smallChange, c.after.smallChange) << c.name;
    }
}

struct DrawnModel : ::testing::Test {
    GridGraphModel m;
    int draws = 0;
    platform::ui::MessageScript script;
    void SetUp() override {
        setRows(m, {"J1|116.3|39.5", "J2|116.31|39.5", "J3|116.31|39.51", "*|120|80|K1|1"});
        m.setZB_Type(1);
        m.ports.drawRings = [this] { ++draws; };
        int mode = 1;
        m.Graph_Draw(mode);
        draws = 0;
    }
};

TEST_F(DrawnModel, TurnAndTiltBarsAtTheirEnds) {
    struct {
        int hs, vs;
        int turn, tilt;
    } cases[] = {{20, 50, -20, 50}, {-20, 0, 20, 0}, {0, 5, 0, 5}};
    for (const auto& c : cases) {
        m.HSzoom_Change(c.hs);
        m.VSzoom_Change(c.vs);
        EXPECT_EQ(m.Turn_Angle, c.turn);
        EXPECT_EQ(m.Tilt_Angle, c.tilt);
    }
    EXPECT_EQ(draws, 6);
}

TEST_F(DrawnModel, OptionsRedrawExceptTheLegendTick) {
    struct {
        void (*change)(ViewOptions&);
        int redraws;
    } cases[] = {
        {[](ViewOptions& o) { o.showLegend = false; }, 0},
        {[](ViewOptions& o) { o.showLegend = true; }, 0},
        {[](ViewOptions& o) { o.drawMarks = false; }, 1},
        {[](ViewOptions& o) { o.drawPointNos = false; }, 1},
        {[](ViewOptions& o) { o.horizontal = false; }, 1},
        {[](ViewOptions& o) { o.transparent = false; }, 1},
    };
    for (const auto& c : cases) {
        ViewOptions o = m.options;
        c.change(o);
        draws = 0;
        m.setOption(o);
        EXPECT_EQ(draws, c.redraws);
    }
}

// Draws the model's rings and returns the picture.
QImage drawn(GridGraphModel& m) {
    QImage img(253, 253, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    EXPECT_TRUE(Draw_Rings(p, img.size(), m));
    return img;
}

TEST(Drawing, KindPlaysNoPart) {
    for (bool horizontal : {true, false}) {
        QImage pictures[3];
        int i = 0;
        for (const char* kind : {"1", "-1", "0"}) {
            GridGraphModel m;
            platform::ui::MessageScript script;
            setRows(m, {"J1|116.3|39.5", "J2|116.31|39.5", "J3|116.31|39.51",
                        QStringLiteral("*|120|80|K1|%1").arg(QString::fromUtf8(kind))});
            m.setZB_Type(1);
            int mode = 1;
            m.Graph_Draw(mode);
            ViewOptions o = m.options;
            o.horizontal = horizontal;
            m.setOption(o);
            pictures[i++] = drawn(m);
        }
        EXPECT_EQ(pictures[0], pictures[1]) << horizontal;
        EXPECT_EQ(pictures[0], pictures[2]) << horizontal;
    }
}

TEST(Drawing, EveryPointGetsItsNumber) {
    // J3 lies on J2: its number is printed over J2's all the same.
    QImage pictures[2];
    int i = 0;
    for (const char* no : {"J3", "Q9"}) {
        GridGraphModel m;
        platform::ui::MessageScript script;
        setRows(m,
                {"J1|116.3000|39.5000", "J2|116.3100|39.5000",
                 QStringLiteral("%1|116.3100|39.5000").arg(QString::fromUtf8(no)), "*|120|80||1"});
        m.setZB_Type(1);
        int mode = 1;
        m.Graph_Draw(mode);
        pictures[i++] = drawn(m);
    }
    EXPECT_NE(pictures[0], pictures[1]);
}

} // namespace
