// The two dialogs as the main window opens them: the export's buttons
// through a path, a check and an export; a failed export that claims
// nothing; the import loaded, run and closed, or not shown at all.
#include "reports/submit/DB_Export.h"
#include "reports/submit/DB_Import.h"
#include "reports/submit/SubmitWindows.h"

#include "common/AppState.h"
#include "common/CommandRegistry.h"
#include "platform/ui/Help.h"
#include "tests/reports_submit/SubmitSupport.h"
#include "tests/support/BoxScript.h"
#include "tests/support/ScopedAppState.h"
#include "tests/support/gui/FocusWalk.h"
#include "tests/support/gui/HelpPages.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace submittest;
using platform::core::Answer;

namespace {

const QString kZone = QStringLiteral("ZONE0000000000000000000000000001");

QString s(const char* t) {
    return QString::fromUtf8(t);
}

// A program folder of its own (data.sys, FILECOPY.AVI, the report file) and
// a working database with one complete zoning without rights.
struct Dialogs : ::testing::Test {
    QTemporaryDir dir;
    QString programDir, workPath;
    platform::db::ConnectionPtr work;
    testsupport::BoxScript script;
    testsupport::ScopedAppState state;

    void SetUp() override {
        programDir = dir.filePath(QStringLiteral("program"));
        ASSERT_TRUE(QDir().mkpath(programDir));
        for (const char* f : {"data.sys", "FILECOPY.AVI"})
            ASSERT_TRUE(copyFile(programFile(QString::fromLatin1(f)),
                                 QDir(programDir).filePath(QString::fromLatin1(f))));
        workPath = dir.filePath(QStringLiteral("work.mdb"));
        ASSERT_TRUE(copyFile(programFile(QStringLiteral("data.sys")), workPath));
        work = openDb(workPath);
        work->execute(
            QStringLiteral(
                "insert into DB_FORMULA_AREA_MESS (FAQ_UID, QT_SEQUENCE, NA_AREA_NAME, "
                "NA_MAIN_MINE, NA_AREA_COORDINATE, QT_TOTAL_AREA, NA_AREA_TYPE, "
                "NA_CP_GOV_CODE, DT_APPROVE_DATE) values (?, 1, ?, '32014', '1,4,', 3, ?, "
                "'360000', ?)"),
            {kZone, s("测试区划"), s("一般矿区（勘查区）"), QDate(2015, 1, 1)});
        auto& app = common::App();
        app.Main_Conn = work;
        app.Program_Dir = programDir;
        app.DB_Path = workPath;
        app.DB_Ver = work->scalar(QStringLiteral("select NA_DB_Ver from DB_SYSTEM")).toString();
        app.Cur_FAQ_UID = kZone;
        app.Cur_Area_Name = s("测试区划");
        app.Cur_Area_Type = s("一般矿区（勘查区）");
        app.Dict_Conn.reset();
        reports::registerSubmitWindows();
    }
    void TearDown() override {
        reports::setSubmitSaveChooser({});
        reports::setSubmitOpenChooser({});
        reports::setReportOpener({});
        script.verify();
    }
    QWidget* open(const char* key) {
        const auto* factory = common::CommandRegistry::instance().find(QString::fromLatin1(key));
        return factory ? (*factory)(nullptr) : nullptr;
    }
};

} // namespace

// Path, check, export: each step opens the next button; the file is there.
TEST_F(Dialogs, ExportButtonsFollowPathCheckAndExport) {
    std::unique_ptr<QWidget> w(open("EXPORT"));
    auto* dlg = qobject_cast<reports::DB_Export*>(w.get());
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->windowTitle(), s("数据库上报导出"));
    EXPECT_FALSE(dlg->button(0)->isEnabled());
    EXPECT_FALSE(dlg->button(2)->isEnabled());
    const QString target = dir.filePath(s("上报.mdb"));
    reports::setSubmitSaveChooser([&](QWidget*, const QString& proposed) {
        EXPECT_EQ(proposed, QString());
        return target;
    });
    QStringList shown;
    reports::setReportOpener([&](const QString& p) { shown << p; });
    dlg->Command3_Click();
    EXPECT_EQ(dlg->pathBox()->text(), target);
    EXPECT_TRUE(dlg->button(2)->isEnabled());
    EXPECT_FALSE(dlg->button(0)->isEnabled());

    QTest::mouseClick(dlg->button(2), Qt::LeftButton); // 数据检查: clean
    EXPECT_TRUE(dlg->button(0)->isEnabled());
    EXPECT_TRUE(shown.isEmpty());

    script.expect(s("确定要导出数据吗?"), Answer::Yes);
    script.expect(s("数据导出完成！"));
    QTest::mouseClick(dlg->button(0), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_TRUE(dlg->button(0)->isEnabled()); // a further export to the same path may follow

    script.expect(s("文件已经存在,是否覆盖?"), Answer::No);
    QTest::mouseClick(dlg->button(0), Qt::LeftButton);
}

// A table that fails: the error is said, "数据导出完成！" is not, and the
// file chosen is not written. The working database itself is refused as a
// target.
TEST_F(Dialogs, AFailedExportSaysSoAndClaimsNothing) {
    changeColumn(*work, QStringLiteral("DB_SYSTEM"), QStringLiteral("NA_APP_Ver"));
    std::unique_ptr<QWidget> w(open("EXPORT"));
    auto* dlg = qobject_cast<reports::DB_Export*>(w.get());
    ASSERT_TRUE(dlg);
    const QString target = dir.filePath(QStringLiteral("out.mdb"));
    dlg->logic().pathChosen(target);
    script.expect(s("确定要导出数据吗?"), Answer::Yes);
    script.expect(s("数据导出没有完成，没有写出文件。\r\n"));
    dlg->Command1_Click(0);
    EXPECT_TRUE(script.lastText().contains(QStringLiteral("[DB_SYSTEM]")));
    EXPECT_FALSE(QFile::exists(target));

    dlg->logic().pathChosen(workPath);
    script.expect(s("不能导出到正在使用的工作数据库"));
    dlg->Command1_Click(0);
}

// The import: cancelled file choice shows nothing; a chosen file is merged
// with the summary, and the dialog closes.
TEST_F(Dialogs, ImportIsShownOnlyWithASourceAndClosesAfterTheMerge) {
    reports::setSubmitOpenChooser([](QWidget*) { return QString(); });
    {
        std::unique_ptr<QWidget> w(open("IMPORT"));
        EXPECT_EQ(common::App().Dlg_Return, 0);
    }
    const QString source = dir.filePath(QStringLiteral("src.mdb"));
    ASSERT_TRUE(copyFile(workPath, source));
    work->execute(QStringLiteral("delete from DB_FORMULA_AREA_MESS"));
    reports::setSubmitOpenChooser([&](QWidget*) { return source; });
    std::unique_ptr<QWidget> w(open("IMPORT"));
    auto* dlg = qobject_cast<reports::DB_Import*>(w.get());
    ASSERT_TRUE(dlg);
    EXPECT_EQ(common::App().Dlg_Return, 1);
    EXPECT_EQ(dlg->windowTitle(), s("数据库导入"));
    EXPECT_EQ(dlg->label(0)->text(), QDir::toNativeSeparators(source));
    EXPECT_EQ(dlg->label(1)->text(), QDir::toNativeSeparators(workPath));
    EXPECT_FALSE(dlg->checkSame()->isChecked());
    script.expect(s("数据库导入结束!"));
    script.expect(s("数据库导入完成！\r\n[DB_FORMULA_AREA_MESS]导入记录：1条\r\n"));
    dlg->Command1_Click(0);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(work->scalar(QStringLiteral("select count(*) from DB_FORMULA_AREA_MESS")).toInt(), 1);
}

// Without the animation file the dialog is not shown.
TEST_F(Dialogs, ImportWithoutTheAnimationFileIsNotShown) {
    QFile::remove(QDir(programDir).filePath(QStringLiteral("FILECOPY.AVI")));
    reports::setSubmitOpenChooser([&](QWidget*) { return workPath; });
    script.expect(s("缺少系统文件 FILECOPY.AVI！"));
    std::unique_ptr<QWidget> w(open("IMPORT"));
    EXPECT_EQ(common::App().Dlg_Return, 0);
}

// From the keyboard: Tab goes through what can be used, in the order shown;
// Enter in a box moves on and on a button presses it; Esc leaves.
TEST_F(Dialogs, KeyboardWalkEnterAndEscape) {
    const auto names = [](const char* list) { return QString::fromLatin1(list).split(u' '); };
    {
        std::unique_ptr<QWidget> w(open("EXPORT"));
        auto* dlg = qobject_cast<reports::DB_Export*>(w.get());
        ASSERT_TRUE(dlg);
        testsupport::activate(dlg);
        // The commands not yet possible are passed over.
        EXPECT_EQ(testsupport::walkFocus(dlg, QStringLiteral("TextLicence"), 3, Qt::Key_Tab),
                  names("TextLicence Text1 Command3 Command1_1"));
        const QString target = dir.filePath(s("上报.mdb"));
        reports::setSubmitSaveChooser([&](QWidget*, const QString&) { return target; });
        dlg->pathBox()->setFocus();
        QTest::keyClick(dlg->pathBox(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("Command3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // "..."
        EXPECT_EQ(dlg->pathBox()->text(), target);
        EXPECT_EQ(testsupport::walkFocus(dlg, QStringLiteral("Command3"), 2, Qt::Key_Tab),
                  names("Command3 Command1_2 Command1_1"));
        dlg->button(1)->setFocus();
        QTest::keyClick(dlg->button(1), Qt::Key_Return); // 退 出
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_FALSE(QFile::exists(target));
    }
    const QString source = dir.filePath(QStringLiteral("src.mdb"));
    ASSERT_TRUE(copyFile(workPath, source));
    reports::setSubmitOpenChooser([&](QWidget*) { return source; });
    for (const Qt::Key leave : {Qt::Key_Return, Qt::Key_Escape}) {
        std::unique_ptr<QWidget> w(open("IMPORT"));
        auto* dlg = qobject_cast<reports::DB_Import*>(w.get());
        ASSERT_TRUE(dlg);
        testsupport::activate(dlg);
        EXPECT_EQ(testsupport::walkFocus(dlg, QStringLiteral("CheckSame"), 3, Qt::Key_Tab),
                  names("CheckSame Command1_0 Command1_1 Command1_2"));
        // Enter on the box moves on and leaves it as it was.
        dlg->checkSame()->setFocus();
        QTest::keyClick(dlg->checkSame(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), dlg->button(0));
        EXPECT_FALSE(dlg->checkSame()->isChecked());
        // 取 消 by Enter, or Esc anywhere: closed without a merge.
        QWidget* at =
            leave == Qt::Key_Return ? static_cast<QWidget*>(dlg->button(1)) : dlg->checkSame();
        at->setFocus();
        QTest::keyClick(at, leave);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
    }
}

// F1 in either submission dialog opens their page, not the main window's;
// what the page names is on the export dialog.
TEST_F(Dialogs, F1OpensTheSubmissionPage) {
    std::unique_ptr<QWidget> w(open("EXPORT"));
    ASSERT_TRUE(w);
    EXPECT_EQ(platform::ui::helpTopicFor(w.get(), 0), reports::DB_Export::kHelpTopic);
    EXPECT_EQ(reports::DB_Export::kHelpTopic, reports::DB_Import::kHelpTopic);
    EXPECT_FALSE(testsupport::helpPageNames(reports::DB_Export::kHelpTopic).isEmpty());
    for (const QString& name : testsupport::namesNotShown(reports::DB_Export::kHelpTopic, w.get()))
        ADD_FAILURE() << "the page names “" << name.toStdString()
                      << "”, which the dialog does not have";
}
