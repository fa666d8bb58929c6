/*
 * Keeps a working copy of the layers for the style dialog, plus the layer control grid's helpers
 * that act on the table directly. Fill_Layer_List copies the layers in table order and lists their
 * names by descending SNo. selectRow maps a list row back to a copy by name, and edits and moves
 * change that copy. accept writes the copies back by index, so the copies must stay in table
 * order.
 */
#include "map/LayerStyleLogic.h"

#include "common/Runtime.h"

#include <cmath>

namespace map {

void LayerStyleLogic::Fill_Layer_List(const Map_Layer_Table& table) {
    Work_Layers.clear();
    for (const Map_Layer_Rec& l : table.Layers)
        Work_Layers.push_back({l.Name, l.Display, l.BackColor, l.ForeColor, l.LineWidth, l.Note,
                               l.Note_Field, l.Note_No, l.SNo});
    m_list.clear();
    const int count = int(Work_Layers.size());
    // Higher SNo means drawn later, so it is listed first. For example, layers with SNo 1, 3 and 2
    // list as the layers of SNo 3, 2 and 1. Each SNo contributes at most one name, and an SNo
    // outside 1..count lists nothing.
    for (int s = count; s >= 1; --s)
        for (const Work_Layer& w : Work_Layers)
            if (w.SNo == s) {
                m_list << w.Name;
                break;
            }
    m_row = -1;
    if (!m_list.isEmpty())
        selectRow(0);
}

int LayerStyleLogic::Find_Layer_Index(const QString& name) const {
    for (size_t i = 0; i < Work_Layers.size(); ++i)
        if (Work_Layers[i].Name == name)
            return int(i);
    return 0;
}

void LayerStyleLogic::selectRow(int row) {
    if (row < 0 || row >= m_list.size())
        return;
    m_row = row;
    m_current = Find_Layer_Index(m_list[row]);
    // The swatch keeps the last fill shown when the new layer is unfilled, so turning fill on
    // offers that colour.
    if (currentLayer().BackColor != No_Fill)
        m_swatch = currentLayer().BackColor;
}

QStringList LayerStyleLogic::labelFields() const {
    QStringList out;
    for (const QString& f : currentLayer().Note_Field)
        if (!f.isEmpty())
            out << f;
    return out;
}

void LayerStyleLogic::setDisplay(bool on) {
    Work_Layers[size_t(m_current)].Display = on;
}

void LayerStyleLogic::setNote(bool on) {
    Work_Layers[size_t(m_current)].Note = on;
}

void LayerStyleLogic::setFill(bool on) {
    // Turning fill on uses the remembered swatch colour rather than a fixed default.
    Work_Layers[size_t(m_current)].BackColor = on ? m_swatch : No_Fill;
}

void LayerStyleLogic::setLineWidth(const QString& text) {
    Work_Layers[size_t(m_current)].LineWidth = int(common::CInt(common::Val(text)));
}

void LayerStyleLogic::setLabelField(int position) {
    // The combo position counts from 0, while Note_No counts from 1.
    Work_Layers[size_t(m_current)].Note_No = position + 1;
}

void LayerStyleLogic::setForeColor(Map_Color c) {
    Work_Layers[size_t(m_current)].ForeColor = c;
}

void LayerStyleLogic::setBackColor(Map_Color c) {
    m_swatch = c;
    Work_Layers[size_t(m_current)].BackColor = c;
}

bool LayerStyleLogic::move(bool up) {
    // Moving up means towards list row 0, the layer drawn on top.
    const int to = up ? m_row - 1 : m_row + 1;
    if (m_row < 0 || to < 0 || to >= m_list.size())
        return false;
    const int n = Find_Layer_Index(m_list[to]);
    const int s = currentLayer().SNo;
    m_list.swapItemsAt(m_row, to);
    // Swaps the two layers' SNo values along with their list rows. For example, moving the layer
    // with SNo 2 above the one with SNo 3 gives it 3 and the other 2.
    Work_Layers[size_t(m_current)].SNo = Work_Layers[size_t(n)].SNo;
    Work_Layers[size_t(n)].SNo = s;
    selectRow(to);
    return true;
}

void LayerStyleLogic::accept(Map_Layer_Table& table) const {
    // Writes by index, relying on Work_Layers being copied in table order. Name and Note_Field are
    // not written back, and the ints are narrowed to 16 bits.
    for (size_t i = 0; i < Work_Layers.size() && i < table.Layers.size(); ++i) {
        const Work_Layer& w = Work_Layers[i];
        Map_Layer_Rec& l = table.Layers[i];
        l.Display = w.Display;
        l.BackColor = w.BackColor;
        l.ForeColor = w.ForeColor;
        l.LineWidth = std::int16_t(w.LineWidth);
        l.Note = w.Note;
        l.Note_No = std::int16_t(w.Note_No);
        l.SNo = std::int16_t(w.SNo);
    }
}

QString switchText(bool on) {
    return on ? QStringLiteral("√") : QString();
}

QString filterCellText(const Map_Layer_Rec& layer) {
    if (!layer.Filter_Flag)
        return QString();
    for (int j = 0; j < layer.Filter_Count(); ++j)
        if (j < int(layer.Filter_Active.size()) && layer.Filter_Active[size_t(j)] &&
            !layer.Filter_Allowed.value(j).isEmpty())
            return QStringLiteral("设置*");
    return QStringLiteral("设置");
}

std::vector<LayerGridRow> Fill_Layer_Grid(const Map_Layer_Table& table) {
    std::vector<LayerGridRow> rows;
    // Unlike Fill_Layer_List, every layer with a given SNo gets a row, not only the first.
    for (int s = Map_Layer_Count; s >= 1; --s)
        for (int i = 0; i < Map_Layer_Count; ++i) {
            const Map_Layer_Rec& l = table[i];
            if (l.SNo == s)
                rows.push_back({i, l.Name, switchText(l.Display), switchText(l.Note),
                                filterCellText(l)});
        }
    return rows;
}

int layerByName(const Map_Layer_Table& table, const QString& name) {
    for (int i = 0; i < Map_Layer_Count; ++i)
        if (table[i].Name == name)
            return i;
    return -1;
}

void Set_Layer_Switch(Map_Layer_Table& table, const QString& name, bool value, int which) {
    // Acts on the table at once, with no working copy, and on every layer of that name.
    for (Map_Layer_Rec& l : table.Layers)
        if (l.Name == name)
            (which == 1 ? l.Display : l.Note) = value;
}

QString Get_Filter_Text(const Map_Layer_Table& table, const QString& name) {
    const int i = layerByName(table, name);
    if (i < 0)
        return QString();
    const Map_Layer_Rec& l = table[i];
    QStringList parts;
    for (int j = 0; j < l.Filter_Count(); ++j)
        if (j < int(l.Filter_Active.size()) && l.Filter_Active[size_t(j)])
            parts << l.Filter_Field[j] + QLatin1Char(' ') + l.Filter_Allowed.value(j);
    return parts.join(QStringLiteral("；"));
}

} // namespace map
