/*
 * Qt front end (a table view plus a line edit) for a grid whose state and rules live in the
 * AreaGridEditor held as m_logic. The view shows the logic's cell table one row up: view row r is
 * grid row r+1. Key, mouse, focus and scroll events become logic calls made inside guarded(). The
 * logic calls back through the hooks set in the constructor, mostly to refresh the view from its
 * state. m_refreshing marks changes the view makes to itself, so the selection and current-cell
 * signals they raise are not sent back to the logic.
 */
#include "gridgraph/AreaFlex.h"

#include "gridgraph/BlockCommands.h"
#include "gridgraph/CellTableModel.h"
#include "gridgraph/KeyInput.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace gridgraph::area {

namespace {

constexpr int kRowHeight = 20;    // 300 twips
constexpr int kHeaderHeight = 23; // 340 twips

} // namespace

// ---------------------------------------------------------------- editor

AreaFlexEditor::AreaFlexEditor(AreaFlex* grid) : QLineEdit(grid->viewport()), m_grid(grid) {
    // Stays hidden until the logic reports an open editor; refresh() shows it. Every user edit is
    // mirrored into the logic's editor text.
    setObjectName(QStringLiteral("TxtEdit"));
    hide();
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& t) { m_grid->logic().setEditorText(t); });
}

void AreaFlexEditor::keyPressEvent(QKeyEvent* e) {
    // Keys mapped to 0 are ordinary typing left to QLineEdit. For control keys the current text is
    // handed over first, so the logic acts on what the editor shows.
    const int code = gridgraph::keys::editorKeyCode(e->key());
    if (code == 0) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    m_grid->logic().setEditorText(text());
    const int bits = gridgraph::keys::shiftBits(e->modifiers());
    m_grid->guarded([&]() { m_grid->logic().EDIT_CONTROL_KEY(code, bits); });
}

// ---------------------------------------------------------------- grid

AreaFlex::AreaFlex(AreaGridEditor& logic, QWidget* parent)
    : QTableView(parent), m_logic(logic),
      m_model(new gridgraph::CellTableModel(logic.grid(), 0, this)),
      m_editor(new AreaFlexEditor(this)) {
    setObjectName(QStringLiteral("Area_Flex"));
    // The number column is centred on the window colour; the coordinate columns are right-aligned.
    m_model->alignment = [](int c) {
        return c == 0 ? Qt::Alignment(Qt::AlignCenter) : Qt::AlignRight | Qt::AlignVCenter;
    };
    m_model->background = [this](int c) {
        return c == 0 ? QVariant(palette().window()) : QVariant();
    };
    setModel(m_model);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setFixedHeight(kHeaderHeight);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setColumnWidth(0, 53);
    setColumnWidth(1, 140);
    setColumnWidth(2, 140);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The minimum width is the three column widths plus the vertical scroll bar, frames and 2
    // pixels, so no horizontal scrolling is needed.
    setMinimumWidth(53 + 140 + 140 + verticalScrollBar()->sizeHint().width() + 2 * frameWidth() +
                    2);
    // Qt's own in-place editing is off; cell editing goes through m_editor as driven by the logic.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(false);

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur) {
                // The logic first leaves the old cell, then gets the new current cell, shifted
                // down by one row.
                if (m_refreshing || !cur.isValid())
                    return;
                guarded([&]() {
                    m_logic.Area_Flex_LeaveCell();
                    m_logic.grid().setCurrent(cur.row() + 1, cur.column());
                });
            });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this]() {
        if (!m_refreshing)
            syncSelectionToLogic();
    });
    auto& h = m_logic.hooks();
    // Skipped while m_inLogic is set, that is, while a logic call is running.
    h.editorShown = [this]() {
        if (!m_inLogic)
            refresh();
    };
    // The same refresh serves editor hidden and grid reloaded.
    h.editorHidden = h.editorShown;
    h.gridReloaded = h.editorShown;
    h.focusGrid = [this]() { setFocus(); };
    h.focusEditor = [this]() {
        if (m_editor->isVisible())
            m_editor->setFocus();
    };
    h.busy = [](bool on) {
        // Override cursors stack in Qt, so each busy(true) must be matched by a busy(false).
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    // Turning redraw off suspends painting of the view.
    h.redraw = [this](bool on) { setUpdatesEnabled(on); };
    h.clipboardText = []() { return QApplication::clipboard()->text(); };
    h.setClipboardText = [](const QString& t) {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(t);
    };
    refresh();
}

void AreaFlex::setCurrentCell(int r, int c) {
    setCurrentIndex(m_model->index(r, c));
}

QString AreaFlex::cellText(int r, int c) const {
    return m_model->index(r, c).data().toString();
}

void AreaFlex::syncSelectionToLogic() {
    const QItemSelection sel = selectionModel()->selection();
    auto& g = m_logic.grid();
    if (sel.isEmpty())
        return;
    // Only the first range is used. Qt keeps no anchor, so the corner opposite the current cell
    // becomes the anchor. For example, current view (4,2) in rows 1..4, columns 1..2 gives
    // setSelection(5,2,2,1).
    const QItemSelectionRange& rg = sel.front();
    const QModelIndex cur = currentIndex();
    const int r = cur.row() + 1, c = cur.column();
    if (!cur.isValid() || r < 1 || c < 0)
        return;
    const int top = rg.top() + 1, bottom = rg.bottom() + 1;
    const int rowSel = r == top ? bottom : top;
    const int colSel = c == rg.left() ? rg.right() : rg.left();
    g.setSelection(r, c, rowSel, colSel);
}

void AreaFlex::refresh() {
    m_refreshing = true;
    const auto& g = m_logic.grid();
    m_model->update();
    // Grid row 0 has no view row, so current cell and selection are mirrored only for data rows.
    // The bottom is clamped so it never goes above view row 0.
    if (g.row() >= 1) {
        selectionModel()->setCurrentIndex(m_model->index(g.row() - 1, g.col()),
                                          QItemSelectionModel::NoUpdate);
        selectionModel()->select(
            QItemSelection(m_model->index(g.top() - 1, g.left()),
                           m_model->index(std::max(g.bottom() - 1, 0), g.right())),
            QItemSelectionModel::ClearAndSelect);
    }
    if (m_logic.editorVisible()) {
        placeEditor();
        // The text is reset only when it differs or the logic opened the editor again (its
        // editorOpenings counter moved), so an edit in progress keeps its cursor.
        if (m_editor->text() != m_logic.editorText() ||
            m_seenOpenings != m_logic.editorOpenings()) {
            m_editor->setText(m_logic.editorText());
            // Opened on a cell's own text (a prefilled corner, a double
            // click): typing replaces it, Enter keeps it.
            if (m_seenOpenings != m_logic.editorOpenings() && m_logic.editorShowsCell())
                m_editor->selectAll();
            m_seenOpenings = m_logic.editorOpenings();
        }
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
    // The editor covers the grid's current cell; the header row is clamped to the first view row.
    const QRect r = visualRect(model()->index(std::max(g.row() - 1, 0), g.col()));
    m_editor->setGeometry(r);
    m_editor->setFont(font());
}

void AreaFlex::runEditCommand(int cmd) {
    guarded([&]() {
        setFocus();
        m_logic.runEditCommand(cmd);
    });
}

void AreaFlex::keyPressEvent(QKeyEvent* e) {
    using namespace gridgraph::keys;
    const int bits = shiftBits(e->modifiers());
    const int key = e->key();
    const int k = keyCode(key);
    // Insert, Delete and Ctrl with a letter are the grid's block commands.
    const int code =
        k == Insert || k == Delete || ((bits & CtrlBit) && key >= Qt::Key_A && key <= Qt::Key_Z)
            ? k
            : 0;
    if (code) {
        guarded([&]() { m_logic.Area_Flex_KeyDown(code, bits); });
        return;
    }
    // Enter and Return both reach the logic as character 13.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        guarded([&]() { m_logic.Area_Flex_KeyPress(13); });
        return;
    }
    const QString t = e->text();
    // Printable characters other than space, without Ctrl or Alt, start or continue typing in the
    // cell. Everything else falls through to the view's navigation.
    if (!t.isEmpty() && t[0].isPrint() && t[0] != QLatin1Char(' ') &&
        !(bits & (gridgraph::keys::CtrlBit | gridgraph::keys::AltBit))) {
        guarded([&]() { m_logic.Area_Flex_KeyPressText(t); });
        return;
    }
    QTableView::keyPressEvent(e);
}

void AreaFlex::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    // Focus gained during a logic call or a refresh is not reported, so the logic's own focus
    // moves do not come back to it.
    if (m_inLogic || m_refreshing)
        return;
    guarded([&]() { m_logic.Area_Flex_GotFocus(); });
}

void AreaFlex::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        // The logic hears of the right click (button 2) before rightClicked is emitted with the
        // screen position.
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
    QTableView::mousePressEvent(e);
}

void AreaFlex::mouseDoubleClickEvent(QMouseEvent* e) {
    const QModelIndex idx = indexAt(e->position().toPoint());
    // Double-clicks on the number column are ignored. Otherwise the clicked cell becomes current
    // before the logic handles the double click.
    if (!idx.isValid() || idx.column() == 0)
        return;
    guarded([&]() {
        m_logic.grid().setCurrent(idx.row() + 1, idx.column());
        m_logic.Area_Flex_DblClick();
    });
}

void AreaFlex::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Scrolling is reported to the logic only while its editor is open.
    if (!m_refreshing && m_logic.editorVisible())
        guarded([&]() { m_logic.Area_Flex_Scroll(); });
}

} // namespace gridgraph::area
