/*
 * Qt view of the boundary-coordinate grid held by AreaGridEditor: a three-column table (sequence,
 * longitude, latitude) plus a line edit that floats over the cell being edited. The logic owns the
 * data, cursor, selection and editor state. The widget forwards keys, clicks, focus changes and
 * scrolls to it, and the hooks set in the constructor make it call refresh whenever the logic
 * reports a change. Logic rows start at 1 and table rows at 0, so every crossing between them adds
 * or subtracts one. m_refreshing keeps the table's own signals from sending refresh-made changes
 * back into the logic.
 */
#include "records/areas/coords/AreaFlex.h"

#include "gridgraph/BlockCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace records::areas {

namespace {

// Heights are in pixels; the comments give the same heights in twips, at about 15 twips per pixel.
constexpr int kRowHeight = 20;    // 300 twips
constexpr int kHeaderHeight = 23; // 340 twips

} // namespace

// ---------------------------------------------------------------- editor

AreaFlexEditor::AreaFlexEditor(AreaFlex* grid) : QLineEdit(grid->viewport()), m_grid(grid) {
    setObjectName(QStringLiteral("TxtEdit"));
    hide();
    // User edits copy the text into the logic as they happen. refresh sets the text with setText,
    // which does not emit textEdited, so it does not echo back.
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& t) { m_grid->logic().setEditorText(t); });
}

// Tab, Enter, Escape, Up and Down go to the logic as the key codes 9, 13, 27, 38 and 40, together
// with the modifier bits. Shift+Tab arrives as Backtab with the Shift bit set. Every other key
// edits the text normally. The current text is pushed first so the logic acts on what is shown.
void AreaFlexEditor::keyPressEvent(QKeyEvent* e) {
    int code = 0;
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        code = 9;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        code = 13;
        break;
    case Qt::Key_Escape:
        code = 27;
        break;
    case Qt::Key_Up:
        code = 38;
        break;
    case Qt::Key_Down:
        code = 40;
        break;
    default:
        QLineEdit::keyPressEvent(e);
        return;
    }
    m_grid->logic().setEditorText(text());
    const int bits = AreaFlex::shiftBits(e->modifiers());
    m_grid->guarded([&]() { m_grid->logic().EDIT_CONTROL_KEY(code, bits); });
}

// ---------------------------------------------------------------- grid

AreaFlex::AreaFlex(AreaGridEditor& logic, QWidget* parent)
    : QTableWidget(parent), m_logic(logic), m_editor(new AreaFlexEditor(this)) {
    setObjectName(QStringLiteral("Area_Flex"));
    setColumnCount(3);
    setHorizontalHeaderLabels(
        {QStringLiteral("序号"), QStringLiteral("经度坐标"), QStringLiteral("纬度坐标")});
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setFixedHeight(kHeaderHeight);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setColumnWidth(0, 53);
    setColumnWidth(1, 140);
    setColumnWidth(2, 140);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The minimum width fits the three columns, the vertical scroll bar that is always shown, both
    // frame edges and two spare pixels.
    setMinimumWidth(53 + 140 + 140 + verticalScrollBar()->sizeHint().width() + 2 * frameWidth() +
                    2);
    // The table never starts an edit itself. The logic decides, and the AreaFlexEditor line edit
    // is shown over the cell.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(false);

    // When the user moves to another cell, any edit in the previous cell is ended first, and then
    // the logic's cursor follows. Moves made by refresh, and moves to no cell, are ignored.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
        if (m_refreshing || r < 0 || c < 0)
            return;
        guarded([&]() {
            m_logic.Area_Flex_LeaveCell();
            m_logic.grid().setCurrent(r + 1, c);
        });
    });
    connect(this, &QTableWidget::itemSelectionChanged, this, [this]() {
        if (!m_refreshing)
            syncSelectionToLogic();
    });
    // The three change hooks all call refresh, and they skip it while m_inLogic is set.
    auto& h = m_logic.hooks();
    h.editorShown = [this]() {
        if (!m_inLogic)
            refresh();
    };
    h.editorHidden = h.editorShown;
    h.gridReloaded = h.editorShown;
    h.focusGrid = [this]() { setFocus(); };
    h.focusEditor = [this]() {
        if (m_editor->isVisible())
            m_editor->setFocus();
    };
    // Qt stacks override cursors, so every busy(true) needs a matching busy(false).
    h.busy = [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    h.redraw = [this](bool on) { setUpdatesEnabled(on); };
    h.clipboardText = []() { return QApplication::clipboard()->text(); };
    h.setClipboardText = [](const QString& t) {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(t);
    };
    refresh();
}

// Example: Ctrl+Shift gives ShiftBit | CtrlBit.
int AreaFlex::shiftBits(Qt::KeyboardModifiers m) {
    int bits = 0;
    if (m & Qt::ShiftModifier)
        bits |= gridgraph::keys::ShiftBit;
    if (m & Qt::ControlModifier)
        bits |= gridgraph::keys::CtrlBit;
    if (m & Qt::AltModifier)
        bits |= gridgraph::keys::AltBit;
    return bits;
}

// The logic takes a selection as the current cell plus the opposite corner, using only the first
// range. Example: table rows 2–4 with current row 2 give logic rows 3–5 and r = 3. r equals top,
// so rowSel is 5; columns follow the same rule.
void AreaFlex::syncSelectionToLogic() {
    const auto ranges = selectedRanges();
    auto& g = m_logic.grid();
    if (ranges.isEmpty())
        return;
    const auto& rg = ranges.front();
    const int r = currentRow() + 1, c = currentColumn();
    if (r < 1 || c < 0)
        return;
    const int top = rg.topRow() + 1, bottom = rg.bottomRow() + 1;
    const int rowSel = r == top ? bottom : top;
    const int colSel = c == rg.leftColumn() ? rg.rightColumn() : rg.leftColumn();
    g.setSelection(r, c, rowSel, colSel);
}

// Mirrors the logic into the table. The logic's row 0 has no table row. Missing items are created
// once with their alignment, and the sequence column gets the window background. Text is set only
// where it differs, and then the cursor, selection and editor are copied over.
void AreaFlex::refresh() {
    m_refreshing = true;
    const auto& g = m_logic.grid();
    // std::max keeps a logic grid with zero or one rows at zero table rows.
    const int rows = std::max(g.rows() - 1, 0);
    if (rowCount() != rows)
        setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 3; ++c) {
            auto* it = item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                it->setTextAlignment(c == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
                if (c == 0)
                    it->setBackground(palette().window());
                setItem(r, c, it);
            }
            const QString t = g.text(r + 1, c);
            if (it->text() != t)
                it->setText(t);
        }
    }
    if (g.row() >= 1) {
        // NoUpdate moves the current cell without touching the selection, which is then replaced
        // by the logic's range. Example: logic rows 2–4 become table rows 1–3.
        setCurrentCell(g.row() - 1, g.col(), QItemSelectionModel::NoUpdate);
        clearSelection();
        setRangeSelected(QTableWidgetSelectionRange(g.top() - 1, g.left(),
                                                    std::max(g.bottom() - 1, 0), g.right()),
                         true);
    }
    if (m_logic.editorVisible()) {
        placeEditor();
        if (m_editor->text() != m_logic.editorText())
            m_editor->setText(m_logic.editorText());
        if (!m_editor->isVisible())
            m_editor->show();
        m_editor->setFocus();
    } else if (m_editor->isVisible()) {
        m_editor->hide();
    }
    m_refreshing = false;
}

void AreaFlex::placeEditor() {
    const auto& g = m_logic.grid();
    // std::max keeps the editor on the first table row when the logic's row is 0.
    const QRect r = visualRect(model()->index(std::max(g.row() - 1, 0), g.col()));
    m_editor->setGeometry(r);
    m_editor->setFont(font());
}

void AreaFlex::runEditCommand(int cmd) {
    guarded([&]() {
        // Focus returns to the grid before the command runs.
        setFocus();
        m_logic.runEditCommand(cmd);
    });
}

// Insert, Delete and Ctrl+letter go to Area_Flex_KeyDown; Qt::Key_A to Key_Z equal ASCII 65 to 90.
// Enter goes to Area_Flex_KeyPress as 13. A printable character other than space, typed without
// Ctrl or Alt, goes to Area_Flex_KeyPressText. Every other key keeps the table's own handling.
void AreaFlex::keyPressEvent(QKeyEvent* e) {
    const int bits = shiftBits(e->modifiers());
    const int key = e->key();
    int code = 0;
    if (key == Qt::Key_Insert)
        code = gridgraph::keys::Insert;
    else if (key == Qt::Key_Delete)
        code = gridgraph::keys::Delete;
    else if ((bits & gridgraph::keys::CtrlBit) && key >= Qt::Key_A && key <= Qt::Key_Z)
        code = key; // the letters have their ASCII codes
    if (code) {
        guarded([&]() { m_logic.Area_Flex_KeyDown(code, bits); });
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        guarded([&]() { m_logic.Area_Flex_KeyPress(13); });
        return;
    }
    const QString t = e->text();
    if (!t.isEmpty() && t[0].isPrint() && t[0] != QLatin1Char(' ') &&
        !(bits & (gridgraph::keys::CtrlBit | gridgraph::keys::AltBit))) {
        guarded([&]() { m_logic.Area_Flex_KeyPressText(t); });
        return;
    }
    QTableWidget::keyPressEvent(e);
}

// Only focus that comes neither from the logic nor from refresh is reported to the logic.
void AreaFlex::focusInEvent(QFocusEvent* e) {
    QTableWidget::focusInEvent(e);
    if (m_inLogic || m_refreshing)
        return;
    guarded([&]() { m_logic.Area_Flex_GotFocus(); });
}

void AreaFlex::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        // A right press never reaches the base handler, so the table's current cell stays where it
        // is.
        guarded([&]() { m_logic.Area_Flex_MouseDown(2); });
        emit rightClicked(e->globalPosition().toPoint());
        return;
    }
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (idx.isValid() && idx.column() == 0 && e->button() == Qt::LeftButton) {
        // A click on the row number selects the row's two coordinate cells.
        guarded([&]() {
            m_logic.Area_Flex_LeaveCell();
            m_logic.grid().setSelection(idx.row() + 1, 1, idx.row() + 1, 2);
        });
        return;
    }
    QTableWidget::mousePressEvent(e);
}

// A double click on the sequence column does nothing. On a coordinate cell, the logic's cursor is
// set there before Area_Flex_DblClick runs.
void AreaFlex::mouseDoubleClickEvent(QMouseEvent* e) {
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (!idx.isValid() || idx.column() == 0)
        return;
    guarded([&]() {
        m_logic.grid().setCurrent(idx.row() + 1, idx.column());
        m_logic.Area_Flex_DblClick();
    });
}

void AreaFlex::scrollContentsBy(int dx, int dy) {
    // While the editor is open, the logic hears of every scroll that refresh did not cause,
    // because placeEditor set the editor's geometry from the cell's position before the scroll.
    QTableWidget::scrollContentsBy(dx, dy);
    if (!m_refreshing && m_logic.editorVisible())
        guarded([&]() { m_logic.Area_Flex_Scroll(); });
}

} // namespace records::areas
