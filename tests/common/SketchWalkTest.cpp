// What the sketch drawing puts on the picture, recorded call by call: the
// ring outlines, the crosses of selected points and the labels with their
// colour and weight.
#include "common/AppState.h"
#include "common/CoordText.h"
#include "common/ui/Sketch.h"
#include "tests/support/ScopedAppState.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <gtest/gtest.h>

using namespace common;

namespace {

// One segment as it reached the engine, with the pen colour the painter held at that moment.
struct Line {
    QLineF line;
    QColor colour;
};

// One text item as drawn: its string, the pen colour, and whether the painter's font was bold.
struct Label {
    QString text;
    QColor colour;
    bool bold;
};

// A paint engine that paints nothing and appends every line and text item it receives to the
// vectors below.
class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // Reads the painter's current pen, so the test sees the colour the sketch chose.
    void drawLines(const QLineF* lines, int n) override {
        for (int i = 0; i < n; ++i)
            this->lines.push_back({lines[i], painter()->pen().color()});
    }
    void drawLines(const QLine* lines, int n) override {
        for (int i = 0; i < n; ++i)
            this->lines.push_back({QLineF(lines[i]), painter()->pen().color()});
    }
    void drawTextItem(const QPointF&, const QTextItem& item) override {
        labels.push_back({item.text(), painter()->pen().color(), painter()->font().bold()});
    }
    // Paths and polygons are dropped; only lines and text are counted.
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

    std::vector<Line> lines;
    std::vector<Label> labels;
};

// A 1000 by 1000 device at 96 dpi that hands QPainter the recording engine; the engine is mutable
// because paintEngine() is const.
class RecordingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable RecordingEngine engine;

protected:
    // Sizes QPainter asks for on begin: 264 mm matches 1000 pixels at 96 dpi, since 1000 / 96 ×
    // 25.4 ≈ 264.6.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 264;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }
};

// Two squares side by side, the second point of the first one selected.
SketchArrays twoRings(std::int32_t side, std::int32_t separator) {
    // x1 = x0 + 3 × side leaves a gap of two sides: with side 100, the first square spans 1160000
    // to 1160100 and the second 1160300 to 1160400.
    const std::int32_t x0 = 1160000, y0 = 390000, x1 = x0 + 3 * side;
    SketchArrays a;
    a.X = {x0, x0 + side, x0 + side, x0, x0, separator,
           x1, x1 + side, x1 + side, x1, x1, separator};
    a.Y = {y0, y0, y0 + side, y0 + side, y0, separator,
           y0, y0, y0 + side, y0 + side, y0, separator};
    // The closing point repeats its ring's first mark, and the separator entry carries an empty
    // mark.
    a.Mark = {"1", "2,R", "3", "4", "1", "", "5", "6", "7", "8", "5", ""};
    return a;
}

bool sameColour(const QColor& a, const QColor& b) {
    return a.rgb() == b.rgb();
}

TEST(SketchWalk, RingsLabelsAndCrosses) {
    testsupport::ScopedAppState state;
    const QColor red(255, 0, 0), blue(0, 0, 255);
    struct Case {
        bool grid; // Draw_AreaSketch (grid arrays) or Draw_AreaSketch2
        // 1 puts a cross on the point marked ",R"; 0 leaves it without one.
        int highlight;
        bool showNo;
        int crossLines; // lines of the cross at the selected point
        // Label colour and weight of a plain label and of the selected one.
        QColor plainColour;
        bool plainBold;
        QColor markedColour;
        bool markedBold;
    } cases[] = {
        {true, 1, true, 2, red, true, red, true},    {true, 0, true, 0, red, true, red, true},
        {true, 1, false, 2, {}, false, {}, false},   {false, 1, true, 2, red, false, red, true},
        {false, 0, true, 0, red, false, red, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "grid " << c.grid << " highlight " << c.highlight
                                        << " numbers " << c.showNo);
        App().Show_PointNo = c.showNo;
        // The two drawings take coordinates at different scales, so the same picture needs sides
        // 100 times larger for Draw_AreaSketch2.
        const SketchArrays points = twoRings(c.grid ? 100 : 10000, -1);
        SketchBox box = {0, 0, 900, 300};
        RecordingDevice dev;
        QPainter p(&dev);
        // A blue pen and a 9 point font set before drawing show whether the sketch sets its own
        // pen and whether it restores the font.
        p.setPen(blue);
        QFont f = p.font();
        f.setPointSizeF(9);
        p.setFont(f);
        if (c.grid)
            Draw_AreaSketch(p, points, box, c.highlight);
        else
            Draw_AreaSketch2(p, points, box, c.highlight);

        // Two closed outlines of four sides each and nothing between them.
        const auto& lines = dev.engine.lines;
        // The separators add no line, so each ring of five points, the last closing it, gives four
        // segments.
        ASSERT_EQ(lines.size(), 8u + c.crossLines);
        for (const Line& l : lines)
            EXPECT_TRUE(sameColour(l.colour, red));
        double maxLen = 0;
        for (const Line& l : lines)
            maxLen = std::max(maxLen, l.line.length());
        EXPECT_LT(maxLen, 300.0); // a side is about 200 units, the gap twice that

        if (c.crossLines) {
            // Drawn with the selected point's outgoing side, on that point,
            // 40 twips each way.
            const Line& h = lines[2];
            const Line& v = lines[3];
            // 40 twips each way is 80 twips, and at 96 dpi one pixel is 1440 / 96 = 15 twips, so
            // each arm is 80 / 15 ≈ 5.33 pixels long.
            EXPECT_NEAR(h.line.length(), 80.0 / 15.0, 1e-9);
            EXPECT_NEAR(v.line.length(), 80.0 / 15.0, 1e-9);
            EXPECT_EQ(h.line.center(), lines[0].line.p2());
            EXPECT_EQ(v.line.center(), lines[0].line.p2());
        }

        const auto& labels = dev.engine.labels;
        // Without point numbers nothing writes text, and the 9 point font set above is left as it
        // was.
        if (!c.showNo) {
            EXPECT_TRUE(labels.empty());
            EXPECT_EQ(p.font().pointSizeF(), 9);
            continue;
        }
        // Every point once, the closing copies not again, ",R" cut off.
        QStringList texts;
        for (const Label& l : labels)
            texts << l.text;
        EXPECT_EQ(texts, QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));
        for (size_t i = 0; i < labels.size(); ++i) {
            const bool marked = i == 1;
            EXPECT_TRUE(sameColour(labels[i].colour, marked ? c.markedColour : c.plainColour)) << i;
            EXPECT_EQ(labels[i].bold, marked ? c.markedBold : c.plainBold) << i;
        }
        // Draw_AreaSketch restores the font size it found, while Draw_AreaSketch2 leaves 12
        // points.
        EXPECT_EQ(p.font().pointSizeF(), c.grid ? 9 : 12);
        p.end();
    }
}

} // namespace
