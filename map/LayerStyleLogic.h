// The layer style dialog and the layer control grid without widgets: a
// working copy of the layers' styles that "确 定" writes back, the drawing
// order as the list shows it, and the grid's rows and switches, which act
// on the layer table at once.
#pragma once

#include "map/core/MapLayers.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace map {

// What the style dialog edits of a layer.
struct Work_Layer {
    QString Name;
    bool Display = true;
    Map_Color BackColor = No_Fill;
    Map_Color ForeColor = 0;
    int LineWidth = 1;
    bool Note = false;
    std::array<QString, 3> Note_Field;
    int Note_No = 1;
    int SNo = 1;
};

class LayerStyleLogic {
public:
    // Fill_Layer_List: copies the layers; the list runs from the layer drawn
    // on top to the one drawn first. Selects the first entry.
    void Fill_Layer_List(const Map_Layer_Table& table);

    const QStringList& listNames() const { return m_list; }
    int selectedRow() const { return m_row; }
    // Index of the first layer of that name, 0 when none has it.
    int Find_Layer_Index(const QString& name) const;
    // The layer list's click: the entry at `row` becomes the current layer.
    void selectRow(int row);
    int current() const { return m_current; }
    const Work_Layer& layer(int i) const { return Work_Layers[size_t(i)]; }
    const Work_Layer& currentLayer() const { return layer(m_current); }

    // The fill swatch's colour: the current layer's fill, or the colour it
    // showed last when the layer has none.
    Map_Color fillSwatch() const { return m_swatch; }
    // The label-field choices (the non-empty captions) and the chosen one.
    QStringList labelFields() const;
    int labelIndex() const { return currentLayer().Note_No - 1; }

    // Edits of the current layer.
    void setDisplay(bool on);
    void setNote(bool on);
    void setFill(bool on);
    void setLineWidth(const QString& text);
    void setLabelField(int position);
    void setForeColor(Map_Color c);
    void setBackColor(Map_Color c);
    // Moves the selected layer up (towards the top of the drawing) or down;
    // false when it is already first or last.
    bool move(bool up);

    // "确 定": the styles, visibility, labels and order back into the table.
    void accept(Map_Layer_Table& table) const;

    std::vector<Work_Layer> Work_Layers;

private:
    QStringList m_list;
    int m_row = -1;
    int m_current = 0;
    Map_Color m_swatch = 0xFFFFFF;
};

// One row of the layer control grid.
struct LayerGridRow {
    int layer; // index into the table
    QString name, visible, note, filter;
};

// The grid's switch text: "√" on, empty off.
QString switchText(bool on);
// The 筛选 cell: empty for a layer without filter, "设置*" while a field is
// in force, else "设置".
QString filterCellText(const Map_Layer_Rec& layer);
// Fill_Layer_Grid: the rows from the layer drawn on top to the one drawn first.
std::vector<LayerGridRow> Fill_Layer_Grid(const Map_Layer_Table& table);
// Index of the first layer of that name, -1 when none has it.
int layerByName(const Map_Layer_Table& table, const QString& name);
// Sets Display (which 1) or Note (any other) of every layer of that name.
void Set_Layer_Switch(Map_Layer_Table& table, const QString& name, bool value, int which);
// The tooltip of a layer's filter: every active field as caption, blank and
// its values, fields separated by "；"; empty when none is active.
QString Get_Filter_Text(const Map_Layer_Table& table, const QString& name);

} // namespace map
