/*
 * Implements the block commands of the Area and Mining grids on a CellTable with a header row 0
 * and an entry row after the data rows, plus the clipboard text format they use. keyDown is the
 * one dispatcher: Ctrl keys, Delete and Shift+Insert map to append, insert, delete, cut, copy and
 * paste, and popupItem and runEditCommand reach it by replaying those keys. Paste chooses a layout
 * from the first clipboard line, fills a scratch table, checks every cell with the coordinate
 * value rule, and only then moves the grid's rows. The window is reached only through BlockHooks.
 */
#include "gridgraph/BlockCommands.h"

#include "common/Runtime.h"
#include "gridgraph/CoordValue.h"
#include "gridgraph/MineCoordText.h"
#include "platform/ui/MessageBox.h"

#include <QStringList>

#include <algorithm>

namespace gridgraph {

namespace {

using platform::ui::Icon;

void refuse(const QString& text, Icon icon = Icon::Critical) {
    platform::ui::msgBox(text, icon, QStringLiteral("错误"));
}

int commas(const QString& s) {
    return static_cast<int>(s.count(QLatin1Char(',')));
}

// A negative maxCount removes every trailing comma; each removal trims again, so "1,2, ," becomes
// "1,2".
QString dropTrailingCommas(QString t, int maxCount = -1) {
    int removed = 0;
    while (t.endsWith(QLatin1Char(',')) && (maxCount < 0 || removed < maxCount)) {
        t.chop(1);
        t = common::Trim(t);
        ++removed;
    }
    return t;
}

// The part of a line after its first "," (the whole line when there is none).
QString dropFirstValue(const QString& t) {
    const auto p = t.indexOf(QLatin1Char(','));
    return p < 0 ? t : t.mid(p + 1);
}

// Pair: one comma splits into columns 2 and 3, other text goes whole into column 2. Row: only the
// text after an '=' is used; a line starting with '*' or holding 标高 gets "*" in column 1 and up to
// four following values from column 2 on; otherwise exactly two commas fill columns 1 to 3, and
// any other line leaves the row blank.
void fillMining(PasteLayout layout, QString t, CellTable& g, int r) {
    t = common::Trim(t);
    if (layout == PasteLayout::Pair) {
        t = dropTrailingCommas(t);
        if (commas(t) == 1) {
            const auto p = t.indexOf(QLatin1Char(','));
            g.setText(r, 2, common::Trim(t.left(p)));
            g.setText(r, 3, common::Trim(t.mid(p + 1)));
        } else {
            g.setText(r, 2, t);
        }
        return;
    }
    if (layout != PasteLayout::Row)
        return;
    if (const auto eq = t.indexOf(QLatin1Char('=')); eq >= 0)
        t = common::Trim(t.mid(eq + 1));
    t = dropTrailingCommas(t);
    if (t.startsWith(QLatin1Char('*')) || t.contains(QStringLiteral("标高"))) {
        g.setText(r, 1, QStringLiteral("*"));
        // A marker standing alone carries no trailer values.
        if (!t.contains(QLatin1Char(',')))
            return;
        const QStringList values = dropFirstValue(t).split(QLatin1Char(','));
        for (int i = 0; i < 4 && i < values.size(); ++i)
            g.setText(r, 2 + i, common::Trim(values[i]));
        return;
    }
    if (commas(t) == 2) {
        const QStringList v = t.split(QLatin1Char(','));
        for (int i = 0; i < 3; ++i)
            g.setText(r, 1 + i, common::Trim(v[i]));
    }
}

void fillArea(PasteLayout layout, QString t, CellTable& g, int r) {
    t = common::Trim(t);
    // Exactly one comma splits into columns 1 and 2; any other text goes whole into column 1,
    // where the later value check judges it.
    auto place = [&](const QString& s) {
        if (commas(s) == 1) {
            const auto p = s.indexOf(QLatin1Char(','));
            g.setText(r, 1, common::Trim(s.left(p)));
            g.setText(r, 2, common::Trim(s.mid(p + 1)));
        } else {
            g.setText(r, 1, s);
        }
    };
    auto removeOneComma = [](QString s) {
        if (s.endsWith(QLatin1Char(',')))
            s.chop(1);
        return s;
    };
    // A ring-end line, starting with '*' or holding =标高, is written as -1 and 0 instead of its
    // values.
    auto ringEnd = [&]() {
        if (t.startsWith(QLatin1Char('*')) || t.contains(QStringLiteral("=标高"))) {
            g.setText(r, 1, QStringLiteral("-1"));
            g.setText(r, 2, QStringLiteral("0"));
            return true;
        }
        return false;
    };
    switch (layout) {
    case PasteLayout::Area1:
        place(t);
        break;
    case PasteLayout::Area2:
        place(removeOneComma(t));
        break;
    case PasteLayout::Area3:
        // Example: "1,112.5,38.2" has two commas, so its first value is dropped and 112.5 and 38.2
        // fill columns 1 and 2.
        place(commas(t) == 2 ? dropFirstValue(t) : t);
        break;
    case PasteLayout::Area4: {
        QString s = removeOneComma(t);
        place(commas(s) == 2 ? dropFirstValue(s) : s);
        break;
    }
    case PasteLayout::Area5: {
        if (ringEnd())
            break;
        QString s = dropTrailingCommas(t, 3);
        place(commas(s) == 2 ? dropFirstValue(s) : s);
        break;
    }
    case PasteLayout::Area6:
        if (!ringEnd())
            place(commas(t) == 2 ? dropFirstValue(t) : t);
        break;
    default:
        break;
    }
}

// What the value rule says of a pasted cell of column c, and the axis it
// was read on.
std::pair<CoordFault, CoordAxis> pastedCellFault(GridKind kind, const QString& text, int c) {
    if (kind == GridKind::Area) {
        const CoordAxis axis = c == 1 ? CoordAxis::Longitude : CoordAxis::Latitude;
        return {coordFault(text, axis), axis};
    }
    // Mining grid: point number and ore-body mark are texts; the
    // coordinates (elevations on a ring-end row) and the kind are numbers.
    if (c == col::PointNo || c == col::Mark)
        return {textCellFault(text), CoordAxis::Any};
    return {coordFault(text), CoordAxis::Any};
}

} // namespace

// Cells are comma-separated and rows end in CRLF; an empty cell is written as one space. Example:
// cells "3" and "" give "3, \r\n".
QString blockClipText(const CellTable& t, int r1, int r2, int c1, int c2) {
    QString out;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            const QString cell = t.text(r, c);
            out += cell.isEmpty() ? QStringLiteral(" ") : cell;
            if (c < c2)
                out += QLatin1Char(',');
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

// A first line without "STACOL=" is no header and the text is kept whole. A header needs two
// name=value; pairs, each ';' after its '=', or the paste is refused; a valid header line is
// removed.
bool stripClipHeader(QString& text) {
    const auto lf = text.indexOf(QLatin1Char('\n'));
    const QString first = lf < 0 ? text : text.left(lf);
    if (!first.contains(QStringLiteral("STACOL=")))
        return true;
    // name=value; twice; the values are not used.
    const auto e = first.indexOf(QLatin1Char('='));
    const auto f = first.indexOf(QLatin1Char(';'));
    if (f < 0 || f <= e)
        return false;
    const QString rest = first.mid(f + 1);
    const auto e2 = rest.indexOf(QLatin1Char('='));
    const auto f2 = rest.indexOf(QLatin1Char(';'));
    if (f2 < 0 || f2 <= e2)
        return false;
    text = lf < 0 ? QString() : text.mid(lf + 1);
    return true;
}

// Area: one comma is Area1; two with a trailing comma Area2, else Area6 with an '=' or Area3
// without; three Area4; four Area5. Mining: one comma, or two with a trailing one, is Pair; two to
// four is Row. Anything else is None, which fills nothing.
PasteLayout pasteLayout(GridKind kind, const QString& firstLine) {
    const int n = commas(firstLine);
    const bool trailing = common::Trim(firstLine).endsWith(QLatin1Char(','));
    if (kind == GridKind::Mining) {
        if (n == 1 || (n == 2 && trailing))
            return PasteLayout::Pair;
        if (n >= 2 && n <= 4)
            return PasteLayout::Row;
        return PasteLayout::None;
    }
    switch (n) {
    case 1:
        return PasteLayout::Area1;
    case 2:
        if (trailing)
            return PasteLayout::Area2;
        return firstLine.contains(QLatin1Char('=')) ? PasteLayout::Area6 : PasteLayout::Area3;
    case 3:
        return PasteLayout::Area4;
    case 4:
        return PasteLayout::Area5;
    default:
        return PasteLayout::None;
    }
}

void fillPastedRow(GridKind kind, PasteLayout layout, const QString& line, CellTable& t, int r) {
    if (kind == GridKind::Mining)
        fillMining(layout, line, t, r);
    else
        fillArea(layout, line, t, r);
}

BlockCommands::BlockCommands(GridKind kind, CellTable& table, int& dataRows, BlockHooks hooks)
    : m_kind(kind), m_t(table), m_dataRows(dataRows), m_hooks(std::move(hooks)) {}

bool BlockCommands::keyDown(int keyCode, int shift) {
    using namespace keys;
    const bool ctrl = shift == CtrlBit;
    // The return value says whether the key was consumed; other Ctrl keys return false.
    if (ctrl) {
        switch (keyCode) {
        case A:
            append();
            return true;
        case N:
            insertRow();
            return true;
        case Y:
            deleteBlock();
            return true;
        case X:
            cutBlock();
            return true;
        case C:
        case Insert:
            // A copy lets the host recount the rows; the copy half of a cut does not.
            if (copyBlock() && m_kind == GridKind::Mining)
                call(m_hooks.enableStatus);
            return true;
        case V:
            paste();
            return true;
        default:
            // Any other Ctrl key only lets the host recount the rows.
            if (m_kind == GridKind::Mining)
                call(m_hooks.enableStatus);
            return false;
        }
    }
    if (keyCode == Delete) {
        deleteBlock();
        return true;
    }
    if (keyCode == Insert && shift == ShiftBit) {
        paste();
        return true;
    }
    return false;
}

// Menu indexes replay keys, so menu and keyboard share one path; index 3 and unknown indexes do
// nothing.
void BlockCommands::popupItem(int index) {
    using namespace keys;
    switch (index) {
    case 0:
        keyDown(A, CtrlBit);
        break;
    case 1:
        keyDown(N, CtrlBit);
        break;
    case 2:
        keyDown(Y, CtrlBit);
        break;
    case 4: // cut from the menu: two keys, the delete runs after a refused copy too
        keyDown(Insert, CtrlBit);
        keyDown(Y, CtrlBit);
        break;
    case 5:
        keyDown(Insert, CtrlBit);
        break;
    case 6:
        keyDown(V, CtrlBit);
        break;
    default:
        break;
    }
}

void BlockCommands::runEditCommand(int cmd) {
    // Commands 1 to 3 map to indexes 0 to 2 and 4 to 6 to the same indexes, skipping index 3;
    // command 4 is the cut.
    if (cmd >= 1 && cmd <= 3)
        popupItem(cmd - 1);
    else if (cmd >= 4 && cmd <= 6)
        popupItem(cmd);
}

// Delete, cut and copy need more than one selected cell; paste needs clipboard text that is not
// blank.
bool BlockCommands::popupEnabled(int index) const {
    switch (index) {
    case 2:
    case 4:
    case 5:
        return !m_t.singleCell();
    case 6:
        return m_hooks.clipboardText && !common::Trim(m_hooks.clipboardText()).isEmpty();
    default:
        return true;
    }
}

void BlockCommands::append() {
    // The entry row's index is the data row count plus one; the openAppendEditor hook does the
    // rest.
    m_t.setCurrent(m_dataRows + 1, 1);
    call(m_hooks.openAppendEditor);
    if (m_kind == GridKind::Mining)
        call(m_hooks.enableStatus);
}

bool BlockCommands::insertRow() {
    if (editorOpen()) {
        refuse(QStringLiteral("编辑状态不能执行插入操作..."));
        call(m_hooks.focusEditor);
        return false;
    }
    const int row = m_t.row();
    // Refused when the selection spans more than one row or the cursor is on the entry row.
    if (m_t.rowSel() != row || row > m_dataRows) {
        refuse(row > m_dataRows ? QStringLiteral("该位置不能插入记录...")
                                : QStringLiteral("不能选定多行执行插入操作..."));
        call(m_hooks.focusGrid);
        return false;
    }
    const int col = m_t.col();
    if (m_hooks.busy)
        m_hooks.busy(true);
    ++m_dataRows;
    m_t.setRows(m_t.rows() + 1);
    // Rows are copied bottom-up, so none is overwritten before it moves. Example: rows 1..3 data
    // and 4 entry; inserting at 2 grows to 6 rows, copies 3 to 4 and 2 to 3, clears row 2, and row
    // 5 is the new entry row.
    for (int i = m_t.rows() - 2; i >= row + 1; --i)
        m_t.copyRow(i - 1, i);
    m_t.clearRow(row);
    m_t.numberRows();
    m_t.setSelection(row, col, row, col);
    if (m_hooks.busy)
        m_hooks.busy(false);
    call(m_hooks.changed);
    if (m_kind == GridKind::Mining)
        call(m_hooks.enableStatus);
    return true;
}

bool BlockCommands::copyBlock() {
    if (editorOpen()) {
        refuse(QStringLiteral("编辑状态不能执行拷贝操作..."));
        call(m_hooks.focusEditor);
        return false;
    }
    // A selection lying only on the entry row has no data to copy; a block reaching the entry row
    // stops one row above it.
    if (m_t.row() == m_t.entryRow() && m_t.rowSel() == m_t.entryRow()) {
        refuse(QStringLiteral("块操作中不能是无效记录行..."));
        return false;
    }
    int r2 = m_t.bottom();
    if (r2 == m_t.entryRow())
        --r2;
    const QString text = blockClipText(m_t, m_t.top(), r2, m_t.left(), m_t.right());
    if (m_hooks.setClipboardText)
        m_hooks.setClipboardText(text);
    call(m_hooks.focusGrid);
    return true;
}

bool BlockCommands::cutBlock() {
    // The delete runs only after a successful copy, unlike the menu's cut.
    if (!copyBlock())
        return false;
    return deleteBlock();
}

// Rows below the block move up over it, the table shrinks by the block's size and the new entry
// row is cleared. The cursor goes to r1, or, when the block ended at the last data row, to the row
// above it but never above row 1; deleting all of rows 1..3 leaves it on row 1.
void BlockCommands::removeRows(int r1, int r2) {
    const int n = r2 - r1 + 1;
    const int last = m_t.lastDataRow();
    int current;
    if (r2 != last) {
        for (int i = r2 + 1; i <= last; ++i)
            m_t.copyRow(i, r1 + (i - r2 - 1));
        current = r1;
    } else {
        current = r1 - 1 == 0 ? 1 : r1 - 1;
    }
    m_t.setRows(m_t.rows() - n);
    m_t.clearRow(m_t.entryRow(), 0);
    m_t.setCurrent(current, 1);
}

bool BlockCommands::deleteBlock() {
    if (editorOpen()) {
        refuse(QStringLiteral("编辑状态不能执行删除操作..."));
        call(m_hooks.focusEditor);
        return false;
    }
    if (m_t.row() == m_t.entryRow() && m_t.rowSel() == m_t.entryRow()) {
        refuse(QStringLiteral("删除记录中不能是无效记录行..."));
        call(m_hooks.focusGrid);
        return false;
    }
    // Only whole data rows are deleted.
    if (std::abs(m_t.col() - m_t.colSel()) != m_t.cols() - 2)
        return false;
    const int r1 = m_t.top();
    int r2 = m_t.bottom();
    if (r2 == m_t.entryRow())
        --r2;
    const int n = r2 - r1 + 1;
    if (n <= 0)
        return false;
    // The question names the row count and whether the block runs up or down, read from the cursor
    // row against the selection's other end.
    const QString question =
        n == 1 ? QStringLiteral("确认删除当前记录行的数据！")
               : QStringLiteral("确认删除从当前记录行以") +
                     (m_t.row() > m_t.rowSel() ? QStringLiteral("上") : QStringLiteral("下")) +
                     QString::number(n) + QStringLiteral("行数据！");
    if (platform::ui::msgBox(question, Icon::Question, QStringLiteral("警告"),
                             platform::ui::Buttons::YesNo) != platform::ui::Answer::Yes) {
        call(m_hooks.focusGrid);
        return false;
    }
    if (m_hooks.busy)
        m_hooks.busy(true);
    removeRows(r1, r2);
    if (m_hooks.busy)
        m_hooks.busy(false);
    m_dataRows = m_t.rows() - 2;
    call(m_hooks.changed);
    call(m_hooks.focusGrid);
    if (m_kind == GridKind::Mining)
        call(m_hooks.enableStatus);
    return true;
}

bool BlockCommands::paste() {
    if (editorOpen()) {
        refuse(QStringLiteral("编辑状态不能执行粘贴操作..."));
        call(m_hooks.focusEditor);
        return false;
    }
    QString text = common::Trim(m_hooks.clipboardText ? m_hooks.clipboardText() : QString());
    if (text.isEmpty()) {
        refuse(QStringLiteral("没有定义可粘贴的数据..."));
        return false;
    }
    // The line loop takes only newline-terminated lines, so a final newline lets it read the last
    // line too.
    if (!text.endsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1Char('\r')))
        text += QLatin1Char('\n');
    if (m_kind == GridKind::Area && !text.contains(QLatin1Char('\n')))
        return false;
    if (!stripClipHeader(text)) {
        refuse(QStringLiteral("剪切板中数据不符合要求..."), Icon::Warning);
        if (m_hooks.redraw)
            m_hooks.redraw(true);
        return false;
    }
    // The rows are read into a scratch table first, so that a pasted value
    // the grid refuses leaves the grid as it was, and are then put in with
    // one move of the rows below, however many there are.
    std::vector<QString> lines;
    PasteLayout layout = PasteLayout::None;
    // Reading stops at the first line without a comma; the layout comes from the first line only
    // and is used for every row.
    for (qsizetype pos = 0;;) {
        const auto lf = text.indexOf(QLatin1Char('\n'), pos);
        if (lf < 0)
            break;
        QString line = text.mid(pos, lf - pos);
        pos = lf + 1;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (lines.empty() && layout == PasteLayout::None)
            layout = pasteLayout(m_kind, line);
        if (!line.contains(QLatin1Char(',')))
            break;
        lines.push_back(std::move(line));
    }
    const int n = static_cast<int>(lines.size());
    CellTable rows(n, m_t.cols());
    for (int i = 0; i < n; ++i)
        fillPastedRow(m_kind, layout, lines[i], rows, i);

    // With a multi-cell selection the pasted rows replace its data rows (the entry row excluded)
    // and go in at its top; otherwise they go in at the current row.
    const bool replace = !m_t.singleCell();
    const int r1 = m_t.top();
    int r2 = m_t.bottom();
    if (r2 == m_t.entryRow())
        --r2;
    const int start = replace && r1 <= r2 ? r1 : m_t.row();
    // One value rule for both grids: what typing would refuse is not pasted.
    for (int i = 0; i < n; ++i)
        for (int c = 1; c < rows.cols(); ++c) {
            const auto [fault, axis] = pastedCellFault(m_kind, rows.text(i, c), c);
            if (fault != CoordFault::None) {
                refuse(coordRefusal(start + i, fault, CoordAction::Pasted, axis), Icon::Warning);
                if (m_hooks.redraw)
                    m_hooks.redraw(true);
                call(m_hooks.focusGrid);
                return false;
            }
        }

    // Redraw is off during the row moves and back on after; each refusal above also turns it back
    // on.
    if (m_hooks.redraw)
        m_hooks.redraw(false);
    if (m_hooks.busy)
        m_hooks.busy(true);

    // A selected block is replaced by the pasted rows.
    if (replace && r1 <= r2) {
        removeRows(r1, r2);
        m_t.setCurrent(r1, 1);
        m_dataRows -= r2 - r1 + 1;
    }

    m_dataRows += n;
    // Example: 2 rows pasted at row 4 open rows 4 and 5, filled from scratch rows 0 and 1, column
    // 1 on.
    m_t.insertRows(start, n);
    for (int i = 0; i < n; ++i)
        for (int c = 1; c < m_t.cols(); ++c)
            m_t.setText(start + i, c, rows.text(i, c));

    m_t.setCurrent(start, m_t.col());
    if (m_hooks.busy)
        m_hooks.busy(false);
    m_t.numberRows();
    m_t.setText(m_t.entryRow(), 0, QString());
    if (m_hooks.redraw)
        m_hooks.redraw(true);
    // The count is taken from the table's size, overriding the adjustments above.
    m_dataRows = m_t.rows() - 2;
    call(m_hooks.changed);
    // The hook receives the first pasted row.
    if (m_hooks.pasted)
        m_hooks.pasted(start);
    if (m_kind == GridKind::Mining)
        call(m_hooks.enableStatus);
    return true;
}

} // namespace gridgraph
