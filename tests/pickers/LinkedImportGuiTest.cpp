// The mining import dialog on the demo registration database in
// PostgreSQL, reached through the application's registration link: three
// registered rights and one archived right collected and imported into the
// plan, then the same again refused.
#include "common/AppState.h"
#include "common/Dict.h"
#include "common/Pinyin.h"
#include "pickers/RegistrationDialogs.h"
#include "pickers/RegistrationLinks.h"
#include "tests/support/BoxScript.h"
#include "tests/support/PgFixture.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/gui/GuiSteps.h"

#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

using common::Registration;

QString s(const char* t) {
    return QString::fromUtf8(t);
}

class LinkedImport : public ::testing::Test {
protected:
    void SetUp() override {
        auto& pg = testsupport::PgFixture::shared();
        if (!pg.isRunning())
            ZEN_MISSING("ZEN_TEST_NO_PG", pg.error().toStdString());
        ASSERT_TRUE(plan.ok());
        plan.makeMain();
        auto& app = common::App();
        app.Program_Dir = testsupport::programDir();
        ASSERT_TRUE(common::Load_Dict());
        ASSERT_TRUE(common::Load_ABIT());
        // 赣州市崇义—大余钨锡多金属矿整装勘查区 of the demo plan.
        plan.conn()->execute(
            s("INSERT INTO DB_FORMULA_AREA_MESS (FAQ_UID, QT_SEQUENCE, NA_AREA_NAME, "
              "QT_LONGEAST_START, QT_LONGEAST_END, QT_LATNORTH_START, QT_LATNORTH_END) "
              "VALUES ('Z1', 1, '崇义—大余', 114.2, 114.5, 25.55, 25.75)"));
        app.Cur_FAQ_UID = s("Z1");
        auto& link = app.Ext_Link[0];
        link.Conn = platform::db::Connection::create();
        link.Conn->open(pg.registrationConnectionText(false));
        link.Allow = true;
    }
    void TearDown() override {
        script.verify();
        common::App().Ext_Link[0].Conn.reset();
    }
    static int rowOf(QTableView* view, const QString& name) {
        for (int r = 0; r < view->model()->rowCount(); ++r)
            if (view->model()->index(r, 2).data().toString() == name)
                return r;
        return -1;
    }
    static void collect(pickers::RegistrationImport& dlg, const char* name) {
        const int r = rowOf(dlg.MEDFLEX(), s(name));
        ASSERT_GE(r, 0) << name;
        dlg.MEDFLEX()->setCurrentIndex(dlg.MEDFLEX()->model()->index(r, 1));
        dlg.MEDFLEX_DblClick();
    }
    QString names() {
        QStringList out;
        plan.conn()->readRows(s("select NA_MINE_NAME from DB_SETTED_MINING where FAQ_UID='Z1' "
                                "order by QT_SEQUENCE"),
                              {}, [&](const QVariant* v, int) { out << v[0].toString(); });
        return out.join(u'|');
    }

    testsupport::PlanFixture plan;
    testsupport::BoxScript script;
};

TEST_F(LinkedImport, CollectedRightsAreStoredOnceFromTheTableTheyWereListedFrom) {
    // A link the user has not allowed gives no database.
    common::App().Ext_Link[0].Allow = false;
    EXPECT_FALSE(pickers::linkedRegistration(Registration::Mining));
    common::App().Ext_Link[0].Allow = true;
    auto access = pickers::linkedRegistration(Registration::Mining);
    ASSERT_TRUE(access);

    int reloads = 0;
    pickers::ID_SELECT_CKImport dlg(access, plan.conn(), s("Z1"), [&]() { ++reloads; });
    dlg.resize(1300, 900);
    dlg.show();
    // Near the zoning: cancellations kept in the registered list, the far
    // rights (湖南, 广东, 于都) left out.
    EXPECT_GE(rowOf(dlg.MEDFLEX(), s("崇义县横水花岗岩矿")), 0);
    EXPECT_LT(rowOf(dlg.MEDFLEX(), s("郴州市柿竹园多金属矿")), 0);
    EXPECT_LT(rowOf(dlg.MEDFLEX(), s("于都县盘古山钨矿")), 0);
    collect(dlg, "大余县漂塘钨矿");
    collect(dlg, "崇义县金坑铜矿");
    collect(dlg, "大余县左拔钨钼矿");
    dlg.Option1(1)->click();
    // Same key as 崇义县长坑钨矿 of the registered table.
    collect(dlg, "崇义县长坑口砖瓦用黏土矿");
    testsupport::saveShot(&dlg, "ZEN_SHOTS", QStringLiteral("linked-import"));
    script.expect(s("导入完成..."));
    dlg.Command1_Click(0);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(names().toStdString(),
              "大余县漂塘钨矿|大余县左拔钨钼矿|崇义县金坑铜矿|崇义县长坑口砖瓦用黏土矿");

    // Stored in the order the registration database gives the rows, the
    // registered ones first. The same right again: refused, nothing stored.
    pickers::ID_SELECT_CKImport again(access, plan.conn(), s("Z1"), {});
    again.show();
    collect(again, "大余县漂塘钨矿");
    // The refusal comes once the import is over: a box in the middle of it
    // sits under the progress window and cannot be answered.
    bool duringImport = false;
    platform::core::MessageScript boxes([&](const platform::core::Message&) {
        duringImport = duringImport || plan.conn()->inTransaction();
        return platform::core::Answer::Ok;
    });
    again.Command1_Click(0);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(
        s("大余县漂塘钨矿,许可证号【C3600002010071120071236】在已设采矿权项目中已存在")));
    EXPECT_EQ(boxes.shown()[1].text, s("导入完成..."));
    EXPECT_FALSE(duringImport);
    EXPECT_EQ(names().count(u'|'), 3);
}

// The dialog is modeless: the link closed while it is open, 确 认 says that
// nothing was imported and why, and keeps the collected rows and the dialog.
TEST_F(LinkedImport, ALinkClosedWhileTheDialogIsOpenImportsNothingAndSaysSo) {
    auto access = pickers::linkedRegistration(Registration::Mining);
    ASSERT_TRUE(access);
    int reloads = 0;
    pickers::ID_SELECT_CKImport dlg(access, plan.conn(), s("Z1"), [&]() { ++reloads; });
    dlg.show();
    collect(dlg, "大余县漂塘钨矿");
    common::App().Ext_Link[0].Conn->close();
    const QString why = s("采矿权登记数据库的连接已关闭，未导入任何项目。"
                          "请先连接采矿权登记数据库！（系统设置-采矿权数据库）");
    script.expect(why);
    dlg.Command1_Click(0);
    EXPECT_EQ(script.lastText(), why);
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(names().isEmpty());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.collected()->rowCount(), 1);
}

} // namespace
