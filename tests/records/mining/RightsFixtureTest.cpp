// The rights fixture's box script: announced boxes pass and get their
// answer, any other box fails the test. Included first on purpose: the
// fixture header brings all it needs.
#include "tests/support/RightsFixture.h"

#include "platform/core/Notify.h"

#include <gtest/gtest-spi.h>

namespace {

using platform::core::Answer;
using platform::core::Buttons;
using platform::core::Icon;
using platform::core::notify;

struct RightsFixtureBoxes : testsupport::RightsDb {};

Answer errorBox() {
    return notify(QStringLiteral("错误代码: -1\n\r磁盘已满"), Icon::Critical,
                  QStringLiteral("Zenvora"));
}

TEST_F(RightsFixtureBoxes, BoxNobodyAnnouncedFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(errorBox(), "unexpected message box \"Zenvora\": 错误代码: -1");
    EXPECT_EQ(count(QStringLiteral("DB_PLAN_MINING")), 0);
}

TEST_F(RightsFixtureBoxes, AnnouncedBoxesAreAnsweredInOrder) {
    script.expect(QStringLiteral("确实要删除"), Answer::No);
    script.expect(QStringLiteral("错误代码: "));
    EXPECT_EQ(notify(QStringLiteral("确实要删除\r\n    甲矿   ?"), Icon::Question,
                     QStringLiteral("Zenvora"), Buttons::YesNo),
              Answer::No);
    EXPECT_EQ(errorBox(), Answer::Ok);
    EXPECT_EQ(script.shown().size(), 2u);
}

TEST_F(RightsFixtureBoxes, OtherTextThanAnnouncedFails) {
    script.expect(QStringLiteral("此次修改需保存吗?"));
    EXPECT_NONFATAL_FAILURE(errorBox(), "where \"此次修改需保存吗?…\" was expected");
}

TEST_F(RightsFixtureBoxes, AnnouncedBoxThatNeverCameFails) {
    script.expect(QStringLiteral("许可证号位数错误！"));
    EXPECT_NONFATAL_FAILURE(script.verify(), "expected message box not shown: 许可证号位数错误！");
}

} // namespace
