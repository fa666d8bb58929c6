/*
 * Builds a shown main window whose toolbar holds a plain button, a separator, a button with a menu
 * and a last button, then checks the caption labels Init_ToolTexT places and what Set_ToolHot
 * changes. Turning a button off swaps its image key to the one ending in "A", marks it unavailable
 * and shows its caption, yet the action stays enabled; turning it on reverses that.
 */
#include "common/ui/Toolbar.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace common;

namespace {

// A solid 16 by 16 pixmap, so each image key gets a distinct icon.
QIcon icon(Qt::GlobalColor c) {
    QPixmap p(16, 16);
    p.fill(c);
    return QIcon(p);
}

TEST(Toolbar, CaptionStripsAndLooks) {
    QMainWindow form;
    auto* bar = new QToolBar(&form);
    form.addToolBar(bar);
    setToolImages(bar, {{QStringLiteral("SAVE"), icon(Qt::green)},
                        {QStringLiteral("SAVEA"), icon(Qt::gray)},
                        {QStringLiteral("PRINT"), icon(Qt::blue)},
                        {QStringLiteral("PRINTA"), icon(Qt::gray)}});
    QAction* save = bar->addAction(QStringLiteral("保存"));
    setToolImageKey(bar, save, QStringLiteral("SAVE"));
    bar->addSeparator();
    auto* print = new QAction(QStringLiteral("打印"), bar);
    print->setMenu(new QMenu(&form));
    bar->addAction(print);
    setToolImageKey(bar, print, QStringLiteral("PRINT"));
    QAction* help = bar->addAction(QStringLiteral("帮助"));
    setToolImageKey(bar, help, QStringLiteral("HELP"));
    form.resize(400, 200);
    form.show();

    // ToolTexT counts toolbar positions from 1, the separator included.
    Init_ToolTexT(bar, &form);
    ASSERT_NE(ToolTexT(&form, 1), nullptr);
    ASSERT_NE(ToolTexT(&form, 2), nullptr); // the separator gets a strip
    ASSERT_NE(ToolTexT(&form, 3), nullptr);
    EXPECT_EQ(ToolTexT(&form, 4), nullptr); // the last button gets none
    EXPECT_FALSE(ToolTexT(&form, 1)->isVisible());
    EXPECT_EQ(ToolTexT(&form, 1)->text(), QStringLiteral("保存"));
    EXPECT_EQ(ToolTexT(&form, 1)->height(), 12);
    const int saveWidth = bar->widgetForAction(save)->width();
    const int printWidth = bar->widgetForAction(print)->width();
    // The caption is 4 pixels narrower than a plain button and 16 narrower than the button with a
    // menu.
    EXPECT_EQ(ToolTexT(&form, 1)->width(), saveWidth - 4);
    EXPECT_EQ(ToolTexT(&form, 3)->width(), printWidth - 16);

    Set_ToolHot(&form, bar, save, false);
    EXPECT_EQ(toolImageKey(save), QStringLiteral("SAVEA"));
    EXPECT_TRUE(isToolUnavailable(save));
    EXPECT_TRUE(ToolTexT(&form, 1)->isVisible());
    EXPECT_TRUE(save->isEnabled());
    Set_ToolHot(&form, bar, save, true);
    EXPECT_EQ(toolImageKey(save), QStringLiteral("SAVE"));
    EXPECT_FALSE(isToolUnavailable(save));
    EXPECT_FALSE(ToolTexT(&form, 1)->isVisible());
}

} // namespace
