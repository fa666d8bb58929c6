// The check window and the diagram from the keyboard and F1: Tab goes
// through the report or the list and the commands, Enter presses the
// command it is on, Esc leaves, and each window opens a help page of its own
// that names only controls it has.
#include "overlap/ui/OverlapCheckWindow.h"
#include "overlap/ui/OverlapDiagram.h"
#include "platform/ui/Help.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/gui/FocusWalk.h"
#include "tests/support/gui/HelpPages.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace overlap;

QString s(const char* t) {
    return QString::fromUtf8(t);
}

QStringList names(const char* list) {
    return QString::fromLatin1(list).split(u' ');
}

// Two planned exploration rights of one zoning that overlap.
struct OverlapKeys : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(plan.ok());
        const char* rights[][3] = {
            {"A", "甲区",
             "1,4,114.2000,25.2000,114.3000,25.2000,114.3000,25.3000,114.2000,25.3000,0,0,0,"},
            {"B", "乙区",
             "1,4,114.2500,25.2500,114.3500,25.2500,114.3500,25.3500,114.2500,25.3500,0,0,0,"}};
        for (const auto& r : rights)
            plan.conn()->execute(
                QStringLiteral("INSERT INTO DB_PLAN_PERAMBULATE (ITEM_UID, FAQ_UID, ID_MINE_NO, "
                               "NA_ITEM_NAME, NA_MAP_NO, NA_AREA_COORDINATE, QT_LONGEAST_START, "
                               "QT_LONGEAST_END, QT_LATNORTH_START, QT_LATNORTH_END) VALUES "
                               "(?,'Z1',1,?,?,?,114,115,25,26)"),
                {s(r[0]), s(r[1]), s("M") + s(r[0]), s(r[2])});
        ctx.conn = plan.conn();
        ctx.zoningUid = QStringLiteral("Z1");
        ctx.chooseSaveFile = [this](QWidget*) {
            ++saveAsked;
            return QString();
        };
    }
    Check_Area_Rec rightA() const {
        return {s("拟设探矿权区"),
                s("1,4,114.2000,25.2000,114.3000,25.2000,114.3000,25.3000,114.2000,25.3000,0,0,0,"),
                s("甲区"),
                s("MA"),
                s("A"),
                QString(),
                kTestedColour,
                false};
    }

    testsupport::PlanFixture plan;
    OverlapWindowContext ctx;
    int saveAsked = 0;
};

TEST_F(OverlapKeys, CheckWindowFromTheKeyboard) {
    for (const Qt::Key leave : {Qt::Key_Return, Qt::Key_Escape}) {
        FrmMapCdjy w(rightA(), ctx);
        ASSERT_TRUE(w.Command1[1]->isEnabled()); // an overlap: 简 图 may be chosen
        testsupport::activate(&w);
        EXPECT_EQ(QApplication::focusWidget(), w.oTxtResult);
        EXPECT_EQ(testsupport::walkFocus(&w, QStringLiteral("oTxtResult"), 4, Qt::Key_Tab),
                  names("oTxtResult Command1_0 Command1_3 Command1_1 Command1_2"));
        // Enter in the report moves on; on 保 存 it saves.
        w.oTxtResult->setFocus();
        QTest::keyClick(w.oTxtResult, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w.Command1[0]);
        QTest::keyClick(w.Command1[0], Qt::Key_Return);
        EXPECT_EQ(saveAsked, leave == Qt::Key_Return ? 1 : 2);
        EXPECT_TRUE(w.isVisible());
        // Enter on 退 出, or Esc in the report, closes.
        QWidget* at = leave == Qt::Key_Return ? static_cast<QWidget*>(w.Command1[2]) : w.oTxtResult;
        at->setFocus();
        QTest::keyClick(at, leave);
        EXPECT_FALSE(w.isVisible());
    }
}

TEST_F(OverlapKeys, DiagramFromTheKeyboard) {
    FrmMapCdjy report(rightA(), ctx);
    ASSERT_GE(report.report().areas.size(), 2u);
    FrmMapCheck w(report.report().areas, 1);
    testsupport::activate(&w);
    EXPECT_EQ(testsupport::walkFocus(&w, QStringLiteral("Check1"), 3, Qt::Key_Tab),
              names("Check1 BGlist Command1_0 Command1_1"));
    // Space or Enter on the first column hides an area and shows it again.
    w.BGlist->setFocus();
    w.BGlist->setCurrentCell(1, 0);
    QTest::keyClick(w.BGlist, Qt::Key_Space);
    EXPECT_FALSE(w.logic().areas()[1].Shown);
    EXPECT_EQ(w.BGlist->item(1, 0)->text(), QString());
    QTest::keyClick(w.BGlist, Qt::Key_Return);
    EXPECT_TRUE(w.logic().areas()[1].Shown);
    EXPECT_EQ(QApplication::focusWidget(), w.BGlist);
    // Enter on the check box moves on without ticking it; Esc closes.
    w.Check1->setFocus();
    QTest::keyClick(w.Check1, Qt::Key_Return);
    EXPECT_FALSE(w.Check1->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), w.BGlist);
    QTest::keyClick(w.BGlist, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(OverlapKeys, EachWindowHasItsOwnHelpPage) {
    FrmMapCdjy report(rightA(), ctx);
    FrmMapCheck diagram(report.report().areas, 1);
    const std::pair<int, QWidget*> cases[] = {{kOverlapReportHelpTopic, &report},
                                              {kOverlapDiagramHelpTopic, &diagram}};
    for (const auto& [topic, w] : cases) {
        SCOPED_TRACE(topic);
        EXPECT_EQ(platform::ui::helpTopicFor(w->findChild<QPushButton*>(), 0), topic);
        EXPECT_FALSE(testsupport::helpPageNames(topic).isEmpty());
        EXPECT_EQ(testsupport::namesNotShown(topic, w), QStringList());
    }
}

} // namespace
