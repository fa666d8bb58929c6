// Every picker and import dialog from the keyboard, with real key events:
// the focus starts in the word box so that typing filters, the arrow keys
// move through the rows, Enter takes the current row, Esc leaves and Tab goes
// round the dialog's controls; F1 opens the dialog's own help page, which
// names only controls the dialog has.
#include "common/AppState.h"
#include "common/Dict.h"
#include "common/Pinyin.h"
#include "pickers/ID_SELECT_FA.h"
#include "pickers/ReferencePickers.h"
#include "pickers/RegistrationDialogs.h"
#include "platform/ui/Help.h"
#include "tests/pickers/FakeRegistration.h"
#include "tests/support/BoxScript.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/gui/FocusWalk.h"
#include "tests/support/gui/GuiSteps.h"
#include "tests/support/gui/HelpPages.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using common::Registration;
using pickers::RegSource;
using testsupport::FakeRow;

QString s(const char* t) {
    return QString::fromUtf8(t);
}

FakeRow mine(const char* key, const char* name, double west) {
    return {{s("CK_GUID"), s(key)},
            {s("许可证号"), s("C13") + s(key)},
            {s("矿山名称"), s(name)},
            {s("申请人"), s("首钢矿业公司")},
            {s("项目类型"), s("1010")},
            {s("开采主矿种"), s("22001")},
            {s("东经起"), QString::number(west)},
            {s("东经止"), QString::number(west + 0.2)},
            {s("北纬起"), s("39.1")},
            {s("北纬止"), s("39.3")}};
}

FakeRow project(const char* key, const char* name) {
    return {{s("申请序号"), s(key)},   {s("许可证号"), s("T13000020200110001")},
            {s("项目名称"), s(name)},  {s("项目类型"), s("1010")},
            {s("东经起"), s("115.1")}, {s("东经止"), s("115.2")},
            {s("北纬起"), s("39.1")},  {s("北纬止"), s("39.2")}};
}

class PickerKeys : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp stops at the first failed assertion, so a plan or dictionary that doesn't load
        // leaves the test without any of the rows below.
        ASSERT_TRUE(plan.ok());
        plan.makeMain();
        auto& app = common::App();
        app.Program_Dir = testsupport::programDir();
        ASSERT_TRUE(common::Load_Dict());
        ASSERT_TRUE(common::Load_ABIT());
        // The names suit the word box. 河 matches 河北 and 河南, and the initials hb match 河北 and 湖北,
        // so each gives 2 rows. All three zonings share one box, 115–116 east by 39–39.5 north.
        struct Z {
            const char* key;
            int seq;
            const char* name;
        } zonings[] = {{"K1", 1, "河北铁矿区"}, {"K2", 2, "河南金矿区"}, {"K3", 3, "湖北磷矿区"}};
        for (const auto& z : zonings)
            plan.conn()->execute(
                s("INSERT INTO DB_FORMULA_AREA_MESS (FAQ_UID, QT_SEQUENCE, NA_AREA_NAME, "
                  "QT_LONGEAST_START, QT_LONGEAST_END, QT_LATNORTH_START, QT_LATNORTH_END) "
                  "VALUES (?, ?, ?, 115.0, 116.0, 39.0, 39.5)"),
                {s(z.key), z.seq, s(z.name)});
        // Both areas carry the same type text, so a search on the type finds both, while 胶东 or the
        // initials jdj find only D2.
        for (const auto& [key, seq, name, type] :
             {std::tuple{"D1", 1, "冀东铁矿区", "对国民经济具有重要价值的矿区"},
              std::tuple{"D2", 2, "胶东金矿区", "对国民经济具有重要价值的矿区"}})
            plan.conn()->execute(s("INSERT INTO DB_MAIN_AREA_MESS (DQ_UID, QT_SEQUENCE, "
                                   "NA_AREA_NAME, NA_AREA_TYPE) VALUES (?, ?, ?, ?)"),
                                 {s(key), seq, s(name), s(type)});
        reg = std::make_shared<testsupport::FakeRegistration>();
        // West edges 115.1, 115.3 and 115.5 keep every mine inside K1's box, so the K1 import
        // lists all three. Their name initials qatk, lxtk and qxtk let qa and qx each match
        // exactly one.
        for (const auto& m : {mine("G1", "迁安铁矿", 115.1), mine("G2", "滦县铁矿", 115.3),
                              mine("G3", "迁西铁矿", 115.5)})
            reg->add(Registration::Mining, RegSource::Registered, m);
        for (const auto& p : {project("A1", "承德铜矿普查"), project("A2", "兴隆金矿详查")})
            reg->add(Registration::Exploration, RegSource::Registered, p);
    }
    // script.verify() runs after every test and checks the message boxes that test queued with
    // script.expect.
    void TearDown() override { script.verify(); }

    // These helpers send keys and text to whichever widget holds the focus, so each test follows
    // the dialog's own focus moves instead of aiming at a chosen widget.
    static QWidget* focused() { return QApplication::focusWidget(); }
    static void type(const char* text) { testsupport::typeText(focused(), s(text)); }
    static void key(Qt::Key k) { QTest::keyClick(focused(), k); }

    testsupport::PlanFixture plan;
    testsupport::BoxScript script;
    // The dialogs share this source, so a test can read reg->imported after a dialog has run an
    // import.
    std::shared_ptr<testsupport::FakeRegistration> reg;
};

// Tab goes round the words, the list(s), the buttons and the filter choices,
// never from cell to cell inside a list.
TEST_F(PickerKeys, TabGoesRoundEveryDialog) {
    // Each order starts at the word box and comes back to it. Walking size − 1 Tab presses and
    // ending on Text1 shows the cycle closes, e.g. the zoning picker's six names take five
    // presses.
    const struct {
        const char* dialog;
        std::function<std::unique_ptr<QDialog>()> make;
        const char* order;
    } cases[] = {
        {"zoning", [] { return std::make_unique<pickers::ID_SELECT_FA>(); },
         "Text1 MEDFLEX Command1_0 Command1_1 Combo2 Text1"},
        {"major areas", [] { return std::make_unique<pickers::ID_SELECT_DQ>(2); },
         "Text1 MEDFLEX Command1_0 Command1_1 Combo2 Text1"},
        {"mining picker", [this] { return std::make_unique<pickers::ID_SELECT_CK>(reg, nullptr); },
         "Text1 MEDFLEX Command1_0 Command1_1 Combo2 Option1_0 Text1"},
        {"mining import",
         [this] {
             // The import dialog is built for zoning K1 over the plan connection. Its second list,
             // MEDSFLEX, joins the Tab cycle right after MEDFLEX.
             return std::make_unique<pickers::ID_SELECT_CKImport>(reg, plan.conn(), s("K1"),
                                                                  nullptr);
         },
         "Text1 MEDFLEX MEDSFLEX Command1_0 Command1_1 Combo2 Option1_0 Text1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        const auto dlg = c.make();
        // After activation the focus must already be in Text1, or the walk would start from the
        // wrong control.
        testsupport::activate(dlg.get());
        ASSERT_TRUE(focused());
        EXPECT_EQ(focused()->objectName(), s("Text1"));
        const QStringList order = s(c.order).split(u' ');
        EXPECT_EQ(
            testsupport::walkFocus(dlg.get(), order.front(), int(order.size()) - 1, Qt::Key_Tab)
                .join(u' ')
                .toStdString(),
            c.order);
    }
}

// The blocks run in order and share App(). The K2 that the first block stores in Cur_FAQ_UID is
// what the later blocks check stays in place.
TEST_F(PickerKeys, TheZoningIsTypedArrowedToAndTakenWithEnter) {
    auto& app = common::App();
    {
        pickers::ID_SELECT_FA dlg;
        testsupport::activate(&dlg);
        // 河 leaves 河北 (K1) and 河南 (K2), so Label3 counts 2. Down moves the list's current row to
        // 1, which is K2, while the focus stays in Text1.
        type("河");
        EXPECT_EQ(dlg.Label3()->text(), s("2"));
        key(Qt::Key_Down);
        EXPECT_EQ(focused(), dlg.Text1());
        EXPECT_EQ(dlg.MEDFLEX()->currentIndex().row(), 1);
        // Enter in the word box accepts with the list's current row, so Cur_FAQ_UID becomes K2 and
        // Dlg_Return becomes 1.
        key(Qt::Key_Return);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(app.Cur_FAQ_UID, s("K2"));
        EXPECT_EQ(app.Dlg_Return, 1);
    }
    {
        // Space on the list takes its current row as well; typing there goes
        // on in the word box.
        pickers::ID_SELECT_FA dlg;
        testsupport::activate(&dlg);
        // With all three rows shown, Down, Down, Up from row 0 goes to 1, then 2, then back to 1,
        // which is K2 again.
        key(Qt::Key_Tab);
        ASSERT_EQ(focused(), dlg.MEDFLEX());
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Up);
        EXPECT_EQ(dlg.MEDFLEX()->currentIndex().row(), 1);
        key(Qt::Key_Space);
        EXPECT_EQ(app.Cur_FAQ_UID, s("K2"));
    }
    {
        pickers::ID_SELECT_FA dlg;
        testsupport::activate(&dlg);
        // Typing while the list has the focus moves the focus back to Text1. hb matches the
        // initials of both 河北 and 湖北, so 2 rows show.
        dlg.MEDFLEX()->setFocus(Qt::OtherFocusReason);
        type("hb");
        EXPECT_EQ(focused(), dlg.Text1());
        EXPECT_EQ(dlg.Text1()->text(), s("hb"));
        EXPECT_EQ(dlg.Label3()->text(), s("2"));
        // Nothing matches: Enter says so and the dialog stays.
        type("x");
        script.expect(s("必须选择一个项目..."));
        key(Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
        // Esc leaves without a change.
        key(Qt::Key_Escape);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_EQ(app.Dlg_Return, 0);
        EXPECT_EQ(app.Cur_FAQ_UID, s("K2"));
    }
    {
        // Enter on a focused button is that button.
        pickers::ID_SELECT_FA dlg;
        testsupport::activate(&dlg);
        // Enter on the focused Command1_1 ends the dialog as Rejected and leaves Cur_FAQ_UID
        // alone, so it did not take the current row.
        dlg.findChild<QWidget*>(s("Command1_1"))->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_EQ(app.Cur_FAQ_UID, s("K2"));
    }
}

// 区域类别 searches the area type, 区域名称 the type, name and boundary.
TEST_F(PickerKeys, TheMajorAreaPickerSearchesTheTypeUnderItsTypeEntry) {
    pickers::ID_SELECT_DQ dlg(2);
    testsupport::activate(&dlg);
    // Chooser entry 0 finds both the names and the type text, while entry 1 finds only the type.
    // So 胶东 finds D2 under entry 0 but nothing under entry 1, and the initials jd find nothing
    // under entry 1.
    const struct {
        int entry;
        const char* words;
        int shown;
    } cases[] = {
        {0, "胶东", 1}, {0, "国民经济", 2}, {1, "国民经济", 2}, {1, "胶东", 0}, {1, "jd", 0}};
    for (const auto& c : cases) {
        dlg.Combo2()->setCurrentIndex(c.entry);
        dlg.Text1()->setText(s(c.words));
        EXPECT_EQ(dlg.Label3()->text(), QString::number(c.shown)) << c.entry << " " << c.words;
    }
    // Back on entry 0, the focus is still in Text1 after the programmatic changes. jdj starts the
    // initials of 胶东金矿区 but not those of 冀东铁矿区, so only D2 is left for Enter to take.
    dlg.Combo2()->setCurrentIndex(0);
    EXPECT_EQ(focused(), dlg.Text1());
    type("jdj");
    key(Qt::Key_Return);
    ASSERT_TRUE(dlg.chosen());
    EXPECT_EQ(dlg.chosen()->key, s("D2"));
}

TEST_F(PickerKeys, TheRegisteredRightIsTakenWithEnterAndLeftWithEsc) {
    std::optional<common::RegisteredRight> got;
    auto apply = [&](const common::RegisteredRight& r) { got = r; };
    {
        pickers::ID_SELECT_CK dlg(reg, apply);
        testsupport::activate(&dlg);
        // qa starts only 迁安铁矿's initials (the others are lxtk and qxtk), so one row shows. Enter
        // hands that row to apply and closes the dialog.
        type("qa");
        EXPECT_EQ(dlg.Label3()->text(), s("1"));
        key(Qt::Key_Return);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->values.value(s("NA_MINE_NAME")), s("迁安铁矿"));
        EXPECT_FALSE(dlg.isVisible());
    }
    // Cleared so that the Esc block can show apply was never called.
    got.reset();
    {
        pickers::ID_SELECT_TK dlg(reg, apply);
        testsupport::activate(&dlg);
        // Moving the current row hands nothing over. Esc then closes the dialog with got still
        // empty.
        key(Qt::Key_Down);
        key(Qt::Key_Escape);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_FALSE(got);
    }
    {
        pickers::ID_SELECT_TK dlg(reg, apply);
        testsupport::activate(&dlg);
        // The keypad Enter takes the row too. Down from row 0 lands on A2.
        key(Qt::Key_Down);
        key(Qt::Key_Enter);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->values.value(s("NA_ITEM_NAME")), s("兴隆金矿详查"));
    }
}

// Enter on the candidates collects the current row; Enter on the collected
// rows imports them.
TEST_F(PickerKeys, TheImportCollectsWithEnterAndImportsFromTheCollectedList) {
    // The callback counts reloads of the asking window; it must run exactly once, after the
    // import.
    int reloads = 0;
    pickers::ID_SELECT_CKImport dlg(reg, plan.conn(), s("K1"), [&]() { ++reloads; });
    testsupport::activate(&dlg);
    // qx leaves only 迁西铁矿, and Enter in the word box collects it, so the collected count Label3_1
    // reads 1.
    type("qx");
    key(Qt::Key_Return);
    EXPECT_EQ(dlg.Label3_1()->text(), s("1"));
    // Two backspaces empty the words, so all three K1 candidates show again.
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    EXPECT_EQ(dlg.Label3()->text(), s("3"));
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), dlg.MEDFLEX());
    key(Qt::Key_Space); // 迁安铁矿, the first row
    key(Qt::Key_Down);
    key(Qt::Key_Return); // 滦县铁矿
    // Three rows are collected but nothing is imported yet: Enter on the candidate list only
    // collects.
    EXPECT_EQ(dlg.Label3_1()->text(), s("3"));
    EXPECT_TRUE(reg->imported.empty());
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), dlg.MEDSFLEX());
    script.expect(s("导入完成..."));
    // Enter on the collected list imports every collected row in one call, in collection order G3,
    // G1, G2. It then reloads once and closes the dialog.
    key(Qt::Key_Return);
    ASSERT_EQ(reg->imported.size(), 1u);
    QStringList keys;
    for (const auto& p : reg->imported[0])
        keys << p.key;
    EXPECT_EQ(keys, (QStringList{s("G3"), s("G1"), s("G2")}));
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(dlg.isVisible());

    // A second import dialog, this one with no reload callback, is left with Esc; the fake still
    // holds only the first import.
    pickers::ID_SELECT_TKImport other(reg, plan.conn(), s("K1"), nullptr);
    testsupport::activate(&other);
    key(Qt::Key_Escape);
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(reg->imported.size(), 1u);
}

TEST_F(PickerKeys, EachDialogOpensItsOwnHelpPage) {
    // Help pages come from the source tree's data directory. Each case pairs a dialog with its
    // topic, and 5343 serves both ID_SELECT_KC and ID_SELECT_GH.
    platform::ui::setHelpDir(QStringLiteral(ZEN_SOURCE_DIR "/data/help/pages"));
    platform::ui::installHelpKeyHandler(1001);
    const struct {
        int topic;
        std::function<std::unique_ptr<QDialog>()> make;
    } cases[] = {
        {5341, [] { return std::make_unique<pickers::ID_SELECT_FA>(); }},
        {5342, [] { return std::make_unique<pickers::ID_SELECT_DQ>(4); }},
        {5343, [] { return std::make_unique<pickers::ID_SELECT_KC>(false); }},
        {5343, [] { return std::make_unique<pickers::ID_SELECT_GH>(true); }},
        {5344, [this] { return std::make_unique<pickers::ID_SELECT_CK>(reg, nullptr); }},
        {5345, [this] { return std::make_unique<pickers::ID_SELECT_TK>(reg, nullptr); }},
        {5346,
         [this] {
             return std::make_unique<pickers::ID_SELECT_CKImport>(reg, plan.conn(), s("K1"),
                                                                  nullptr);
         }},
        {5347,
         [this] {
             return std::make_unique<pickers::ID_SELECT_TKImport>(reg, plan.conn(), s("K1"),
                                                                  nullptr);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topic);
        const auto dlg = c.make();
        // Before the dialog is shown, the topic's page must name at least one control, and
        // namesNotShown must find no named control the dialog lacks.
        EXPECT_FALSE(testsupport::helpPageNames(c.topic).isEmpty());
        EXPECT_EQ(testsupport::namesNotShown(c.topic, dlg.get()), QStringList());
        testsupport::activate(dlg.get());
        ASSERT_TRUE(focused());
        // F1 goes to the focused widget. Afterwards, the visible top-level text browser holds the
        // page that was opened.
        QTest::keyClick(focused(), Qt::Key_F1);
        QString shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* view = qobject_cast<QTextBrowser*>(w); view && view->isVisible())
                shown = view->source().fileName();
        // Every browser is closed before the next case, so a page left open by one dialog can't be
        // read as the next dialog's page.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* view = qobject_cast<QTextBrowser*>(w))
                view->close();
        // The page file carries the topic's number, e.g. 5341.html for the zoning picker.
        EXPECT_EQ(shown, QStringLiteral("%1.html").arg(c.topic));
    }
}

} // namespace
