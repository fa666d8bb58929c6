// Redraw time of the grid control's drawing for one 5,000-point ring, next to
// a plain QPainter::drawPolygon of the same points on the same surface.
#include "gridgraph/GridGraphModel.h"
#include "gridgraph/RingDrawing.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <cstdio>

using namespace gridgraph;

namespace {

constexpr int kPoints = 5000;
constexpr int kRounds = 100;

// A wavy ring of plane points around (3 500 000, 39 500 000), radius about 2 km.
void fillRing(GridGraphModel& m) {
    // The grid gets kPoints + 3 rows. Rows 1 to kPoints take the points J1 to J5000, and row
    // kPoints + 1 takes the row marked "*" with its mark and kind.
    m.Area_Flex.resize(kPoints + 3, col::Count);
    for (int i = 0; i < kPoints; ++i) {
        const double a = 2 * M_PI * i / kPoints;
        // The radius swings 150 m either side of 2 000 m, with 37 waves per turn. The ring is wavy
        // rather than round, so the outline has real detail to draw.
        const double r = 2000 + 150 * std::sin(a * 37);
        m.Area_Flex.setText(i + 1, col::PointNo, QStringLiteral("J%1").arg(i + 1));
        m.Area_Flex.setText(i + 1, col::X, QString::number(3500000 + r * std::cos(a), 'f', 2));
        m.Area_Flex.setText(i + 1, col::Y, QString::number(39500000 + r * std::sin(a), 'f', 2));
    }
    const int e = kPoints + 1;
    m.Area_Flex.setText(e, col::PointNo, QStringLiteral("*"));
    m.Area_Flex.setText(e, col::X, QStringLiteral("300"));
    m.Area_Flex.setText(e, col::Y, QStringLiteral("100"));
    m.Area_Flex.setText(e, col::Mark, QStringLiteral("主矿体"));
    m.Area_Flex.setText(e, col::Kind, QStringLiteral("1"));
    m.Area_Flex.numberRows();
    // Row_Count is set to two less than the grid's rows after numbering.
    m.Row_Count = m.Area_Flex.rows() - 2;
}

// The same points, mapped the way the horizontal projection maps them.
QPolygonF plainPoints(const GridGraphModel& m, const QSize& size) {
    // Only the first ring is mapped. main stops earlier unless Graph_Draw built exactly one.
    const auto& r = m.rings.Mine_Rings[0];
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (int j = 0; j < r.Point_Count; ++j) {
        minX = std::min(minX, r.Point_X[j]);
        maxX = std::max(maxX, r.Point_X[j]);
        minY = std::min(minY, r.Point_Y[j]);
        maxY = std::max(maxY, r.Point_Y[j]);
    }
    // The square view is 1.25 times the larger extent and centred on the ring. The ring therefore
    // fills 80% of the picture across its longer side. For a span of about 4 300 m, side is about
    // 5 375 m. Y is subtracted from the top so that north is up.
    const double side = std::max(maxX - minX, maxY - minY) * 1.25;
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    QPolygonF poly;
    for (int j = 0; j < r.Point_Count; ++j)
        poly << QPointF((r.Point_X[j] - cx + side / 2) * size.width() / side,
                        (cy + side / 2 - r.Point_Y[j]) * size.height() / side);
    return poly;
}

double timeControl(GridGraphModel& m, const QSize& size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kRounds; ++i) {
        QPainter p(&img);
        // Each round builds and ends its own QPainter, the same as the plain pass, so both times
        // include that cost.
        Draw_Rings(p, size, m);
    }
    return t.nsecsElapsed() / 1e6 / kRounds;
}

double timePlain(const QPolygonF& poly, const QSize& size, QRgb colour) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kRounds; ++i) {
        QPainter p(&img);
        // The plain pass clears to white and draws with a zero-width (cosmetic) pen in the ring's
        // own colour. It adds no fill, marks or labels.
        p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        p.setPen(QPen(QColor::fromRgb(colour), 0));
        p.drawPolygon(poly);
    }
    return t.nsecsElapsed() / 1e6 / kRounds;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    GridGraphModel m;
    fillRing(m);
    int mode = 1;
    // Graph_Draw builds the rings from the grid, and the check below needs its result. mode is
    // passed as a variable.
    m.Graph_Draw(mode);
    if (m.rings.Ring_Count != 1) {
        std::fprintf(stderr, "ring not built\n");
        return 1;
    }
    std::printf("%d redraws of one %d-point ring (ms per redraw)\n", kRounds, kPoints);
    std::printf("%-44s %10s %10s %7s\n", "case", "control", "plain", "ratio");
    for (int zoom : {100, 400, 800}) {
        // 3800 / 15 is 253 in integer arithmetic. The square pictures are therefore 253, 1012 and
        // 2024 pixels at zooms of 100, 400 and 800.
        const int side = 3800 / 15 * zoom / 100;
        const QSize size(side, side);
        m.Zoom_Percent = zoom;
        const QPolygonF poly = plainPoints(m, size);
        const double plain = timePlain(poly, size, m.rings.Mine_Rings[0].Ring_Color);
        struct Case {
            const char* name;
            ViewOptions o;
        } cases[] = {
            {"outline only", {true, false, false, true, true}},
            {"outline, mark and point numbers (default)", {true, true, true, true, true}},
            {"vertical projection, transparent", {false, true, true, true, true}},
            {"vertical projection, filled", {false, true, true, true, false}},
        };
        for (const auto& c : cases) {
            m.options = c.o;
            const double ctl = timeControl(m, size);
            char label[96];
            std::snprintf(label, sizeof label, "%s @%d%%", c.name, zoom);
            // The ratio is the control's time over the plain pass at the same size. A value above
            // 1 means the control is slower.
            std::printf("%-44s %10.3f %10.3f %7.2f\n", label, ctl, plain, ctl / plain);
        }
    }
    std::printf("target: outline-only ratio <= 1.5\n");
    return 0;
}
