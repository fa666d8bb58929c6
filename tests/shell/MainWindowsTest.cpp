// The main program's program windows: installed for its lifetime, each
// window not built yet named as the button that asks for it, the Excel help
// window shown with the main program's steps.
#include "shell/MainWindows.h"
#include "common/ProgramWindows.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/gui/GuiSteps.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace ui = platform::ui;
using common::Registration;
using common::RightKind;

QString s(const char* t) {
    return QString::fromUtf8(t);
}

TEST(MainWindows, InstalledWhileTheProgramRuns) {
    ASSERT_EQ(common::programWindows(), nullptr);
    {
        const shell::MainWindowsInstalled installed;
        EXPECT_EQ(common::programWindows(), &shell::mainWindows());
    }
    EXPECT_EQ(common::programWindows(), nullptr);
}

TEST(MainWindows, WindowsNotBuiltSayWhichOne) {
    shell::MainWindows& w = shell::mainWindows();
    struct Case {
        std::function<void()> ask;
        const char* text;
    };
    bool applied = false;
    const Case cases[] = {
        {[&] { w.showMap(RightKind::PlannedMining, {QStringLiteral("K1")}); },
         "“图查询”的窗口尚未建立。"},
        {[&] { w.pickRegistered(Registration::Mining, [&](const auto&) { applied = true; }); },
         "“调采矿权库”的窗口尚未建立。"},
        {[&] { w.pickRegistered(Registration::Exploration, [&](const auto&) { applied = true; }); },
         "“调探矿权库”的窗口尚未建立。"},
        {[&] { w.importRegistered(Registration::Mining, [&] { applied = true; }); },
         "“导入”的窗口尚未建立。"},
    };
    for (const Case& c : cases) {
        ui::MessageScript script;
        c.ask();
        ASSERT_EQ(script.shown().size(), 1u) << c.text;
        EXPECT_EQ(script.shown()[0].text, s(c.text));
        EXPECT_EQ(script.shown()[0].title, s("提示"));
        EXPECT_EQ(script.shown()[0].icon, ui::Icon::Information);
    }
    EXPECT_FALSE(applied);
}

TEST(MainWindows, OverlapCheckOfNoStoredRightAsksForOne) {
    // No plan database, or a key that names no right: nothing to check.
    for (const QString& key : {QString(), QStringLiteral("K2")}) {
        ui::MessageScript script;
        shell::mainWindows().checkOverlap(RightKind::PlannedExploration, key);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, s("请先选择欲进行重叠检查的图元..."));
        EXPECT_EQ(script.shown()[0].icon, ui::Icon::Information);
    }
}

TEST(MainWindows, ExcelHelpShowsTheMainProgramsSteps) {
    QString shown;
    testsupport::whenModal([&](QWidget* dlg) {
        EXPECT_EQ(dlg->objectName(), QStringLiteral("ExcelNode"));
        if (auto* text = dlg->findChild<QPlainTextEdit*>(QStringLiteral("Text1")))
            shown = text->toPlainText();
        dlg->close();
    });
    shell::mainWindows().showExcelHelp(s("/home/u/附表.xls"), 2);
    EXPECT_TRUE(shown.startsWith(s("    在【/home/u】目录下，有文件‘附表.xls和项目清单.TXT’")))
        << shown.toStdString();
}

} // namespace
