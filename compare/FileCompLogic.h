// What the comparison window decides without widgets: the tab table (name
// column, coordinate layout) and the coordinate panel's content for a row.
#pragma once

#include "compare/CompareEngine.h"
#include "compare/CoordSketch.h"

#include <QString>

#include <array>

namespace compare {

// Grid column holding the item's name for tab k (0 to 5).
int nameColumn(int k);
// Coordinate layout of tab k: 1 for the mining rights' tabs, else 0.
int coordLayout(int k);

// The coordinate panel for one row (Show_Row_Coords).
struct CoordPanel {
    QString title;
    // Text mode: the latest and the earlier side's lines.
    std::array<QString, 2> text;
    // Sketch mode: the point tables and the side boxes.
    std::array<PointTable, 2> tables;
    std::array<bool, 2> checked{true, true};
    bool boxesEnabled = false;
};

CoordPanel Show_Row_Coords(const CompGrid& grid, int row, int tab, bool sketchMode);

} // namespace compare
