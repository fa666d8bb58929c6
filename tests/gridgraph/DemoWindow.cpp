// A small host window for trying the control by hand:
//   test_gridgraph --demo
// It reacts to the control's events the way the mining-right windows do.
#include "DemoWindow.h"

#include "gridgraph/Grid_Graph.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace gridtest {

// Builds a top-level window that deletes itself on close, wires the grid's commands and events to
// plain widgets, loads two sample rings and shows it; it returns 0 without running the event loop.
int runDemo() {
    auto* w = new QWidget;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(QStringLiteral("坐标控件演示"));
    auto* lay = new QVBoxLayout(w);
    auto* top = new QHBoxLayout;
    auto* areacom = new QComboBox(w);
    areacom->addItems({QStringLiteral("直角坐标"), QStringLiteral("经纬坐标")});
    auto* grphcom = new QPushButton(QStringLiteral("图 形"), w);
    grphcom->setEnabled(false);
    auto* status = new QLabel(w);
    top->addWidget(areacom);
    top->addWidget(grphcom);
    top->addWidget(status, 1);
    lay->addLayout(top);

    auto* g = new gridgraph::Grid_Graph(w);
    lay->addWidget(g, 1);

    auto* edit = new QHBoxLayout;
    const char* names[] = {"追加", "插入", "删除", "剪切", "复制", "粘贴", "读出坐标", "面积"};
    QPushButton* buttons[8];
    for (int i = 0; i < 8; ++i) {
        buttons[i] = new QPushButton(QString::fromUtf8(names[i]), w);
        // NoFocus keeps the grid's focus and current cell when a command button is clicked.
        buttons[i]->setFocusPolicy(Qt::NoFocus);
        edit->addWidget(buttons[i]);
    }
    lay->addLayout(edit);
    auto* out = new QPlainTextEdit(w);
    out->setMaximumHeight(80);
    lay->addWidget(out);

    QObject::connect(buttons[0], &QPushButton::clicked, g, &gridgraph::Grid_Graph::editAppend);
    QObject::connect(buttons[1], &QPushButton::clicked, g, &gridgraph::Grid_Graph::editInsert);
    QObject::connect(buttons[2], &QPushButton::clicked, g, &gridgraph::Grid_Graph::editDelete);
    QObject::connect(buttons[3], &QPushButton::clicked, g, &gridgraph::Grid_Graph::editCut);
    QObject::connect(buttons[4], &QPushButton::clicked, g, &gridgraph::Grid_Graph::editCopy);
    QObject::connect(buttons[5], &QPushButton::clicked, g, &gridgraph::Grid_Graph::editPaste);
    QObject::connect(buttons[6], &QPushButton::clicked, w,
                     [=] { out->setPlainText(g->ZB_String()); });
    QObject::connect(buttons[7], &QPushButton::clicked, w, [=] {
        g->Area_Calc();
        out->setPlainText(QStringLiteral("面积: ") + g->Area_Size());
    });

    // The combo index goes straight to setZB_Type: 0 plane, 1 geographic.
    QObject::connect(areacom, &QComboBox::currentIndexChanged, w, [=](int i) {
        g->setZB_Type(i);
        g->Coor_Select();
    });
    // Hides the type and graph controls while the graph face shows; FrameZB brings them back,
    // which also happens when the draw's check fails.
    QObject::connect(grphcom, &QPushButton::clicked, w, [=] {
        grphcom->hide();
        areacom->hide();
        int mode = 1;
        g->Graph_Draw(mode);
    });
    QObject::connect(g, &gridgraph::Grid_Graph::ZBChanged, w,
                     [=] { status->setText(QStringLiteral("已修改")); });
    // EnableStatus true enables the graph button and locks the type combo, false the reverse.
    QObject::connect(g, &gridgraph::Grid_Graph::EnableStatus, w, [=](bool& f) {
        areacom->setEnabled(!f);
        grphcom->setEnabled(f);
    });
    QObject::connect(g, &gridgraph::Grid_Graph::SetZBType, w,
                     [=](int& t) { areacom->setCurrentIndex(t); });
    QObject::connect(g, &gridgraph::Grid_Graph::FrameZB, w, [=] {
        grphcom->show();
        areacom->show();
    });

    g->setZB_Type(0);
    // Reads as a ring count, then per ring its point count, the points as number, x and y, two
    // elevations, a mark and a kind: a four-point ring of kind 1 and a three-point ring of kind −1
    // lying inside it.
    g->setZB_String(QStringLiteral(
        "2,4,J1,3500000,39500000,J2,3502000,39500000,J3,3502000,39502000,J4,3500000,39502000,"
        "300,120,主矿体,1,3,K1,3500500,39500500,K2,3501000,39500500,K3,3501000,39501000,260,180,"
        "夹石,-1,"));
    g->init_grid_graph();
    w->resize(820, 560);
    w->show();
    return 0;
}

} // namespace gridtest
