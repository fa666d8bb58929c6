// Every record window that reads its logic through views, closed and
// destroyed while a cell editor of its grid is open with a typed value and
// a box holds an edit: the views go before the logic they read, and nothing
// they do on their way out reaches the half-gone window. Run under the
// sanitizers, a use after free fails the test.
#include "records/areas/Big_Area.h"
#include "records/areas/FORMULA_Area.h"
#include "records/exploration/PlanWindows.h"
#include "records/exploration/SettedWindows.h"
#include "records/mining/MiningCoordPage.h"
#include "records/mining/MiningWindows.h"

#include "test_plan_fixture.h"

#include "gridgraph/AreaFlex.h"
#include "gridgraph/Grid_Graph.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using records::frame::RecordWindow;

struct Teardown : plan_test::PlanDb {};

// Types into the area grid: the first key opens its editor.
QWidget* openAreaEditor(RecordWindow& w, gridgraph::area::AreaFlex* flex, int tab) {
    w.selectTab(tab);
    flex->setFocus();
    flex->setCurrentIndex(flex->model()->index(0, 1));
    QTest::keyClicks(flex, QStringLiteral("11"));
    return flex->TxtEdit();
}

// Types into the coordinate grid of the mining windows.
QWidget* openMiningEditor(RecordWindow& w, records::mining::MiningWindow& m) {
    w.selectTab(1);
    gridgraph::Grid_Graph* g = m.coordPage()->Grid_Graph1();
    g->grid()->setFocus();
    g->grid()->setCurrentIndex(g->grid()->model()->index(0, 0));
    for (const char ch : {'J', '1'}) {
        QWidget* f = QApplication::focusWidget();
        QTest::keyClick(f ? f : g->grid(), ch);
    }
    return g->textEditor();
}

struct Kind {
    const char* name;
    std::function<RecordWindow*()> make;
    std::function<QWidget*(RecordWindow&)> openEditor;
    std::function<QWidget*(RecordWindow&)> box; // a one-line box to type into
};

template <class W> QWidget* firstBox(RecordWindow& w) {
    return static_cast<W&>(w).p1DATA(0);
}

} // namespace

TEST_F(Teardown, EachWindowGoesWithAnEditorOpen) {
    using namespace records;
    const Kind kinds[] = {
        {"已设探矿权项目", [] { return new exploration::Frm_SETTED_PERAMBULATE; },
         [](RecordWindow& w) {
             return openAreaEditor(w, static_cast<exploration::Frm_SETTED_PERAMBULATE&>(w).Area_Flex(), 1);
         },
         &firstBox<exploration::Frm_SETTED_PERAMBULATE>},
        {"拟设探矿权项目", [] { return new exploration::Frm_PLAN_PERAMBULATE; },
         [](RecordWindow& w) {
             return openAreaEditor(w, static_cast<exploration::Frm_PLAN_PERAMBULATE&>(w).Area_Flex(), 1);
         },
         &firstBox<exploration::Frm_PLAN_PERAMBULATE>},
        {"已设采矿权项目", [] { return new mining::Frm_SETTED_MINING; },
         [](RecordWindow& w) {
             return openMiningEditor(w, static_cast<mining::Frm_SETTED_MINING&>(w));
         },
         &firstBox<mining::Frm_SETTED_MINING>},
        {"拟设采矿权项目", [] { return new mining::Frm_PLAN_MINING; },
         [](RecordWindow& w) {
             return openMiningEditor(w, static_cast<mining::Frm_PLAN_MINING&>(w));
         },
         &firstBox<mining::Frm_PLAN_MINING>},
        {"区划区域基本情况", [] { return new areas::FORMULA_Area; },
         [](RecordWindow& w) {
             return openAreaEditor(w, static_cast<areas::FORMULA_Area&>(w).Area_Flex(), 1);
         },
         &firstBox<areas::FORMULA_Area>},
        {"大区", [] { return new areas::Big_Area; },
         [](RecordWindow& w) {
             return openAreaEditor(w, static_cast<areas::Big_Area&>(w).Area_Flex(), 0);
         },
         &firstBox<areas::Big_Area>},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<RecordWindow> w(k.make());
        w->resize(980, 760);
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QWidget* box = k.box(*w);
        w->selectTab(0);
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("ab"));
        QWidget* editor = k.openEditor(*w);
        ASSERT_TRUE(editor);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), editor);
        // The window goes with the editor open and focused.
        w.reset();
        QApplication::processEvents();
    }
}
