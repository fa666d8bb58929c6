// The help pages name only controls the windows have: every quoted name
// (“…”) on a window's page is a caption, menu item, tab or field of it, and
// F1 in the window finds that page.
#include "platform/ui/Help.h"
#include "shell/CommandRegistry.h"
#include "shell/LogON.h"
#include "shell/MineSetMain.h"
#include "shell/SYS_Parm_Set.h"
#include "shell/SetODBC.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/gui/HelpPages.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>

#include <functional>
#include <memory>

namespace shelltest {

// Fixture for the help tests: the shell fixture's setup runs first, then the side databases are
// opened for every test in this file.
class HelpPagesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        openSideDatabases();
    }
};

TEST_F(HelpPagesTest, PagesNameTheControlsTheWindowsHave) {
    // Each case pairs the help topic a window must map to with a factory for that window; the
    // window is built fresh in each iteration and destroyed when the iteration ends.
    struct Case {
        int topic;
        std::function<std::unique_ptr<QWidget>()> make;
    } cases[] = {
        {1001, [] { return std::make_unique<shell::MineSetMain>(); }},
        {4200, [] { return std::make_unique<shell::LogON>(); }},
        {4300, [] { return std::make_unique<shell::SetODBC>(); }},
        {5610, [] { return std::make_unique<shell::SYS_Parm_Set>(); }},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<QWidget> window = c.make();
        // The topic is looked up on the window itself with a second argument of 0, so a LogON
        // window must give 4200 and the main window 1001.
        EXPECT_EQ(platform::ui::helpTopicFor(window.get(), 0), c.topic);
        // An empty name list would let the check below pass with nothing checked, so each page
        // must name at least one control.
        EXPECT_FALSE(testsupport::helpPageNames(c.topic).isEmpty()) << c.topic;
        // Each quoted name the window lacks is reported as its own failure, so one run lists every
        // stale name on the page.
        for (const QString& name : testsupport::namesNotShown(c.topic, window.get()))
            ADD_FAILURE() << c.topic << ".html names “" << name.toStdString()
                          << "”, which the window does not have";
    }
}

TEST_F(HelpPagesTest, F1InARecordWindowOpensItsPageNotTheMainWindows) {
    // Pages are read from the source tree so that the viewer can resolve 5330.html.
    platform::ui::setHelpDir(QStringLiteral(ZEN_SOURCE_DIR "/data/help/pages"));
    shell::MineSetMain main;
    QLineEdit* edit = nullptr;
    // The main window's toolbar handler builds the record window under DIC4; the lambda keeps the
    // line edit so that F1 can be sent to it afterwards.
    shell::CommandRegistry::instance().registerWindow(
        QStringLiteral("DIC4"), [&edit](QWidget* parent) -> QWidget* {
            auto* record = new QWidget(parent);
            edit = new QLineEdit(record);
            // The record carries its own topic, 5330, which must take precedence over the main
            // window's 1001.
            platform::ui::installHelpKey(record, 5330);
            return record;
        });
    main.show();
    main.activateWindow();
    main.Toolbar1_ButtonMenuClick(QStringLiteral("DIC4"));
    // The window already exists here, so unregistering now only keeps DIC4 out of the registry for
    // later tests.
    shell::CommandRegistry::instance().unregisterWindow(QStringLiteral("DIC4"));
    ASSERT_TRUE(edit);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F1);
    QString shown;
    // The viewer is found as any visible top-level QTextBrowser, and it is closed so it does not
    // outlast the test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* view = qobject_cast<QTextBrowser*>(w); view && view->isVisible()) {
            shown = view->source().fileName();
            view->close();
        }
    EXPECT_EQ(shown.toStdString(), "5330.html");
}

} // namespace shelltest
