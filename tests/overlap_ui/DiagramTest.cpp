// The overlap diagram's logic: reading the areas, the fit, the zoom levels
// with their scroll ranges, and the print command with its page(s).
#include "common/Coordinates.h"
#include "overlap/ui/MapCheckLogic.h"
#include "platform/core/Notify.h"

#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace overlap;
namespace core = platform::core;

// Builds a QString from a UTF-8 literal, so the Chinese kinds, names and message texts in these
// tests compare exactly as written.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

TEST(DiagramPoints, RingsAreClosedAndSeparated) {
    // Each case holds a point text, whether it uses the mining layout, and the longitudes expected
    // in hundred-thousandths of a degree, with 0 as the ring separator.
    struct Case {
        const char* text;
        bool mining;
        std::vector<std::int32_t> lon;
    };
    // Packed 115.0400 is 115°04', so 115 + 4/60 = 115.0666667, which times 100000 rounds to
    // 11506667. In the same way 115.0500 gives 11508333, 115.0600 gives 11510000 and 115.0700
    // gives 11511667.
    const Case cases[] = {
        // Packed degrees; the ring is closed by repeating its first point.
        {"1,3,115.0400,25.5900,115.0500,25.5900,115.0500,25.5800,0,0,0,",
         false,
         {11506667, 11508333, 11508333, 11506667, 0}},
        // Already closed: no repeat. Two rings, each with its separator.
        {"2,3,115.0400,25.5900,115.0500,25.5900,115.0400,25.5900,0,0,0,"
         "3,115.0600,25.5900,115.0700,25.5900,115.0600,25.5800,0,0,0,",
         false,
         {11506667, 11508333, 11506667, 0, 11510000, 11511667, 11510000, 11510000, 0}},
        // Mining layout: the point number is skipped, four trailer values.
        {"1,3,1,115.0400,25.5900,2,115.0500,25.5900,3,115.0500,25.5800,0,0,,1,",
         true,
         {11506667, 11508333, 11508333, 11506667, 0}},
        // Cut short: the points read before the fault stay.
        {"1,4,115.0400,25.5900,115.0500", false, {11506667}},
    };
    // Only the longitudes are checked value by value. Latitudes must have the same count, so the
    // two arrays stay parallel, separators and closing points included.
    for (const Case& c : cases) {
        AreaDrawRec rec;
        loadAreaPoints(QString::fromLatin1(c.text), c.mining, rec,
                       mainProgramDiagramOptions().reading);
        EXPECT_EQ(rec.Pt_Lon, c.lon) << c.text;
        EXPECT_EQ(rec.Pt_Lat.size(), rec.Pt_Lon.size()) << c.text;
    }
}

TEST(DiagramPoints, PlanePointsAreConverted) {
    AreaDrawRec rec;
    loadAreaPoints(
        QStringLiteral("1,3,1,2830000,38500000,2,2830000,38501000,3,2831000,38501000,,,,,"), true,
        rec, mainProgramDiagramOptions().reading);
    // Three points, the closing repeat of the first and the separator make five entries.
    ASSERT_EQ(rec.Pt_Lon.size(), 5u);
    // Zone 38 of the 3-degree zones: central meridian 114°, about 25.57° N.
    EXPECT_NEAR(rec.Pt_Lon[0] / 100000.0, 114.0, 0.01);
    EXPECT_NEAR(rec.Pt_Lat[0] / 100000.0, 25.57, 0.05);
    // The second point's second value is 1000 larger, so it lies further east and its longitude
    // must grow.
    EXPECT_GT(rec.Pt_Lon[1], rec.Pt_Lon[0]);
}

// Gives a logic with no areas whose extent starts at 115° E, 25° N (in hundred-thousandths of a
// degree) and spans w by h of those units, for tests that need only the extent.
MapCheckLogic withExtent(std::int32_t w, std::int32_t h) {
    MapCheckLogic l({});
    l.Ext_Min_Lon = 11500000;
    l.Ext_Max_Lon = 11500000 + w;
    l.Ext_Min_Lat = 2500000;
    l.Ext_Max_Lat = 2500000 + h;
    return l;
}

TEST(DiagramFit, TallIsCentredAcrossWideIsCentredDown) {
    struct Case {
        std::int32_t w, h;
        double x0, y0, scale;
    };
    // Picture 1000 x 1000: usable 900 x 900, margins 45.
    const Case cases[] = {
        {100, 1000, 45 + (900 - 90) / 2.0, 45, 1000 / 900.0},
        {1000, 100, 45, 45 + (900 - 90) / 2.0, 1000 / 900.0},
        {0, 0, 45 + 450, 45, 1}, // one point: no division by zero
    };
    // In the tall case the scale is 1000 units over 900 pixels, so the 100-unit width takes 90
    // pixels and is centred at 45 + (900 − 90) / 2 = 450, while the height fills the 900 pixels
    // from the top margin. The wide case is the same with the axes swapped.
    for (const Case& c : cases) {
        const MapCheckLogic l = withExtent(c.w, c.h);
        const MapCheckLogic::Fit f = l.fitFor(1000, 1000);
        EXPECT_NEAR(f.x0, c.x0, 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(f.y0, c.y0, 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(f.scale, c.scale, 1e-9) << c.w << "x" << c.h;
        // North up: the extent's north-west corner is the drawing's origin.
        const QPointF nw = l.toPicture(f, l.Ext_Min_Lon, l.Ext_Max_Lat);
        EXPECT_NEAR(nw.x(), f.x0, 1e-9);
        EXPECT_NEAR(nw.y(), f.y0, 1e-9);
        // The read-out turns a picture point back into its position.
        const QPointF q = l.toPicture(f, l.Ext_Min_Lon + 50, l.Ext_Min_Lat + 50);
        // 50 units past the minimum is 11500050 / 100000 = 115.0005, and the same for 25.0005; the
        // read-out joins both as degree text with a comma.
        EXPECT_EQ(l.readOut(f, q.x(), q.y()), common::Degree_To_DMSText(115.0005) +
                                                  QLatin1Char(',') +
                                                  common::Degree_To_DMSText(25.0005));
    }
}

TEST(DiagramZoom, LevelsLimitsAndScrollRanges) {
    const int frameW = 7950, frameH = 5955;
    MapCheckLogic l({});
    l.Cur_Tool = MapCheckLogic::ZoomIn;
    // The clicked centre stays under the mouse.
    ASSERT_TRUE(l.zoomClick(3950, 2950, frameW, frameH));
    // The picture is Zoom_Level × 790 by Zoom_Level × 590 pixels, so one step in from 10 reaches
    // 14 and a width of 11060.
    EXPECT_EQ(l.Zoom_Level, 14);
    EXPECT_EQ(l.Pic_Width, 14 * 790);
    EXPECT_TRUE(l.scrollBarsShown());
    // With a width of 11060 the range is 11060 − 7950 + 60 = 3170.
    EXPECT_EQ(l.hScrollMax(), 14 * 790 - frameW + 60);
    EXPECT_EQ(l.vScrollMax(), 14 * 590 - frameH + 60);
    // Solving Pic_Left + 3950 × 1.4 = 30 + 3950 gives Pic_Left = −1550, so the clicked point keeps
    // its place in the frame, and hScroll() is 30 − (−1550) = 1580.
    EXPECT_EQ(l.Pic_Left + 3950 * 14 / 10, 30 + 3950);
    EXPECT_EQ(l.Pic_Left, 30 - l.hScroll());

    // 10, 14, 18, ... 46, 50 ... at 48 still zooms (to 52); at 50 releases.
    l.Zoom_Level = 48;
    // The limit is tested before stepping, so 48 is still below 50 and moves past it to 52.
    ASSERT_TRUE(l.zoomClick(0, 0, frameW, frameH));
    EXPECT_EQ(l.Zoom_Level, 52);
    l.Zoom_Level = 50;
    // At 50 the click is refused, the level stays and the tool goes back to the pointer.
    EXPECT_FALSE(l.zoomClick(0, 0, frameW, frameH));
    EXPECT_EQ(l.Zoom_Level, 50);
    EXPECT_EQ(l.Cur_Tool, MapCheckLogic::Pointer);

    // Out from 12 to 10 hides the bars; one more click releases the tool.
    l.Cur_Tool = MapCheckLogic::ZoomOut;
    l.Zoom_Level = 12;
    ASSERT_TRUE(l.zoomClick(100, 100, frameW, frameH));
    EXPECT_EQ(l.Zoom_Level, 10);
    EXPECT_FALSE(l.scrollBarsShown());
    EXPECT_EQ(l.Pic_Left, 30);
    EXPECT_EQ(l.Pic_Width, 7900);
    // At the lowest level a zoom-out click only releases the tool.
    EXPECT_FALSE(l.zoomClick(100, 100, frameW, frameH));
    EXPECT_EQ(l.Cur_Tool, MapCheckLogic::Pointer);

    // Panning stays within the bars' ranges.
    l.Cur_Tool = MapCheckLogic::ZoomIn;
    ASSERT_TRUE(l.zoomClick(0, 0, frameW, frameH));
    // A large negative pan is clamped to the full scroll range on both axes.
    l.panBy(-100000, -100000);
    EXPECT_EQ(l.hScroll(), l.hScrollMax());
    EXPECT_EQ(l.Pic_Top, 30 - l.vScrollMax());
    // A positive pan lowers the scroll value by the same amount.
    l.panBy(500, 0);
    EXPECT_EQ(l.hScroll(), l.hScrollMax() - 500);
    l.panBy(100000, 100000);
    EXPECT_EQ(l.hScroll(), 0);
    EXPECT_EQ(l.Pic_Left, 30);
}

// A PDF file as the printer.
class PdfPrinter : public DiagramPrinter {
public:
    // The defaults are an A4 portrait page in millimetres and a printer that accepts A4, which is
    // the path on which printing goes ahead.
    explicit PdfPrinter(QString file, QSizeF pageMm = {210, 297}, bool takesA4 = true)
        : m_file(std::move(file)), m_page(pageMm), m_takesA4(takesA4) {}
    // On refusal the fail text is set for the caller's message; on success it is left as it was.
    bool setA4Portrait(QString& failText) override {
        if (!m_takesA4)
            failText = QStringLiteral("[A4纵向]");
        return m_takesA4;
    }
    QSizeF pageSizeMm() override { return m_page; }
    // Each call creates a fresh writer on the same file and drops any earlier one. The page is
    // always A4, whatever pageSizeMm reports.
    QPagedPaintDevice* device() override {
        writer = std::make_unique<QPdfWriter>(m_file);
        writer->setPageSize(QPageSize(QPageSize::A4));
        return writer.get();
    }
    // Destroying the writer ends the PDF. Printing counts as done only if the file then holds
    // data.
    bool finish() override {
        writer.reset();
        return QFile(m_file).size() > 0;
    }
    void restorePaper() override { ++restored; }
    // Counts restorePaper calls. Every test expects exactly one, whether printing succeeded or was
    // refused.
    int restored = 0;
    std::unique_ptr<QPdfWriter> writer;

private:
    QString m_file;
    QSizeF m_page;
    bool m_takesA4;
};

// Builds n areas, each a three-point ring that lies 0.0010 packed degrees further east per index.
// Area 0 has the first kind and 0xFF0000; the others have the second kind and 0x000080.
Check_Area_List areas(int n) {
    Check_Area_List list;
    for (int i = 0; i < n; ++i) {
        // Padding to four digits keeps the packed form: i = 2 gives 420, then "0420", then
        // "115.0420", and lon2 becomes "115.0425".
        const QString lon = QStringLiteral("115.%1").arg(400 + i * 10, 4, 10, QLatin1Char('0'));
        const QString lon2 = QStringLiteral("115.%1").arg(405 + i * 10, 4, 10, QLatin1Char('0'));
        list.push_back(
            {s(i ? "拟设探矿权区" : "拟设采矿权区"),
             QStringLiteral("1,3,%1,25.5900,%2,25.5900,%2,25.5800,0,0,0,").arg(lon, lon2),
             s("项目") + QString::number(i),
             QStringLiteral("G50E0010%1").arg(i, 2, 10, QLatin1Char('0')),
             QStringLiteral("K%1").arg(i), QString(), i ? 0x000080u : 0xFF0000u, false});
    }
    return list;
}

int pdfPages(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray b = f.readAll();
    // Each "/Type /Pages" also contains "/Type /Page", so subtracting the page-tree nodes leaves
    // only the page objects. −1 means the file could not be read.
    return int(b.count("/Type /Page") - b.count("/Type /Pages"));
}

TEST(DiagramPrint, MoreThanTwentyAreasPutTheTableOnItsOwnPage) {
    QTemporaryDir dir;
    // With 20 areas the table still fits under the diagram on one page; the 21st area sends it to
    // a second page.
    for (const auto& [n, pages] : {std::pair{20, 1}, std::pair{21, 2}}) {
        core::MessageScript script;
        // The single question asked while printing is answered Yes, and the script records every
        // box shown.
        script.queue(core::Answer::Yes);
        MapCheckLogic l(areas(n));
        l.Load_Areas();
        const QString file = dir.filePath(QStringLiteral("d%1.pdf").arg(n));
        PdfPrinter printer(file);
        // The first argument is the number of installed printers; with 1, printing goes ahead.
        EXPECT_TRUE(l.printCommand(1, printer));
        EXPECT_EQ(pdfPages(file), pages) << n << " areas";
        EXPECT_EQ(printer.restored, 1);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, s("是否标注[图面号]标识"));
    }
}

// The page's drawing operations: every compressed stream of the file.
QByteArray pdfContent(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    QByteArray all;
    // Each hit of "stream\n" starts a content stream, and adding 7 skips that keyword and its
    // newline.
    for (qsizetype pos = 0; (pos = b.indexOf("stream\n", pos)) >= 0;) {
        pos += 7;
        const qsizetype end = b.indexOf("endstream", pos);
        if (end < 0)
            break;
        // qUncompress wants the expected size in front.
        QByteArray z(4, '\0');
        // qUncompress reads the first four bytes as a big-endian size, and 00 10 00 00 announces
        // 1048576 bytes.
        z[1] = char(0x10);
        // A stream that fails to inflate adds nothing, so the result holds only the decoded
        // operators.
        all += qUncompress(z + b.mid(pos, end - pos));
    }
    return all;
}

// The table under the diagram keys every row with the colour its area is
// drawn in (areas are outlined, so a filled patch of a colour is the key).
TEST(DiagramPrint, TableRowsCarryTheirColourKey) {
    QTemporaryDir dir;
    core::MessageScript script;
    script.queue(core::Answer::No);
    MapCheckLogic l(areas(3));
    l.Load_Areas();
    const QString file = dir.filePath(QStringLiteral("key.pdf"));
    PdfPrinter printer(file);
    ASSERT_TRUE(l.printCommand(1, printer));
    const QByteArray ops = pdfContent(file);
    ASSERT_FALSE(ops.isEmpty());
    // "scn" sets the fill colour. 0x80 is 128, and 128 / 255 ≈ 0.50196 is the blue component
    // written for the dark blue areas.
    EXPECT_TRUE(ops.contains("1 0 0 scn")) << "tested right, red";
    EXPECT_TRUE(ops.contains("0 0 0.501960813 scn")) << "overlapping rights, dark blue";
}

TEST(DiagramPrint, RefusalsPrintNothing) {
    // Each case gives the printer count, the page size the printer reports, whether it accepts A4
    // portrait, the answer to the one box shown, and that box's expected text and title.
    struct Case {
        int printers;
        QSizeF page;
        bool takesA4;
        core::Answer answer; // to the paper question
        const char* text;
        const char* title;
    };
    const Case cases[] = {
        {0,
         {210, 297},
         true,
         core::Answer::Ok,
         "你的 Windows 系统没有安装打印机，因此无法运行打印操作，请首先安装打印机。",
         "Zenvora"},
        {1,
         {148, 210},
         true,
         core::Answer::Ok,
         "打印机页面设置不正确(应设置为A4[纵向]大小)...",
         "错误"},
        {1, {210, 297}, false, core::Answer::No, "打印设置错误，应为[A4纵向],是否继续?", "提示"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        core::MessageScript script;
        script.queue(c.answer);
        MapCheckLogic l(areas(2));
        l.Load_Areas();
        const QString file = dir.filePath(QStringLiteral("refused.pdf"));
        PdfPrinter printer(file, c.page, c.takesA4);
        // Every refusal must leave no file at the path and still restore the paper exactly once.
        EXPECT_FALSE(l.printCommand(c.printers, printer)) << c.text;
        EXPECT_FALSE(QFile::exists(file)) << c.text;
        EXPECT_EQ(printer.restored, 1) << c.text;
        ASSERT_EQ(script.shown().size(), 1u) << c.text;
        EXPECT_EQ(script.shown()[0].text, s(c.text));
        EXPECT_EQ(script.shown()[0].title, s(c.title));
    }
}

} // namespace
