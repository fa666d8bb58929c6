// Errors raised while a dialog saves or a window opens are shown, and the
// program keeps running.
#include "common/AppState.h"
#include "platform/db/Database.h"
#include "platform/ui/LOADPROM.h"
#include "shell/CommandRegistry.h"
#include "shell/FirstUse.h"
#include "shell/MineSetMain.h"
#include "tests/shell/ShellFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QToolBar>

#include <memory>
#include <stdexcept>

namespace shelltest {

using platform::db::Connection;
using platform::ui::Answer;

// Opens the side databases after the base fixture's own setup, so every test here starts with them
// available.
class ErrorPathsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        openSideDatabases();
    }
};

TEST_F(ErrorPathsTest, FirstUseShowsADatabaseErrorAndStaysOpen) {
    // A plan database without its system table: storing the authority fails.
    PlanOptions opts;
    opts.withSystemTable = false;
    const QString db = makePlan(QStringLiteral("broken.mdb"), opts);
    auto& app = common::App();
    // The broken plan becomes the main connection, and Gov_Code is cleared so the final check can
    // show that the failed save took over no authority code.
    app.Main_Conn = Connection::create();
    app.Main_Conn->openFile(db, QString());
    app.Gov_Code.clear();

    shell::FirstUse dlg;
    dlg.show();
    dlg.codeLabel->setText(QStringLiteral("110000"));
    dlg.Combo1->setEditText(QStringLiteral("北京市"));
    // Answering Ok lets the save get past the question to the write that fails, and the error box
    // then becomes the second message shown.
    script->queue(Answer::Ok); // the confirmation question
    ASSERT_NO_THROW(dlg.Command1_Click(1));
    ASSERT_EQ(script->shown().size(), 2u);
    EXPECT_EQ(script->shown().back().title, QStringLiteral("Error"));
    EXPECT_TRUE(script->lastText().contains(QStringLiteral("DB_SYSTEM")))
        << script->lastText().toStdString();
    EXPECT_TRUE(dlg.isVisible());
    // A result of 0, with the dialog still visible, means the failed save neither accepted nor
    // closed it.
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_TRUE(app.Gov_Code.isEmpty()); // nothing taken over
    EXPECT_TRUE(endRequests.empty());
}

TEST_F(ErrorPathsTest, AnErrorWhileAWindowOpensIsShownAndTheProgramGoesOn) {
    // Each case throws from inside the window factory; the database error and the plain exception
    // are expected under different message titles.
    struct Case {
        const char* name;
        std::function<void()> raise;
        const char* title;
        const char* text;
    } cases[] = {
        {"database",
         [] {
             throw platform::db::DbError(
                 {-2147467259, QStringLiteral("SQLCipher"), QStringLiteral("disk I/O error")});
         },
         "Error", "disk I/O error"},
        {"other", [] { throw std::runtime_error("磁盘空间不足"); }, "错误", "磁盘空间不足"},
    };
    shell::MineSetMain w;
    w.show();
    w.fillStatusBar();
    for (const auto& c : cases) {
        script->clear();
        // DIC4 is registered again on each pass so the click runs this case's thrower. Capturing c
        // by reference works because the cases array outlives the loop, and the key is
        // unregistered after it.
        shell::CommandRegistry::instance().registerWindow(QStringLiteral("DIC4"),
                                                          [&c](QWidget*) -> QWidget* {
                                                              c.raise();
                                                              return nullptr;
                                                          });
        ASSERT_NO_THROW(w.Toolbar1_ButtonMenuClick(QStringLiteral("DIC4"))) << c.name;
        ASSERT_EQ(script->shown().size(), 1u) << c.name;
        EXPECT_EQ(script->shown()[0].title, QString::fromUtf8(c.title)) << c.name;
        EXPECT_TRUE(script->lastText().contains(QString::fromUtf8(c.text)))
            << script->lastText().toStdString();
        // After the failure no child window may remain, the toolbar must be back, the wait cursor
        // must be restored and no LOADPROM waiting window may be left visible.
        EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty()) << c.name;
        EXPECT_TRUE(w.Toolbar1()->isVisible()) << c.name;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name; // the waiting window is gone
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<platform::ui::LOADPROM*>(top) && top->isVisible()) << c.name;
    }
    shell::CommandRegistry::instance().unregisterWindow(QStringLiteral("DIC4"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(endRequests.empty());
}

// The factory is unregistered right after the click because the record window already exists; the
// test only needs one child open while the main window is destroyed.
TEST_F(ErrorPathsTest, MainWindowGoesWithARecordWindowStillOpen) {
    shell::CommandRegistry::instance().registerWindow(
        QStringLiteral("DIC4"), [](QWidget* parent) -> QWidget* { return new QWidget(parent); });
    auto main = std::make_unique<shell::MineSetMain>();
    main->show();
    main->Toolbar1_ButtonMenuClick(QStringLiteral("DIC4"));
    shell::CommandRegistry::instance().unregisterWindow(QStringLiteral("DIC4"));
    ASSERT_EQ(main->mdiArea()->subWindowList().size(), 1);
    main.reset(); // the record window's closing must not touch the half-destroyed window
    // instance() returning null shows that the destroyed main window cleared its own instance
    // pointer.
    EXPECT_EQ(shell::MineSetMain::instance(), nullptr);
}

} // namespace shelltest
