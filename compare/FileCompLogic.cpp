/*
 * Turns one comparison grid row into the coordinate panel's content without widgets: the title
 * comes from the tab's name column, and the coordinate column is split between the two sides,
 * either as text or as point tables.
 */
#include "compare/FileCompLogic.h"

namespace compare {

int nameColumn(int k) {
    static const int columns[kCompTables] = {1, 4, 4, 2, 2, 2};
    return k >= 0 && k < kCompTables ? columns[k] : 1;
}

int coordLayout(int k) {
    return k == 2 || k == 4 ? 1 : 0;
}

CoordPanel Show_Row_Coords(const CompGrid& grid, int row, int tab, bool sketchMode) {
    CoordPanel p;
    // An out-of-range row yields the default panel: empty title and text, and both boxes checked
    // but disabled.
    if (row < 0 || row >= int(grid.rows.size()))
        return p;
    const CompRow& r = grid.rows[std::size_t(row)];
    const int layout = coordLayout(tab);
    const QString name = r.cells.value(nameColumn(tab));
    // Each marker is three characters long, hence now + 3. For example, "a[现]Lot 5\r\n[原]b" gives
    // the title "Lot 5" once the trailing line breaks are chopped.
    const int now = int(name.indexOf(QStringLiteral("[现]")));
    if (now >= 0) {
        const int from = now + 3;
        const int end = int(name.indexOf(QStringLiteral("[原]"), from));
        QString latest = end < 0 ? name.mid(from) : name.mid(from, end - from);
        while (latest.endsWith(QLatin1Char('\r')) || latest.endsWith(QLatin1Char('\n')))
            latest.chop(1);
        p.title = latest;
    } else {
        p.title = name;
    }
    const QString t = r.cells.value(grid.coordColumn());
    const QString mark = r.cells.value(0);
    const bool changedCoords = r.cells.value(3) == QStringLiteral("变化");
    // The five-character separator divides the two sides, so the second side starts at split + 5.
    // A changed row that lacks it gets no text and empty tables.
    const int split = int(t.indexOf(QStringLiteral("!!!!!")));
    if (!sketchMode) {
        if (changedCoords) {
            if (split >= 0) {
                p.text[0] = Coord_Show_Text(t.left(split), layout);
                p.text[1] = Coord_Show_Text(t.mid(split + 5), layout);
            }
        } else {
            const QString s = Coord_Show_Text(t, layout);
            // In text mode, '-' fills only side 1, '+' only side 0, and a row with neither fills
            // both. Sketch mode below puts any row without '-' on side 0 alone.
            if (mark.contains(QLatin1Char('-')))
                p.text[1] = s;
            else if (mark.contains(QLatin1Char('+')))
                p.text[0] = s;
            else
                p.text = {s, s};
        }
        return p;
    }
    p.tables = {Init_Point_Table({}), Init_Point_Table({})};
    if (changedCoords) {
        if (split >= 0) {
            p.checked = {true, true};
            p.boxesEnabled = true;
            p.tables[0] = Init_Point_Table(Get_Coord_Rows(t.left(split), layout));
            p.tables[1] = Init_Point_Table(Get_Coord_Rows(t.mid(split + 5), layout));
        }
        return p;
    }
    p.boxesEnabled = false;
    if (mark.contains(QLatin1Char('-'))) {
        p.checked = {false, true};
        p.tables[1] = Init_Point_Table(Get_Coord_Rows(t, layout));
    } else {
        p.checked = {true, false};
        p.tables[0] = Init_Point_Table(Get_Coord_Rows(t, layout));
    }
    return p;
}

} // namespace compare
