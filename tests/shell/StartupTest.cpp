// Start-up stops at a missing side database with its message.
#include "common/AppState.h"
#include "shell/ModuleMain.h"
#include "shell/Runtime.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace shelltest {

class StartupTest : public ShellTest {};

// Each case removes one side file, and both are restored from the build folder first because the
// previous case removed one of them.
TEST_F(StartupTest, MissingSideDatabasesEndTheProgram) {
    struct Case {
        const char* remove;
        const char* text;
        bool paraOpened;
    } cases[] = {
        {"dict.sys", "缺少系统运行所必须的数据词典...", false},
        {"para.sys", "缺少系统运行所必须的系统参数文件...", false},
    };
    const QString programFolder = testsupport::programDir();
    for (const auto& c : cases) {
        for (const char* f : {"dict.sys", "para.sys"}) {
            const QString name = QString::fromLatin1(f);
            if (!QFile::exists(path(name)))
                QFile::copy(QDir(programFolder).filePath(name), path(name));
        }
        auto& app = common::App();
        // Connections from the previous case are closed, and the script and end requests cleared,
        // so that each case sees only what this run of Main does.
        shell::closeAllConnections();
        app.Program_Dir = programDir();
        script->clear();
        endRequests.clear();
        QFile::remove(path(QString::fromLatin1(c.remove)));
        shell::Main();
        ASSERT_EQ(script->shown().size(), 1u) << c.remove;
        EXPECT_EQ(script->shown()[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(script->shown()[0].title, QStringLiteral("错误"));
        EXPECT_EQ(script->shown()[0].icon, platform::ui::Icon::Critical);
        // Main must show exactly one critical message titled 错误 and ask once to end with code 1;
        // in both cases para.sys is not left open.
        EXPECT_EQ(endRequests, std::vector<int>{1});
        EXPECT_EQ(bool(common::App().Para_Conn), c.paraOpened);
        // The log is the only thing written.
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("NRQSET.LOG"))));
    }
}

} // namespace shelltest
