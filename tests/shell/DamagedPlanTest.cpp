// A damaged plan database opened with the right password: the login says it
// is damaged, neither calls it a wrong password nor works on it.
#include "common/AppState.h"
#include "shell/LogONLogic.h"
#include "tests/shell/ShellFixture.h"

#include <QFile>

namespace shelltest {

using Outcome = shell::LogONLogic::Outcome;

class DamagedPlanTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        openSideDatabases();
    }
};

TEST_F(DamagedPlanTest, LoginRefusesADamagedFileWithItsOwnMessage) {
    PlanOptions opts;
    opts.password = QStringLiteral("right");
    for (int i = 0; i < 200; ++i)
        opts.zonings << QStringLiteral("区划%1").arg(i);
    const QString db = makePlan(QStringLiteral("damaged.mdb"), opts);
    {
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        ASSERT_GT(size, 16 * 1024);
        // Every page after the first few; the first page, which the key is
        // checked against, stays whole.
        f.seek(4096);
        f.write(QByteArray(size - 4096, '\x5a'));
    }
    auto& app = common::App();
    app.DB_Path = db;
    shell::LogONLogic logic;

    script->clear();
    EXPECT_EQ(logic.confirm(QStringLiteral("u"), QStringLiteral("right")), Outcome::Damaged);
    ASSERT_EQ(script->shown().size(), 1u);
    EXPECT_EQ(script->shown()[0].title, QStringLiteral("错误"));
    EXPECT_TRUE(script->shown()[0].text.contains(QStringLiteral("已损坏")));
    EXPECT_FALSE(script->shown()[0].text.contains(QStringLiteral("密码")));
    EXPECT_EQ(logic.Fail_Count, 0);
    EXPECT_FALSE(app.Main_Conn && app.Main_Conn->isOpen());
    EXPECT_TRUE(app.Cur_FAQ_UID.isEmpty());

    // A wrong password on the same file is still a wrong password.
    script->clear();
    EXPECT_EQ(logic.confirm(QStringLiteral("u"), QStringLiteral("wrong")), Outcome::Refused);
    ASSERT_EQ(script->shown().size(), 1u);
    EXPECT_EQ(script->shown()[0].text, QStringLiteral("输入的用户名/密码无效! 请重新输入。"));
    EXPECT_EQ(logic.Fail_Count, 1);
}

} // namespace shelltest
