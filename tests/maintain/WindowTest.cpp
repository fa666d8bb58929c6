// The maintenance window as Zenvora starts it: the working database on the
// command line in both boxes, the password typed, the conversion run.
#include "maintain/MAINTEN.h"
#include "platform/core/Notify.h"
#include "tests/maintain/OldPlan.h"
#include "tests/support/TestSupport.h"
#include "tests/support/gui/GuiSteps.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace maintain;
using platform::core::MessageScript;

TEST(MaintenWindow, ConvertsTheFileNamedOnTheCommandLine) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("示范规划.mdb"));
    maintaintest::makeOldPlan(path, {QStringLiteral("demo2026")});
    MessageScript script;
    // Built with the program folder and the command-line path, which fills both the source and the
    // target box.
    MAINTEN w(testsupport::programDir(), path);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Sorvane数据库维护工具"));
    EXPECT_EQ(w.path(0)->text(), path);
    EXPECT_EQ(w.path(1)->text(), path);
    EXPECT_EQ(w.status()->text(),
              QStringLiteral("请选择源、目标数据库，可选择相同文件名(覆盖源数据库)..."));
    testsupport::typeText(w.password(), QStringLiteral("demo2026"));
    testsupport::saveShot(&w, "ZEN_SHOTS", QStringLiteral("pellund_before"));
    // lastReport is read right after the click, so the conversion runs to its end within it.
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Command2_0")), Qt::LeftButton);
    EXPECT_TRUE(w.lastReport().converted) << w.lastReport().failure.toStdString();
    EXPECT_EQ(w.status()->text(), QStringLiteral("转换结束！"));
    // The end text appears both in the status label and among the shown messages.
    bool ended = false;
    for (const auto& m : script.shown())
        ended |= m.text == QStringLiteral("转换结束！");
    EXPECT_TRUE(ended);
    testsupport::saveShot(&w, "ZEN_SHOTS", QStringLiteral("pellund_after"));
    auto c = platform::db::Connection::create();
    c->openFile(path, QStringLiteral("demo2026"), true);
    // The file written with the older mark NRVSET1 now carries the current mark.
    EXPECT_EQ(c->scalar(QStringLiteral("select NA_DB_Ver from DB_SYSTEM")).toString(),
              QStringLiteral("NRVSET2"));

    // An empty source box is refused before anything is opened.
    script.clear();
    // With the source box empty, the click stops at the name check with the same message as
    // Check_Input's blank case.
    w.path(0)->clear();
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Command2_0")), Qt::LeftButton);
    EXPECT_EQ(script.lastText(), QStringLiteral("请先输入源、目标数据库名称..."));
}
