// The registration pickers and import dialogs on screen (offscreen), over a
// registration database in memory: what they list, the source options, what
// OK hands over, and an import collected, run, cancelled and refused.
#include "common/AppState.h"
#include "common/Dict.h"
#include "common/Pinyin.h"
#include "pickers/RegistrationDialogs.h"
#include "tests/pickers/FakeRegistration.h"
#include "tests/support/BoxScript.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

using common::Registration;
using pickers::RegSource;
using testsupport::FakeRow;

// Decodes each literal as UTF-8 for the Chinese column names and texts.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

FakeRow mine(const char* key, const char* name, const char* years, double west) {
    return {{s("CK_GUID"), s(key)},
            {s("许可证号"), s("C13") + s(key)},
            {s("矿山名称"), s(name)},
            {s("申请人"), s("首钢矿业公司")},
            {s("项目类型"), s("1010")},
            {s("设计年限"), s(years)},
            {s("开采主矿种"), s("22001")},
            {s("矿区面积"), s("1.5")},
            {s("东经起"), QString::number(west)},
            {s("东经止"), QString::number(west + 0.2)},
            {s("北纬起"), s("39.1")},
            {s("北纬止"), s("39.3")}};
}

class RegistrationDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(plan.ok());
        plan.makeMain();
        common::App().Program_Dir = testsupport::programDir();
        ASSERT_TRUE(common::Load_Dict());
        ASSERT_TRUE(common::Load_ABIT());
        // Z1 is the only zoning: 115–116 east by 39–39.5 north. G3 at 120.0 falls outside it, and
        // H1 is the one archived row.
        plan.conn()->execute(
            s("INSERT INTO DB_FORMULA_AREA_MESS (FAQ_UID, QT_SEQUENCE, NA_AREA_NAME, "
              "QT_LONGEAST_START, QT_LONGEAST_END, QT_LATNORTH_START, QT_LATNORTH_END) "
              "VALUES ('Z1', 1, '迁安区划', 115.0, 116.0, 39.0, 39.5)"));
        reg = std::make_shared<testsupport::FakeRegistration>();
        reg->add(Registration::Mining, RegSource::Registered, mine("G1", "迁安铁矿", "30", 115.1));
        reg->add(Registration::Mining, RegSource::Registered, mine("G2", "滦县铁矿", "12", 115.5));
        reg->add(Registration::Mining, RegSource::Registered, mine("G3", "远方铁矿", "30", 120.0));
        reg->add(Registration::Mining, RegSource::Archive, mine("H1", "旧迁安铁矿", "30", 115.2));
    }
    void TearDown() override { script.verify(); }

    // Reads the display text of one column for every row, in the view's order, so the filtered
    // models are checked as the user sees them.
    static QStringList shown(QTableView* view, int column) {
        QStringList out;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            out << view->model()->index(r, column).data().toString();
        return out;
    }

    testsupport::PlanFixture plan;
    testsupport::BoxScript script;
    std::shared_ptr<testsupport::FakeRegistration> reg;
};

TEST_F(RegistrationDialogs, ThePickerSwitchesSourcesAndHandsTheRowOver) {
    std::optional<common::RegisteredRight> got;
    // Built on the heap with WA_DeleteOnClose and watched by a QPointer, so the test can see the
    // dialog delete itself after OK.
    auto* dlg = new pickers::ID_SELECT_CK(reg, [&](const common::RegisteredRight& r) { got = r; });
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QDialog> alive(dlg);
    dlg->show();
    EXPECT_EQ(dlg->windowTitle(), s("项目选择"));
    EXPECT_EQ(common::App().Dlg_Return, 1);
    // The picker lists all three registered rows, G3 included, because no zoning limits it. Column
    // 2 is the name and column 12 is hidden.
    EXPECT_EQ(shown(dlg->MEDFLEX(), 2), (QStringList{s("迁安铁矿"), s("滦县铁矿"), s("远方铁矿")}));
    EXPECT_TRUE(dlg->MEDFLEX()->isColumnHidden(12));

    // Chooser entry 1 with the words qa leaves only 迁安铁矿.
    dlg->Combo2()->setCurrentIndex(1);
    dlg->Text1()->setText(s("qa"));
    EXPECT_EQ(dlg->Label3()->text(), s("1"));
    // The archive: the words stay and apply, the chooser is back at 全部内容.
    dlg->Option1(1)->click();
    EXPECT_EQ(dlg->Text1()->text(), s("qa"));
    EXPECT_EQ(dlg->Combo2()->currentIndex(), 0);
    EXPECT_TRUE(dlg->Option1(1)->isChecked());
    // Under 全部内容, qa still finds 旧迁安铁矿 in the archive. Back on the registered source, the same
    // words leave 迁安铁矿 alone.
    EXPECT_EQ(shown(dlg->MEDFLEX(), 2), (QStringList{s("旧迁安铁矿")}));
    dlg->Option1(0)->click();
    EXPECT_EQ(shown(dlg->MEDFLEX(), 2), (QStringList{s("迁安铁矿")}));

    // Command1_Click(0) hands over the row shown, mapped to plan columns: the name, and the 设计年限
    // value 30 as QT_SERVICE_YEAR.
    dlg->Command1_Click(0);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->values.value(s("NA_MINE_NAME")), s("迁安铁矿"));
    EXPECT_EQ(got->values.value(s("QT_SERVICE_YEAR")), s("30"));
    EXPECT_EQ(common::App().Dlg_Return, 1);
    // The deferred deletion runs only once events are processed, and that is when the QPointer
    // turns null.
    QApplication::processEvents();
    EXPECT_TRUE(alive.isNull()); // closed and gone
}

TEST_F(RegistrationDialogs, TheImportCollectsImportsAndReloadsTheAskingWindow) {
    int reloads = 0;
    pickers::ID_SELECT_CKImport dlg(reg, plan.conn(), s("Z1"), [&]() { ++reloads; });
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), s("项目选择"));
    // The right far away from the zoning is no candidate.
    EXPECT_EQ(shown(dlg.MEDFLEX(), 2), (QStringList{s("迁安铁矿"), s("滦县铁矿")}));
    EXPECT_EQ(dlg.Label3()->text(), s("2"));

    // OK with nothing collected shows the message and keeps the dialog open.
    script.expect(s("至少选择一个项目..."));
    dlg.Command1_Click(0);
    EXPECT_TRUE(dlg.isVisible());

    // Row 1 is 滦县铁矿, G2. The double click keeps its candidate number 2, and a second double click
    // is refused because the name is already collected.
    dlg.MEDFLEX()->setCurrentIndex(dlg.MEDFLEX()->model()->index(1, 1));
    dlg.MEDFLEX_DblClick();
    dlg.MEDFLEX_DblClick(); // the same name again: nothing
    EXPECT_EQ(shown(dlg.MEDSFLEX(), 0), (QStringList{s("2")}));
    EXPECT_EQ(dlg.Label3_1()->text(), s("1"));
    // Another source keeps what was collected and empties the words.
    dlg.Text1()->setText(s("ls"));
    // Switching the source clears the words, unlike the picker, and keeps the row already
    // collected.
    dlg.Option1(1)->click();
    EXPECT_TRUE(dlg.Text1()->text().isEmpty());
    EXPECT_EQ(shown(dlg.MEDFLEX(), 2), (QStringList{s("旧迁安铁矿")}));
    // Selecting all and calling SELXM_Click adds H1 and renumbers the collected list 1, 2.
    dlg.MEDFLEX()->selectAll();
    dlg.SELXM_Click();
    EXPECT_EQ(shown(dlg.MEDSFLEX(), 6), (QStringList{s("G2"), s("H1")}));
    EXPECT_EQ(shown(dlg.MEDSFLEX(), 0), (QStringList{s("1"), s("2")}));

    // A cancelled import stores nothing and leaves the dialog open.
    reg->beforeProgress = [&dlg]() {
        if (auto* p = dlg.findChild<QProgressDialog*>())
            p->cancel();
    };
    script.expect(s("导入已取消"));
    dlg.Command1_Click(0);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(reloads, 0);

    reg->beforeProgress = nullptr;
    // The next run stores 1 and refuses H1. The refusal message is expected before the done
    // message.
    reg->outcome.stored = 1;
    reg->outcome.refused = {s("旧迁安铁矿,许可证号【C13H1】在已设采矿权项目中已存在，未导入...")};
    script.expect(reg->outcome.refused[0]);
    script.expect(s("导入完成..."));
    dlg.Command1_Click(0);
    ASSERT_EQ(reg->imported.size(), 2u);
    const std::vector<pickers::PickedKey> picked{{RegSource::Registered, s("G2")},
                                                 {RegSource::Archive, s("H1")}};
    // imported[1] is the completed run, with each key paired with the source it came from.
    EXPECT_EQ(reg->imported[1], picked);
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(RegistrationDialogs, TheExplorationImportHandsTheAuthorityOn) {
    // The fake's authority must reach the import untouched.
    reg->auth = {s("130000"), s("河北省国土资源厅")};
    // The key holds a quote and must reach the import unchanged.
    FakeRow r = {{s("申请序号"), s("A'1")}, {s("项目名称"), s("承德铜矿普查")},
                 {s("东经起"), s("115.1")}, {s("东经止"), s("115.2")},
                 {s("北纬起"), s("39.1")},  {s("北纬止"), s("39.2")}};
    reg->add(Registration::Exploration, RegSource::Registered, r);
    pickers::ID_SELECT_TKImport dlg(reg, plan.conn(), s("Z1"), {});
    dlg.show();
    // Column 3's header names the exploration holder, so this dialog lists exploration columns.
    EXPECT_EQ(dlg.MEDFLEX()->model()->headerData(3, Qt::Horizontal).toString(), s("探矿权人"));
    dlg.MEDFLEX()->setCurrentIndex(dlg.MEDFLEX()->model()->index(0, 1));
    dlg.MEDFLEX_DblClick();
    // Removing the last collected row leaves an empty list.
    dlg.MEDSFLEX()->setCurrentIndex(dlg.MEDSFLEX()->model()->index(0, 1));
    dlg.MEDSFLEX_DblClick();
    EXPECT_EQ(dlg.Label3_1()->text(), s("0"));
    // The row is collected again after the removal, so exactly one right is imported.
    dlg.MEDFLEX_DblClick();
    script.expect(s("导入完成..."));
    dlg.Command1_Click(0);
    ASSERT_EQ(reg->imported.size(), 1u);
    ASSERT_EQ(reg->imported[0].size(), 1u);
    EXPECT_EQ(reg->imported[0][0].key, s("A'1"));
    EXPECT_EQ(reg->importedAuthority.name, s("河北省国土资源厅"));
}

// A zoning without a row reads as a box of 0 on both axes: only rows that
// reach 0 are candidates.
TEST_F(RegistrationDialogs, AnUnknownZoningListsOnlyRowsReachingZero) {
    // 零点矿's box reaches 0 on both axes, while the fixture's mines at 115 east and beyond don't. It
    // is therefore the only candidate under the unknown zoning.
    reg->add(Registration::Mining, RegSource::Registered,
             {{s("CK_GUID"), s("Z")},
              {s("矿山名称"), s("零点矿")},
              {s("东经起"), s("-1")},
              {s("东经止"), s("1")},
              {s("北纬起"), s("0")},
              {s("北纬止"), s("1")}});
    pickers::ID_SELECT_CKImport dlg(reg, plan.conn(), s("none"), {});
    EXPECT_EQ(shown(dlg.MEDFLEX(), 2), QStringList{s("零点矿")});
}

} // namespace
