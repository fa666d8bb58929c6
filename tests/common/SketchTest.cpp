#include "common/ui/Sketch.h"
#include "common/AppState.h"
#include "common/CoordText.h"
#include "tests/support/ScopedAppState.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace common;

namespace {

SketchArrays square(std::int32_t x0, std::int32_t y0, std::int32_t side,
                    const QString& mark2 = QStringLiteral("2")) {
    SketchArrays a;
    a.X = {x0, x0 + side, x0 + side, x0, x0, -1};
    a.Y = {y0, y0, y0 + side, y0 + side, y0, -1};
    a.Mark = {QStringLiteral("1"), mark2,    QStringLiteral("3"), QStringLiteral("4"),
              QStringLiteral("1"), QString()};
    return a;
}

bool isRed(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
}

int redPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += isRed(img.pixel(x, y));
    return n;
}

// The square without point numbers drawn into a box of w x h, on an image
// ten pixels larger each way; box is the box the drawing narrowed.
QImage squareInBox(int w, int h, SketchBox& box) {
    App().Show_PointNo = false;
    box = {0, 0, w, h};
    QImage img(w + 10, h + 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    Draw_AreaSketch(p, square(1160000, 390000, 100), box, 1);
    p.end();
    return img;
}

TEST(Sketch, SquareIsCentredInAWideBox) {
    testsupport::ScopedAppState state;
    SketchBox box{};
    const QImage img = squareInBox(320, 160, box);
    // Margins 20 and 10, then centred horizontally in 280 x 140.
    EXPECT_EQ(box, (std::array<std::int32_t, 4>{90, 10, 230, 150}));
    EXPECT_TRUE(isRed(img.pixel(90, 80)));  // west edge
    EXPECT_TRUE(isRed(img.pixel(160, 10))); // north edge (north is up)
    EXPECT_FALSE(isRed(img.pixel(60, 80)));
}

TEST(Sketch, SquareIsCentredInATallBox) {
    testsupport::ScopedAppState state;
    SketchBox box{};
    squareInBox(160, 320, box);
    EXPECT_EQ(box, (std::array<std::int32_t, 4>{10, 90, 150, 230}));
}

TEST(Sketch, LabelsAndFontState) {
    testsupport::ScopedAppState state;
    const SketchArrays points = square(116000000, 39000000, 10000, QStringLiteral("2,R"));
    QImage img(400, 400, QImage::Format_RGB32);
    SketchBox box{};

    // Without point numbers the font is not touched.
    App().Show_PointNo = false;
    box = {0, 0, 400, 400};
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f = p.font();
    f.setPointSizeF(9);
    p.setFont(f);
    Draw_AreaSketch2(p, points, box, 1);
    EXPECT_EQ(p.font().pointSizeF(), 9);
    const int plain = redPixels(img);

    // With them, labels add red text and the text drawing ends at 12 points.
    App().Show_PointNo = true;
    box = {0, 0, 400, 400};
    img.fill(Qt::white);
    Draw_AreaSketch2(p, points, box, 1);
    EXPECT_EQ(p.font().pointSizeF(), 12);
    EXPECT_FALSE(p.font().bold());
    EXPECT_GT(redPixels(img), plain);

    // The grid drawing restores the size it found.
    f.setPointSizeF(9);
    p.setFont(f);
    box = {0, 0, 400, 400};
    Draw_AreaSketch(p, points, box, 1);
    EXPECT_EQ(p.font().pointSizeF(), 9);
}

TEST(Sketch, CoincidentPointsDrawNothing) {
    testsupport::ScopedAppState state;
    App().Show_PointNo = true;
    SketchArrays points;
    points.X = {5, 5, 5, -1};
    points.Y = {5, 5, 5, -1};
    points.Mark = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QString()};
    SketchBox box = {0, 0, 100, 100};
    QImage img(100, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    Draw_AreaSketch(p, points, box, 1);
    box = {0, 0, 100, 100};
    Draw_AreaSketch2(p, points, box, 1);
    p.end();
    EXPECT_EQ(redPixels(img), 0);
}

TEST(Sketch, Centroid) {
    const std::vector<XY_Pair> ccw{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    const std::vector<XY_Pair> cw{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const auto* ring : {&ccw, &cw}) {
        const auto c = Get_PolyCentroid(5, *ring);
        ASSERT_TRUE(c.has_value());
        EXPECT_NEAR(c->X, 0.5, 1e-12);
        EXPECT_NEAR(c->Y, 0.5, 1e-12);
    }
    // A triangle; an L shape.
    auto t = Get_PolyCentroid(4, {{0, 0}, {3, 0}, {0, 3}, {0, 0}});
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->X, 1, 1e-12);
    EXPECT_NEAR(t->Y, 1, 1e-12);
    auto l = Get_PolyCentroid(7, {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}});
    ASSERT_TRUE(l);
    EXPECT_NEAR(l->X, 5.0 / 6.0, 1e-12);
    EXPECT_NEAR(l->Y, 5.0 / 6.0, 1e-12);
    // Degenerate rings have no centroid.
    EXPECT_FALSE(Get_PolyCentroid(4, {{0, 0}, {1, 1}, {2, 2}, {0, 0}}));
    EXPECT_FALSE(Get_PolyCentroid(1, {{0, 0}}));
    EXPECT_FALSE(Get_PolyCentroid(0, {}));
    // An edge shorter than 1e-6 in X adds nothing.
    Centroid_Acc pos, neg;
    Add_EdgeCentroid(1, 0, 1 + 1e-7, 5, pos, neg);
    EXPECT_EQ(pos.Area, 0);
    EXPECT_EQ(neg.Area, 0);
    // A ring given without its closing point misses its last edge.
    auto open = Get_PolyCentroid(4, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    ASSERT_TRUE(open);
    EXPECT_NEAR(open->Y, 0.5, 1e-12);
}

} // namespace
