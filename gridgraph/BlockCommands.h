// Block editing of a coordinate grid: append, insert, delete, cut, copy and
// paste through the clipboard text of coordinate blocks. Shared by the mining
// grid of the grid control (six columns) and by the longitude/latitude grids
// of the area windows (three columns); the grid kind picks the paste rules.
#pragma once

#include "gridgraph/CellTable.h"
#include "gridgraph/KeyInput.h"

#include <QString>

#include <functional>

namespace gridgraph {

enum class GridKind {
    Mining, // 序号, 拐点号, X/经度 (起标高), Y/纬度 (止标高), 矿体标识, 性质; ring end "*" in
            // column 1
    Area    // 序号, 经度, 纬度; ring end "-1" (or "0") in column 1 with "0" in column 2
};

// A hook that calls whatever target holds at the time of the call, so that
// a window may fill its hooks in after the commands were made. target must
// outlive the hook.
inline std::function<void()> forwardTo(const std::function<void()>& target) {
    return [&target]() {
        if (target)
            target();
    };
}
template <class R, class... Args>
std::function<R(Args...)> forwardTo(const std::function<R(Args...)>& target) {
    return [&target](Args... args) -> R {
        if (target)
            return target(args...);
        return R();
    };
}

// What the commands need of the window around the grid. Every member may be
// left empty.
struct BlockHooks {
    std::function<bool()> editorOpen;
    std::function<void()> focusEditor;
    std::function<void()> focusGrid;
    std::function<void()> changed;          // the grid changed: mark the record edited
    std::function<void()> enableStatus;     // the mining control recounts its rows
    std::function<void()> openAppendEditor; // open the cell editor on the entry row
    std::function<void(bool)> busy;         // busy mouse pointer on / off
    std::function<void(bool)> redraw;       // grid drawing on / off
    std::function<QString()> clipboardText;
    std::function<void(const QString&)> setClipboardText;
    std::function<void(int startRow)> pasted; // after a paste, with its first row
};

// Layout of pasted lines, decided by the first data line.
enum class PasteLayout {
    None,
    Pair,  // mining: X,Y (point number empty)
    Row,   // mining: number,X,Y or a ring end "*",...
    Area1, // area: lon,lat
    Area2, // area: lon,lat,
    Area3, // area: no,lon,lat
    Area4, // area: no,lon,lat,
    Area5, // area: no,lon,lat,,  (ring ends "*" / "=标高")
    Area6  // area: as 3, ring ends allowed, line holds "="
};

// The clipboard text of a block: one line per row, cells joined by ",",
// an empty cell as one blank, every line ended by CR LF.
QString blockClipText(const CellTable& t, int r1, int r2, int c1, int c2);

// Checks and removes an optional "STACOL=" header line. Returns false when
// the header has the wrong shape (the text is then left as it was).
bool stripClipHeader(QString& text);

PasteLayout pasteLayout(GridKind kind, const QString& firstLine);

// Fills row r of the grid from one pasted line (already cut at its LF).
void fillPastedRow(GridKind kind, PasteLayout layout, const QString& line, CellTable& t, int r);

class BlockCommands {
public:
    // dataRows is the window's count of data rows (Row_Count / Point_Rows),
    // kept equal to rows()-2 by every command.
    BlockCommands(GridKind kind, CellTable& table, int& dataRows, BlockHooks hooks);

    // Key dispatch of the grid; returns true when the key was a command key.
    bool keyDown(int keyCode, int shift);
    // Popup items: 0 append, 1 insert, 2 delete, 3 separator, 4 cut, 5 copy, 6 paste.
    void popupItem(int index);
    // The main window's Edit menu commands: 1 append, 2 insert, 3 delete,
    // 4 cut, 5 copy, 6 paste; anything else does nothing.
    void runEditCommand(int cmd);
    // Enabled state of the popup items 2, 4, 5 (selection larger than one
    // cell) and 6 (clipboard not empty).
    bool popupEnabled(int index) const;

    void append();
    bool insertRow();
    bool copyBlock();
    bool deleteBlock();
    bool cutBlock(); // copy, then delete only when the copy ran
    bool paste();

private:
    bool editorOpen() const { return m_hooks.editorOpen && m_hooks.editorOpen(); }
    void call(const std::function<void()>& f) const {
        if (f)
            f();
    }
    void removeRows(int r1, int r2); // moves the rows below up, keeps the entry row empty

    GridKind m_kind;
    CellTable& m_t;
    int& m_dataRows;
    BlockHooks m_hooks;
};

} // namespace gridgraph
