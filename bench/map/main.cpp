// The map on a plan database of many rights: load next to a raw read of
// the same texts, memory held, opening the window, drawing and hit tests;
// prints times and ratios.
#include "bench/support/BenchSupport.h"
#include "common/AppState.h"
#include "common/Coordinates.h"
#include "common/RightTables.h"
#include "map/FrmMap.h"
#include "map/core/MapFeatures.h"
#include "map/core/MapGeometry.h"
#include "map/core/MapRender.h"
#include "map/core/MapView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QTemporaryDir>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <random>

namespace {

using namespace map;

// Every row the fill writes carries this zoning key, and every read and load below filters on it.
const QString kZoning = QStringLiteral("BENCHZONING000000000000000000001");
constexpr int kPoints = 100;
constexpr int kWidth = 1600, kHeight = 1000;

// Right i's boundary: a ring of 100 points around the centre of its cell on
// a grid of cells 2′ wide, in the layout of its table.
QString ringText(int i, int columns, bool mining) {
    // Cells are 2/60 of a degree, or 2′. The ring radius is at most 0.42 of a cell, so
    // neighbouring rings never touch. It varies between 0.8 and 1.0 of that with five lobes. For i
    // = 205 with 100 columns, the centre is cell (5, 2) from longitude 110 and latitude 25.
    const double cell = 2.0 / 60;
    const double cx = 110 + (i % columns + 0.5) * cell, cy = 25 + (i / columns + 0.5) * cell;
    QString t = QStringLiteral("1,%1,").arg(kPoints);
    for (int k = 0; k < kPoints; ++k) {
        const double a = 2 * M_PI * k / kPoints;
        const double r = cell * 0.42 * (0.8 + 0.2 * std::cos(5 * a));
        // Texts in the mining tables put a point number before each coordinate pair and end with a
        // different tail than the other tables.
        if (mining)
            t += QString::number(k + 1) + u',';
        t += common::Degree_To_DMS(cx + r * std::cos(a)) + u',' +
             common::Degree_To_DMS(cy + r * std::sin(a)) + u',';
    }
    t += mining ? QStringLiteral("0,0,,1,") : QStringLiteral("0,0,0,");
    return t;
}

void fill(platform::db::Connection& c, int n) {
    // The grid is as square as n allows. For n = 10 000 it is 100 columns by 100 rows, and for 100
    // 000 it is 317 columns.
    const int columns = int(std::ceil(std::sqrt(double(n))));
    c.beginTrans();
    c.execute(QStringLiteral("INSERT INTO DB_FORMULA_AREA_MESS (FAQ_UID, NA_AREA_NAME, "
                             "NA_AREA_TYPE) VALUES (?,?,?)"),
              {kZoning, QStringLiteral("基准区划"), QStringLiteral("一般矿区（勘查区）")});
    for (int i = 0; i < n; ++i) {
        // Rights rotate through the first four tables in layer order, so each table gets n / 4 of
        // them when n is a multiple of four.
        const common::RightTableInfo* t = common::rightTablesByLayer()[std::size_t(i % 4)];
        c.execute(QStringLiteral(
                      "INSERT INTO %1 (ITEM_UID, FAQ_UID, ID_MINE_NO, QT_SEQUENCE, %2, NA_MAP_NO, "
                      "NA_AREA_COORDINATE) VALUES (?,?,1,?,?,?,?)")
                      .arg(t->table, t->nameField),
                  {QStringLiteral("R%1").arg(i, 8, 10, QLatin1Char('0')), kZoning, i + 1,
                   QStringLiteral("权%1").arg(i), QStringLiteral("G%1").arg(i),
                   ringText(i, columns, t->mining())});
    }
    // All n inserts and the zoning row go in one transaction.
    c.commitTrans();
}

// The same polygons through the painter alone: every ring of every shown
// feature, converted with the view's transform and drawn in its layer's pen
// and brush, without index, filter or labels.
void barePass(QPainter& p, const Map_View& v) {
    const Map_Layer_Table& t = v.table();
    QPolygonF ring;
    // Layers are drawn by draw order first, then by index, and hidden layers are skipped.
    for (int s = 1; s <= Max_Draw_Order; ++s)
        for (int i = 0; i < Map_Layer_Count; ++i) {
            const Map_Layer_Rec& l = t[i];
            if (l.SNo != s || !l.Display)
                continue;
            // Pen width is raised to at least one pixel.
            p.setPen(QPen(Map_QColor(l.ForeColor), std::max<int>(1, l.LineWidth)));
            p.setBrush(l.BackColor == No_Fill ? QBrush(Qt::NoBrush)
                                              : QBrush(Map_QColor(l.BackColor)));
            for (const Map_Feature_Rec& f : l.Features) {
                ring.clear();
                for (const Map_Point& pt : f.Points) {
                    // A point whose x is zero ends the ring collected so far and draws it.
                    // Back-to-back separators draw nothing because the ring is already empty.
                    if (pt.x != 0) {
                        ring.append(v.toPicture(pt.x, pt.y));
                    } else if (!ring.isEmpty()) {
                        p.drawPolygon(ring);
                        ring.clear();
                    }
                }
            }
        }
}

// Median ms of a redraw into a picture: the map's drawing (in `threads`
// strips) or the bare painter pass.
double drawMs(const Map_View& v, bool bare, int threads = 1, int runs = 5) {
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    return bench::medianMs(
        [&] {
            // The picture is whitened at the start of every run, so each redraw starts from the
            // same state. Only the bare pass turns on antialiasing here.
            img.fill(Qt::white);
            if (!bare) {
                Draw_Layers(img, v, {}, threads);
                return;
            }
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing, true);
            barePass(p, v);
        },
        runs);
}

// Bytes of the heap in use.
double heapBytes() {
    // malloc_trim returns freed memory first. uordblks is glibc's count of bytes in allocated
    // chunks, which excludes free blocks still held by the heap.
    malloc_trim(0);
    return double(mallinfo2().uordblks);
}

// The baseline of a load: the same statements through the database layer
// (the same columns, the filters' value lists), every value of each
// coordinate text read as a number.
double rawRead(platform::db::Connection& c) {
    // The returned sum is the number of comma-separated fields parsed over all rows.
    double sum = 0;
    std::vector<double> values;
    QStringList keep;
    const auto read = [&](const QString& sql) {
        c.readRows(sql, {kZoning}, [&](const QVariant* v, int columns) {
            keep.clear();
            for (int k = 0; k < columns; ++k)
                keep << v[k].toString();
            // Column 1 is NA_AREA_COORDINATE in every statement passed to read.
            const QString& t = keep[1];
            values.clear();
            char buf[64];
            qsizetype from = 0;
            // The scan runs to t.size() inclusive, so the text after the last comma is a field
            // too. A text ending in a comma adds one empty field. For "1,2," that gives three
            // values: 1, 2 and 0. A field that does not parse leaves d at 0.
            for (qsizetype i = 0; i <= t.size(); ++i) {
                if (i < t.size() && t[i] != u',')
                    continue;
                // Fields longer than 63 characters are cut to fit buf.
                const qsizetype n = std::min<qsizetype>(i - from, 63);
                for (qsizetype k = 0; k < n; ++k)
                    buf[k] = char(t[from + k].unicode());
                double d = 0;
                std::from_chars(buf, buf + n, d);
                values.push_back(d);
                from = i + 1;
            }
            sum += double(values.size());
        });
    };
    const auto list = [&](const QString& sql) {
        // List values are appended to keep, which the next row of a read clears.
        c.readRows(sql, {kZoning}, [&](const QVariant* v, int) { keep << v[0].toString(); });
    };
    const QString main = QString::fromLatin1(common::kMainRowCondition);
    read(QStringLiteral(
        "SELECT FAQ_UID, NA_AREA_COORDINATE, NA_AREA_NAME, DQ_UID, NA_AREA_TYPE FROM "
        "DB_FORMULA_AREA_MESS WHERE FAQ_UID=?"));
    // The attribute lists are taken in step with rightTablesByLayer through k, so their order must
    // match the tables' order.
    const char* attrs[] = {
        "QT_PERAMBULATE_MINE, NA_PERAMBULATE_PHASE", "QT_MAIN_MINE",
        "QT_PERAMBULATE_MINE, NA_SETTING_TYPE, NA_PERAMBULATE_GRADE, NA_PERAMBULATE_PHASE, "
        "NA_HAZARD_TYPE, QT_INPUT_YEAR, NA_SELL_TREAMENT, IN_CONTRIBUTION_KIND",
        "QT_MAIN_MINE, NA_SETTING_TYPE"};
    int k = 0;
    for (const common::RightTableInfo* t : common::rightTablesByLayer()) {
        const QString notes =
            t->setted() ? QStringLiteral("ID_LICENCEID, NA_MAP_NO") : QStringLiteral("NA_MAP_NO");
        read(QStringLiteral(
                 "SELECT ITEM_UID, NA_AREA_COORDINATE, %1, %2, %3 FROM %4 WHERE FAQ_UID=? AND %5")
                 .arg(t->nameField, notes, QLatin1String(attrs[k++]), t->table, main));
        list(QStringLiteral("SELECT %1 FROM %2 WHERE FAQ_UID=? AND %3 GROUP BY %1")
                 .arg(t->mineralField, t->table, main));
    }
    list(QStringLiteral("SELECT QT_INPUT_YEAR FROM DB_PLAN_PERAMBULATE WHERE FAQ_UID=? AND %1 "
                        "GROUP BY QT_INPUT_YEAR")
             .arg(main));
    return sum;
}

struct Loaded {
    bench::PlanCopy plan;
    Map_Layer_Table table = Default_Map_Layers();
    Map_Index index;
    double loadMs = 0, loadWallMs = 0, rawMs = 0, heldMb = 0, points = 0;
    explicit Loaded(int n) {
        fill(*plan.conn, n);
        // Processor time: both run on one thread, and the machine is shared.
        rawMs = bench::medianCpuMs([&] { (void)rawRead(*plan.conn); }, 3);
        // The load is timed twice, for processor time and then wall time, each as a median of
        // three. Every run reloads the same table and rebuilds the same index.
        loadMs = bench::medianCpuMs(
            [&] {
                Load_Map_Data(table, {plan.conn, {}, kZoning});
                index.build(table);
            },
            3);
        loadWallMs = bench::medianMs(
            [&] {
                Load_Map_Data(table, {plan.conn, {}, kZoning});
                index.build(table);
            },
            3);
        // What the loaded layers hold, measured on a load of their own.
        table = Default_Map_Layers();
        // A fresh table and index make the heap difference below count only what one load leaves
        // held.
        index = Map_Index();
        const double before = heapBytes();
        Load_Map_Data(table, {plan.conn, {}, kZoning});
        index.build(table);
        // The difference is in decimal megabytes, 1e6 bytes each.
        heldMb = (heapBytes() - before) / 1e6;
        // points totals every stored point, including separators, for the per-point figure printed
        // in main.
        for (const Map_Layer_Rec& l : table.Layers)
            for (const Map_Feature_Rec& f : l.Features)
                points += double(f.Points.size());
    }
};

// Median ms of opening the map window on the zoning (load, window, first
// picture), as the right windows open it.
QSize opened;
double openWindowMs(const Loaded& d) {
    // The connection and zoning are set before timing, so every open sees the same data.
    common::App().Main_Conn = d.plan.conn;
    common::App().Cur_FAQ_UID = kZoning;
    return bench::medianMs(
        [&] {
            FrmMap* w = Open_Map(QString(), false);
            // The window's first picture is not ready at once, so events are pumped until it is.
            // opened keeps its size for the report.
            while (w->picture().isNull())
                QApplication::processEvents();
            opened = w->picture().size();
            delete w;
        },
        3);
}

// Median microseconds of hit tests at the same random points: through the
// view (index) and by a scan of every feature.
std::pair<double, double> hitTests(const Loaded& d) {
    Map_View v(d.table, d.index);
    v.setPictureSize(kWidth, kHeight);
    v.Prepare_Draw(true);
    // The fixed seed gives both methods the same 2 000 points on every run. The points are drawn
    // uniformly from the loaded extent.
    std::mt19937 rng(7);
    const Map_Extent& e = d.table.Extent;
    std::uniform_int_distribution<int> dx(e.Min_X, e.Max_X), dy(e.Min_Y, e.Max_Y);
    std::vector<std::pair<int, int>> pts(2000);
    for (auto& p : pts)
        p = {dx(rng), dy(rng)};
    int hitsA = 0, hitsB = 0;
    QElapsedTimer t;
    t.start();
    for (const auto& [x, y] : pts)
        hitsA += v.Hit_Test_Feature(x, y).valid();
    // This is microseconds per point: nanoseconds / 1000 / 2000.
    const double indexed = t.nsecsElapsed() / 1000.0 / double(pts.size());
    t.restart();
    for (const auto& [x, y] : pts) {
        bool hit = false;
        // The scan goes from the highest draw order down and stops at the first feature hit. It
        // tests the filter, then the bounding box, then the polygon.
        for (int s = Max_Draw_Order; s >= 1 && !hit; --s)
            for (int i = 0; i < Map_Layer_Count && !hit; ++i) {
                const Map_Layer_Rec& l = d.table[i];
                if (l.SNo != s || !l.Display)
                    continue;
                for (const Map_Feature_Rec& f : l.Features)
                    if (!Is_Feature_Filtered(l, f) &&
                        Point_In_Rect(f.Min_X, f.Min_Y, f.Max_X, f.Max_Y, x, y) &&
                        Point_In_Polygon(f, x, y)) {
                        hit = true;
                        break;
                    }
            }
        hitsB += hit;
    }
    const double scan = t.nsecsElapsed() / 1000.0 / double(pts.size());
    // A mismatch in hit counts is only reported. The timings are still returned.
    if (hitsA != hitsB)
        std::fprintf(stderr, "hit counts differ: %d %d\n", hitsA, hitsB);
    return {indexed, scan};
}

} // namespace

int main(int argc, char** argv) {
    // A screen of 1600 × 1000, so that the map window opens as large.
    QTemporaryDir screenDir;
    // This offscreen screen is 56 pixels taller than the picture size.
    const QByteArray screenFile = screenDir.filePath(QStringLiteral("screen.json")).toLocal8Bit();
    if (FILE* f = std::fopen(screenFile.constData(), "w")) {
        std::fprintf(f,
                     "{\"screens\": [{\"name\": \"bench\", \"x\": 0, \"y\": 0, \"width\": %d, "
                     "\"height\": %d, \"logicalDpi\": 96}]}\n",
                     kWidth, kHeight + 56);
        std::fclose(f);
    }
    QByteArray platform = "offscreen:configfile=" + screenFile;
    std::vector<char*> args(argv, argv + argc);
    // "-platform offscreen:configfile=…" is inserted right after the program name. platform and
    // screenFile outlive the application, so the pointers stay valid. The null pointer keeps
    // argv[argc] null.
    args.insert(args.begin() + 1, {const_cast<char*>("-platform"), platform.data()});
    int count = int(args.size());
    args.push_back(nullptr);
    argv = args.data();
    argc = count;
    bench::WindowBench app(argc, argv);
    // Unless the arguments give other sizes, the runs use 10 000 and 100 000 rights.
    const std::vector<int> sizes = bench::sizesFromArgs(argc, argv, {10000, 100000});
    std::vector<std::pair<double, double>> hits;
    for (const int n : sizes) {
        Loaded d(n);
        hits.push_back(hitTests(d));
        std::printf("\n%d rights of %d points\n", n, kPoints);
        std::printf("  load layers and index          %9.1f ms   raw read and parse %9.1f ms   "
                    "ratio %.2f (goal <= 1.5; "
                    "processor time)\n",
                    d.loadMs, d.rawMs, d.loadMs / d.rawMs);
        std::printf("  load layers and index, wall    %9.1f ms\n", d.loadWallMs);
        std::printf("  memory held by the layers      %9.1f MB   %.1f bytes per point held (a "
                    "point is %d bytes)\n",
                    d.heldMb, d.heldMb * 1e6 / d.points, int(sizeof(Map_Point)));
        const double open = openWindowMs(d);
        std::printf("  open the map window            %9.1f ms   load alone %9.1f ms   ratio %.2f "
                    "(picture %dx%d)%s\n",
                    open, d.loadWallMs, open / d.loadWallMs, opened.width(), opened.height(),
                    n <= 10000 ? " (goal < 500 ms)" : "");
        std::printf(
            "  point hit test                 %9.2f us   linear scan %9.2f us   ratio %.3f\n",
            hits.back().first, hits.back().second, hits.back().first / hits.back().second);
        Map_View v(d.table, d.index);
        v.setPictureSize(kWidth, kHeight);
        v.Prepare_Draw(true);
        // The threaded full-draw, zoom, pan and deep-zoom redraws use this strip count.
        const int threads = Draw_Threads();
        const double full = drawMs(v, false), fullBare = drawMs(v, true);
        std::printf("  full draw, one thread          %9.1f ms   bare painter %9.1f ms   ratio "
                    "%.2f (goal <= 1.5)\n",
                    full, fullBare, full / fullBare);
        std::printf("  full draw, %d strips at once    %9.1f ms\n", threads,
                    drawMs(v, false, threads));
        // One zoom-in click in the middle, and a pan drag of 200 × 120 pixels.
        Map_View z = v;
        // The zoom acts on a copy, so v stays at the full view for the later full-draw timings.
        z.Zoom_In_At(kWidth / 2.0, kHeight / 2.0);
        const double zoomStep = drawMs(z, false, threads);
        const double zoomBare = drawMs(z, true);
        std::printf("  zoom step (1.5x) redraw        %9.1f ms   bare painter %9.1f ms   ratio "
                    "%.2f (goal <= 100 ms)\n",
                    zoomStep, zoomBare, zoomStep / zoomBare);
        Map_View pz = z;
        pz.Pan_By(QPointF(-200, -120));
        // The window moves the picture it has and draws the uncovered strips.
        QImage before(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        before.fill(Qt::white);
        Draw_Layers(before, z, {}, threads);
        // shift is how far the pan moved the picture. Pan_Picture starts from the picture drawn
        // before the pan.
        const QPoint shift(z.Pan_X - pz.Pan_X, z.Pan_Y - pz.Pan_Y);
        const double panStep =
            bench::medianMs([&] { (void)Pan_Picture(before, shift, pz, {}); }, 5);
        const double panBare = drawMs(pz, true);
        std::printf("  pan step redraw                %9.1f ms   bare painter %9.1f ms   ratio "
                    "%.2f (goal <= 100 ms)\n",
                    panStep, panBare, panStep / panBare);
        // Deep zoom onto the middle: about one right in a hundred in view.
        Map_View deep = v;
        std::vector<int> seen;
        int inView = 0;
        // Zoom grows by steps of 10, with the canvas at level / 10 times the picture and the view
        // kept centred. The loop stops at the first level with at most n / 100 + 1 features in
        // view, which is 101 for n = 10 000. If none qualifies, level 2000 is kept.
        for (int level = 20; level <= 2000; level += 10) {
            deep.Zoom_Level = level;
            deep.Canvas_Width = kWidth * level / 10, deep.Canvas_Height = kHeight * level / 10;
            deep.Pan_X = deep.Canvas_Width / 2 - kWidth / 2;
            deep.Pan_Y = deep.Canvas_Height / 2 - kHeight / 2;
            deep.Prepare_Draw(false);
            inView = 0;
            for (int i = 0; i < Map_Layer_Count; ++i) {
                d.index.query(i, deep.View_Left, deep.View_Bottom, deep.View_Right, deep.View_Top,
                              seen);
                // The count adds up the index's candidates over every layer for the view's bounds.
                inView += int(seen.size());
            }
            if (inView <= n / 100 + 1)
                break;
        }
        const double deepMs = drawMs(deep, false, threads);
        const double fullThreads = drawMs(v, false, threads);
        // n + 1 counts the n rights plus the zoning row.
        std::printf("  deep zoom redraw (%d of %d features in view) %7.2f ms   full %9.1f ms   "
                    "%.1f %% of full\n",
                    inView, n + 1, deepMs, fullThreads, 100 * deepMs / fullThreads);
        // What every redraw costs before any feature: clearing the picture.
        Map_View empty = deep;
        empty.Pan_X = empty.Canvas_Width; // past the canvas: nothing in view
        empty.Prepare_Draw(false);
        std::printf(
            "  redraw with nothing in view    %9.2f ms (clearing the picture and the strips)\n",
            drawMs(empty, false, threads));
        std::fflush(stdout);
    }
    // Growth is reported only when at least two sizes ran. It compares the last size with the
    // first.
    if (hits.size() >= 2)
        std::printf("\npoint hit test growth %d -> %d rights: indexed x%.2f, linear scan x%.2f\n",
                    sizes.front(), sizes.back(), hits.back().first / hits.front().first,
                    hits.back().second / hits.front().second);
    return 0;
}
