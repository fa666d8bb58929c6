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
#include <QFontInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>

namespace {

using namespace map;
using testsupport::kZoning;

// 115.1000 = 115°10′; the zoning 115.00–115.30 × 25.00–25.20.
QString rect(const char* w, const char* s, const char* e, const char* n) {
    // Builds a one-ring coordinate text ("1,"), four corners in the order west-south, east-south,
    // east-north, west-north, followed by the end values "0,0,0,". The ring is left open and the
    // reader closes it.
    return QStringLiteral("1,4,%1,%2,%3,%2,%3,%4,%1,%4,0,0,0,").arg(w, s, e, n);
}
QString mineRect(const char* w, const char* s, const char* e, const char* n) {
    // Builds the mining layout of the same box: each longitude/latitude pair is preceded by its
    // point number 1 to 4, and the ring ends with "0,0,,1," instead of the area end values.
    return QStringLiteral("1,4,1,%1,%2,2,%3,%2,3,%3,%4,4,%1,%4,0,0,,1,").arg(w, s, e, n);
}

// Fixture with the rights database, a throwaway program folder and a recorder of requests to open
// other windows. The "Check" command is observed through that recorder.
struct MapWindow : testsupport::RightsDb {
    QTemporaryDir programFolder;
    testsupport::RecordingWindows windows;

    void SetUp() override {
        RightsDb::SetUp();
        // Points the program folder at the temporary directory, so that layer styles the window
        // saves (see the last test) land there and vanish with the test.
        common::App().Program_Dir = programFolder.path();
        // Resets the shared layer table to defaults, so that a Display, Note or colour changed by
        // an earlier test does not carry over.
        Map_Layers() = Default_Map_Layers();
        // The zoning kZoning spans 115°00′–115°30′ × 25°00′–25°20′. Every right below lies inside
        // it.
        conn().execute(QStringLiteral("INSERT INTO DB_FORMULA_AREA_MESS (FAQ_UID, NA_AREA_NAME, "
                                      "NA_AREA_TYPE, NA_AREA_COORDINATE) VALUES (?,?,?,?)"),
                       {kZoning, QStringLiteral("示范区划"), QStringLiteral("一般矿区（勘查区）"),
                        rect("115.0000", "25.0000", "115.3000", "25.2000")});
        // Inserts one right into the given table under kZoning, with mine number 1. The name is a
        // fixed prefix plus the uid and the map number another prefix plus the uid; the status-bar
        // checks compare against exactly these texts.
        const auto right = [&](const char* table, const char* nameField, const char* uid,
                               const QString& coord) {
            conn().execute(QStringLiteral("INSERT INTO %1 (ITEM_UID, FAQ_UID, ID_MINE_NO, %2, "
                                          "NA_MAP_NO, NA_AREA_COORDINATE) VALUES (?,?,1,?,?,?)")
                               .arg(QLatin1String(table), QLatin1String(nameField)),
                           {QString::fromLatin1(uid), kZoning,
                            QStringLiteral("矿权") + QString::fromLatin1(uid),
                            QStringLiteral("图") + QString::fromLatin1(uid), coord});
        };
        // E1 spans 115°02′–115°10′ × 25°02′–25°08′. The hatch test measures this box and the
        // selection click lands at 115°04′, 25°05′.
        right("DB_SETTED_PERAMBULATE", "NA_ITEM_NAME", "E1",
              rect("115.0200", "25.0200", "115.1000", "25.0800"));
        // M1 spans 115°20′–115°22′ × 25°10′–25°11′. Its middle, 115°21′ and 25°10.5′, is the pixel
        // checked for the highlight.
        right("DB_PLAN_MINING", "NA_MINE_NAME", "M1",
              mineRect("115.2000", "25.1000", "115.2200", "25.1100"));
    }
    void TearDown() override {
        // Deletes the single open map window, so that the next test's Open_Map builds a new one.
        // This happens before the database fixture goes down.
        if (FrmMap* w = FrmMap::instance())
            delete w;
        RightsDb::TearDown();
    }
    static QPoint pictureOf(FrmMap& w, double lonDeg, double latDeg) {
        // Degrees times 100000 give map units, which the view turns into picture pixels. For
        // example, 115.35° becomes 11535000.
        return w.view().toPicture(lonDeg * 100000, latDeg * 100000).toPoint();
    }
    // Prints the preview to a PDF, as with no printer installed; a copy goes
    // to ZEN_SHOTS under shotName when it is set.
    static bool printToPdf(FrmMapPrinT& preview, QPrinter& printer, const QString& pdf,
                           const char* shotName) {
        // Routes the print into a PDF file, so no real printer is needed.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // A printer count of 1 lets printOn go ahead as if a printer were installed.
        common::App().Printer_Count = 1;
        const bool printed = preview.printOn(printer);
        // The copy is made only when printing succeeded and ZEN_SHOTS names a folder.
        if (const QString dir = qEnvironmentVariable("ZEN_SHOTS"); printed && !dir.isEmpty())
            QFile::copy(pdf, dir + u'/' + QString::fromLatin1(shotName));
        return printed;
    }
};

TEST_F(MapWindow, OpenedFromARightZoomsOntoItAndTheCheckTakesIt) {
    FrmMap* w = Open_Map(QStringLiteral("M1"), true);
    ASSERT_TRUE(w);
    // The resize and the processed events give the canvas its real size before pixels and zoom
    // levels are checked.
    w->resize(1200, 800);
    QApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Zoomed onto the planned mining right, highlighted, named in the status bar.
    EXPECT_GT(w->view().Zoom_Level, 100);
    EXPECT_FALSE(Map_Select().Map_Data_OK);
    // Status fields 3, 4 and 6 hold the layer's caption, the right's name and its map number.
    EXPECT_EQ(w->statusText(3), QStringLiteral("拟设采矿权区"));
    EXPECT_EQ(w->statusText(4), QStringLiteral("矿权M1"));
    EXPECT_EQ(w->statusText(6), QStringLiteral("图M1"));
    const QPoint c = pictureOf(*w, 115 + 21.0 / 60, 25 + 10.5 / 60);
    // A full red channel at M1's middle marks the highlight drawn over the right.
    EXPECT_EQ(w->picture().pixelColor(c.x(), c.y()).red(), 255);

    // Back to the whole zoning, then a zoom-in click: 15.
    w->runCommand(QStringLiteral("RESET"));
    // RESET fits the whole zoning back in, at level 10.
    EXPECT_EQ(w->view().Zoom_Level, 10);
    w->runCommand(QStringLiteral("ZOOMIN"));
    EXPECT_EQ(w->toolMode(), FrmMap::ZoomIn);
    // In ZoomIn mode one click raises the level by half, from 10 to 15.
    QTest::mouseClick(w->canvas(), Qt::LeftButton, {}, QPoint(600, 350));
    EXPECT_EQ(w->view().Zoom_Level, 15);

    // Select the existing exploration right with a click.
    w->runCommand(QStringLiteral("PSelect"));
    // In PSelect mode a click inside E1's box selects E1. The click point is recomputed after the
    // zoom so that it follows the new view.
    QTest::mouseClick(w->canvas(), Qt::LeftButton, {},
                      pictureOf(*w, 115 + 4.0 / 60, 25 + 5.0 / 60));
    EXPECT_EQ(Map_Select().Cur_Select_UID, QStringLiteral("E1"));
    // Layer 3 is the existing-exploration layer, whose caption the status bar now shows.
    EXPECT_EQ(Map_Select().Cur_Select_Layer, 3);
    EXPECT_EQ(w->statusText(3), QStringLiteral("已设探矿权区"));
    // Saves a screenshot only when ZEN_SHOTS is set.
    testsupport::saveShot(w, "ZEN_SHOTS", QStringLiteral("map_window"));

    w->runCommand(QStringLiteral("Check"));
    // Check hands the selected right to exactly one overlap window, named by its right kind and
    // uid.
    ASSERT_EQ(windows.requests.size(), 1);
    EXPECT_EQ(windows.requests[0],
              QStringLiteral("overlap %1 E1").arg(int(common::RightKind::SettedExploration)));

    // The zoning itself is no right.
    QTest::mouseClick(w->canvas(), Qt::LeftButton, {},
                      pictureOf(*w, 115 + 15.0 / 60, 25 + 15.0 / 60));
    EXPECT_EQ(Map_Select().Cur_Select_UID, kZoning);
    // The script expects the message asking for a right layer. Check must then open no second
    // overlap window, so the count stays at 1.
    script.expect(QStringLiteral("请选已设/拟设探矿权/采矿权图层..."));
    w->runCommand(QStringLiteral("Check"));
    EXPECT_EQ(windows.requests.size(), 1);
}

// Magenta pixels (the selection's hatch) inside a rectangle of degrees.
int hatchPixels(FrmMap& w, double west, double south, double east, double north) {
    // Corner a is the north-west corner and b the south-east one, because picture y grows downward
    // with north at the top. The loops therefore run from a to b.
    const QPoint a = w.view().toPicture(west * 100000, north * 100000).toPoint();
    const QPoint b = w.view().toPicture(east * 100000, south * 100000).toPoint();
    int n = 0;
    for (int y = a.y(); y <= b.y(); ++y)
        for (int x = a.x(); x <= b.x(); ++x)
            n += w.picture().valid(x, y) && w.picture().pixelColor(x, y) == QColor(255, 0, 255);
    return n;
}

TEST_F(MapWindow, TheSelectionsHatchGoesWithItsLayer) {
    FrmMap* w = Open_Map(QStringLiteral("E1"), false);
    ASSERT_TRUE(w);
    w->resize(1200, 800);
    QApplication::processEvents();
    // The layers are drawn first and the hatch is drawn over them. Reversing the order would paint
    // the layers over the hatch.
    w->Draw_In_Picture(true);
    w->Draw_Selected_Feature();
    const double west = 115 + 2.0 / 60, south = 25 + 2.0 / 60, east = 115 + 10.0 / 60,
                 north = 25 + 8.0 / 60;
    // Within E1's box, 115°02′–115°10′ × 25°02′–25°08′.
    EXPECT_GT(hatchPixels(*w, west, south, east, north), 100);
    // The layer switched off, as the layer control does it.
    w->layers()[Layer_Setted_Explore].Display = false;
    w->Draw_In_Picture(false);
    w->Draw_Selected_Feature();
    EXPECT_EQ(hatchPixels(*w, west, south, east, north), 0);
    EXPECT_EQ(Map_Select().Cur_Select_UID, QStringLiteral("E1")); // still selected
    // Nor on paper.
    QImage paper(w->picture().size(), QImage::Format_ARGB32_Premultiplied);
    paper.fill(Qt::white);
    {
        QPainter p(&paper);
        // Draws the paper map, the drawing used for printing, onto a white image. The whole image
        // is then scanned for the hatch colour, not just E1's box.
        w->paperMap()(p);
    }
    int magenta = 0;
    for (int y = 0; y < paper.height(); ++y)
        for (int x = 0; x < paper.width(); ++x)
            magenta += paper.pixelColor(x, y) == QColor(255, 0, 255);
    EXPECT_EQ(magenta, 0);
    // Shown again, hatched again.
    w->layers()[Layer_Setted_Explore].Display = true;
    w->Draw_In_Picture(false);
    w->Draw_Selected_Feature();
    EXPECT_GT(hatchPixels(*w, west, south, east, north), 100);
}

TEST_F(MapWindow, OverviewFollowsTheViewAndItsFramePans) {
    // An empty uid opens the whole zoning with nothing selected.
    FrmMap* w = Open_Map(QString(), false);
    w->resize(1200, 800);
    QApplication::processEvents();
    // Two zoom-ins at the corner (0,0), so that the view shows only part of the map and the
    // overview has a frame to drag.
    w->view().Zoom_In_At(0, 0);
    w->view().Zoom_In_At(0, 0);
    w->Draw_In_Picture(false);
    // LOOK shows the overview.
    w->runCommand(QStringLiteral("LOOK"));
    ASSERT_TRUE(w->overviewShown());
    // Drag the view frame by (20, 10) pixels: the map pans by the same share.
    QWidget* eye = w->overview();
    // z is the zoom relative to the whole-zoning level 10. For example, level 15 gives z = 1.5.
    const double z = w->view().Zoom_Level * 0.1;
    // The grab point is taken as the middle of the view frame: the frame spans the overview's size
    // divided by z, and the point lies halfway across that.
    const QPoint grab(int(eye->width() / z / 2), int(eye->height() / z / 2));
    QTest::mousePress(eye, Qt::LeftButton, {}, grab);
    // The move event is built by hand so that it carries the held left button in its buttons. The
    // overview needs this to treat the move as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(grab + QPoint(20, 10)),
                     eye->mapToGlobal(QPointF(grab + QPoint(20, 10))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(eye, &move);
    QTest::mouseRelease(eye, Qt::LeftButton, {}, grab + QPoint(20, 10));
    // The expected pan is the pixels dragged / 0.3 × z, within 2. For example, a 20-pixel drag at
    // z = 1.5 expects a pan of 100.
    EXPECT_NEAR(w->view().Pan_X, 20 / 0.3 * z, 2);
    EXPECT_NEAR(w->view().Pan_Y, 10 / 0.3 * z, 2);
    // Resizing hides it.
    w->resize(1100, 760);
    QApplication::processEvents();
    EXPECT_FALSE(w->overviewShown());
}

// The content streams of a PDF, inflated.
std::vector<QByteArray> pdfContents(const QByteArray& pdf) {
    std::vector<QByteArray> out;
    qsizetype at = 0;
    // Each "stream" keyword is found in turn. A hit preceded by "end" is the tail of "endstream"
    // and is skipped.
    while ((at = pdf.indexOf("stream", at)) >= 0) {
        if (at >= 3 && pdf.mid(at - 3, 3) == "end") {
            at += 6;
            continue;
        }
        // The stream's dictionary starts at the last "<<" before the keyword. Only that part is
        // searched for /FlateDecode.
        const qsizetype dict = pdf.lastIndexOf("<<", at);
        qsizetype from = at + 6;
        // The data begin after the end of line following the keyword, which may be CR LF or a bare
        // LF.
        if (pdf[from] == '\r')
            ++from;
        if (pdf[from] == '\n')
            ++from;
        const qsizetype end = pdf.indexOf("endstream", from);
        // A stream with no "endstream" after it ends the scan.
        if (end < 0)
            break;
        QByteArray body = pdf.mid(from, end - from);
        // qUncompress expects a 4-byte big-endian length in front of the zlib data. Eight times
        // the compressed size plus 1024 is put there as that length; a 500-byte body gives 5024.
        if (pdf.mid(dict, at - dict).contains("/FlateDecode")) {
            const quint32 guess = quint32(body.size()) * 8 + 1024;
            QByteArray sized(4, '\0');
            sized[0] = char(guess >> 24), sized[1] = char(guess >> 16), sized[2] = char(guess >> 8),
            sized[3] = char(guess);
            body = qUncompress(sized + body);
        }
        out.push_back(body);
        // Resumes the scan after the nine characters of "endstream".
        at = end + 9;
    }
    return out;
}

// The size of every text shown on the page, in points as printed: the font
// size set with Tf through the text matrix and the transformations in force.
std::vector<double> pdfTextSizes(const QByteArray& pdf) {
    std::vector<double> sizes;
    for (const QByteArray& c : pdfContents(pdf)) {
        // Streams without a Tf operator set no text and add no sizes.
        if (!c.contains(" Tf"))
            continue; // fonts and images
        // The state is the current transformation with its q/Q stack, the text matrix, the current
        // font size and the operands read since the last operator.
        QTransform ctm;
        std::vector<QTransform> saved;
        QTransform tm;
        double fontSize = 0;
        std::vector<double> nums;
        qsizetype i = 0;
        const qsizetype n = c.size();
        // last(1) is the newest operand and last(6) the sixth newest. Each caller first checks
        // that enough operands are present.
        const auto last = [&](int k) { return nums[nums.size() - std::size_t(k)]; };
        while (i < n) {
            const char ch = c[i];
            if (QChar::isSpace(uchar(ch))) {
                ++i;
            } else if (ch == '(') { // literal string, nested brackets and escapes
                // A literal string is skipped to its matching close bracket, with nested brackets
                // counted. A backslash skips the character after it, so "\)" does not close the
                // string.
                int depth = 0;
                do {
                    if (c[i] == '\\')
                        ++i;
                    else if (c[i] == '(')
                        ++depth;
                    else if (c[i] == ')')
                        --depth;
                    ++i;
                } while (i < n && depth > 0);
            } else if (ch == '<' && i + 1 < n && c[i + 1] != '<') {
                const qsizetype close = c.indexOf('>', i);
                i = close < 0 ? n : close + 1;
            } else if (ch == '[' || ch == ']' || ch == '<' || ch == '>' || ch == '{' || ch == '}') {
                ++i;
            } else if (ch == '/') {
                ++i;
                while (i < n && !QChar::isSpace(uchar(c[i])) &&
                       !QByteArray("/[]<>(){}").contains(c[i]))
                    ++i;
            } else if (ch == '%') {
                const qsizetype eol = c.indexOf('\n', i);
                i = eol < 0 ? n : eol;
            } else {
                const qsizetype b = i;
                while (i < n && !QChar::isSpace(uchar(c[i])) &&
                       !QByteArray("/[]<>(){}%").contains(c[i]))
                    ++i;
                const QByteArray tok = c.mid(b, i - b);
                bool isNumber = false;
                const double v = tok.toDouble(&isNumber);
                // Numbers pile up as operands. Any other word is an operator, which reads them and
                // then clears them.
                if (isNumber) {
                    nums.push_back(v);
                    continue;
                }
                if (tok == "q") {
                    saved.push_back(ctm);
                } else if (tok == "Q" && !saved.empty()) {
                    ctm = saved.back();
                    saved.pop_back();
                } else if (tok == "cm" && nums.size() >= 6) {
                    // cm multiplies in front of the current matrix, as PDF orders it. QTransform's
                    // six arguments a, b, c, d, e, f match the operands in their written order.
                    ctm = QTransform(last(6), last(5), last(4), last(3), last(2), last(1)) * ctm;
                } else if (tok == "BT") {
                    // BT resets the text matrix. Td and T* only translate, which leaves m21 and
                    // m22 alone, so they need no handling.
                    tm = QTransform();
                } else if (tok == "Tm" && nums.size() >= 6) {
                    tm = QTransform(last(6), last(5), last(4), last(3), last(2), last(1));
                } else if (tok == "Tf" && !nums.empty()) {
                    // In "/F1 12 Tf" the name was skipped, so the size is the newest operand.
                    fontSize = last(1);
                } else if (tok == "Tj" || tok == "TJ" || tok == "'" || tok == "\"") {
                    const QTransform m = tm * ctm;
                    // The printed size is the font size times the length of the text's vertical
                    // unit after the text and current matrices. Tf 10 under a matrix scaling by
                    // 0.5 gives 5 points.
                    sizes.push_back(std::abs(fontSize) * std::hypot(m.m21(), m.m22()));
                }
                nums.clear();
            }
        }
    }
    return sizes;
}

// Labels on paper stand as large beside the map as on the screen. The
// window's font is sized for the screen; on a printer's far finer dots it
// came out a dozen times too large and covered the rights.
TEST_F(MapWindow, PrintedLabelsKeepTheirSizeBesideTheMap) {
    FrmMap* w = Open_Map(QString(), false);
    w->resize(1200, 800);
    QApplication::processEvents();
    // Labels are switched on for the zoning and both right layers, so that the paper map prints
    // label texts.
    for (const int layer :
         {int(Layer_Zoning_Area), int(Layer_Setted_Explore), int(Layer_Plan_Mining)})
        w->layers()[layer].Note = true;
    w->Draw_In_Picture(true);
    // The preview reads the picture from QEL_1.png in the window's picture folder.
    const QString image = w->pictureFolder() + QStringLiteral("/QEL_1.png");
    ASSERT_TRUE(w->picture().save(image));
    FrmMapPrinT preview(image, w->canvas()->size(), w->layers(), w->paperMap());

    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("map.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    // The script expects the message shown when output is finished.
    script.expect(QStringLiteral("输出完成..."));
    ASSERT_TRUE(printToPdf(preview, printer, pdf, "map_labels.pdf"));

    // Where the map stands on that paper, in points.
    const Print_Page page = [&] {
        Print_Page pg;
        pg.title = preview.titleBox()->text();
        pg.subtitle = preview.subtitleBox()->text();
        pg.mapSize = w->canvas()->size();
        pg.landscape = Print_Landscape(pg.mapSize);
        pg.layers = &w->layers();
        return pg;
    }();
    // A measuring PDF at the printer's resolution, on A4, in the same orientation and with no
    // margins. Compose_Print_Page on it returns the map's rectangle in device dots.
    QPdfWriter measure(out.filePath(QStringLiteral("measure.pdf")));
    measure.setResolution(printer.resolution());
    measure.setPageSize(QPageSize(QPageSize::A4));
    measure.setPageOrientation(page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    measure.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter mp(&measure);
    const QRectF mapRect = Compose_Print_Page(mp, page, measure.logicalDpiX() / 1440.0, 1.0);
    mp.end();
    // Dots times 72 divided by the resolution gives points, and dividing by the canvas width gives
    // points per picture pixel. A 9600-dot map at 1200 dpi is 576 pt; on a 1200-pixel canvas that
    // is 0.48.
    const double pointsPerPicturePixel =
        mapRect.width() * 72.0 / printer.resolution() / w->canvas()->width();

    // The label font on the screen picture, in its pixels.
    const double screenPx = QFontInfo(w->font()).pointSizeF() * w->picture().logicalDpiY() / 72.0;
    // With the numbers above, 12 px × 0.48 gives an expected 5.76 pt.
    const double expected = screenPx * pointsPerPicturePixel;
    // Title, subtitle and legend are set in points of their own.
    const double pagePoints[] = {22, 20, 15, 12};
    std::vector<double> labels;
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    for (const double size : pdfTextSizes(f.readAll()))
        if (std::none_of(std::begin(pagePoints), std::end(pagePoints),
                         [&](double p) { return std::abs(size - p) < 0.05; }))
            labels.push_back(size);
    // At least one label must have printed, and each must lie within 0.8 to 1.25 times the
    // expected size.
    ASSERT_FALSE(labels.empty());
    for (const double size : labels) {
        EXPECT_GT(size, expected * 0.8);
        EXPECT_LT(size, expected * 1.25);
    }
}

TEST_F(MapWindow, PrintedToPdfAndClosingKeepsTheStylesAndLeavesNoPicture) {
    FrmMap* w = Open_Map(QStringLiteral("E1"), true);
    w->resize(1200, 800);
    QApplication::processEvents();
    // The picture for the preview lies in a folder of this window only.
    const QString folder = w->pictureFolder();
    ASSERT_FALSE(folder.isEmpty());
    // The folder must be unreadable to group and others and unwritable to others.
    EXPECT_EQ(QFileInfo(folder).permissions() &
                  (QFile::ReadOther | QFile::ReadGroup | QFile::WriteOther),
              0);
    // A temporary second window must get a different picture folder.
    EXPECT_NE(folder, FrmMap().pictureFolder()); // another window, another folder
    const QString image = folder + QStringLiteral("/QEL_1.png");
    ASSERT_TRUE(w->picture().save(image));

    // The view is copied so that the paper drawing keeps a fixed view. The lambda refers to this
    // local, which outlives the preview.
    const Map_View view = w->view();
    FrmMapPrinT preview(image, w->canvas()->size(), w->layers(), [&](QPainter& p) {
        Render_Options o;
        Draw_Layers(p, view, o);
    });
    // The subtitle starts as the zoning's name, and an edited subtitle is then printed.
    EXPECT_EQ(preview.subtitleBox()->text(), QStringLiteral("示范区划"));
    preview.subtitleBox()->setText(QStringLiteral("示范区划（局部）"));
    // A canvas wider than high makes the preview landscape.
    EXPECT_TRUE(preview.previewImage().width() > preview.previewImage().height()); // landscape
    testsupport::saveShot(&preview, "ZEN_SHOTS", QStringLiteral("map_preview"));

    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("map.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    script.expect(QStringLiteral("输出完成..."));
    EXPECT_TRUE(printToPdf(preview, printer, pdf, "map.pdf"));
    // More than 1000 bytes shows that a real page was written, not an empty file.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);

    // A new fill colour survives the window.
    w->layers()[Layer_Plan_Explore].BackColor = 65280;
    // Exit closes the window. After the events are processed the picture folder must be gone, and
    // a fresh table read from the ini file must carry the new colour.
    w->runCommand(QStringLiteral("Exit"));
    QApplication::processEvents();
    EXPECT_FALSE(QFileInfo::exists(folder));
    Map_Layer_Table next;
    Init_Map_Layers(next, Map_Ini_Path());
    EXPECT_EQ(next[Layer_Plan_Explore].BackColor, 65280);
}

} // namespace
