// The one way a record window lays out its fields: rows of a caption and a
// line of widgets in a grid, written as a table of rows.
//
//     frame::FormGrid g(page);
//     g.row("项目名称", {p1(ItemName), cmd3}, 3);
//     g.row("许可证号", {p1(Licence)}).beside("图面号", {p1(MapNo)});
//     g.row("区域面积", {p1(Area), "（平方公里）"}, 3);
//     v->addLayout(g.layout());
//
// In a line, boxes take the room left (stretch 1) and buttons and texts keep
// their own width (stretch 0) unless an item says otherwise.
#pragma once

#include "records/frame/FormFields.h"

#include <QString>

#include <functional>
#include <span>
#include <vector>

class QGridLayout;
class QLabel;
class QWidget;

namespace records::frame {

// One item of a row: a widget, a fixed text (a label made on the page), or room.
class FormItem {
public:
    static constexpr int kAuto = -1;

    FormItem(QWidget* w, int stretch = kAuto) : m_widget(w), m_stretch(stretch) {}
    // A fixed text, UTF-8.
    FormItem(const char* text) : m_text(text) {}
    // Fixed room of px pixels.
    static FormItem space(int px) { return FormItem(Kind::Space, px); }
    // Room that grows.
    static FormItem stretch(int s = 1) { return FormItem(Kind::Stretch, s); }

private:
    friend class FormGrid;
    enum class Kind { Item, Space, Stretch };
    FormItem(Kind k, int n) : m_kind(k), m_stretch(n) {}

    Kind m_kind = Kind::Item;
    QWidget* m_widget = nullptr;
    const char* m_text = nullptr;
    int m_stretch = kAuto;
};

using FormItems = std::vector<FormItem>;

class FormGrid {
public:
    // Texts of the rows are made on page.
    explicit FormGrid(QWidget* page);

    // The grid, to be put into the page's layout or set on a frame.
    QGridLayout* layout() const { return m_grid; }
    // Room between the grid's columns and rows (-1: the style's).
    FormGrid& spacing(int horizontal, int vertical = -1);
    // Room between the widgets of one line (-1: the style's).
    FormGrid& lineSpacing(int px);
    FormGrid& columnStretch(int column, int stretch);

    // A new row: the caption in the first column, the items in one line from
    // the second column over span columns.
    FormGrid& row(const FormItem& caption, const FormItems& items, int span = 1);
    // A caption and its line on the same row, after the last line.
    FormGrid& beside(const FormItem& caption, const FormItems& items, int span = 1);
    // A new row of items without a caption, from the first column over span columns.
    FormGrid& line(const FormItems& items, int span);

    // A text on the page, named when a name is given.
    QLabel* label(const char* text, const QString& objectName = {}) const;

private:
    QWidget* widgetOf(const FormItem& item) const;
    void place(const FormItems& items, int row, int column, int span);

    QWidget* m_page;
    QGridLayout* m_grid;
    int m_lineSpacing = -1;
    int m_row = -1;
    int m_column = 0;
};

// The items of the four-bounds line: east from 至 east to ，北纬 north from 至 north to;
// boxStretch is the boxes' stretch.
FormItems boundsItems(QWidget* eastFrom, QWidget* eastTo, QWidget* northFrom, QWidget* northTo,
                      int boxStretch = FormItem::kAuto);

// Gives each one-line box of boxes the length maxLength(box) when that is above 0.
void limitBoxes(std::span<QWidget* const> boxes, const std::function<int(int)>& maxLength);

} // namespace records::frame
