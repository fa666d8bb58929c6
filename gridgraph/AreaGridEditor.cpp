/*
 * Keeps the cell editor's state (visible flag, text, opening count) in plain fields and reaches
 * the window only through the AreaGridHooks, each called only when set. Keys and clicks open the
 * editor through OPEN_EDIT_CONTROL. Leaving the cell, Enter, Tab or the arrows commit it through
 * EDIT_FLEX_GRID, which checks the text with the coordinate value rule, grows the grid when the
 * entry row is filled, and may advance and reopen the editor on the next cell. Block commands go
 * to a BlockCommands built over the same CellTable and Point_Rows.
 */
#include "gridgraph/AreaGridEditor.h"

#include "common/AppState.h"
#include "common/Runtime.h"
#include "gridgraph/AreaCoordText.h"
#include "gridgraph/CoordValue.h"
#include "platform/ui/MessageBox.h"

namespace gridgraph::area {

// setHooks must come first: it creates m_block, and Init_para already calls the gridReloaded hook.
AreaGridEditor::AreaGridEditor(int formKind, AreaGridHooks hooks) : m_formKind(formKind) {
    setHooks(std::move(hooks));
    Init_para(QString());
}

void AreaGridEditor::setHooks(AreaGridHooks hooks) {
    m_hooks = std::move(hooks);
    gridgraph::BlockHooks b;
    b.editorOpen = [this]() { return m_editorVisible; };
    b.focusEditor = gridgraph::forwardTo(m_hooks.focusEditor);
    b.focusGrid = gridgraph::forwardTo(m_hooks.focusGrid);
    b.changed = [this]() {
        call(m_hooks.gridReloaded);
        changed();
    };
    // The append opens the editor without touching Advance_Cell.
    b.openAppendEditor = [this]() {
        call(m_hooks.gridReloaded);
        OPEN_EDIT_CONTROL(32);
    };
    b.busy = gridgraph::forwardTo(m_hooks.busy);
    b.redraw = gridgraph::forwardTo(m_hooks.redraw);
    b.clipboardText = gridgraph::forwardTo(m_hooks.clipboardText);
    b.setClipboardText = gridgraph::forwardTo(m_hooks.setClipboardText);
    // Rebuilt at each setHooks call; m_grid and Point_Rows are handed to it as reference
    // parameters, so its row moves act on this editor's own grid and count.
    m_block.emplace(gridgraph::GridKind::Area, m_grid, Point_Rows, std::move(b));
}

void AreaGridEditor::Init_para(const QString& pointText) {
    // Any open editor is dropped without a commit, since the cells it was on are about to be
    // replaced.
    hideEditor();
    Point_Rows = area::Init_para(m_grid, pointText);
    m_grid.setCurrent(0, 1);
    call(m_hooks.gridReloaded);
}

void AreaGridEditor::openEditor(int keyAscii) {
    Advance_Cell = false;
    OPEN_EDIT_CONTROL(keyAscii);
}

// Codes above 32 and negative codes are typed characters: the editor starts with that one
// character and editorShowsCell is false. Codes 0 to 32 open it on the cell's own text. Example:
// typing '5' (53) gives editor text "5"; Enter (13) or the double click's 32 gives the cell's
// text.
void AreaGridEditor::OPEN_EDIT_CONTROL(int k) {
    if (k < 0 || k > 32)
        m_editorText = QString(QChar(k < 0 ? 0xFFFD : k));
    else
        m_editorText = m_grid.text(m_grid.row(), m_grid.col());
    m_editorShowsCell = !(k < 0 || k > 32);
    ++m_editorOpenings;
    m_editorVisible = true;
    call(m_hooks.editorShown);
}

void AreaGridEditor::hideEditor() {
    if (!m_editorVisible)
        return;
    m_editorVisible = false;
    call(m_hooks.editorHidden);
}

void AreaGridEditor::Area_Flex_KeyPress(int keyAscii) {
    if (keyAscii > 32 || keyAscii < 0 || keyAscii == 13)
        openEditor(keyAscii);
}

void AreaGridEditor::Area_Flex_KeyPressText(const QString& typed) {
    if (typed.isEmpty())
        return;
    // A single ASCII character takes the key-code path; only longer or non-ASCII text is put into
    // the editor as it stands.
    if (typed.size() == 1 && typed[0].unicode() < 128) {
        Area_Flex_KeyPress(typed[0].unicode());
        return;
    }
    Advance_Cell = false;
    m_editorText = typed;
    m_editorShowsCell = false;
    ++m_editorOpenings;
    m_editorVisible = true;
    call(m_hooks.editorShown);
}

void AreaGridEditor::Area_Flex_DblClick() {
    if (m_hooks.dblClickAllowed && !m_hooks.dblClickAllowed())
        return;
    openEditor(32);
}

void AreaGridEditor::EDIT_CONTROL_KEY(int keyCode, int shift) {
    Advance_Cell = false;
    switch (keyCode) {
    case 9:
    // Tab and Enter commit with Advance_Cell set, so a good value moves the cursor on and reopens
    // the editor on the next cell.
    case 13:
        Advance_Cell = true;
        call(m_hooks.focusGrid);
        Area_Flex_GotFocus();
        break;
    case 27:
        hideEditor();
        call(m_hooks.focusGrid);
        break;
    case 38:
    case 40: {
        call(m_hooks.focusGrid);
        // A refused value stops the move and leaves the editor open on the refused text.
        if (!EDIT_FLEX_GRID())
            return;
        const bool ctrl = shift == 2;
        const int r = m_grid.row(), c = m_grid.col();
        if (!ctrl) {
            // Without Ctrl, Up and Down move between row 1 and the entry row (rows()-1) and leave
            // the editor closed. With Ctrl they move one column left or right within 1..cols()-1
            // and reopen the editor there.
            if (keyCode == 38 && r > 1)
                m_grid.setCurrent(r - 1, c);
            else if (keyCode == 40 && r < m_grid.rows() - 1)
                m_grid.setCurrent(r + 1, c);
            call(m_hooks.gridReloaded);
            return;
        }
        if (keyCode == 38 && c > 1)
            m_grid.setCurrent(r, c - 1);
        else if (keyCode == 40 && c < m_grid.cols() - 1)
            m_grid.setCurrent(r, c + 1);
        call(m_hooks.gridReloaded);
        Area_Flex_DblClick();
        break;
    }
    default:
        break;
    }
}

void AreaGridEditor::takeEntryRow(int r) {
    m_grid.setRows(m_grid.rows() + 1);
    ++Point_Rows;
    m_grid.setText(r, kColNo, QString::number(r));
    changed();
}

// The zoning grids: the same point twice in a row offers its latitude again.
void AreaGridEditor::repeatLatitude(int r) {
    auto lonOf = [&](int row) { return m_grid.text(row, kColLon); };
    auto latOf = [&](int row) { return m_grid.text(row, kColLat); };
    // Example: rows 3 and 4 both hold longitude 112.5 and latitude 38.2, so entry row 5 gets
    // latitude 38.2 and becomes a data row.
    if (lonOf(r - 1) == lonOf(r - 2) && common::Val(lonOf(r - 1)) > 0 &&
        latOf(r - 1) == latOf(r - 2) && common::Val(latOf(r - 1)) > 0 &&
        common::Val(latOf(r - 2)) > 0) {
        m_grid.setText(r, kColLat, latOf(r - 1));
        takeEntryRow(r);
    }
}

// The exploration grids: boundaries run along meridians and parallels, so
// after two points on one meridian the next corner keeps the latitude, and
// after two on one parallel it keeps the longitude.
void AreaGridEditor::prefillCorner(int r) {
    const int p = r - 1, q = r - 2;
    auto positive = [&](int row, int col) { return common::Val(m_grid.text(row, col)) > 0; };
    auto along = [&](int same, int other) {
        return positive(p, same) && m_grid.text(p, same) == m_grid.text(q, same) &&
               positive(p, other) && positive(q, other) &&
               m_grid.text(p, other) != m_grid.text(q, other);
    };
    // Example: the last two points have longitude 110 and latitudes 30 and 31, so the first pair
    // matches and row r takes latitude 31. Only the first matching pair is applied.
    for (const auto& [same, other] : {std::pair{kColLon, kColLat}, std::pair{kColLat, kColLon}}) {
        if (!along(same, other))
            continue;
        m_grid.setText(r, other, m_grid.text(p, other));
        takeEntryRow(r);
        return;
    }
}

bool AreaGridEditor::EDIT_FLEX_GRID() {
    if (!m_editorVisible)
        return true;
    const QString s = common::Trim(m_editorText);
    const int r = m_grid.row();
    const int c = m_grid.col();
    const QString old = m_grid.text(r, c);
    const auto axis = c == kColLat ? gridgraph::CoordAxis::Latitude : gridgraph::CoordAxis::Longitude;
    // The message names the row and the value rule's reason; no move follows, and focus goes back
    // to the editor, which keeps the text.
    auto refuse = [&]() {
        Advance_Cell = false;
        platform::ui::msgBox(gridgraph::coordRefusal(r, gridgraph::coordFault(s, axis),
                                                     gridgraph::CoordAction::Typed, axis),
                             platform::ui::Icon::Warning, QStringLiteral("错误"));
        call(m_hooks.focusEditor);
        return false;
    };
    // On the entry row, an empty or unchanged text just closes the editor; a good value makes it a
    // data row, adding a new entry row below when it was the last row.
    if (r == Point_Rows + 1) {
        if (s.isEmpty() || s == old) {
            Advance_Cell = false;
            hideEditor();
            return true;
        }
        const auto v = gridgraph::coordCellValue(s, nullptr, axis);
        if (!v)
            return refuse();
        if (r == m_grid.rows() - 1)
            m_grid.setRows(m_grid.rows() + 1);
        ++Point_Rows;
        m_grid.setText(r, c, *v);
        m_grid.setText(r, kColNo, QString::number(r));
        changed();
    } else if (s != old) {
        const auto v = gridgraph::coordCellValue(s, nullptr, axis);
        if (!v)
            return refuse();
        m_grid.setText(r, c, *v);
        changed();
    }
    hideEditor();
    if (!Advance_Cell) {
        call(m_hooks.gridReloaded);
        return true;
    }
    // Advancing goes from column 1 to column 2 on the same row, and from any other column to
    // column 1 of the next row.
    if (c == 1)
        m_grid.setCurrent(r, 2);
    else
        m_grid.setCurrent(r + 1, 1);

    const int cr = m_grid.row();
    // The corner rules run only when the cursor has reached an empty entry row with at least two
    // data rows above it.
    if (cr > 2 && cr == m_grid.rows() - 1 && m_grid.text(cr, kColLon).isEmpty() &&
        m_grid.text(cr, kColLat).isEmpty()) {
        if (m_cornerPrefill)
            prefillCorner(cr);
        else
            repeatLatitude(cr);
    }
    call(m_hooks.gridReloaded);
    Area_Flex_DblClick();
    Advance_Cell = false;
    return true;
}

void AreaGridEditor::Area_Flex_GotFocus() {
    EDIT_FLEX_GRID();
}

void AreaGridEditor::runEditCommand(int cmd) {
    m_block->runEditCommand(cmd);
    call(m_hooks.gridReloaded);
}

void AreaGridEditor::Area_Flex_LeaveCell() {
    EDIT_FLEX_GRID();
}

void AreaGridEditor::Area_Flex_Scroll() {
    // Scrolling closes the editor without a commit.
    if (!m_editorVisible)
        return;
    hideEditor();
    call(m_hooks.focusGrid);
}

bool AreaGridEditor::Area_Flex_KeyDown(int keyCode, int shift) {
    const bool done = m_block->keyDown(keyCode, shift);
    if (done)
        call(m_hooks.gridReloaded);
    return done;
}

void AreaGridEditor::Area_Flex_MouseDown(int button) {
    // Only the right button (2) counts: it records this window's form kind in the application
    // state.
    if (button != 2)
        return;
    common::App().Edit_Form_Kind = m_formKind;
}

} // namespace gridgraph::area
