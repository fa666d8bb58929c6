// The statistics window and the zoning basic-information view: their logic
// on a small plan database, and the windows offscreen as the main window's
// menu opens them.
#include "common/AppState.h"
#include "common/CommandRegistry.h"
#include "common/Coordinates.h"
#include "common/ui/ExcelHelp.h"
#include "gridgraph/CellTable.h"
#include "map/FrmMap.h"
#include "map/core/MapView.h"
#include "platform/ui/Help.h"
#include "records/frame/GridSketch.h"
#include "reports/FrmTotal.h"
#include "reports/FrmTotalLogic.h"
#include "reports/Register.h"
#include "reports/XM_Info.h"
#include "reports/XM_InfoLogic.h"
#include "reports/core/AttachedTableWriters.h"
#include "shell/MainWindows.h"
#include "shell/MineSetMain.h"
#include "tests/support/RecordingWindows.h"
#include "tests/support/RightsFixture.h"
#include "tests/support/gui/FocusWalk.h"
#include "tests/support/gui/GuiSteps.h"
#include "tests/support/gui/HelpPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

using testsupport::kOther;
using testsupport::kZoning;

// Two rings: a square and, after it, a hole; the second text ends without
// its last comma.
const QString kTwoRings =
    QStringLiteral("2,4,114.1000,25.4000,114.2000,25.4000,114.2000,25.3000,114.1000,25.3000,0,0,0,"
                   "3,114.1200,25.3800,114.1500,25.3800,114.1300,25.3500,-1,0,0");

// Adds helpers to the rights database: zonings in DB_FORMULA_AREA_MESS, and rights rows in the
// four right tables.
struct InfoDb : testsupport::RightsDb {
    // Columns and values are appended in the same loop, so each extra pair from `more` stays
    // aligned; QVariantMap walks its keys in sorted order.
    void addZoning(const QString& key, int seq, const QString& name, const QVariantMap& more = {}) {
        QStringList cols{QStringLiteral("FAQ_UID"), QStringLiteral("QT_SEQUENCE"),
                         QStringLiteral("NA_AREA_NAME")};
        QVariantList values{key, seq, name};
        for (auto it = more.begin(); it != more.end(); ++it) {
            cols << it.key();
            values << it.value();
        }
        // One "?" per column: three base columns plus two extras give "?,?,?,?,?".
        conn().execute(
            QStringLiteral("insert into DB_FORMULA_AREA_MESS (%1) values (%2)")
                .arg(cols.join(u','), QStringList(cols.size(), QStringLiteral("?")).join(u',')),
            values);
    }
    // A right of `table` with its main row and `minerals` - 1 further mineral rows.
    void addRight(const QString& table, const QString& zoning, const QString& uid,
                  int minerals = 1) {
        // Each row shares the uid and takes mineral numbers 1 to `minerals`; a count below 1
        // inserts nothing.
        for (int no = 1; no <= minerals; ++no)
            conn().execute(
                QStringLiteral("insert into %1 (ITEM_UID, FAQ_UID, ID_MINE_NO) values (?,?,?)")
                    .arg(table),
                {uid, zoning, no});
    }
    // The fixture zoning of the view: every field filled.
    void addShownZoning() {
        // The name holds CR LF, and QT_LATNORTH_END is left out, so the later checks see the line
        // break dropped from the file name and a missing north bound.
        addZoning(kZoning, 1, QStringLiteral("示范\r\n区划"),
                  {{QStringLiteral("NA_AREA_TYPE"), QStringLiteral("整装勘查区")},
                   {QStringLiteral("QT_TOTAL_AREA"), 123.4567},
                   {QStringLiteral("DQ_NAME"), QStringLiteral("某整装勘查区")},
                   {QStringLiteral("NA_MAIN_MINE"), QStringLiteral("11034、10101")},
                   {QStringLiteral("NA_OTHER_MINE"), QStringLiteral("")},
                   {QStringLiteral("NA_CONTROL_MINE"), QStringLiteral("钨矿")},
                   {QStringLiteral("NA_CP_GOV_CODE"), QStringLiteral("420000")},
                   {QStringLiteral("NA_CP_GOV_NAME"), QStringLiteral("湖北省自然资源厅")},
                   {QStringLiteral("NA_APPROVE_NUMBER"), QStringLiteral("鄂政函〔2026〕1号")},
                   {QStringLiteral("NA_APPENDIX"), QStringLiteral("备注一行")},
                   {QStringLiteral("QT_LONGEAST_START"), 114.1},
                   {QStringLiteral("QT_LONGEAST_END"), 114.2},
                   {QStringLiteral("QT_LATNORTH_START"), 25.3},
                   {QStringLiteral("NA_AREA_COORDINATE"), kTwoRings}});
    }
};

// ---------------------------------------------------------------- statistics

TEST_F(InfoDb, CountsEachRightOnceInTheOrderOfTheAttachedTables) {
    // kZoning has sequence 2 and kOther sequence 1, so a list ordered by sequence puts kOther
    // first.
    addZoning(kZoning, 2, QStringLiteral("甲区"));
    addZoning(kOther, 1, QStringLiteral("乙区"));
    // Each table gets inZoning rights in kZoning, each with `minerals` rows, then one single-row
    // right in kOther.
    struct Rights {
        const char* table;
        int inZoning;
        int minerals;
    } rights[] = {
        {"DB_SETTED_PERAMBULATE", 2, 3},
        {"DB_SETTED_MINING", 1, 2},
        {"DB_PLAN_PERAMBULATE", 0, 1},
        {"DB_PLAN_MINING", 3, 1},
    };
    // n runs on across all tables, giving every right its own key R1, R2, and so on.
    int n = 0;
    for (const auto& r : rights) {
        const QString table = QString::fromLatin1(r.table);
        for (int i = 0; i < r.inZoning; ++i)
            addRight(table, kZoning, QStringLiteral("R%1").arg(++n), r.minerals);
        addRight(table, kOther, QStringLiteral("R%1").arg(++n));
    }
    // Counts come in the order of the rights array. Each right counts once, whatever its mineral
    // rows: the two existing exploration rights with three rows each give 2, not 6.
    EXPECT_EQ(reports::countRights(conn(), kZoning), (std::array<int, 4>{2, 1, 0, 3}));
    // kOther holds exactly one right in each table.
    EXPECT_EQ(reports::countRights(conn(), kOther), (std::array<int, 4>{1, 1, 1, 1}));
    // A key holding quotes matches no zoning, so it counts zero in every table.
    EXPECT_EQ(reports::countRights(conn(), QStringLiteral("X' OR '1'='1")),
              (std::array<int, 4>{0, 0, 0, 0}));

    // The logic lists the zonings by sequence, selects the first, and holds the counts as text.
    reports::FrmTotalLogic logic;
    logic.Form_Load(plan.conn());
    ASSERT_EQ(logic.zonings().size(), 2u);
    EXPECT_EQ(logic.zonings()[0].name, QStringLiteral("乙区")); // by sequence
    EXPECT_EQ(logic.selected(), 0);
    EXPECT_EQ(logic.counts(), (std::array<QString, 4>{"1", "1", "1", "1"}));
    // Selecting entry 1 (kZoning, sequence 2) recounts for that zoning.
    logic.Combo2_Click(1);
    EXPECT_EQ(logic.counts(), (std::array<QString, 4>{"2", "1", "0", "3"}));
}

// On a database with no zonings, the list has no entry and no selection (-1), and all four count
// boxes are empty.
TEST_F(InfoDb, WithoutZoningsTheListAndBoxesStayEmpty) {
    reports::FrmTotal w(plan.conn());
    EXPECT_EQ(w.Combo2()->count(), 0);
    EXPECT_EQ(w.Combo2()->currentIndex(), -1);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(w.Text1(i)->text().isEmpty()) << i;
}

// The two entries share a name, so the counts must follow each entry's key. K2's one planned
// mining right shows in box 3 only after moving to the second entry.
TEST_F(InfoDb, TwoZoningsOfOneNameKeepTheirOwnCounts) {
    addZoning(QStringLiteral("K1"), 1, QStringLiteral("同名区"));
    addZoning(QStringLiteral("K2"), 2, QStringLiteral("同名区"));
    addRight(QStringLiteral("DB_PLAN_MINING"), QStringLiteral("K2"), QStringLiteral("R1"));
    reports::FrmTotal w(plan.conn());
    w.show();
    ASSERT_EQ(w.Combo2()->count(), 2);
    EXPECT_EQ(w.Text1(3)->text(), QStringLiteral("0"));
    w.Combo2()->setFocus();
    // The Down key in the list changes the selection and runs the same recount as a click.
    QTest::keyClick(w.Combo2(), Qt::Key_Down);
    EXPECT_EQ(w.Combo2()->currentIndex(), 1);
    EXPECT_EQ(w.Text1(3)->text(), QStringLiteral("1"));
    EXPECT_TRUE(w.Text1(3)->isReadOnly());
}

// ---------------------------------------------------------------- basic information

TEST_F(InfoDb, TheViewShowsTheZoningInTheLayoutOfTableOne) {
    addShownZoning();
    reports::XM_InfoLogic logic;
    logic.Form_Load(plan.conn(), kZoning);
    ASSERT_TRUE(logic.found());
    using L = reports::XM_InfoLogic;
    // Index 2 is the third entry, 3、整装勘查区, matching the stored type.
    EXPECT_EQ(logic.ChCBO(), 2); // 3、整装勘查区
    // The stored codes "11034、10101" are shown as names: the first as 石油天然气, the second as
    // Codes_To_Names gives it, joined by the enumeration comma.
    EXPECT_EQ(logic.ChTXT(0), QStringLiteral("石油天然气、") + common::Codes_To_Names("10101"));
    EXPECT_EQ(logic.ChTXT(1), QString());
    // The area 123.4567 is shown with three decimals: 123.457.
    EXPECT_EQ(logic.p1DATA(L::Area), QStringLiteral("123.457"));
    EXPECT_EQ(logic.p1DATA(L::ReferenceName), QStringLiteral("某整装勘查区"));
    EXPECT_EQ(logic.p1DATA(L::CpCode), QStringLiteral("420000"));
    // A missing bound shows as zero degrees.
    EXPECT_EQ(logic.p1DATA(L::EastFrom), common::Degree_To_DMSText(114.1));
    // QT_LATNORTH_END was never stored, so the north bound shows as the DMS text of 0.
    EXPECT_EQ(logic.p1DATA(L::NorthTo), common::Degree_To_DMSText(0));
    // Loading also sets the shared current range from the bounds; the missing north becomes 0.
    const auto& r = common::App().Cur_Range;
    EXPECT_EQ((std::array<double, 4>{r.West, r.East, r.South, r.North}),
              (std::array<double, 4>{114.1, 114.2, 25.3, 0}));
    // Ring 1, its terminator, ring 2, its terminator, numbered without gaps;
    // the header and one empty row besides.
    const gridgraph::CellTable& g = logic.grid();
    // 11 rows: the header, ring 1's four points and its terminator, ring 2's three points and its
    // terminator, and one empty row.
    ASSERT_EQ(g.rows(), 11);
    QStringList rows;
    // The loop starts at 1 to skip the header and joins the number, x and y columns. The empty
    // last row gives two spaces.
    for (int i = 1; i < g.rows(); ++i)
        rows << g.text(i, 0) + u' ' + g.text(i, 1) + u' ' + g.text(i, 2);
    EXPECT_EQ(rows, (QStringList{"1 114.1000 25.4000", "2 114.2000 25.4000", "3 114.2000 25.3000",
                                 "4 114.1000 25.3000", "5 0 0", "6 114.1200 25.3800",
                                 "7 114.1500 25.3800", "8 114.1300 25.3500", "9 -1 0", "  "}));
    // The proposed name is the zoning name without its CR LF, plus ".xls".
    EXPECT_EQ(logic.proposedFileName(), QStringLiteral("示范区划.xls"));
}

// A key of quotes finds nothing: found() is false, the name is empty, and the grid keeps only its
// header and one empty row.
TEST_F(InfoDb, AKeyOfQuotesFindsNoZoning) {
    addShownZoning();
    reports::XM_InfoLogic logic;
    logic.Form_Load(plan.conn(), QStringLiteral("X' OR '1'='1"));
    EXPECT_FALSE(logic.found());
    EXPECT_EQ(logic.p1DATA(reports::XM_InfoLogic::Name), QString());
    EXPECT_EQ(logic.grid().rows(), 2);
}

TEST_F(InfoDb, AnAutoClosedTextGivesTheRowsOfOneWithItsComma) {
    // Stores a zoning under `key` with the given boundary, loads it, and collects columns 1 and 2
    // of every row, the header included.
    auto rowsOf = [this](const QString& key, const QString& coord) {
        addZoning(key, 1, QStringLiteral("区"), {{QStringLiteral("NA_AREA_COORDINATE"), coord}});
        reports::XM_InfoLogic logic;
        logic.Form_Load(plan.conn(), key);
        QStringList rows;
        for (int i = 0; i < logic.grid().rows(); ++i)
            rows << logic.grid().text(i, 1) + u'|' + logic.grid().text(i, 2);
        return rows;
    };
    // kTwoRings lacks its final comma, yet it gives the 11 rows of the layout test.
    const QStringList open = rowsOf(QStringLiteral("K1"), kTwoRings);
    EXPECT_EQ(open.size(), 11);
    // The same text with the comma added must give identical rows.
    EXPECT_EQ(open, rowsOf(QStringLiteral("K2"), kTwoRings + u','));
}

struct EmptyCase {
    const char* name;
    const char* type;
    QVariant coord;
    QVariant area;
    int combo;
};

TEST_F(InfoDb, NullsAndUnknownTypeLeaveTheirBoxesEmpty) {
    // Three cases: every field null; an unknown type with a boundary the grid cannot show; a known
    // type with area zero and an empty boundary.
    const EmptyCase cases[] = {
        {"nulls", "", QVariant(), QVariant(), -1},
        {"unknown type, unreadable boundary", "矿山公园",
         QStringLiteral("1,2,114,25,114.1,25,0,0,0,"), QVariant(), -1},
        {"area zero", "一般矿区（勘查区）", QString(), 0.0, 4},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Keys E1 to E3, each with its own sequence.
        const QString key = QStringLiteral("E%1").arg(++n);
        addZoning(key, n, QStringLiteral("空区"),
                  {{QStringLiteral("NA_AREA_TYPE"), QString::fromUtf8(c.type)},
                   {QStringLiteral("NA_AREA_COORDINATE"), c.coord},
                   {QStringLiteral("QT_TOTAL_AREA"), c.area}});
        reports::XM_InfoLogic logic;
        logic.Form_Load(plan.conn(), key);
        // A missing or unknown type selects nothing (-1); 一般矿区（勘查区） selects index 4.
        EXPECT_EQ(logic.ChCBO(), c.combo) << c.name;
        // A null area leaves the box empty, but zero shows as "0.000", so zero is not treated as
        // missing.
        EXPECT_EQ(logic.p1DATA(reports::XM_InfoLogic::Area), c.area.isNull() ? QString() : "0.000")
            << c.name;
        EXPECT_EQ(logic.grid().rows(), 2) << c.name << ": header and one empty row";
        // No bounds were stored, so the east bound shows as the DMS text of 0.
        EXPECT_EQ(logic.p1DATA(reports::XM_InfoLogic::EastTo), common::Degree_To_DMSText(0))
            << c.name;
    }
}

// The view's point-number box starts from the shared App().Show_PointNo flag, and a click writes
// the flag back; only the shared flag is checked here.
TEST_F(InfoDb, ClearingPointNumbersHereReachesTheRecordWindows) {
    addShownZoning();
    common::App().Show_PointNo = true;
    reports::XM_Info w(plan.conn(), kZoning);
    w.show();
    EXPECT_TRUE(w.CheckNote()->isChecked());
    QTest::mouseClick(w.CheckNote(), Qt::LeftButton);
    EXPECT_FALSE(common::App().Show_PointNo);
}

TEST_F(InfoDb, TheWindowShowsFieldsGridAndOpensTheMap) {
    addShownZoning();
    // RecordingWindows collects the requests the view makes to the program, here the map request.
    testsupport::RecordingWindows windows;
    reports::XM_Info w(plan.conn(), kZoning);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Zenvora基本信息"));
    // The name box shows the raw stored name, line break included.
    EXPECT_EQ(w.boxText(reports::XM_InfoLogic::Name), QStringLiteral("示范\r\n区划"));
    EXPECT_EQ(w.ChCBO()->currentText(), QStringLiteral("3、整装勘查区"));
    EXPECT_EQ(w.ChTXT(0)->text().left(5), QStringLiteral("石油天然气"));
    // The codes do not show anywhere.
    EXPECT_FALSE(w.p1DATA(reports::XM_InfoLogic::MainCodes)->isVisible());
    for (auto* e : w.findChildren<QLineEdit*>()) {
        if (e->isVisible()) {
            EXPECT_FALSE(e->text().contains(QStringLiteral("11034")))
                << e->objectName().toStdString();
        }
    }
    EXPECT_TRUE(w.Pic2(0)->isVisible());
    testsupport::saveShot(&w, "ZEN_SHOTS", QStringLiteral("basic-info"));

    // Clicking the centre of tab 1 switches to the grid page.
    QTest::mouseClick(w.Tab1(), Qt::LeftButton, {}, w.Tab1()->tabRect(1).center());
    EXPECT_TRUE(w.Pic2(1)->isVisible());
    // The model holds the 10 point and empty rows. Row 4 is ring 1's terminator, whose x shows
    // "0".
    EXPECT_EQ(w.Area_Flex()->model()->rowCount(), 10);
    EXPECT_EQ(w.Area_Flex()->model()->index(4, 1).data().toString(), QStringLiteral("0"));
    EXPECT_EQ(w.Area_Flex()->editTriggers(), QAbstractItemView::NoEditTriggers);
    testsupport::saveShot(&w, "ZEN_SHOTS", QStringLiteral("basic-info-grid"));

    // The view stays on its zoning when another becomes current.
    common::App().Cur_FAQ_UID = kOther;
    // The map request carries kind 1 and an empty key, and the view keeps its own zoning although
    // Cur_FAQ_UID has changed.
    QTest::mouseClick(w.Command2(0), Qt::LeftButton);
    EXPECT_EQ(windows.requests, QStringList{QStringLiteral("map 1 ")});
    EXPECT_EQ(w.logic().zoningUid(), kZoning);
}

// The first writer fails with a reason and the second, the text fallback, succeeds; the answers
// scripted below steer each run.
TEST_F(InfoDb, ExportRunsTheAttachedTableWritersThenTheTextFallbackAndTheSteps) {
    addShownZoning();
    testsupport::RecordingWindows windows;
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("附表.xlsx"));
    QString proposed;
    // The chooser is replaced: it records the proposed name and returns a path in the temporary
    // directory.
    common::setSaveFileChooser([&](QWidget*, const QString& p) {
        proposed = p;
        return chosen;
    });
    QStringList written;
    reports::setAttachedTableWriters({[&](const QString& f, QString& why) {
                                          written << QStringLiteral("workbook ") + f;
                                          why = QStringLiteral("没有Excel。");
                                          return false;
                                      },
                                      [&](const QString& f, QString&) {
                                          written << QStringLiteral("text ") + f;
                                          return true;
                                      }});
    reports::XM_Info w(plan.conn(), kZoning);
    // Yes to the fallback question after the workbook fails, then Yes to the question about the
    // steps.
    script.expect(QStringLiteral("Excel文件没有输出成功"), platform::core::Answer::Yes);
    script.expect(QStringLiteral("完成Excel表输出,需要查看操作说明吗？"),
                  platform::core::Answer::Yes);
    QTest::mouseClick(w.Command2(1), Qt::LeftButton);
    EXPECT_EQ(proposed, QStringLiteral("示范区划.xls"));
    // Both writers receive the chosen path, workbook first.
    EXPECT_EQ(written, (QStringList{QStringLiteral("workbook ") + chosen,
                                    QStringLiteral("text ") + chosen}));
    // Showing the steps is a request to the program: "excel", the path and 1.
    EXPECT_EQ(windows.requests,
              QStringList{QStringLiteral("excel ") + chosen + QStringLiteral(" 1")});

    // A declined fallback writes no text files and shows no steps.
    written.clear();
    windows.requests.clear();
    // Answering No to the fallback runs only the workbook writer and sends no steps request.
    script.expect(QStringLiteral("Excel文件没有输出成功"), platform::core::Answer::No);
    QTest::mouseClick(w.Command2(1), Qt::LeftButton);
    EXPECT_EQ(written, QStringList{QStringLiteral("workbook ") + chosen});
    EXPECT_TRUE(windows.requests.isEmpty());

    // An existing file is kept when the user says No.
    written.clear();
    {
        // An empty file is created at the chosen path; the braces close it before the click.
        QFile existing(chosen);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }
    // Answering No to overwrite runs no writer at all.
    script.expect(QStringLiteral("文件已经存在,是否覆盖？"), platform::core::Answer::No);
    QTest::mouseClick(w.Command2(1), Qt::LeftButton);
    EXPECT_TRUE(written.isEmpty());

    // The writers and the chooser are reset so later tests get the defaults.
    reports::setAttachedTableWriters({});
    common::setSaveFileChooser({});
}

TEST_F(InfoDb, ExportBeforeTheAttachedTablesAreBuiltSaysSo) {
    addShownZoning();
    // With no writers set, export shows the window-missing message instead.
    reports::setAttachedTableWriters({});
    reports::XM_Info w(plan.conn(), kZoning);
    script.expect(QStringLiteral("“输出Excel”的窗口尚未建立"));
    QTest::mouseClick(w.Command2(1), Qt::LeftButton);
}

TEST_F(InfoDb, HelpPagesNameWhatTheWindowsShow) {
    addShownZoning();
    reports::FrmTotal total(plan.conn());
    // namesNotShown lists the names on the help page that the window does not show; the statistics
    // window must leave none.
    EXPECT_EQ(testsupport::namesNotShown(reports::kStatisticsHelpTopic, &total), QStringList{});
    reports::XM_Info info(plan.conn(), kZoning);
    QStringList missing = testsupport::namesNotShown(reports::kBasicInfoHelpTopic, &info);
    // The menu command that opens the view.
    missing.removeAll(QStringLiteral("附表1 区划基本情况表"));
    EXPECT_EQ(missing, QStringList{});
    // Both pages must name something, so the empty lists above mean something.
    EXPECT_FALSE(testsupport::helpPageNames(reports::kStatisticsHelpTopic).isEmpty());
    EXPECT_FALSE(testsupport::helpPageNames(reports::kBasicInfoHelpTopic).isEmpty());
}

// Splits on single spaces, so the lists below must use exactly one space between names.
QStringList names(const char* list) {
    return QString::fromLatin1(list).split(u' ');
}

TEST_F(InfoDb, KeyboardWalksTheStatisticsWindow) {
    addShownZoning();
    // Runs twice: first leaving by Return on Command1, then by Esc in the list.
    for (const Qt::Key leave : {Qt::Key_Return, Qt::Key_Escape}) {
        reports::FrmTotal w(plan.conn());
        testsupport::activate(&w);
        EXPECT_EQ(QApplication::focusWidget(), w.Combo2());
        // Five Tab presses from Combo2 must visit these six widgets in this order.
        EXPECT_EQ(testsupport::walkFocus(&w, QStringLiteral("Combo2"), 5, Qt::Key_Tab),
                  names("Combo2 Text1_0 Text1_1 Text1_2 Text1_3 Command1"));
        // Enter in the list and in a count moves on; it closes nothing.
        EXPECT_EQ(testsupport::enterSteps(&w,
                                          names("Combo2 Text1_0 Text1_1 Text1_2 Text1_3 Command1"),
                                          QStringLiteral("Text1_")),
                  QStringList());
        w.Combo2()->setFocus();
        // Return in the list moves the focus to the first count box and leaves the window open.
        QTest::keyClick(w.Combo2(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w.Text1(0));
        EXPECT_TRUE(w.isVisible());
        // Enter on 退 出, or Esc in the list, closes.
        QWidget* at = leave == Qt::Key_Return ? static_cast<QWidget*>(w.Command1()) : w.Combo2();
        at->setFocus();
        QTest::keyClick(at, leave);
        EXPECT_FALSE(w.isVisible());
    }
}

TEST_F(InfoDb, KeyboardWalksTheBasicInformationView) {
    addShownZoning();
    testsupport::RecordingWindows windows;
    reports::XM_Info w(plan.conn(), kZoning);
    testsupport::activate(&w);
    // The strip and its commands, then the page from the top down.
    const QStringList page = names(
        "Tab1 Command2_0 Command2_1 p1DATA_0 ChCBO_0 p1DATA_7 ChTXT_0 ChTXT_1 p1DATA_10 p1DATA_11 "
        "p1DATA_12 p1DATA_13 p1DATA_14 p1DATA_6 p1DATA_17 p1DATA_15 CheckNote p1DATA_2 p1DATA_3 "
        "p1DATA_4 p1DATA_5 p1DATA_1 Tab1");
    // The page list begins and ends with Tab1, so size minus one presses walk the whole circle
    // back to the strip.
    EXPECT_EQ(testsupport::walkFocus(&w, page.front(), int(page.size()) - 1, Qt::Key_Tab), page);
    EXPECT_EQ(testsupport::enterSteps(&w, page, QStringLiteral("")), QStringList());
    // The other page: the grid after the commands.
    w.Tab1()->setFocus();
    // The Right key on the tab strip switches to the grid page.
    QTest::keyClick(w.Tab1(), Qt::Key_Right);
    ASSERT_TRUE(w.Pic2(1)->isVisible());
    // On the grid page only the grid follows the two commands.
    EXPECT_EQ(testsupport::walkFocus(&w, QStringLiteral("Tab1"), 4, Qt::Key_Tab),
              names("Tab1 Command2_0 Command2_1 Area_Flex Tab1"));
    // Enter on 图形浏览 opens the map; Esc closes the view.
    w.Command2(0)->setFocus();
    // Return on the map command makes the same request as a click.
    QTest::keyClick(w.Command2(0), Qt::Key_Return);
    EXPECT_EQ(windows.requests, QStringList{QStringLiteral("map 1 ")});
    QTest::keyClick(w.Area_Flex(), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(InfoDb, TheAttachedTablesAreSavedThroughADialogTitledAsSuch) {
    addShownZoning();
    int written = 0;
    const auto writer = [&](const QString&, QString&) {
        ++written;
        return true;
    };
    reports::setAttachedTableWriters({writer, writer});
    reports::XM_Info w(plan.conn(), kZoning);
    QString title;
    // The handler closes the file dialog, which is a cancel, so no writer may run.
    testsupport::whenModal([&](QWidget* dialog) {
        title = dialog->windowTitle();
        dialog->close();
    });
    QTest::mouseClick(w.Command2(1), Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("选择Excel文件"));
    EXPECT_EQ(written, 0); // cancelled
    reports::setAttachedTableWriters({});
}

// ---------------------------------------------------------------- from the main window

struct MainMenu : InfoDb {
    // registerWindows installs the TOTAL and BasicInfo windows; TearDown unregisters both so later
    // tests start without them.
    void SetUp() override {
        InfoDb::SetUp();
        reports::registerWindows();
    }
    void TearDown() override {
        for (const char* key : {"TOTAL", "BasicInfo"})
            common::CommandRegistry::instance().unregisterWindow(QString::fromLatin1(key));
        InfoDb::TearDown();
    }
};

TEST_F(MainMenu, StatisticsOpensModallyOnEveryZoning) {
    addShownZoning();
    addZoning(kOther, 2, QStringLiteral("乙区"));
    addRight(QStringLiteral("DB_SETTED_MINING"), kOther, QStringLiteral("M1"), 2);
    // Statistics opens even with no current zoning.
    common::App().Cur_FAQ_UID.clear(); // needs no current zoning
    shell::MineSetMain main;
    main.show();
    bool seen = false;
    testsupport::whenModal([&](QWidget* modal) {
        auto* w = qobject_cast<reports::FrmTotal*>(modal);
        ASSERT_TRUE(w);
        seen = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Zenvora数据统计"));
        EXPECT_EQ(w->Combo2()->currentText(), QStringLiteral("示范\r\n区划"));
        // setCurrentIndex emits no activated signal, so it is emitted by hand to run the recount.
        // kOther's one existing mining right has two rows but counts once.
        w->Combo2()->setCurrentIndex(1);
        emit w->Combo2()->activated(1);
        EXPECT_EQ(w->Text1(1)->text(), QStringLiteral("1"));
        testsupport::saveShot(w, "ZEN_SHOTS", QStringLiteral("statistics"));
        // Closing with Command1 ends the modal loop, so the menu call below returns.
        QTest::mouseClick(w->Command1(), Qt::LeftButton);
    });
    main.Toolbar1_ButtonMenuClick(QStringLiteral("TOTAL"));
    EXPECT_TRUE(seen);
}

TEST_F(MainMenu, BasicInfoNeedsAZoningAndOpensOnce) {
    addShownZoning();
    shell::MineSetMain main;
    main.show();
    common::App().Cur_FAQ_UID.clear();
    // With no current zoning, the command shows the message and opens no view.
    script.expect(QStringLiteral("请先在区划管理中选择区划！"));
    main.Toolbar1_ButtonMenuClick(QStringLiteral("BasicInfo"));
    EXPECT_EQ(reports::XM_Info::instance(), nullptr);

    common::App().Cur_FAQ_UID = kZoning;
    main.Toolbar1_ButtonMenuClick(QStringLiteral("BasicInfo"));
    reports::XM_Info* view = reports::XM_Info::instance();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->boxText(reports::XM_InfoLogic::ApproveNumber),
              QStringLiteral("鄂政函〔2026〕1号"));
    // A second command reuses the open view instead of adding another.
    main.Toolbar1_ButtonMenuClick(QStringLiteral("BasicInfo"));
    EXPECT_EQ(reports::XM_Info::instance(), view);
    EXPECT_EQ(main.findChildren<reports::XM_Info*>().size(), 1);
    testsupport::saveShot(&main, "ZEN_SHOTS", QStringLiteral("main-basic-info"));
    // Closing the sub-window only schedules deletion; the wait and the posted DeferredDelete
    // events must run before instance() returns null.
    view->parentWidget()->close();
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(reports::XM_Info::instance(), nullptr);
}

// The help page that F1 opens from the focus; the help window is closed again.
QString pageOnF1() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("(no focus)");
    // F1 opens the help as a top-level QTextBrowser; its file name is read and the window closed.
    QTest::keyClick(focus, Qt::Key_F1);
    QString shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* view = qobject_cast<QTextBrowser*>(w); view && view->isVisible()) {
            shown = view->source().fileName();
            view->close();
        }
    return shown;
}

TEST_F(MainMenu, F1InEachWindowOpensItsOwnPage) {
    addShownZoning();
    // The pages come from the source tree; the directory is reset at the end of the test.
    platform::ui::setHelpDir(QStringLiteral(ZEN_SOURCE_DIR "/data/help/pages"));
    shell::MineSetMain main;
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QString statistics;
    testsupport::whenModal([&](QWidget* modal) {
        statistics = pageOnF1();
        modal->close();
    });
    main.Toolbar1_ButtonMenuClick(QStringLiteral("TOTAL"));
    EXPECT_EQ(statistics.toStdString(), "5760.html");

    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    main.Toolbar1_ButtonMenuClick(QStringLiteral("BasicInfo"));
    reports::XM_Info* view = reports::XM_Info::instance();
    ASSERT_TRUE(view);
    EXPECT_EQ(pageOnF1().toStdString(), "5770.html");
    view->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ui::setHelpDir(QString());
}

TEST_F(MainMenu, MapBrowsingOpensTheZoningsMapWithNothingSelected) {
    addShownZoning();
    addRight(QStringLiteral("DB_PLAN_MINING"), kZoning, QStringLiteral("M1"));
    const shell::MainWindowsInstalled programWindows;
    // A selection set beforehand must be cleared when the map opens from this view.
    map::Map_Select().Cur_Select_UID = QStringLiteral("M1");
    reports::XM_Info view(plan.conn(), kZoning);
    view.show();
    QTest::mouseClick(view.Command2(0), Qt::LeftButton);
    map::FrmMap* shown = map::FrmMap::instance();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(map::Map_Select().Cur_Select_UID.isEmpty());
    testsupport::saveShot(shown, "ZEN_SHOTS", QStringLiteral("basic-info-map"));
    // The map window is deleted so no instance outlives the test.
    delete shown;
}

} // namespace
