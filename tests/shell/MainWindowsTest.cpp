// The main program's program windows: installed for its lifetime, each
// window not built yet named as the button that asks for it, the Excel help
// window shown with the main program's steps, the registration dialogs owned
// by the window that asked.
#include "shell/MainWindows.h"
#include "common/ProgramWindows.h"
#include "pickers/RegistrationDialogs.h"
#include "platform/ui/MessageBox.h"
#include "tests/pickers/FakeRegistration.h"
#include "tests/support/gui/GuiSteps.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>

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
    EXPECT_TRUE(shown.startsWith(s("    在【/home/u】目录下，有文件‘附表.xls和项目清单.txt’")))
        << shown.toStdString();
}

} // namespace

namespace {

// The registration dialogs: one per database at a time (asking again brings
// it forward), owned by the record window that asked, so that closing that
// window closes them and their hand-over never reaches a closed window.
TEST(MainWindows, RegistrationDialogsBelongToTheAskingWindow) {
    auto reg = std::make_shared<testsupport::FakeRegistration>();
    shell::MainWindows w;
    w.registrationAccess = [&](Registration) { return reg; };

    QWidget top;
    auto* area = new QMdiArea(&top);
    auto* asking = new QWidget;
    auto* box = new QLineEdit(asking);
    QMdiSubWindow* sub = area->addSubWindow(asking);
    top.resize(800, 600);
    top.show();
    QApplication::setActiveWindow(&top);
    area->setActiveSubWindow(sub);
    box->setFocus();

    int applied = 0;
    w.pickRegistered(Registration::Mining, [&](const auto&) { ++applied; });
    w.pickRegistered(Registration::Mining, [&](const auto&) { ++applied; });
    const auto pickers = sub->findChildren<pickers::ID_SELECT_CK*>();
    ASSERT_EQ(pickers.size(), 1);
    QPointer<QDialog> picker(pickers.front());
    EXPECT_TRUE(picker->isVisible());

    w.importRegistered(Registration::Mining, [] {});
    const auto imports = sub->findChildren<pickers::ID_SELECT_CKImport*>();
    ASSERT_EQ(imports.size(), 1);
    QPointer<QDialog> import(imports.front());
    EXPECT_TRUE(import->isVisible());

    delete sub;
    EXPECT_TRUE(picker.isNull());
    EXPECT_TRUE(import.isNull());
    EXPECT_EQ(applied, 0);
}

} // namespace
