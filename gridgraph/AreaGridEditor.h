// Cell-by-cell editing of a longitude/latitude grid: the cell editor's
// opening, keys and commit with the value rule, the walk from cell to cell,
// and the block commands (append, insert, delete, cut, copy, paste) shared
// with the grid control. Plain logic: the window mirrors the cells and shows
// its editor widget when told to.
#pragma once

#include "gridgraph/BlockCommands.h"
#include "gridgraph/CellTable.h"

#include <QString>

#include <functional>
#include <optional>

namespace gridgraph::area {

struct AreaGridHooks {
    std::function<void()> changed;         // a cell changed: record modified, SAVE active
    std::function<bool()> dblClickAllowed; // may a double click open the editor
    std::function<void()> editorShown;     // place, show and focus the editor widget
    std::function<void()> editorHidden;
    std::function<void()> focusGrid;
    std::function<void()> focusEditor;
    std::function<void()> gridReloaded; // rows changed wholesale: refresh the widget
    std::function<void(bool)> busy;
    std::function<void(bool)> redraw;
    std::function<QString()> clipboardText;
    std::function<void(const QString&)> setClipboardText;
};

class AreaGridEditor {
public:
    // formKind: the window's Edit_Form_Kind (1 major areas, 2 zoning areas, ...).
    explicit AreaGridEditor(int formKind, AreaGridHooks hooks = {});
    AreaGridEditor(const AreaGridEditor&) = delete;
    AreaGridEditor& operator=(const AreaGridEditor&) = delete;

    void setHooks(AreaGridHooks hooks);
    // The exploration grids' corner rule instead of the zoning grids' one:
    // after two points on one meridian (parallel) the entry row that the
    // cursor advances to gets the latitude (longitude) of the last point.
    void setCornerPrefill(bool on) { m_cornerPrefill = on; }
    // The hooks are read at each call, so a window may fill them in later.
    AreaGridHooks& hooks() { return m_hooks; }

    gridgraph::CellTable& grid() { return m_grid; }
    const gridgraph::CellTable& grid() const { return m_grid; }

    int Point_Rows = 0; // data rows, kept equal to rows()-2
    bool Advance_Cell = false;

    // Sets the grid up (header and entry row) and fills it from a row text.
    void Init_para(const QString& pointText);

    // The cell editor (TxtEdit).
    bool editorVisible() const { return m_editorVisible; }
    const QString& editorText() const { return m_editorText; }
    void setEditorText(const QString& t) {
        m_editorText = t;
        m_editorShowsCell = false;
    }
    // The editor was opened on the cell's own text (not by a typed key) and
    // nothing has been typed since; each opening counts one up.
    bool editorShowsCell() const { return m_editorShowsCell; }
    int editorOpenings() const { return m_editorOpenings; }

    // Grid events.
    void Area_Flex_KeyPress(int keyAscii);
    // A typed character that is not ASCII (an input method's text) opens the
    // editor with that text.
    void Area_Flex_KeyPressText(const QString& typed);
    void Area_Flex_DblClick();
    void Area_Flex_GotFocus();
    // A command of the main window's Edit menu (1 append ... 6 paste).
    void runEditCommand(int cmd);
    void Area_Flex_LeaveCell();
    void Area_Flex_Scroll();
    bool Area_Flex_KeyDown(int keyCode, int shift);
    void Area_Flex_MouseDown(int button);

    // The editor's own keys (Tab 9, Enter 13, Esc 27, Up 38, Down 40; shift 2 = Ctrl).
    void EDIT_CONTROL_KEY(int keyCode, int shift);
    void OPEN_EDIT_CONTROL(int keyAscii);
    // Commits the editor's text into the current cell. False when the text
    // was refused (the editor then stays open with it).
    bool EDIT_FLEX_GRID();

    // Edit menu items of the main window that the right click enables.
    gridgraph::BlockCommands& blockCommands() { return *m_block; }

private:
    void call(const std::function<void()>& f) const {
        if (f)
            f();
    }
    void openEditor(int keyAscii);
    void hideEditor();
    void changed() { call(m_hooks.changed); }
    void takeEntryRow(int r);
    void repeatLatitude(int r);
    void prefillCorner(int r);

    int m_formKind;
    AreaGridHooks m_hooks;
    gridgraph::CellTable m_grid{2, 3};
    std::optional<gridgraph::BlockCommands> m_block;
    bool m_editorVisible = false;
    bool m_cornerPrefill = false;
    QString m_editorText;
    bool m_editorShowsCell = false;
    int m_editorOpenings = 0;
};

} // namespace gridgraph::area
