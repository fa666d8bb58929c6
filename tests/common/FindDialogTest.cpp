/*
 * Tests the find list. FindItems filters names by their text or pinyin initials. The TABLE_ADD
 * dialog shows that filtered list and hands back the chosen row's position in the full list. The
 * new-record entry is left out of both.
 */
#include "common/ui/FindDialog.h"
#include "common/Pinyin.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace common;

namespace {

// The new-record entry: a 0xFF character and three dots. The tests expect load and the dialog to
// skip it.
const QString kNew = QString(QChar(0xFF)) + QStringLiteral("...");

class FindTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Initials come from the pinyin table, so each test loads it from the program folder
        // first.
        ASSERT_TRUE(loadAbitFile(QStringLiteral(ZEN_PROGRAM_DIR "/ABIT.SYS")));
    }
};

TEST_F(FindTest, FilterByTextAndInitials) {
    FindItems items;
    items.load({QStringLiteral("张家矿区"), QStringLiteral("金山铁矿"), QStringLiteral("Copper 1"),
                QStringLiteral("张村煤矿"), kNew});
    ASSERT_EQ(items.count(), 4); // the new-record entry is left out
    EXPECT_EQ(items.filter(QString()), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(items.filter(QStringLiteral("zj")), (QList<int>{0}));
    EXPECT_EQ(items.filter(QStringLiteral("ZJ")), (QList<int>{0}));
    EXPECT_EQ(items.filter(QStringLiteral("张")), (QList<int>{0, 3}));
    EXPECT_EQ(items.filter(QStringLiteral("张 mk")), (QList<int>{3}));
    EXPECT_EQ(items.filter(QStringLiteral("  tk  ")), (QList<int>{1}));
    EXPECT_EQ(items.filter(QStringLiteral("copper")), (QList<int>{2}));
    // The two blanks make an empty word between zj and kq, and an empty word matches every row.
    EXPECT_EQ(items.filter(QStringLiteral("zj  kq")), (QList<int>{0})); // empty keyword matches all
    EXPECT_EQ(items.filter(QStringLiteral("xyz")), QList<int>{});
    // Digits match the texts only, never the records' positions.
    EXPECT_EQ(items.filter(QStringLiteral("3")), QList<int>{});
    EXPECT_EQ(items.filter(QStringLiteral("1")), (QList<int>{2}));

    items.load({kNew});
    EXPECT_EQ(items.count(), 0);
    items.load({});
    EXPECT_EQ(items.count(), 0);
}

TEST_F(FindTest, DialogHandsBackTheIndexInTheFullList) {
    QWidget window;
    window.resize(600, 400);
    QListWidget list(&window);
    list.addItems(
        {QStringLiteral("张家矿区"), QStringLiteral("金山铁矿"), QStringLiteral("张村煤矿"), kNew});
    // The source list holds four entries, but the dialog shows three and counts them in its
    // tooltip.
    TABLE_ADD dlg(&window, &list);
    dlg.Form_Load();
    EXPECT_EQ(dlg.Find_Index, -1);
    EXPECT_EQ(dlg.List1->count(), 3);
    EXPECT_EQ(dlg.List1->toolTip(), QStringLiteral("3个项目"));

    // Only 张村煤矿 has the initials zc. It stands at position 2 in the full list, so picking filtered
    // row 0 must give Find_Index 2.
    QTest::keyClicks(dlg.NCCD, QStringLiteral("zc"));
    ASSERT_EQ(dlg.List1->count(), 1);
    EXPECT_EQ(dlg.List1->toolTip(), QStringLiteral("1个项目"));

    // Double click with nothing selected does nothing.
    dlg.List1_DblClick();
    EXPECT_EQ(dlg.Find_Index, -1);
    dlg.List1->setCurrentRow(0);
    dlg.List1_DblClick();
    EXPECT_EQ(dlg.Find_Index, 2);

    // Clearing the box lists all again.
    dlg.NCCD->clear();
    EXPECT_EQ(dlg.List1->count(), 3);
}

TEST_F(FindTest, EmptyListAndClosingWithoutChoice) {
    QWidget window;
    QListWidget list(&window);
    list.addItem(kNew);
    // showFindDialog is modal. A zero-delay timer fires inside its event loop, finds the dialog
    // among the top-level widgets, checks it, and rejects it, which makes the call return -1.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TABLE_ADD*>(w)) {
                EXPECT_EQ(d->List1->count(), 0);
                EXPECT_EQ(d->List1->toolTip(), QStringLiteral("0个项目"));
                d->reject();
            }
    });
    EXPECT_EQ(showFindDialog(&window, &list), -1);
}

TEST_F(FindTest, SizeLimits) {
    TABLE_ADD dlg(nullptr, nullptr);
    dlg.resize(50, 50);
    // The minimum size is 2500/15 = 166 pixels each way, and the maximum width is 5500/15 = 366.
    EXPECT_EQ(dlg.width(), 2500 / 15);
    EXPECT_EQ(dlg.height(), 2500 / 15);
    dlg.resize(2000, 300);
    EXPECT_EQ(dlg.width(), 5500 / 15);
}

} // namespace
