// The form builder every record window uses: where the rows put captions
// and lines, which items of a line take the room, and the boxes made from a
// window's field table (their kind, look, length, typed text and the Enter
// key).
#include "records/frame/FormGrid.h"
#include "records/frame/RecordWindow.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <array>

using namespace records::frame;

namespace {

// Placement of one grid item as Qt reports it; the defaulted == lets one EXPECT_EQ compare row,
// column and both spans at once.
struct Cell {
    int row, column, rowSpan, columnSpan;
    bool operator==(const Cell&) const = default;
};

// Looks the item up by index so nested lines, which are layouts and not widgets, can be placed
// too; the Cell starts zeroed before getItemPosition fills it.
Cell cellOf(QGridLayout* g, QLayoutItem* item) {
    Cell c{};
    g->getItemPosition(g->indexOf(item), &c.row, &c.column, &c.rowSpan, &c.columnSpan);
    return c;
}

Cell cellOf(QGridLayout* g, QWidget* w) {
    Cell c{};
    g->getItemPosition(g->indexOf(w), &c.row, &c.column, &c.rowSpan, &c.columnSpan);
    return c;
}

// The nested line of a grid cell.
QHBoxLayout* lineAt(QGridLayout* g, int row, int column) {
    // Null when the cell is empty or holds a widget rather than a horizontal layout, which is why
    // callers assert before using the line.
    QLayoutItem* it = g->itemAtPosition(row, column);
    return it ? qobject_cast<QHBoxLayout*>(it->layout()) : nullptr;
}

QString captionAt(QGridLayout* g, int row, int column) {
    QLayoutItem* it = g->itemAtPosition(row, column);
    auto* l = it ? qobject_cast<QLabel*>(it->widget()) : nullptr;
    return l ? l->text() : QStringLiteral("<none>");
}

} // namespace

TEST(FormGrid, RowsPlaceCaptionsAndLines) {
    QWidget page;
    auto* name = new QLineEdit(&page);
    auto* pick = new QPushButton(QStringLiteral("选择"), &page);
    auto* licence = new QLineEdit(&page);
    auto* mapNo = new QLineEdit(&page);
    auto* year = new QLineEdit(&page);
    auto* way = new QLineEdit(&page);

    FormGrid g(&page);
    QLabel* named = g.label("备注", QStringLiteral("Label1_7"));
    // A row puts its caption in column 0 and its items from column 1; two items become one nested
    // line over the given 3 columns, columns 1 to 3.
    g.row("项目名称", {name, pick}, 3);
    // beside() continues the same row: its caption lands in column 2 and mapNo in column 3, next
    // to licence in column 1.
    g.row("许可证号", {licence}).beside("图面号", {mapNo});
    // line() has no caption cell, so it starts at column 0 over 4 columns; strings become labels
    // and {year, 2} gives year an explicit stretch of 2.
    g.line({"年度", {year, 2}, "方式", way}, 4);
    g.row(named, {new QLineEdit(&page)}, 3);
    QGridLayout* grid = g.layout();

    EXPECT_EQ(named->objectName(), QStringLiteral("Label1_7"));
    EXPECT_EQ(captionAt(grid, 0, 0), QStringLiteral("项目名称"));
    EXPECT_EQ(captionAt(grid, 1, 0), QStringLiteral("许可证号"));
    EXPECT_EQ(captionAt(grid, 1, 2), QStringLiteral("图面号"));
    EXPECT_EQ(captionAt(grid, 3, 0), QStringLiteral("备注"));

    // A line of several items is one nested line over its span; a lone
    // widget sits in the grid itself.
    QHBoxLayout* first = lineAt(grid, 0, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(cellOf(grid, first), (Cell{0, 1, 1, 3}));
    EXPECT_EQ(cellOf(grid, licence), (Cell{1, 1, 1, 1}));
    EXPECT_EQ(cellOf(grid, mapNo), (Cell{1, 3, 1, 1}));
    QHBoxLayout* release = lineAt(grid, 2, 0);
    ASSERT_TRUE(release);
    EXPECT_EQ(cellOf(grid, release), (Cell{2, 0, 1, 4}));

    // Boxes take the room, buttons and texts keep their width, a given
    // stretch stands.
    EXPECT_EQ(first->stretch(first->indexOf(name)), 1);
    EXPECT_EQ(first->stretch(first->indexOf(pick)), 0);
    ASSERT_EQ(release->count(), 4);
    // Traced in order: caption 年度 keeps its width (0), year keeps its given 2, caption 方式 gets 0,
    // and way, a line edit, takes the room with 1.
    const std::array<int, 4> stretches{0, 2, 0, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(release->stretch(i), stretches[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(qobject_cast<QLabel*>(release->itemAt(0)->widget())->text(), QStringLiteral("年度"));
}

TEST(FormGrid, BoundsLineKeepsItsOrderAndStretch) {
    QWidget page;
    std::array<QWidget*, 4> b{};
    for (auto& w : b)
        w = new QLineEdit(&page);
    FormGrid g(&page);
    // boundsItems interleaves the four boxes with three texts, seven items in all, and unlike a
    // row's boxes none of them stretches.
    g.row("四至坐标：东经", boundsItems(b[0], b[1], b[2], b[3], 0));
    QHBoxLayout* line = lineAt(g.layout(), 0, 1);
    ASSERT_TRUE(line);
    const QStringList texts{{}, QStringLiteral("至"), {}, QStringLiteral("，北纬"), {},
                            QStringLiteral("至"), {}};
    ASSERT_EQ(line->count(), texts.size());
    for (int i = 0; i < line->count(); ++i) {
        QWidget* w = line->itemAt(i)->widget();
        // An even index i holds box i/2; index 4, for example, must be b[2], and the empty strings
        // at even places are never read.
        if (i % 2 == 0) {
            EXPECT_EQ(w, b[static_cast<size_t>(i / 2)]) << i;
        } else {
            EXPECT_EQ(qobject_cast<QLabel*>(w)->text(), texts[i]) << i;
        }
        EXPECT_EQ(line->stretch(i), 0) << i;
    }
}

namespace {

// Box indices into the window's box array; kBoxes, 6, sizes that array and follows the last index.
enum { Name, Area, East, Zoning, Remarks, Secret, kBoxes };

// Each entry ties a box index to a column, a caption, a kind, a length and a flag; the tests below
// bear out that Derived disables a box, ReadOnly makes it read-only, Lines makes it multi-line and
// Hidden hides it.
constexpr FormField kFields[] = {
    {Name, "NA_ITEM_NAME", "项目名称", FieldKind::Text, kColumnSize},
    {Area, "QT_TOTAL_AREA", "区域面积", FieldKind::Number},
    {East, "QT_LONGEAST_START", "东经起", FieldKind::Number, 0, Derived},
    {Zoning, nullptr, "区划名称", FieldKind::Text, 0, ReadOnly},
    {Remarks, "NA_APPENDIX", "备注", FieldKind::Text, 0, Lines},
    {Secret, "DQ_UID", "区域名称", FieldKind::Text, 0, Hidden},
};

// A frame without records: the window only needs its widgets.
class NoRecords : public RecordFrame {
public:
    // Check01 always passes and SAVE_Data always fails, so nothing here reads or writes records.
    bool Check01() override { return true; }
    void Clear_Text() override {}
    bool SAVE_Data(QString&) override { return false; }
    QString windowName() const override { return QStringLiteral("boxes"); }
    QString table() const override { return QStringLiteral("DB_NONE"); }
    QString keyField() const override { return QStringLiteral("ITEM_UID"); }
    void Show_Rec() override {}
};

// A window holding one page of boxes built from kFields; every store the boxes make is kept in
// stored as "index=text".
class BoxWindow : public RecordWindow {
public:
    NoRecords frame;
    std::array<QWidget*, kBoxes> boxes{};
    QStringList stored;
    QWidget* page = new QWidget;

    BoxWindow() {
        setupFrame(frame);
        // Typing does not refresh, and the multi-line box gets a height of 50, which the first
        // FormBoxes test checks.
        makeBoxes(page, boxes, kFields,
                  {.store = [this](int i, const QString& s) { stored << QStringLiteral("%1=%2").arg(i).arg(s); },
                   .refreshOnType = false,
                   .linesHeight = 50});
        auto* v = new QVBoxLayout(page);
        for (QWidget* w : boxes)
            v->addWidget(w);
        addPage(QStringLiteral("基本情况"), QStringLiteral("Area_Range"), page);
    }
    // Exposes the frame's refreshing flag; while it is on, text put into the boxes is not passed
    // to store.
    void setRefreshing(bool on) { m_refreshing = on; }
};

} // namespace

TEST(FormBoxes, MadeFromTheFieldTable) {
    BoxWindow w;
    struct Case {
        int box;
        bool lines, readOnly, enabled, hidden;
    };
    // Read per row: East is disabled for being Derived, Zoning is read-only yet enabled, only
    // Remarks is multi-line, and only Secret is hidden.
    const Case cases[] = {
        {Name, false, false, true, false},  {Area, false, false, true, false},
        {East, false, false, false, false}, {Zoning, false, true, true, false},
        {Remarks, true, false, true, false}, {Secret, false, false, true, true},
    };
    for (const auto& c : cases) {
        QWidget* box = w.boxes[static_cast<size_t>(c.box)];
        ASSERT_TRUE(box) << c.box;
        EXPECT_EQ(box->objectName(), QStringLiteral("p1DATA_%1").arg(c.box));
        EXPECT_EQ(qobject_cast<QPlainTextEdit*>(box) != nullptr, c.lines) << c.box;
        if (auto* e = qobject_cast<QLineEdit*>(box)) {
            EXPECT_EQ(e->isReadOnly(), c.readOnly) << c.box;
        }
        EXPECT_EQ(box->isEnabled(), c.enabled) << c.box;
        EXPECT_EQ(box->isHidden(), c.hidden) << c.box;
    }
    EXPECT_EQ(w.boxes[Remarks]->height(), 50);
    // Column lookup ignores case, so lower-case na_appendix finds Remarks; an unknown column
    // yields nullptr.
    EXPECT_EQ(fieldOfColumn(kFields, QStringLiteral("na_appendix"))->box, Remarks);
    EXPECT_EQ(fieldOfColumn(kFields, QStringLiteral("NA_NONE")), nullptr);

    // Lengths go to one-line boxes only, and only above 0.
    limitBoxes(w.boxes, [](int i) { return i == Name ? 12 : i == Remarks ? 5 : 0; });
    EXPECT_EQ(qobject_cast<QLineEdit*>(w.boxes[Name])->maxLength(), 12);
    EXPECT_EQ(qobject_cast<QLineEdit*>(w.boxes[Area])->maxLength(), QLineEdit().maxLength());
}

TEST(FormBoxes, TypedTextReachesTheLogicAndEnterMovesOn) {
    BoxWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* name = qobject_cast<QLineEdit*>(w.boxes[Name]);
    name->setFocus();
    // Each key is stored as it is typed, giving "0=a" and then "0=ab".
    QTest::keyClicks(name, QStringLiteral("ab"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.boxes[Area]);

    auto* remarks = qobject_cast<QPlainTextEdit*>(w.boxes[Remarks]);
    // Outside refreshing, even setPlainText on the multi-line box counts as an edit and is stored
    // as "4=x".
    remarks->setPlainText(QStringLiteral("x"));
    // What the window puts in while refreshing is not an edit.
    w.setRefreshing(true);
    remarks->setPlainText(QStringLiteral("shown"));
    w.setRefreshing(false);
    // A text set by the program into a one-line box is not an edit either.
    name->setText(QStringLiteral("set"));
    EXPECT_EQ(w.stored, (QStringList{QStringLiteral("0=a"), QStringLiteral("0=ab"),
                                     QStringLiteral("4=x")}));
}
