/*
 * Qt widget around a GridGraphModel (m_logic) that shows the model's state on two faces in a
 * stacked widget: the coordinate grid with two line editors laid over its cells, and the drawing
 * face with the zoom list, the projection and option controls, the rotation bars, the legend and a
 * button back to the grid. Keys, input-method commits, clicks, scrolls and focus changes from the
 * views are turned into key codes and clicks and forwarded to the model, and refresh() then copies
 * the model's grid, selection, editor and face back into the views. m_syncing is set while the
 * widget writes to its own controls, so the signals those writes raise are not forwarded to the
 * model again. The constructor re-emits the model's events as Qt signals and fills its ports with
 * focus, wait cursor, clipboard and repaint actions.
 */
#include "gridgraph/Grid_Graph.h"
#include "gridgraph/CellTableModel.h"
#include "platform/ui/Twips.h"

#include "gridgraph/RingDrawing.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace gridgraph {

namespace {

using platform::ui::kTwipsPerPixel;
using platform::ui::px;
// Side of the square back picture in twips. At 100% the drawing surface has this size, and
// applyZoom scales it by the percent, so 250% gives 3800 * 250 / 100 = 9500 twips.
constexpr int kBackPicTwips = 3800;

using keys::keyCode;
// Turns Qt modifiers into the shift value that the model's key handlers take, tested below against
// CtrlBit, ShiftBit and AltBit.
int shiftState(Qt::KeyboardModifiers m) {
    return keys::shiftBits(m);
}

} // namespace

namespace {

// The mining grid: row numbers as the vertical header, X and Y right-aligned.
CellTableModel* makeFlexModel(GridGraphModel& m, QObject* parent) {
    auto* model = new CellTableModel(m.Area_Flex, 1, parent);
    // X and Y are right-aligned so their digits line up; every other column is centred.
    model->alignment = [](int c) {
        return Qt::AlignVCenter | (c == col::X || c == col::Y ? Qt::AlignRight : Qt::AlignHCenter);
    };
    return model;
}

} // namespace

// Grid view that never edits cells itself: keys, input-method commits, double-clicks,
// right-clicks, focus and scrolls go to the model, and the model's editors are laid over the cells
// instead.
class FlexView : public QTableView {
public:
    explicit FlexView(Grid_Graph* owner) : QTableView(owner), m_owner(owner) {
        setAttribute(Qt::WA_InputMethodEnabled);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        auto& m = m_owner->m_logic;
        const int shift = shiftState(e->modifiers());
        const int code = keyCode(e->key());
        // Ctrl combinations, Delete and Shift+Insert are block commands for the model's KeyDown
        // handler rather than typing.
        if ((shift & keys::CtrlBit) || code == keys::Delete ||
            (code == keys::Insert && shift == keys::ShiftBit)) {
            // A key with no mapped code still reaches the model as its raw Qt key, but only when
            // Ctrl alone is held; otherwise it is dropped.
            if (code != 0 || shift == keys::CtrlBit)
                m.Area_Flex_KeyDown(code != 0 ? code : e->key(), shift);
            m_owner->refresh();
            // The grid still moves on Ctrl+arrows, Ctrl+Home and the like.
            if (code >= 33 && code <= 40) {
                QTableView::keyPressEvent(e);
                return;
            }
            e->accept();
            return;
        }
        // Enter goes to the model as key 13 instead of letting the view move to the next row.
        if (code == 13) {
            m.Area_Flex_KeyPress(13);
            m_owner->refresh();
            return;
        }
        const QString t = e->text();
        // Printable characters (above space, not DEL) without Alt go to KeyPress as their first
        // code point, which may open the cell editor; control characters and Alt combinations fall
        // through to the view.
        if (!t.isEmpty() && !(shift & keys::AltBit) && t[0].unicode() > 32 &&
            t[0].unicode() != 127) {
            m.Area_Flex_KeyPress(static_cast<int>(t.toUcs4().value(0)));
            m_owner->refresh();
            return;
        }
        QTableView::keyPressEvent(e);
    }
    // Only a non-empty commit is handled. Its first code point goes to KeyPress, which may open
    // the editor; if the text editor is then open it receives the whole commit with the caret at
    // its end, so a commit of several characters is not cut to its first one.
    void inputMethodEvent(QInputMethodEvent* e) override {
        const QString s = e->commitString();
        if (s.isEmpty()) {
            QTableView::inputMethodEvent(e);
            return;
        }
        auto& m = m_owner->m_logic;
        m.Area_Flex_KeyPress(static_cast<int>(s.toUcs4().value(0)));
        if (m.editorOpen() && m.editor().kind == EditorKind::Text)
            m.editorTextChanged(s, static_cast<int>(s.size()));
        m_owner->refresh();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        // Only a double-click on a cell is forwarded; one on empty space below the rows is
        // ignored.
        if (e->button() == Qt::LeftButton && indexAt(e->pos()).isValid())
            m_owner->Area_Flex_DblClick();
    }
    void mousePressEvent(QMouseEvent* e) override {
        // The base handler is skipped on a right-click, so the click leaves the current cell and
        // selection as they were and the popup acts on them.
        if (e->button() == Qt::RightButton) {
            m_owner->popupMenu(e->globalPosition().toPoint());
            return;
        }
        QTableView::mousePressEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        QTableView::focusInEvent(e);
        // Focus coming back to the grid while an editor is open finishes the edit. Focus moved by
        // syncEditor happens under m_syncing and is not taken as the user returning.
        if (!m_owner->m_syncing && m_owner->m_logic.editorOpen()) {
            m_owner->m_logic.gridFocusIn();
            m_owner->refresh();
        }
    }
    void scrollContentsBy(int dx, int dy) override {
        QTableView::scrollContentsBy(dx, dy);
        // A scroll by the user with the editor open is reported to the model; the scrollTo done in
        // syncEditor runs under m_syncing and keeps the editor open.
        if (!m_owner->m_syncing && m_owner->m_logic.editorOpen()) {
            m_owner->m_logic.gridScrolled();
            m_owner->refresh();
        }
    }

private:
    Grid_Graph* m_owner;
};

// The drawing surface: shows the last picture drawn.
class MinePicture : public QWidget {
public:
    explicit MinePicture(Grid_Graph* owner, QWidget* parent) : QWidget(parent), m_owner(owner) {}

protected:
    // Paints white first, so a picture smaller than the widget, or none yet, leaves the rest
    // blank.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.drawImage(0, 0, m_owner->m_picture);
    }

private:
    Grid_Graph* m_owner;
};

Grid_Graph::Grid_Graph(QWidget* parent) : LogicFirst(parent) {
    m_hooks.set(m_logic.events.ZBChanged, [this] { emit ZBChanged(); });
    m_hooks.set(m_logic.events.ZBUnreadable, [this] { emit ZBUnreadable(); });
    // The value goes through the signal by reference, so a directly connected slot can change what
    // the model reads back.
    m_hooks.set(m_logic.events.EnableStatus, [this](bool& f) { emit EnableStatus(f); });
    m_hooks.set(m_logic.events.SetZBType, [this](int& t) { emit SetZBType(t); });
    m_hooks.set(m_logic.events.FrameZB, [this] { emit FrameZB(); });
    m_hooks.set(m_logic.ports.focusGrid, [this] {
        if (m_flex)
            m_flex->setFocus();
    });
    // Nothing to do here: syncEditor gives the focus to the shown editor itself.
    m_hooks.set(m_logic.ports.focusEditor, [] {});
    // Override cursors stack in Qt, so each busy(true) must be matched by one busy(false).
    m_hooks.set(m_logic.ports.busy, [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
    // Lets the model stop and restart painting of the view around changes of many rows.
    m_hooks.set(m_logic.ports.gridRedraw, [this](bool on) {
        if (m_flex)
            m_flex->setUpdatesEnabled(on);
    });
    m_hooks.set(m_logic.ports.clipboardText, [] { return QGuiApplication::clipboard()->text(); });
    m_hooks.set(m_logic.ports.setClipboardText, [](const QString& t) {
        // The clipboard is cleared first so no earlier data of other formats stays next to the new
        // text.
        QGuiApplication::clipboard()->clear();
        QGuiApplication::clipboard()->setText(t);
    });
    m_hooks.set(m_logic.ports.drawRings, [this] { redrawPicture(); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(px(90), px(90), px(90), px(90));
    m_faces = new QStackedWidget(this);
    outer->addWidget(m_faces);
    // Both faces must exist before init_grid_graph, which writes to the zoom list, the surface,
    // the scroll bars, the legend and the grid.
    buildGridFace();
    buildDrawingFace();
    init_grid_graph();
}

Grid_Graph::~Grid_Graph() = default;

QTableView* Grid_Graph::grid() const {
    return m_flex;
}
QWidget* Grid_Graph::drawingSurface() const {
    return m_minePic;
}
bool Grid_Graph::drawingFaceShown() const {
    // Index 1 is the drawing face, added to the stack after the grid face.
    return m_faces->currentIndex() == 1;
}

void Grid_Graph::buildGridFace() {
    m_txtFrame = new QGroupBox(QStringLiteral(" 坐 标 "), this);
    auto* lay = new QVBoxLayout(m_txtFrame);
    m_flexModel = makeFlexModel(m_logic, this);
    m_flex = new FlexView(this);
    m_flex->setParent(m_txtFrame);
    m_flex->setModel(m_flexModel);
    // Cells are edited only through the model's overlaid editors, never by the view.
    m_flex->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Contiguous selection matches the model's single rectangle from (Row, Col) to (RowSel,
    // ColSel).
    m_flex->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_flex->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_flex->verticalHeader()->setDefaultSectionSize(px(300));
    m_flex->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_flex->verticalHeader()->setMinimumWidth(px(580));
    m_flex->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_flex->horizontalHeader()->setFixedHeight(px(300) + 2);
    m_flex->horizontalHeader()->setHighlightSections(false);
    lay->addWidget(m_flex);
    // The corner above the row numbers carries the caption of column 0.
    if (auto* corner = m_flex->findChild<QAbstractButton*>()) {
        auto* caption = new QLabel(QStringLiteral("序号"), corner);
        caption->setAlignment(Qt::AlignCenter);
        auto* cl = new QHBoxLayout(corner);
        cl->setContentsMargins(0, 0, 0, 0);
        cl->addWidget(caption);
    }

    // Both editors are children of the viewport, so the cell rectangles from visualRect place them
    // directly.
    m_txtEdit = new QLineEdit(m_flex->viewport());
    m_maskEdit = new QLineEdit(m_flex->viewport());
    for (QLineEdit* e : {m_txtEdit, m_maskEdit}) {
        e->hide();
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this, e] {
            // Writes made by syncEditor run under m_syncing, and a hidden editor forwards nothing,
            // so only the user's typing reaches the model; displayText includes the blanks and
            // literals of the mask.
            if (!m_syncing && e->isVisible())
                m_logic.editorTextChanged(e->displayText(), e->cursorPosition());
        });
    }
    m_maskEdit->setFrame(false);

    connect(m_flex->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex&, const QModelIndex&) {
                if (m_syncing)
                    return;
                // The edit is finished before pushSelection hands the new current cell to the
                // model.
                m_logic.gridLeaveCell();
                pushSelection();
                refresh();
            });
    connect(m_flex->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_syncing)
            pushSelection();
    });
    connect(m_flexModel, &QAbstractItemModel::modelReset, this, [this] {
        // A reset selection model keeps its connections; nothing else to do.
    });

    m_popup = new QMenu(QStringLiteral("菜单"), this);
    // Each action's data is its index 0 to 6, the separator included, and Qel_P1_Click receives
    // that index.
    const char* items[] = {"追加(&A)", "插入(&I)", "删除(&D)", nullptr,
                           "剪切(&T)", "复制(&C)", "粘贴(&P)"};
    for (int i = 0; i < 7; ++i) {
        QAction* a =
            items[i] ? m_popup->addAction(QString::fromUtf8(items[i])) : m_popup->addSeparator();
        a->setData(i);
    }
    m_faces->addWidget(m_txtFrame);
}

void Grid_Graph::buildDrawingFace() {
    m_picFrame = new QWidget(this);
    auto* grid = new QGridLayout(m_picFrame);
    grid->setContentsMargins(0, 0, 0, 0);

    // The back picture keeps this fixed size; only the surface inside it grows with the zoom.
    const int back = px(kBackPicTwips);
    m_backPic = new QWidget(m_picFrame);
    m_backPic->setFixedSize(back, back);
    m_backPic->setAutoFillBackground(true);
    m_minePic = new MinePicture(this, m_backPic);
    m_minePic->setGeometry(0, 0, back, back);
    m_mvs = new QScrollBar(Qt::Vertical, m_picFrame);
    m_mhs = new QScrollBar(Qt::Horizontal, m_picFrame);
    // Range 1 to 1 leaves nothing to scroll until a zoom makes the surface larger than its window.
    for (QScrollBar* b : {m_mvs, m_mhs})
        b->setRange(1, 1);
    // Bar values are in twips; the surface moves left or up by value / kTwipsPerPixel whole
    // pixels.
    connect(m_mhs, &QScrollBar::valueChanged, this,
            [this](int v) { m_minePic->move(-v / kTwipsPerPixel, m_minePic->y()); });
    connect(m_mvs, &QScrollBar::valueChanged, this,
            [this](int v) { m_minePic->move(m_minePic->x(), -v / kTwipsPerPixel); });
    auto* picGrid = new QGridLayout;
    picGrid->setSpacing(0);
    picGrid->addWidget(m_backPic, 0, 0);
    picGrid->addWidget(m_mvs, 0, 1);
    picGrid->addWidget(m_mhs, 1, 0);
    auto* picColumn = new QVBoxLayout;
    picColumn->addLayout(picGrid);
    picColumn->addStretch(1);
    grid->addLayout(picColumn, 0, 0, 2, 1);

    auto* side = new QVBoxLayout;
    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(new QLabel(QStringLiteral("显示比例:"), m_picFrame));
    m_scale = new QComboBox(m_picFrame);
    for (const char* z :
         {"100%", "150%", "200%", "250%", "300%", "400%", "500%", "600%", "700%", "800%"})
        m_scale->addItem(QString::fromUtf8(z));
    connect(m_scale, &QComboBox::activated, this,
            [this](int i) { applyZoom(m_scale->itemText(i).left(3).toInt()); });
    zoomRow->addWidget(m_scale);
    side->addLayout(zoomRow);

    auto* zframe3 = new QGroupBox(m_picFrame);
    auto* z3 = new QHBoxLayout(zframe3);
    m_optHorizontal = new QRadioButton(QStringLiteral("水平投影图"), zframe3);
    m_optVertical = new QRadioButton(QStringLiteral("垂直投影图"), zframe3);
    m_optHorizontal->setChecked(true);
    z3->addWidget(m_optVertical);
    z3->addWidget(m_optHorizontal);
    side->addWidget(zframe3);

    m_zframe1 = new QGroupBox(m_picFrame);
    auto* z1 = new QVBoxLayout(m_zframe1);
    const char* chk1[] = {"绘制矿体标识", "绘制拐点号", "标注区域标高值"};
    for (int i = 0; i < 3; ++i) {
        m_chk1[i] = new QCheckBox(QString::fromUtf8(chk1[i]), m_zframe1);
        m_chk1[i]->setChecked(true);
        z1->addWidget(m_chk1[i]);
    }
    side->addWidget(m_zframe1);

    m_zframe4 = new QGroupBox(m_picFrame);
    auto* z4 = new QGridLayout(m_zframe4);
    m_chk2 = new QCheckBox(QStringLiteral("透明显示"), m_zframe4);
    m_chk2->setChecked(true);
    z4->addWidget(m_chk2, 0, 0, 1, 2);
    z4->addWidget(new QLabel(QStringLiteral("旋转:"), m_zframe4), 1, 0);
    auto* rot = new QWidget(m_zframe4); // ROT_Pic: the two bars cross here
    rot->setFixedSize(px(800), px(800));
    rot->setAutoFillBackground(true);
    QPalette pal = rot->palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    rot->setPalette(pal);
    auto* rl = new QGridLayout(rot);
    rl->setContentsMargins(0, 0, 0, 0);
    // Turn bar from -20 to 20; syncViewControls writes -Turn_Angle into it, so the bar shows the
    // angle with its sign inverted.
    m_hszoom = new QScrollBar(Qt::Horizontal, rot);
    m_hszoom->setRange(-20, 20);
    m_vszoom = new QScrollBar(Qt::Vertical, rot);
    m_vszoom->setRange(0, 50);
    // Starts at 5, the same as the model's initial Tilt_Angle.
    m_vszoom->setValue(5);
    rl->addWidget(m_vszoom, 0, 1, 3, 1, Qt::AlignHCenter);
    rl->addWidget(m_hszoom, 1, 0, 1, 3, Qt::AlignVCenter);
    z4->addWidget(rot, 1, 1);
    // Hidden at first because the horizontal projection is checked, and these controls belong to
    // the vertical one.
    m_zframe4->hide();
    side->addWidget(m_zframe4);

    // Reads all five controls each time and hands the model a whole ViewOptions; it also shows the
    // option group that belongs to the chosen projection and shows or hides the legend.
    auto options = [this] {
        if (m_syncing)
            return;
        ViewOptions o;
        o.horizontal = m_optHorizontal->isChecked();
        o.drawMarks = m_chk1[0]->isChecked();
        o.drawPointNos = m_chk1[1]->isChecked();
        o.showLegend = m_chk1[2]->isChecked();
        o.transparent = m_chk2->isChecked();
        m_zframe1->setVisible(o.horizontal);
        m_zframe4->setVisible(!o.horizontal);
        m_legend->setVisible(o.showLegend);
        m_logic.setOption(o);
    };
    // Only one radio button is connected: toggling one toggles the other, so connecting both would
    // apply the options twice.
    connect(m_optHorizontal, &QRadioButton::toggled, this, options);
    for (QCheckBox* c : {m_chk1[0], m_chk1[1], m_chk1[2], m_chk2})
        connect(c, &QCheckBox::toggled, this, options);
    connect(m_hszoom, &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_syncing)
            m_logic.HSzoom_Change(v);
    });
    connect(m_vszoom, &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_syncing)
            m_logic.VSzoom_Change(v);
    });

    m_legend = new QTableWidget(0, 5, m_picFrame);
    m_legend->setHorizontalHeaderLabels({QString(), QStringLiteral("标 高"), QStringLiteral("面积"),
                                         QStringLiteral("颜色"), QString()});
    const int widths[] = {250, 1000, 650, 450};
    for (int c = 0; c < 4; ++c)
        m_legend->setColumnWidth(c, px(widths[c]));
    // Column 4 holds the row's Index and stays hidden; column 3 shows only the ring colour as its
    // background.
    m_legend->setColumnHidden(4, true);
    m_legend->verticalHeader()->hide();
    m_legend->verticalHeader()->setDefaultSectionSize(px(300));
    m_legend->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_legend->setSelectionMode(QAbstractItemView::SingleSelection);
    m_legend->setMinimumWidth(px(250 + 1000 + 650 + 450) + 4);
    // Presses on the legend are caught in eventFilter and go to legendMouseDown.
    m_legend->viewport()->installEventFilter(this);
    connect(m_legend->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) {
        if (s == 0)
            m_logic.BGlist_MouseDown(1, 1, 0, static_cast<int>(m_logic.BGlist.size()));
        syncLegend();
    });
    side->addWidget(m_legend, 1);

    m_coorcom = new QPushButton(QStringLiteral("坐 标"), m_picFrame);
    connect(m_coorcom, &QPushButton::clicked, this, [this] { COORCOM(); });
    side->addWidget(m_coorcom);
    grid->addLayout(side, 0, 1, 2, 1);
    grid->setColumnStretch(1, 1);
    m_faces->addWidget(m_picFrame);
}

// ---------------------------------------------------------------- syncing

void Grid_Graph::refresh() {
    // Set while the views are written, so their change signals do not call the model back.
    m_syncing = true;
    m_flexModel->update();
    const int widths[] = {800, 1400, 1400, 1600, 650};
    for (int c = 0; c < 5; ++c)
        m_flex->setColumnWidth(c, px(widths[c]));
    const auto& t = m_logic.Area_Flex;
    // Model rows and columns are 1-based with a fixed row and column 0, the view's are 0-based, so
    // 1 is taken off and the result held at 0; model cell (1, 1) becomes view index (0, 0).
    if (t.rows() > 1 && t.cols() > 1) {
        const QModelIndex cur =
            m_flexModel->index(std::max(t.rowSel() - 1, 0), std::max(t.colSel() - 1, 0));
        const QModelIndex a =
            m_flexModel->index(std::max(t.top() - 1, 0), std::max(t.left() - 1, 0));
        const QModelIndex b =
            m_flexModel->index(std::max(t.bottom() - 1, 0), std::max(t.right() - 1, 0));
        // The current index is set without touching the selection, and the selection is then set
        // to the model's rectangle on its own.
        m_flex->selectionModel()->setCurrentIndex(cur, QItemSelectionModel::NoUpdate);
        m_flex->selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
    }
    m_flex->setEnabled(m_logic.gridEnabled);
    m_faces->setCurrentIndex(m_logic.drawingFace ? 1 : 0);
    m_syncing = false;
    // Runs after m_syncing is cleared because syncEditor sets and clears it itself.
    syncEditor();
}

void Grid_Graph::syncEditor() {
    m_syncing = true;
    const CellEditor& e = m_logic.editor();
    QLineEdit* shown = e.kind == EditorKind::Mask ? m_maskEdit : m_txtEdit;
    QLineEdit* other = shown == m_txtEdit ? m_maskEdit : m_txtEdit;
    // Focus goes where it belongs before an editor holding it is hidden:
    // hiding it first would hand the focus on by itself, and the grid would
    // take that for the user coming back to it.
    if (!e.visible) {
        // See the note above: the grid takes the focus under m_syncing, so focusInEvent ignores
        // it.
        if (shown->hasFocus() || other->hasFocus())
            m_flex->setFocus();
        shown->hide();
        other->hide();
        m_syncing = false;
        return;
    }
    if (e.kind == EditorKind::Mask) {
        QString mask = e.mask;
        // A '9' in Qt's input mask requires a digit while '0' allows a blank, so after the change
        // the editor can hold empty positions as in kLonEmpty; "; " makes the blank a space, e.g.
        // "99°99′99″" becomes "00°00′00″; ".
        mask.replace(QLatin1Char('9'), QLatin1Char('0'));
        if (m_maskEdit->inputMask() != mask + QStringLiteral("; "))
            m_maskEdit->setInputMask(mask + QStringLiteral("; "));
    }
    // The text is written only when it differs, and the caret is placed afterwards because setText
    // moves the cursor to the end.
    if (shown->displayText() != e.text)
        shown->setText(e.text);
    shown->setCursorPosition(e.caret);
    // Model cell to view index, 1 off on each axis as in refresh.
    const QModelIndex at = m_flexModel->index(e.row - 1, e.col - 1);
    m_flex->scrollTo(at); // a scroll by the user closes the editor, this one does not
    const QRect cell = m_flex->visualRect(at);
    // Taken after scrollTo, so the rectangle is where the cell now shows.
    shown->setGeometry(cell);
    shown->setFont(m_flex->font());
    shown->show();
    shown->raise();
    shown->setFocus();
    other->hide();
    m_syncing = false;
}

void Grid_Graph::syncLegend() {
    m_syncing = true;
    // Items are created once per cell and reused on later calls; only their text and colour
    // change.
    m_legend->setRowCount(static_cast<int>(m_logic.BGlist.size()));
    for (int i = 0; i < static_cast<int>(m_logic.BGlist.size()); ++i) {
        const auto& row = m_logic.BGlist[static_cast<size_t>(i)];
        const QString texts[] = {row.Mark, row.Elev, row.Area, QString(), row.Index};
        for (int c = 0; c < 5; ++c) {
            auto* item = m_legend->item(i, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_legend->setItem(i, c, item);
            }
            item->setText(texts[c]);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            item->setBackground(c == 3 ? QBrush(QColor::fromRgb(row.Color)) : QBrush());
        }
    }
    // Elevations and areas of big bodies are longer than the usual widths:
    // the columns grow so that no digit is cut off.
    const int widths[] = {250, 1000, 650};
    // Only the elevation and area columns grow; widths is indexed by column, so widths[0] is not
    // used here.
    for (int c : {1, 2}) {
        m_legend->resizeColumnToContents(c);
        // A column narrower than its default after fitting is put back to the default, e.g. short
        // values keep the full 1000-twip elevation column.
        if (m_legend->columnWidth(c) < px(widths[c]))
            m_legend->setColumnWidth(c, px(widths[c]));
    }
    m_syncing = false;
}

void Grid_Graph::syncViewControls() {
    m_syncing = true;
    // Under m_syncing, so writing the bars does not call HSzoom_Change or VSzoom_Change back.
    m_hszoom->setValue(-m_logic.Turn_Angle);
    m_vszoom->setValue(m_logic.Tilt_Angle);
    m_syncing = false;
}

void Grid_Graph::redrawPicture() {
    const QSize size = m_minePic->size();
    // An empty surface has nothing to draw into, so the call returns at once.
    if (size.isEmpty())
        return;
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(font());
    // m_picture is replaced only when Draw_Rings returns true; otherwise the last picture stays
    // and is painted again.
    if (Draw_Rings(p, size, m_logic)) {
        p.end();
        m_picture = img;
    }
    m_minePic->update();
}

void Grid_Graph::pushSelection() {
    const QModelIndex cur = m_flex->selectionModel()->currentIndex();
    if (!cur.isValid())
        return;
    // The view's current cell is the corner that a shift-click or Shift+arrow
    // moves; the grid's current cell (Row, Col) is the corner the selection
    // started from, and (RowSel, ColSel) the moving one.
    int row = cur.row(), col = cur.column();
    // The anchor is the corner opposite the current cell in the range that holds it: with view
    // rows 2 to 5, columns 1 to 3 and current (5, 3), the anchor is (2, 1) and the model gets
    // setSelection(3, 2, 6, 4). If no range holds the current cell, both corners are that cell.
    for (const auto& range : m_flex->selectionModel()->selection()) {
        if (range.contains(cur)) {
            row = cur.row() == range.top() ? range.bottom() : range.top();
            col = cur.column() == range.left() ? range.right() : range.left();
            break;
        }
    }
    m_logic.setSelection(row + 1, col + 1, cur.row() + 1, cur.column() + 1);
}

// ---------------------------------------------------------------- members

void Grid_Graph::Area_Flex_DblClick() {
    // The model must hold the clicked cell before it handles the double-click.
    pushSelection();
    m_logic.Area_Flex_DblClick();
    refresh();
}

void Grid_Graph::init_grid_graph() {
    // The zoom list, surface size and scroll bars go back to their 100% state, and the old picture
    // is dropped so nothing drawn before stays on the surface.
    m_syncing = true;
    m_scale->setCurrentIndex(0);
    m_minePic->setGeometry(0, 0, px(kBackPicTwips), px(kBackPicTwips));
    for (QScrollBar* b : {m_mvs, m_mhs}) {
        b->setRange(1, 1);
        b->setValue(1);
    }
    m_syncing = false;
    m_picture = QImage();
    m_logic.init_grid_graph();
    syncLegend();
    syncViewControls();
    refresh();
    m_minePic->update();
}

void Grid_Graph::Graph_Draw(int& mode) {
    // The legend and rotation bars are read back after the draw, then the grid and face.
    m_logic.Graph_Draw(mode);
    syncLegend();
    syncViewControls();
    refresh();
}

void Grid_Graph::Area_Calc() {
    m_logic.Area_Calc();
    refresh();
}

void Grid_Graph::Coor_Select() {
    m_logic.Coor_Select();
    refresh();
}

void Grid_Graph::Flex_Enabled(bool& flag) {
    m_logic.Flex_Enabled(flag);
    refresh();
}

void Grid_Graph::COORCOM() {
    m_logic.COORCOM();
    refresh();
}

void Grid_Graph::applyZoom(int percent) {
    const int back = kBackPicTwips;
    // Surface side in twips: 3800 * 150 / 100 = 5700 at 150%.
    const int size = back * percent / 100;
    // Hidden while its size, the bars and its position change, and shown again after the model has
    // the new scale.
    m_minePic->hide();
    m_minePic->resize(size / kTwipsPerPixel, size / kTwipsPerPixel);
    for (QScrollBar* b : {m_mvs, m_mhs}) {
        ZoomBar before;
        before.maximum = b->maximum();
        before.value = b->value();
        // Each bar is recomputed by zoomBar from its own previous maximum and value, then the
        // range is set before the value so the value is not clipped to the old range.
        const ZoomBar after = zoomBar(before, back, size);
        b->setRange(1, after.maximum);
        b->setValue(after.value);
        b->setPageStep(after.largeChange);
        b->setSingleStep(after.smallChange);
    }
    // Placed from the new bar values, since setValue may leave a bar on the value it already had
    // without moving the surface.
    m_minePic->move(-m_mhs->value() / kTwipsPerPixel, -m_mvs->value() / kTwipsPerPixel);
    m_logic.SCALECOM_Click(percent);
    m_minePic->show();
}

void Grid_Graph::legendMouseDown(int button, const QPoint& pos) {
    int row = m_legend->rowAt(pos.y());
    int column = m_legend->columnAt(pos.x());
    // A press below the last row uses the current row instead; with no current row nothing is
    // sent.
    if (row < 0)
        row = m_legend->currentRow();
    // A left click in the colour column opens a colour dialog starting from that row's colour; a
    // cancelled dialog returns an invalid colour and nothing changes.
    if (button == 1 && column == 3 && row >= 0) {
        const QColor start = QColor::fromRgb(m_logic.BGlist[static_cast<size_t>(row)].Color);
        const QColor c = QColorDialog::getColor(start, this);
        if (c.isValid())
            m_logic.setRingColor(row + 1, c.rgb());
    } else if (row >= 0) {
        // Legend rows are 1-based in the model; a right click is always sent for column 0.
        m_logic.BGlist_MouseDown(button, row + 1, button == 2 ? 0 : column, row + 1);
    }
    syncLegend();
}

void Grid_Graph::popupMenu(const QPoint& globalPos) {
    // The right-click did not move the view's selection, so this sends the selection the menu will
    // act on.
    pushSelection();
    for (QAction* a : m_popup->actions()) {
        const int i = a->data().toInt();
        // Only delete, cut, copy and paste ask the model; append, insert and the separator are
        // left as they are.
        if (i == 2 || i == 4 || i == 5 || i == 6)
            a->setEnabled(m_logic.popupItemEnabled(i));
    }
    QAction* chosen = m_popup->exec(globalPos);
    if (chosen) {
        m_logic.Qel_P1_Click(chosen->data().toInt());
        refresh();
    }
}

bool Grid_Graph::editorKey(QLineEdit* editor, int code, int shift, const QString& text) {
    // The editor's text and caret reach the model before the key, so the key acts on what is
    // shown.
    m_logic.editorTextChanged(editor->displayText(), editor->cursorPosition());
    // A "." typed in the masked editor is passed to the model as key 46 and consumed, so the line
    // edit does not handle it itself.
    if (editor == m_maskEdit && text == QStringLiteral(".")) {
        m_logic.MaskEdit_KeyPress(46);
        syncEditor();
        return true;
    }
    // Tab, Enter, Esc and the up and down arrows end or move the edit in the model and are
    // consumed; every other key returns false and is handled by the line edit as usual.
    if (code == 9 || code == 13 || code == 27 || code == 38 || code == 40) {
        m_logic.Editor_KeyDown(code, shift);
        refresh();
        return true;
    }
    return false;
}

bool Grid_Graph::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_txtEdit || watched == m_maskEdit) && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        return editorKey(static_cast<QLineEdit*>(watched), keyCode(k->key()),
                         shiftState(k->modifiers()), k->text());
    }
    // Any button other than the right one counts as button 1.
    if (m_legend && watched == m_legend->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        const int button = me->button() == Qt::RightButton ? 2 : 1;
        legendMouseDown(button, me->position().toPoint());
        // Right presses are consumed so the table does not move its selection; left presses still
        // reach it and select the row.
        return button == 2;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- Edit menu

void Grid_Graph::editAppend() {
    // The Edit menu reuses the model's Ctrl commands: A appends, N inserts, Y deletes, Ctrl+Insert
    // copies and V pastes.
    m_logic.Area_Flex_KeyDown(keys::A, keys::CtrlBit);
    refresh();
}

void Grid_Graph::editInsert() {
    m_logic.Area_Flex_KeyDown(keys::N, keys::CtrlBit);
    refresh();
}

void Grid_Graph::editDelete() {
    m_logic.Area_Flex_KeyDown(keys::Y, keys::CtrlBit);
    refresh();
}

void Grid_Graph::editCut() {
    // Cut goes through popup command 4, the 剪切 item.
    m_logic.Qel_P1_Click(4);
    refresh();
}

void Grid_Graph::editCopy() {
    m_logic.Area_Flex_KeyDown(keys::Insert, keys::CtrlBit);
    refresh();
}

void Grid_Graph::editPaste() {
    m_logic.Area_Flex_KeyDown(keys::V, keys::CtrlBit);
    refresh();
}

} // namespace gridgraph
