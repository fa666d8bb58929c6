// The check window offscreen, as a user drives it: list the demo zoning, run
// the check, read the lists, switch the shown text, open the error list, the
// summary, the finder and the overlap diagram, and save the report.
#include "checktool/ui/CheckWindow.h"
#include "checktool/ui/ErrorWindows.h"
#include "common/ui/ExcelHelp.h"
#include "overlap/ui/OverlapDiagram.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "tests/checktool/CheckFixture.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace checktool;
using common::setSaveFileChooser;
using overlap::FrmMapCheck;
namespace ui = platform::ui;

// Builds a QString from a UTF-8 literal; every expected text that holds Chinese characters goes
// through it.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

// With ZEN_SCREENSHOT_DIR set, the windows are saved there as pictures.
void snap(QWidget* w, const char* name) {
    const QString dir = qEnvironmentVariable("ZEN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    // Pending layout and paint events are handled first so the grabbed picture shows the widget as
    // it now stands; the file is the given name plus ".png" in that directory.
    QApplication::processEvents();
    w->grab().save(QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

// Runs fn on the next modal window once it is up, then closes it.
void onNextModal(std::function<void(QWidget*)> fn) {
    // The zero-delay timer fires only once an event loop runs, which is the loop of the modal
    // dialog the caller's next action opens; until a modal widget exists it schedules itself again
    // on each pass. Closing the dialog after fn ends that loop, so the blocking call that opened
    // it returns. It must therefore be set up before the action that opens the dialog.
    QTimer::singleShot(0, [fn] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            onNextModal(fn);
            return;
        }
        fn(w);
        w->close();
    });
}

// Holds a check window over a writable copy of the demo database. Members are destroyed in reverse
// order, so the window goes before the data it was built from, and the temporary directory goes
// last.
struct DemoWindow {
    QTemporaryDir dir;
    CheckData data{testsupport::programDir()};
    std::unique_ptr<DC_Test> window;
    DemoWindow() {
        const QString db = dir.filePath(QStringLiteral("demo.mdb"));
        // The copy is given owner read and write rights on the next line, so the test never writes
        // the shipped demo file.
        QFile::copy(QDir(testsupport::programDir()).filePath(s("demo/示范规划.mdb")), db);
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        data.DB_Path = db;
        data.Main_Conn = platform::db::Connection::create();
        data.Main_Conn->openFile(db, QStringLiteral("demo2026"));
        data.Read_DB_System();
        data.Load_Check_Para();
        data.Load_Check_Dict();
        // This zoning UID picks the zoning whose name shows in Label2 of the first test.
        CheckContext ctx;
        ctx.Cur_FAQ_UID = QStringLiteral("5144D7B3EA8F51A499974DDC3F48162A");
        window = std::make_unique<DC_Test>(data, ctx, QStringLiteral("V3.1.0"));
        window->Form_Load();
        window->show();
    }
    QString cell(int table, int row, int col) const {
        // Reads the display text of one cell of result list `table`, by model row and column.
        QAbstractItemModel* m = window->MEDFLEX(table)->model();
        return m->data(m->index(row, col)).toString();
    }
    int rowOf(int table, const QString& mapNo) const {
        QAbstractItemModel* m = window->MEDFLEX(table)->model();
        // Linear scan of the map-number column; returns -1 when no row has that number.
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->data(m->index(r, ColMapNo)).toString() == mapNo)
                return r;
        return -1;
    }
};

TEST(CheckWindow, RunsTheCheckAndListsTheFindings) {
    // The script records every message box the window raises; this test ends by requiring that
    // none was shown.
    ui::MessageScript script;
    DemoWindow w;
    EXPECT_EQ(w.window->windowTitle(), s("Zenvora数据检查工具 - V3.1.0"));
    EXPECT_EQ(w.window->Label2->text(), s("赣州市崇义—大余钨锡多金属矿整装勘查区"));
    EXPECT_EQ(w.window->panel(1)->text(), s("设置区划"));
    EXPECT_EQ(w.window->panel(0)->text(), s("1 / 1"));
    EXPECT_TRUE(w.window->panel(3)->text().startsWith(w.data.Gov_Code + QStringLiteral("  ")));

    w.window->toolAction(QStringLiteral("TEST"))->trigger();
    // The progress bar is hidden again once the run has finished.
    EXPECT_FALSE(w.window->PBar->isVisible());
    const int overlapRow = w.rowOf(4, QStringLiteral("G50E009005"));
    ASSERT_GE(overlapRow, 0);
    // One finding on the overlapping planned mining right (list 4), shown as a description in the
    // spatial column.
    EXPECT_EQ(w.cell(4, overlapRow, ColErrors), QStringLiteral("1"));
    EXPECT_EQ(w.cell(4, overlapRow, ColSpatialShown), s("区域坐标[与其他区域重叠]"));
    const int hazardRow = w.rowOf(3, QStringLiteral("G50E009009"));
    EXPECT_EQ(w.cell(3, hazardRow, ColFieldShown), s("风险类别[风险类别为空]"));
    // The map number is readable whole; the other columns keep their widths.
    for (int k = 0; k < kTableCount; ++k) {
        const QTableView* view = w.window->MEDFLEX(k);
        for (int r = 0; r < view->model()->rowCount(); ++r)
            EXPECT_GE(view->columnWidth(ColMapNo),
                      view->fontMetrics().horizontalAdvance(w.cell(k, r, ColMapNo)) + 4);
        EXPECT_GE(view->columnWidth(ColMapNo), ui::px(resultColumnWidth(ColMapNo)));
        EXPECT_EQ(view->columnWidth(ColName), ui::px(resultColumnWidth(ColName)));
    }

    // Codes instead of descriptions, then only rows with findings.
    w.window->toolAction(QStringLiteral("TAB5"))->trigger();
    snap(w.window.get(), "check_window");
    w.window->toolAction(QStringLiteral("TAB1"))->trigger();
    // Menu item 0 switches the shown text to codes; the same hazard cell now reads 4009 instead of
    // the description.
    w.window->POP_SUB_Click(0);
    EXPECT_EQ(w.cell(3, hazardRow, ColFieldShown), s("风险类别[4009]"));
    w.window->POP_SUB_Click(4);
    w.window->toolAction(QStringLiteral("TAB5"))->trigger();
    EXPECT_EQ(w.window->panel(1)->text(), s("拟设采矿权"));
    // The first word of panel 0 is 1, matching the single visible row counted below.
    EXPECT_EQ(w.window->panel(0)->text().section(QLatin1Char(' '), 0, 0), QStringLiteral("1"));
    const QTableView* v = w.window->MEDFLEX(4);
    int shown = 0;
    for (int r = 0; r < v->model()->rowCount(); ++r)
        shown += v->isRowHidden(r) ? 0 : 1;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(script.shown().empty());
}

TEST(CheckWindow, ErrorListSummaryAndFinder) {
    ui::MessageScript script;
    DemoWindow w;
    // Before a check there is nothing to sum up.
    w.window->toolAction(QStringLiteral("TOTLE"))->trigger();
    EXPECT_EQ(script.lastText(), s("无错误信息..."));
    w.window->toolAction(QStringLiteral("TEST"))->trigger();

    QString countLabel;
    int catalogueRow = -1;
    // Queued before INFO is triggered, because INFO blocks until its dialog closes.
    onNextModal([&](QWidget* m) {
        auto* dlg = qobject_cast<Err_Show*>(m);
        ASSERT_TRUE(dlg);
        countLabel = dlg->Label2->text();
        snap(dlg, "error_list");
        // After Enter the dialog's current row is the catalogue entry whose code is 4001, as
        // checked once the dialog has closed.
        dlg->Text1->setText(QStringLiteral(" 40"));
        dlg->Text1_Enter();
        catalogueRow = dlg->MEDFLEX->currentIndex().row();
    });
    w.window->toolAction(QStringLiteral("INFO"))->trigger();
    // The label counts every entry of the error catalogue, not only the findings.
    EXPECT_EQ(countLabel, QStringLiteral("共有记录:%1条").arg(w.data.Error_Desc_Table.size()));
    ASSERT_GE(catalogueRow, 0);
    EXPECT_EQ(w.data.Error_Desc_Table[catalogueRow].code, QStringLiteral("4001"));

    std::vector<QStringList> summary;
    onNextModal([&](QWidget* m) {
        auto* dlg = qobject_cast<Err_Totle*>(m);
        ASSERT_TRUE(dlg);
        summary = dlg->rows();
        snap(dlg, "error_summary");
    });
    w.window->toolAction(QStringLiteral("TOTLE"))->trigger();
    // Six rows: the four codes are read from the rows between the first and the last, and the last
    // row is checked from its fifth column on.
    ASSERT_EQ(summary.size(), 6u);
    QStringList codes;
    for (size_t i = 1; i + 1 < summary.size(); ++i)
        codes << summary[i][0];
    EXPECT_EQ(codes, QStringList({"2003", "3022", "4009", "5025"}));
    EXPECT_EQ(summary.back().mid(4), QStringList({"4", "0"}));

    // The finder lists the shown rights of the current list; the chosen one
    // becomes the current row.
    w.window->toolAction(QStringLiteral("TAB3"))->trigger();
    int listed = -1;
    QPoint finderPos;
    int finderWidth = 0;
    onNextModal([&](QWidget* m) {
        auto* dlg = qobject_cast<Proj_Find*>(m);
        ASSERT_TRUE(dlg);
        finderPos = dlg->pos();
        finderWidth = dlg->width();
        listed = dlg->List1->count();
        // Typing the map number narrows the list to that one right before it is chosen.
        dlg->NCCD->setText(QStringLiteral("G50E009007"));
        ASSERT_EQ(dlg->List1->count(), 1);
        dlg->List1->setCurrentRow(0);
        dlg->List1_DblClick();
    });
    w.window->toolAction(QStringLiteral("Find"))->trigger();
    EXPECT_EQ(listed, w.window->MEDFLEX(2)->model()->rowCount());
    // Near the check window's right edge, 1600 twips below its top.
    const QRect frame = w.window->frameGeometry();
    // 1600 twips / 15 twips per pixel = 106.67, kept as 106; the right edge sits 3 pixels inside
    // the window's width.
    EXPECT_EQ(finderPos,
              QPoint(frame.left() + w.window->width() - finderWidth - 3, frame.top() + 106));
    const QModelIndex current = w.window->MEDFLEX(2)->currentIndex();
    EXPECT_EQ(w.cell(2, current.row(), ColMapNo), QStringLiteral("G50E009007"));
}

TEST(CheckWindow, OverlapDiagramShowsTheRightAndWhatItOverlaps) {
    ui::MessageScript script;
    DemoWindow w;
    w.window->toolAction(QStringLiteral("TEST"))->trigger();
    // MEDFLEX_DblClick is given the row one past the model row that rowOf returns.
    const int row = w.rowOf(4, QStringLiteral("G50E009005"));
    int layers = 0;
    QString firstLayer, secondLayer;
    onNextModal([&](QWidget* m) {
        auto* dlg = qobject_cast<FrmMapCheck*>(m);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->windowTitle(), s("简图"));
        // The diagram opens with the plain pointer tool.
        EXPECT_EQ(dlg->tool(), FrmMapCheck::Pointer);
        layers = dlg->BGlist->rowCount();
        for (int r = 0; r < layers; ++r) // map numbers and licences readable whole
            for (int c : {3, 4})
                EXPECT_GE(dlg->BGlist->columnWidth(c), dlg->BGlist->fontMetrics().horizontalAdvance(
                                                           dlg->BGlist->item(r, c)->text()) +
                                                           4);
        firstLayer = dlg->BGlist->item(0, 1)->text();
        secondLayer = layers > 1 ? dlg->BGlist->item(1, 1)->text() : QString();
        snap(dlg, "overlap_diagram");

        // Unticking the tested right leaves only what it overlaps drawn.
        const auto redPixels = [dlg] {
            const QImage img = dlg->MinePic->grab().toImage();
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QColor c = img.pixelColor(x, y);
                    n += c.red() > 200 && c.green() < 100 && c.blue() < 100;
                }
            return n;
        };
        // With every layer ticked, more than 100 such pixels are drawn.
        EXPECT_GT(redPixels(), 100);
        // A click on column 0 of the first layer, the tested right, toggles its tick; a second
        // click at 248 restores it.
        dlg->BGlist_Click(0, 0);
        EXPECT_EQ(dlg->BGlist->item(0, 0)->text(), QString());
        EXPECT_EQ(redPixels(), 0);
        dlg->BGlist_Click(0, 0);
        EXPECT_EQ(dlg->BGlist->item(0, 0)->text(), s("√"));
    });
    w.window->MEDFLEX_DblClick(4, row + 1, ColSpatialShown);
    EXPECT_GE(layers, 2);
    EXPECT_EQ(firstLayer, s("拟设采矿权区"));
    EXPECT_FALSE(secondLayer.isEmpty());

    // Another column opens nothing.
    w.window->MEDFLEX_DblClick(4, row + 1, ColFieldShown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The diagram as a user works it: zoom in, scroll, zoom back out, print to
// a PDF file, and the next opening starts with the plain pointer again.
TEST(CheckWindow, OverlapDiagramScrollsAndPrints) {
    ui::MessageScript script;
    DemoWindow w;
    w.window->toolAction(QStringLiteral("TEST"))->trigger();
    const int row = w.rowOf(4, QStringLiteral("G50E009005"));
    // Printer_Count set to 1 here makes the diagram print through the printer set up below.
    w.data.Printer_Count = 1; // the PDF printer
    QTemporaryDir out;
    const QString pdf = out.filePath(s("简图.pdf"));
    onNextModal([&](QWidget* m) {
        auto* dlg = qobject_cast<FrmMapCheck*>(m);
        ASSERT_TRUE(dlg);
        // At the starting zoom the picture fits, so no scroll bar is shown.
        EXPECT_FALSE(dlg->HScroll1->isVisible());
        dlg->Toolbar1_ButtonClick(QStringLiteral("ZOOMIN"));
        const QPoint centre(dlg->MinePic->width() / 2, dlg->MinePic->height() / 2);
        dlg->MinePic_Click(centre);
        // Two clicks with the zoom-in tool leave Zoom_Level at 18.
        dlg->MinePic_Click(centre);
        EXPECT_EQ(dlg->logic().Zoom_Level, 18);
        EXPECT_TRUE(dlg->HScroll1->isVisible());
        EXPECT_TRUE(dlg->VScroll1->isVisible());
        // Maximum: picture minus the frame plus 60 twips.
        EXPECT_EQ(dlg->HScroll1->maximum(), 18 * 790 - dlg->Picture1->width() * 15 + 60);
        EXPECT_EQ(dlg->VScroll1->maximum(), 18 * 590 - dlg->Picture1->height() * 15 + 60);
        // 18 * 790 = 14220 twips, / 15 = 948 pixels wide.
        EXPECT_EQ(dlg->MinePic->width(), 18 * 790 / 15);
        dlg->HScroll1->setValue(3000);
        // 30 twips of border minus the 3000 scrolled: (30 - 3000) / 15 = -198 pixels.
        EXPECT_EQ(dlg->MinePic->x(), (30 - 3000) / 15);
        dlg->VScroll1->setValue(dlg->VScroll1->maximum());
        EXPECT_EQ(dlg->MinePic->y(), (30 - dlg->VScroll1->maximum()) / 15);
        snap(dlg, "overlap_diagram_zoomed");

        dlg->Toolbar1_ButtonClick(QStringLiteral("RESET"));
        EXPECT_FALSE(dlg->HScroll1->isVisible());
        // RESET hides the scroll bars and puts the picture back at 30 twips, 2 pixels, from each
        // edge.
        EXPECT_EQ(dlg->MinePic->pos(), QPoint(2, 2));

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A5));
        script.clear();
        // printOn asks one question; the queued Yes answers it.
        script.queue(ui::Answer::Yes); // label the map numbers
        EXPECT_TRUE(dlg->printOn(printer));
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, s("是否标注[图面号]标识"));
        // The printer's own paper comes back after the job.
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A5);
        // Leaves the zoom-in tool selected on close, so the second opening shows whether the tool
        // starts over.
        dlg->Toolbar1_ButtonClick(QStringLiteral("ZOOMIN"));
    });
    w.window->MEDFLEX_DblClick(4, row + 1, ColSpatialShown);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // "/Type /Page" also matches inside "/Type /Pages", so the Pages count is subtracted: exactly
    // one page.
    EXPECT_EQ(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 1);
    // A4 portrait: 595 x 842 points.
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 595") || bytes.contains("/MediaBox [0 0 594"));

    // Starts at ZoomIn so the check fails if the callback never runs.
    FrmMapCheck::Tool second = FrmMapCheck::ZoomIn;
    onNextModal([&](QWidget* m) { second = qobject_cast<FrmMapCheck*>(m)->tool(); });
    w.window->MEDFLEX_DblClick(4, row + 1, ColSpatialShown);
    EXPECT_EQ(second, FrmMapCheck::Pointer);
}

// The engine's refusal of an area (more than 150 times as wide as it is
// high) is told during the run, once for each record that meets it: the
// planned exploration strip, and the planned mining right of two such strips
// once, not once per strip.
TEST(CheckWindow, UnreasonableAreaIsToldDuringTheRun) {
    checktest::CheckFixture f;
    ASSERT_TRUE(f.ok());
    f.insert(QStringLiteral("DB_FORMULA_AREA_MESS"), checktest::cleanZoning());
    // 114°26′ to 115°04′10″ by 10″: 153 cells by one.
    checktest::Row strip =
        checktest::cleanRight(3, QStringLiteral("00000000000000000000000000000A01"));
    strip["NA_SETTING_TYPE"] = s("空白区新设");
    strip["NA_AREA_COORDINATE"] = QStringLiteral(
        "1,4,114.2600,25.5800,115.0410,25.5800,115.0410,25.5810,114.2600,25.5810,0,0,0,");
    // The strip is a planned exploration right (list 3); the two-ring right and one with the
    // default coordinates go into planned mining (list 4).
    f.insertRight(3, strip);
    checktest::Row twoStrips =
        checktest::cleanRight(4, QStringLiteral("00000000000000000000000000000A02"));
    twoStrips["NA_SETTING_TYPE"] = s("空白区新设");
    twoStrips["NA_AREA_COORDINATE"] = QStringLiteral(
        "2,4,1,114.2600,25.5800,2,115.0410,25.5800,3,115.0410,25.5810,4,114.2600,25.5810,0,0,0,1,"
        "4,1,114.2600,25.5820,2,115.0410,25.5820,3,115.0410,25.5830,4,114.2600,25.5830,0,0,0,1,");
    f.insertRight(4, twoStrips);
    checktest::Row plain =
        checktest::cleanRight(4, QStringLiteral("00000000000000000000000000000A03"));
    plain["NA_SETTING_TYPE"] = s("空白区新设");
    f.insertRight(4, plain);

    ui::MessageScript script;
    DC_Test window(f.data(), f.ctx(), QStringLiteral("V3.1.0"));
    window.Form_Load();
    ASSERT_EQ(window.logic().table(4).rowCount(), 3);
    window.toolAction(QStringLiteral("TEST"))->trigger();
    // Two boxes only: one for the strip, one for the two-ring right, none for the plain right.
    ASSERT_EQ(script.shown().size(), 2u);
    // Each box names the record it came from.
    const char* records[] = {"拟设探矿权 G50E001001 测试项目A01", "拟设采矿权 G50E001001 测试项目A02"};
    for (std::size_t i = 0; i < 2; ++i) {
        const ui::Message& m = script.shown()[i];
        EXPECT_EQ(m.text, s("区域坐标数据不合理...\n\n") + s(records[i]));
        EXPECT_EQ(m.title, s("提示"));
        EXPECT_EQ(m.icon, ui::Icon::Warning);
    }
}

// 执行 leaves the window answering: 停止 (clicked while a record is checked)
// ends the run after that record, and the results so far stay.
TEST(CheckWindow, ARunCanBeStopped) {
    checktest::CheckFixture f;
    ASSERT_TRUE(f.ok());
    f.insert(QStringLiteral("DB_FORMULA_AREA_MESS"), checktest::cleanZoning());
    // Forty rights in list 1, their UIDs the index zero-padded to 32 digits.
    for (int i = 0; i < 40; ++i)
        f.insertRight(1, checktest::cleanRight(1, QStringLiteral("%1").arg(i, 32, 10, QLatin1Char('0'))));
    ui::MessageScript script;
    DC_Test window(f.data(), f.ctx(), QStringLiteral("V3.1.0"));
    window.Form_Load();
    QAction* stop = window.toolAction(QStringLiteral("STOP"));
    ASSERT_NE(stop, nullptr);
    // The stop action stays hidden until a run starts.
    EXPECT_FALSE(stop->isVisible());
    // A click on 停止 arrives as soon as the run handles events.
    bool sawRunning = false;
    // The TEST trigger below blocks for the whole run, so this zero-delay timer fires only when
    // the run handles events. It notes that the run is on, STOP is shown and SAVE disabled, then
    // triggers STOP.
    QTimer::singleShot(0, &window, [&] {
        sawRunning = window.running() && stop->isVisible() &&
                     !window.toolAction(QStringLiteral("SAVE"))->isEnabled();
        stop->trigger();
    });
    window.toolAction(QStringLiteral("TEST"))->trigger();
    EXPECT_TRUE(sawRunning);
    EXPECT_FALSE(window.running());
    EXPECT_FALSE(stop->isVisible());
    EXPECT_TRUE(window.toolAction(QStringLiteral("SAVE"))->isEnabled());
    ASSERT_FALSE(script.shown().empty());
    EXPECT_EQ(script.lastText(), s("检查已停止，列表中只有已检查记录的结果。"));
    // Not every right was checked.
    const ResultTable& t = window.logic().table(1);
    int checked = 0;
    // Row 0 is skipped; a right counts as checked once its error column holds text.
    for (int r = 1; r < t.rowCount(); ++r)
        checked += !t.cell(r, ColErrors).isEmpty();
    EXPECT_LT(checked, 40);
}

TEST(CheckWindow, SaveWritesTheReportWorkbook) {
    ui::MessageScript script;
    DemoWindow w;
    w.window->toolAction(QStringLiteral("TEST"))->trigger();
    QTemporaryDir out;
    // Typed without an ending, saved as a workbook of the newer format.
    const QString file = out.filePath(s("报告"));
    QString proposed;
    // Replaces the save dialog: it keeps the proposed file name and answers with a path that has
    // no extension.
    setSaveFileChooser([&](QWidget*, const QString& name) {
        proposed = name;
        return file;
    });
    w.window->toolAction(QStringLiteral("SAVE"))->trigger();
    // An empty chooser is set back so later saves are not answered by this lambda.
    setSaveFileChooser({});
    EXPECT_EQ(proposed, s("赣州市崇义—大余钨锡多金属矿整装勘查区检查报告"));
    // The report is written with ".xlsx" appended to the chosen name.
    EXPECT_TRUE(QFile::exists(file + s(".xlsx")));
    EXPECT_EQ(script.lastText(), s("Excel表输出完成..."));

    // Saving again over it asks first; No leaves it alone.
    script.clear();
    // No answers the overwrite question; the single recorded box shows that no completion message
    // followed.
    script.queue(ui::Answer::No);
    setSaveFileChooser([&](QWidget*, const QString&) { return file; });
    w.window->toolAction(QStringLiteral("SAVE"))->trigger();
    setSaveFileChooser({});
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, s("文件已经存在,是否覆盖?"));
}

} // namespace
