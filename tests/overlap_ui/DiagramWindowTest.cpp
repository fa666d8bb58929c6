// The diagram window as the main program opens it: the list shows each
// area's fields, and the tool chosen in one opening is taken up again in the
// next, its button pressed; a diagram with the pointer at every opening
// starts plain.
#include "overlap/ui/OverlapDiagram.h"
#include "tests/support/gui/GuiSteps.h"

#include <QAction>
#include <QTableWidget>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using namespace overlap;

// The same UTF-8 helper as in the diagram tests, used for the Chinese fields and titles.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

// The first area uses the mining layout with four points and the tested colour. The second is a
// plain three-point ring with the candidate colour. Their last flags differ.
Check_Area_List testedAndFound() {
    return {{s("拟设采矿权区"),
             QStringLiteral("1,4,1,115.0400,25.5900,2,115.0500,25.5900,3,"
                            "115.0500,25.5800,4,115.0400,25.5800,0,0,,1,"),
             s("甲矿"), QStringLiteral("G50E009005"), QStringLiteral("K1"), s("空白区新设"),
             kTestedColour, true},
            {s("已设探矿权区"),
             QStringLiteral("1,3,115.0430,25.5830,115.0530,25.5830,115.0530,25.5730,0,0,0,"),
             s("乙探矿"), QStringLiteral("G50E009006"), QStringLiteral("K2"),
             QStringLiteral("T3600002008"), kCandidateColour, false}};
}

// Opens the diagram modally, runs f on it, closes it.
void open(const DiagramOptions& options, const std::function<void(FrmMapCheck*)>& f) {
    bool seen = false;
    // The callback runs on the next modal widget. seen records that the widget was the diagram,
    // and closing it ends the modal loop so that showOverlapDiagram returns.
    testsupport::whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<FrmMapCheck*>(w);
        seen = dlg != nullptr;
        if (dlg)
            f(dlg);
        w->close();
    });
    showOverlapDiagram(nullptr, testedAndFound(), 1, options);
    ASSERT_TRUE(seen);
}

// Finds a toolbar action by its object name, the same key that the button clicks pass.
QAction* button(FrmMapCheck* dlg, const char* key) {
    return dlg->Toolbar1->findChild<QAction*>(QString::fromLatin1(key));
}

TEST(DiagramWindow, ListShowsEveryField) {
    open(mainProgramDiagramOptions(), [](FrmMapCheck* dlg) {
        EXPECT_EQ(dlg->windowTitle(), s("简图"));
        ASSERT_EQ(dlg->BGlist->rowCount(), 2);
        const QStringList row1 = {s("√"), s("已设探矿权区"), s("乙探矿"),
                                  QStringLiteral("T3600002008"), QStringLiteral("G50E009006")};
        for (int c = 0; c < row1.size(); ++c)
            EXPECT_EQ(dlg->BGlist->item(1, c)->text(), row1[c]) << c;
        // Column 5 carries the colour key: red for the tested area and 0, 0, 128 for the other.
        EXPECT_EQ(dlg->BGlist->item(0, 5)->background().color(), QColor(255, 0, 0));
        EXPECT_EQ(dlg->BGlist->item(1, 5)->background().color(), QColor(0, 0, 128));
        EXPECT_TRUE(dlg->logic().hasPoints());
    });
}

// The tool outlives the window: each opening starts from the tool chosen in the one before, unless
// pointerAtEveryOpening is set.
TEST(DiagramWindow, ToolOfTheLastOpeningOrThePointer) {
    DiagramOptions plain = mainProgramDiagramOptions();
    plain.pointerAtEveryOpening = true;
    open(mainProgramDiagramOptions(), [](FrmMapCheck* dlg) {
        dlg->Toolbar1_ButtonClick(QStringLiteral("BROWS"));
        EXPECT_EQ(dlg->tool(), FrmMapCheck::Pan);
    });
    open(mainProgramDiagramOptions(), [](FrmMapCheck* dlg) {
        EXPECT_EQ(dlg->tool(), FrmMapCheck::Pan);
        EXPECT_TRUE(button(dlg, "BROWS")->isChecked());
        EXPECT_EQ(dlg->MinePic->cursor().shape(), Qt::OpenHandCursor);
        dlg->Toolbar1_ButtonClick(QStringLiteral("ZOOMIN"));
    });
    open(plain, [](FrmMapCheck* dlg) {
        EXPECT_EQ(dlg->tool(), FrmMapCheck::Pointer);
        EXPECT_FALSE(button(dlg, "ZOOMIN")->isChecked());
        dlg->Toolbar1_ButtonClick(QStringLiteral("POINT"));
    });
    // The pointer comes back here because the third opening chose it last, not because of the
    // plain options.
    open(mainProgramDiagramOptions(),
         [](FrmMapCheck* dlg) { EXPECT_EQ(dlg->tool(), FrmMapCheck::Pointer); });
}

} // namespace
