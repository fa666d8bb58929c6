/*
 * Builds a page's field grid row by row: m_row and m_column hold where the next caption or line
 * goes, row and line open a new grid row, beside continues the current one, and place puts each
 * line either straight into its cells or into a horizontal layout spanning them. Text items become
 * labels parented to the page.
 */
#include "records/frame/FormGrid.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace records::frame {

FormGrid::FormGrid(QWidget* page) : m_page(page), m_grid(new QGridLayout) {}

FormGrid& FormGrid::spacing(int horizontal, int vertical) {
    m_grid->setHorizontalSpacing(horizontal);
    m_grid->setVerticalSpacing(vertical);
    return *this;
}

FormGrid& FormGrid::lineSpacing(int px) {
    m_lineSpacing = px;
    return *this;
}

FormGrid& FormGrid::columnStretch(int column, int stretch) {
    m_grid->setColumnStretch(column, stretch);
    return *this;
}

FormGrid& FormGrid::row(const FormItem& caption, const FormItems& items, int span) {
    // m_row starts at -1, so the first row is grid row 0.
    ++m_row;
    m_column = 0;
    return beside(caption, items, span);
}

FormGrid& FormGrid::beside(const FormItem& caption, const FormItems& items, int span) {
    m_grid->addWidget(widgetOf(caption), m_row, m_column);
    place(items, m_row, m_column + 1, span);
    // A caption takes one column and its line span more: after row(c, items, 3) the next beside
    // starts at column 4.
    m_column += 1 + span;
    return *this;
}

FormGrid& FormGrid::line(const FormItems& items, int span) {
    ++m_row;
    place(items, m_row, 0, span);
    // With no caption the line fills columns 0 to span−1.
    m_column = span;
    return *this;
}

QLabel* FormGrid::label(const char* text, const QString& objectName) const {
    auto* l = new QLabel(QString::fromUtf8(text), m_page);
    if (!objectName.isEmpty())
        l->setObjectName(objectName);
    return l;
}

QWidget* FormGrid::widgetOf(const FormItem& item) const {
    return item.m_widget ? item.m_widget : label(item.m_text);
}

// A single widget or text item with automatic stretch goes into the grid itself; a spacer or
// several items go into a horizontal layout.
void FormGrid::place(const FormItems& items, int row, int column, int span) {
    // A lone widget fills its cells.
    if (items.size() == 1 && items[0].m_kind == FormItem::Kind::Item &&
        items[0].m_stretch == FormItem::kAuto) {
        m_grid->addWidget(widgetOf(items[0]), row, column, 1, span);
        return;
    }
    auto* h = new QHBoxLayout;
    if (m_lineSpacing >= 0)
        h->setSpacing(m_lineSpacing);
    for (const auto& it : items) {
        switch (it.m_kind) {
        case FormItem::Kind::Space:
            h->addSpacing(it.m_stretch);
            break;
        case FormItem::Kind::Stretch:
            h->addStretch(it.m_stretch);
            break;
        case FormItem::Kind::Item: {
            QWidget* w = widgetOf(it);
            int stretch = it.m_stretch;
            // Buttons and labels, including labels made from texts, keep their width; other
            // widgets share the leftover room equally.
            if (stretch == FormItem::kAuto)
                stretch = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) ? 0 : 1;
            h->addWidget(w, stretch);
            break;
        }
        }
    }
    m_grid->addLayout(h, row, column, 1, span);
}

FormItems boundsItems(QWidget* eastFrom, QWidget* eastTo, QWidget* northFrom, QWidget* northTo,
                      int boxStretch) {
    // The texts become labels only when the line is placed.
    return {{eastFrom, boxStretch}, "至",          {eastTo, boxStretch}, "，北纬",
            {northFrom, boxStretch}, "至", {northTo, boxStretch}};
}

void limitBoxes(std::span<QWidget* const> boxes, const std::function<int(int)>& maxLength) {
    // maxLength gets the box's position in boxes.
    for (size_t i = 0; i < boxes.size(); ++i)
        if (auto* e = qobject_cast<QLineEdit*>(boxes[i]))
            if (const int n = maxLength(static_cast<int>(i)); n > 0)
                e->setMaxLength(n);
}

} // namespace records::frame
