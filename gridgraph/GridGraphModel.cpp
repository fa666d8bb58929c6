/*
 * Holds the state behind the mining grid control: the Area_Flex table with its data-row count
 * Row_Count, the cell editor's state in m_editor, the rings and legend, and the view angles and
 * zoom. The host drives it through the ports callbacks (focus, redraw, clipboard, drawing) and
 * hears from it through the events callbacks; most mutating methods end with notify() so the host
 * can mirror the new state. Block editing goes to a BlockCommands object that shares Area_Flex and
 * Row_Count by reference. Text comes in through setZB_String, enters the grid in Init_Grid, is
 * checked by Check_ZB_Rows and goes out through ZB_String.
 */
#include "gridgraph/GridGraphModel.h"

#include "gridgraph/CoordValue.h"

#include "common/Runtime.h"
#include "common/TextUtil.h"
#include "platform/ui/MessageBox.h"

#include <array>
#include <cmath>

namespace gridgraph {

namespace {

using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

QString rowText(int r, const QString& text) {
    return QStringLiteral("第") + QString::number(r) + text;
}

// A fault of the check: exclamation box titled "错误".
void checkError(const QString& text) {
    platform::ui::msgBox(text, Icon::Warning, QStringLiteral("错误"));
}

// A question of the check: No ends it.
bool checkQuestion(const QString& text) {
    // Only a Yes answer returns true; any other answer ends the check as a refusal.
    return platform::ui::msgBox(text, Icon::Question, QStringLiteral("警告"), Buttons::YesNo) ==
           Answer::Yes;
}

double cellNumber(const QString& t) {
    // When ToNumber refuses the text, common::Val's reading is used instead.
    if (const auto v = common::ToNumber(QStringView(t)))
        return *v;
    return common::Val(t);
}

} // namespace

GridGraphModel::GridGraphModel() {
    BlockHooks h;
    h.editorOpen = [this] { return m_editor.visible; };
    // forwardTo keeps a reference to the ports member, so the host may fill ports in after
    // construction; the commands then call whatever is set at the moment of the call.
    h.focusEditor = forwardTo(ports.focusEditor);
    h.focusGrid = forwardTo(ports.focusGrid);
    h.changed = [this] {
        Grid_Changed = true;
        raiseZBChanged();
    };
    h.enableStatus = [this] { Raise_EnableStatus(); };
    h.openAppendEditor = [this] {
        // Reached from the host's Edit menu an editor may still be open: its
        // text goes into its cell, as when the grid leaves that cell.
        if (m_editor.visible) {
            Edit_Accept = false;
            EDIT_FLEX_GRID();
            // The append editor must open on the entry row, Row_Count + 1, at column 1, whatever
            // cell the closed editor left current.
            Area_Flex.setCurrent(Row_Count + 1, 1);
        }
        SET_EDIT_CONTROL();
        Start_Cell_Edit(32);
    };
    h.busy = forwardTo(ports.busy);
    h.redraw = forwardTo(ports.gridRedraw);
    h.clipboardText = forwardTo(ports.clipboardText);
    h.setClipboardText = forwardTo(ports.setClipboardText);
    h.pasted = [this](int start) {
        // The type of the pasted data goes to the host; Coord_Type itself stays.
        if (isRingEndRow(Area_Flex, start) || Area_Flex.rows() <= 2)
            return;
        const double x = common::Val(Area_Flex.text(start, col::X));
        const double y = common::Val(Area_Flex.text(start, col::Y));
        // Type 0 needs both ranges at once. For example, x 3500000 with y 39500000 gives 0, while
        // x 116.3 gives 1.
        int type = (x > 1000000 && x < 10000000 && y > 10000000 && y < 100000000) ? 0 : 1;
        if (events.SetZBType)
            events.SetZBType(type);
    };
    m_blocks =
        std::make_unique<BlockCommands>(GridKind::Mining, Area_Flex, Row_Count, std::move(h));
    // Two rows hold the captions and the empty entry row, so the grid starts with no data.
    Area_Flex.resize(2, col::Count);
    setMiningCaptions(Area_Flex);
    Area_Flex.setCurrent(1, 1);
}

void GridGraphModel::notify() {
    call(ports.stateChanged);
}

void GridGraphModel::raiseZBChanged() {
    call(events.ZBChanged);
}

void GridGraphModel::Raise_EnableStatus() {
    // More than two rows means at least one data row lies between the captions and the entry row.
    bool enable = Area_Flex.rows() > 2;
    if (events.EnableStatus)
        events.EnableStatus(enable);
}

// ---------------------------------------------------------------- text

QString GridGraphModel::ZB_String() {
    // A text the grid could not show is never replaced by the empty grid.
    if (m_unread && !Grid_Changed)
        return m_givenText;
    // The text is rebuilt from the grid on every call and also kept in ZB_Buffer.
    ZB_Buffer = Build_ZB_String();
    notify();
    return ZB_Buffer;
}

void GridGraphModel::setZB_String(const QString& v) {
    m_givenText = v;
    // Get_XY_Area is given a copy, so m_givenText keeps the text as given for ZB_String's
    // fallback.
    QString copy = v;
    ZB_Buffer = gridgraph::Get_XY_Area(copy);
}

void GridGraphModel::Load_Grid_Rows() {
    int type = Coord_Type;
    // type goes in and out. Coord_Type and Row_Count change only when the load succeeds, so a
    // failed load leaves the empty grid that Init_Grid set up.
    if (!gridgraph::Load_Grid_Rows(ZB_Buffer, Area_Flex, type))
        return;
    Coord_Type = type;
    // Keeps the shared invariant Row_Count == rows()-2 that BlockCommands relies on.
    Row_Count = Area_Flex.rows() - 2;
    if (events.SetZBType)
        events.SetZBType(Coord_Type);
    Raise_EnableStatus();
}

void GridGraphModel::Init_Grid() {
    Turn_Angle = 0;
    Tilt_Angle = 5;
    Grid_Changed = false;
    View_Reset = true;
    rings.Ring_Count = 0;
    Zoom_Percent = 100;
    // Shrinking to one row drops every data row first, so the resize to two adds a fresh row 1,
    // which becomes the empty entry row.
    Area_Flex.resize(1, col::Count);
    Area_Flex.resize(2, col::Count);
    Area_Flex.clearRow(1, 0);
    setMiningCaptions(Area_Flex);
    BGlist.clear();
    Row_Count = 0;
    if (!ZB_Buffer.isEmpty())
        Load_Grid_Rows();
    // A non-blank text that gave no rows marks the grid unread. ZB_String then hands back that
    // text unchanged until the grid is edited.
    m_unread = !common::Trim(m_givenText).isEmpty() && Row_Count == 0;
    if (m_unread && events.ZBUnreadable)
        events.ZBUnreadable();
    Area_Flex.setCurrent(1, 1);
    m_editor.visible = false;
    m_editor.kind = EditorKind::Text;
    notify();
    // Only a model already on the drawing face redraws, and it does so in mode 1.
    if (drawingFace) {
        int mode = 1;
        Graph_Draw(mode);
    }
}

void GridGraphModel::Coor_Select() {
    setCoordCaptions(Area_Flex, Coord_Type);
    notify();
}

void GridGraphModel::Flex_Enabled(bool& flag) {
    gridEnabled = flag;
    notify();
}

// ---------------------------------------------------------------- checks

void GridGraphModel::Check_ZB(int& mode) {
    Check_Result = Check_ZB_Rows(mode);
}

// The mode relaxes the checks. Mode 2 skips the row-count minimum, the point-number length is
// still checked, but coordinates and the end-mark requirement are skipped, and it only counts
// points. Mode 1 skips both the elevation order and the question about missing elevations. Any
// other mode applies every check.
bool GridGraphModel::Check_ZB_Rows(int mode) {
    int ringCount = 0;
    bool havePrev = false;
    double prevX = 0, prevY = 0;
    // Fewer than 3 rows means there is no data row between the captions and the entry row.
    if (mode != 2 && Area_Flex.rows() < 3) {
        checkError(QStringLiteral("坐标数据不完整..."));
        return false;
    }
    int points = 0;
    const int last = Area_Flex.rows() - 2;
    for (int r = 1; r <= last; ++r) {
        if (Area_Flex.text(r, col::PointNo).isEmpty()) {
            checkError(rowText(r, QStringLiteral("行<拐点号>列中必须填写数值...")));
            return false;
        }
        if (isRingEndRow(Area_Flex, r)) {
            // A ring needs at least three points since the previous ring end, or since row 1.
            if (points < 3) {
                checkError(rowText(r, QStringLiteral("行以上区域拐点个数小于3...")));
                return false;
            }
            // An empty kind cell is written back as "1", so the check itself can change the grid.
            // The kind must then round to -1, 0 or 1.
            if (Area_Flex.text(r, col::Kind).trimmed().isEmpty())
                Area_Flex.setText(r, col::Kind, QStringLiteral("1"));
            const int kind = common::CInt(cellNumber(Area_Flex.text(r, col::Kind)));
            if (kind < -1 || kind > 1) {
                checkError(rowText(r, QStringLiteral("行<性质>数据填写错误...")));
                return false;
            }
            const QString s = Area_Flex.text(r, col::X), e = Area_Flex.text(r, col::Y);
            if (common::IsNumeric(s) && common::IsNumeric(e)) {
                // On a ring-end row, column Y must be strictly below column X; for example, 100
                // and 100 is refused.
                if (!(cellNumber(e) < cellNumber(s)) && mode != 1 && mode != 2) {
                    checkError(rowText(r, QStringLiteral("行<止标高>应小于<起标高>...")));
                    return false;
                }
            } else if (mode != 1) {
                if (!checkQuestion(rowText(r, QStringLiteral("行<标高>数据不全,继续?"))))
                    return false;
            }
            // Point count and duplicate tracking restart for the next ring.
            havePrev = false;
            points = 0;
            ++ringCount;
            continue;
        }
        if (common::Get_AnsiLen(Area_Flex.text(r, col::PointNo)) > 8) {
            checkError(rowText(r, QStringLiteral("行<拐点号>数据填写超长(>8)...")));
            return false;
        }
        if (mode == 2) {
            ++points;
            continue;
        }
        QString xs = Area_Flex.text(r, col::X), ys = Area_Flex.text(r, col::Y);
        if (!common::IsNumeric(xs) || !common::IsNumeric(ys)) {
            checkError(rowText(r, QStringLiteral("行<坐标>列必须输入数据值...")));
            return false;
        }
        // A non-zero Coord_Type reads degrees through Get_Divi_Degree, with bounds 70 to 140 and 0
        // to 55 inclusive. Type 0 reads plane values, x from 1e6 to 1e7 and y from 1e7 to 1e8.
        if (Coord_Type != 0) {
            const double lon = gridgraph::Get_Divi_Degree(xs);
            const double lat = gridgraph::Get_Divi_Degree(ys);
            if (lon < 70 || lon > 140) {
                checkError(rowText(r, QStringLiteral("行<经度坐标>列数据超范围...")));
                return false;
            }
            if (lat < 0 || lat > 55) {
                checkError(rowText(r, QStringLiteral("行<纬度坐标>列数据超范围...")));
                return false;
            }
        } else {
            const double x = cellNumber(xs), y = cellNumber(ys);
            if (x < 1000000 || x > 10000000) {
                checkError(rowText(r, QStringLiteral("行<X_坐标>列数据超范围...")));
                return false;
            }
            if (y < 10000000 || y > 100000000) {
                checkError(rowText(r, QStringLiteral("行<Y_坐标>列数据超范围...")));
                return false;
            }
            // Only consecutive points of one ring in plane coordinates are compared. A zero
            // distance asks, and Yes lets the repeated point stand.
            if (havePrev && Get_Distance(prevX, prevY, x, y) == 0) {
                if (!checkQuestion(
                        rowText(r, QStringLiteral("行区域坐标填写不合理(与上点相同),继续?"))))
                    return false;
            }
            havePrev = true;
            prevX = x;
            prevY = y;
        }
        ++points;
    }
    // checkRingCount is stored only when the scan reaches the end without a refusal.
    checkRingCount = ringCount;
    // The last data row must close a ring. In mode 2 that is waived, so an empty grid passes.
    if (isRingEndRow(Area_Flex, last) || mode == 2) {
        if (ringCount == 0 && mode != 2)
            return checkQuestion(QStringLiteral("数据中无有效区域，继续？"));
        return true;
    }
    checkError(QStringLiteral("最后一个区域没有结束标记..."));
    return false;
}

// Unlike Check_ZB_Rows this check never asks. It first refuses any value fault from
// checkMiningValues, then refuses point rows whose filled coordinates fall outside the same ranges
// as the check.
bool GridGraphModel::checkForSave() {
    const CoordCellCheck bad = checkMiningValues(Area_Flex);
    if (bad.row > 0) {
        checkError(coordRefusal(bad.row, bad.fault, CoordAction::Saved));
        return false;
    }
    const int last = Area_Flex.rows() - 2;
    for (int r = 1; r <= last; ++r) {
        if (isRingEndRow(Area_Flex, r))
            continue;
        QString xs = Area_Flex.text(r, col::X), ys = Area_Flex.text(r, col::Y);
        if (common::Trim(xs).isEmpty() || common::Trim(ys).isEmpty())
            continue; // a half row is the check's to refuse, not the range's
        QString why;
        if (Coord_Type != 0) {
            const double lon = gridgraph::Get_Divi_Degree(xs);
            const double lat = gridgraph::Get_Divi_Degree(ys);
            if (lon < 70 || lon > 140)
                why = QStringLiteral("行<经度坐标>列数据超范围...");
            else if (lat < 0 || lat > 55)
                why = QStringLiteral("行<纬度坐标>列数据超范围...");
        } else {
            const double x = cellNumber(xs), y = cellNumber(ys);
            if (x < 1000000 || x > 10000000)
                why = QStringLiteral("行<X_坐标>列数据超范围...");
            else if (y < 10000000 || y > 100000000)
                why = QStringLiteral("行<Y_坐标>列数据超范围...");
        }
        if (!why.isEmpty()) {
            checkError(rowText(r, why));
            return false;
        }
    }
    return true;
}

void GridGraphModel::Build_Rings() {
    // The rings are replaced as a whole from the current grid.
    rings = gridgraph::Build_Rings(Area_Flex);
}

void GridGraphModel::Area_Calc() {
    // Mode 1 neither enforces the elevation order nor asks about missing elevations.
    if (!Check_ZB_Rows(1))
        return;
    Build_Rings();
    double total = 0;
    for (int i = 0; i < rings.Ring_Count; ++i) {
        const auto& r = rings.Mine_Rings[static_cast<size_t>(i)];
        // Ring_Kind gives each area its sign: rings of 10 with kind 1 and 3 with kind -1 total 7,
        // and a ring of kind 0 adds nothing.
        total += r.Ring_Kind * static_cast<double>(r.Ring_Area);
    }
    Area_Text = common::Format(total, QStringLiteral("0.000#")) + QLatin1Char(' ');
    notify();
}

// ---------------------------------------------------------------- faces

void GridGraphModel::Graph_Draw(int& mode) {
    // A refused check leaves the drawing face through COORCOM.
    if (!Check_ZB_Rows(mode)) {
        COORCOM();
        return;
    }
    // Rings, legend and angles are rebuilt only after a view reset or a grid change; otherwise the
    // face stays as it was drawn.
    if (View_Reset || Grid_Changed) {
        Turn_Angle = 0;
        Tilt_Angle = 5;
        Build_Rings();
        Fill_Legend();
        drawingFace = true;
        notify();
        call(ports.drawRings);
    }
    drawingFace = true;
    // Clearing both flags makes the next call skip the rebuild until the grid changes again.
    View_Reset = false;
    Grid_Changed = false;
    notify();
}

void GridGraphModel::COORCOM() {
    drawingFace = false;
    notify();
    call(events.FrameZB);
}

// ---------------------------------------------------------------- grid keys

void GridGraphModel::Area_Flex_KeyDown(int keyCode, int shift) {
    // Whether the key was a command is not used; the host is notified either way.
    m_blocks->keyDown(keyCode, shift);
    notify();
}

void GridGraphModel::Qel_P1_Click(int index) {
    m_blocks->popupItem(index);
    notify();
}

void GridGraphModel::setSelection(int row, int col, int rowSel, int colSel) {
    Area_Flex.setSelection(row, col, rowSel, colSel);
}

bool GridGraphModel::openEditorAllowed(int row, int col) const {
    // Row 0 (captions) and column 0 (numbers) never open an editor, but the entry row does.
    if (row < 1 || row >= Area_Flex.rows() || col < 1 || col >= Area_Flex.cols())
        return false;
    // Columns from col::Mark on open only on a ring-end row, unless the column is col::PointNo.
    return col == col::PointNo || col < col::Mark || isRingEndRow(Area_Flex, row);
}

void GridGraphModel::Area_Flex_KeyPress(int key) {
    // Accepted keys are above 32, negative, or 13, and never 127; space and the other control keys
    // open nothing here.
    if (!(key > 32 || key < 0 || key == 13) || key == 127)
        return;
    Edit_Accept = false;
    if (!openEditorAllowed(Area_Flex.row(), Area_Flex.col()))
        return;
    SET_EDIT_CONTROL();
    Start_Cell_Edit(key);
    Raise_EnableStatus();
    notify();
}

void GridGraphModel::Area_Flex_DblClick() {
    Edit_Accept = false;
    if (!openEditorAllowed(Area_Flex.row(), Area_Flex.col()))
        return;
    SET_EDIT_CONTROL();
    Start_Cell_Edit(32);
    Raise_EnableStatus();
    notify();
}

void GridGraphModel::gridScrolled() {
    if (!m_editor.visible)
        return;
    m_editor.visible = false;
    call(ports.focusGrid);
    notify();
}

// ---------------------------------------------------------------- editors

bool GridGraphModel::isDmsCell(int row, int col) const {
    // Cells edited through the mask are columns X and Y of point rows when Coord_Type is 1.
    return Coord_Type == 1 && (col == col::X || col == col::Y) && !isRingEndRow(Area_Flex, row);
}

void GridGraphModel::SET_EDIT_CONTROL() {
    m_editor.row = Area_Flex.row();
    m_editor.col = Area_Flex.col();
    if (isDmsCell(m_editor.row, m_editor.col)) {
        m_editor.kind = EditorKind::Mask;
        m_editor.mask = m_editor.col == col::X ? kLonMask : kLatMask;
        m_editor.text = m_editor.col == col::X ? kLonEmpty : kLatEmpty;
    } else {
        m_editor.kind = EditorKind::Text;
        m_editor.mask.clear();
    }
}

QString GridGraphModel::DMS_Mask_Text(const QString& value, const QString& mask) const {
    // The degree field's width is the mask length minus 7, and a width of 3 picks the longitude
    // empty text.
    const int width = static_cast<int>(mask.size()) - 7;
    const QString empty = width == 3 ? kLonEmpty : kLatEmpty;
    const double x = common::Val(value);
    // Zero or an empty value shows the empty mask text.
    if (x == 0 || value.isEmpty())
        return empty;
    const double d = common::Fix(x);
    // The value packs minutes and seconds after the point. For 116.3045, d is 116, m rounds to
    // 3045, mm is 30 and ss is 45.
    const double m = common::RoundHalfEven((x - d) * 10000);
    const double mm = common::Int(m / 100);
    const double ss = m - 100 * mm;
    QString deg = QString::number(static_cast<long long>(d));
    // Degrees are padded with leading spaces to the field width.
    while (common::Get_AnsiLen(deg) < width)
        deg.prepend(QLatin1Char(' '));
    return deg + QStringLiteral("°") + common::Format(mm, QStringLiteral("00")) +
           QStringLiteral("′") + common::Format(ss, QStringLiteral("00")) + QStringLiteral("″");
}

void GridGraphModel::Start_Cell_Edit(int key) {
    const QString cell = Area_Flex.text(Area_Flex.row(), Area_Flex.col());
    // Keys 0 to 32 open on the cell's text; any other key starts a fresh text from that character.
    if (key >= 0 && key <= 32) {
        // The masked box starts at its first position, the text box past its text.
        if (m_editor.kind == EditorKind::Mask) {
            m_editor.text = DMS_Mask_Text(cell, m_editor.mask);
            m_editor.caret = 0;
        }
        // A value the mask cannot hold (more degree digits than its field, a
        // sign) opens in the text box, so that leaving it stores nothing else.
        if (m_editor.kind == EditorKind::Mask && m_editor.text.size() != m_editor.mask.size()) {
            m_editor.kind = EditorKind::Text;
            m_editor.mask.clear();
        }
        if (m_editor.kind == EditorKind::Text) {
            m_editor.text = cell;
            m_editor.caret = static_cast<int>(m_editor.text.size());
        }
    } else {
        // A negative key starts an empty text.
        const QString ch =
            key > 0
                ? QString::fromUcs4(std::array<char32_t, 1>{static_cast<char32_t>(key)}.data(), 1)
                : QString();
        if (m_editor.kind == EditorKind::Mask) {
            const QString empty = DMS_Mask_Text(QString(), m_editor.mask);
            // A single ASCII digit takes the first mask position and the rest of the empty mask
            // follows it; anything else opens the empty mask.
            if (ch.size() == 1 && ch[0].isDigit() && ch[0].unicode() < 128) {
                m_editor.text = ch + empty.mid(common::Get_AnsiLen(ch));
                m_editor.caret = 1;
            } else {
                m_editor.text = empty;
                m_editor.caret = 0;
            }
        } else {
            m_editor.text = ch;
            m_editor.caret = static_cast<int>(ch.size());
        }
    }
    // The loaded text marks "untouched": typed keys always count as an edit.
    m_editor.loaded = (key >= 0 && key <= 32) ? m_editor.text : QString();
    m_editor.visible = true;
    m_editor.row = Area_Flex.row();
    m_editor.col = Area_Flex.col();
    call(ports.focusEditor);
}

void GridGraphModel::editorTextChanged(const QString& text, int caret) {
    m_editor.text = text;
    m_editor.caret = caret;
}

// Undoes DMS_Mask_Text: degrees 116, minutes 30 and seconds 45 give "116.3045". A text without the
// degree sign, or the untouched empty mask, gives an empty text. Other cells are only trimmed.
QString GridGraphModel::ztrim(const QString& text) const {
    const int r = Area_Flex.row(), c = Area_Flex.col();
    if (!isDmsCell(r, c))
        return text.trimmed();
    const auto degPos = text.indexOf(QStringLiteral("°"));
    if (degPos < 0)
        return {};
    if (text == (c == col::X ? kLonEmpty : kLatEmpty))
        return {};
    QString out = common::CStr(common::Val(text.left(degPos)));
    const QString afterDeg = text.mid(degPos + 1);
    const auto minPos = afterDeg.indexOf(QStringLiteral("′"));
    if (minPos >= 0) {
        out += QLatin1Char('.') +
               common::Format(common::Val(afterDeg.left(minPos)), QStringLiteral("00"));
        const QString afterMin = afterDeg.mid(minPos + 1);
        const auto secPos = afterMin.indexOf(QStringLiteral("″"));
        if (secPos >= 0)
            out += common::Format(common::Val(afterMin.left(secPos)), QStringLiteral("00"));
    }
    return out;
}

void GridGraphModel::EDIT_FLEX_GRID() {
    if (!m_editor.visible)
        return;
    // The editor belongs to the cell it was opened on.
    Area_Flex.setCurrent(m_editor.row, m_editor.col);
    const int r = m_editor.row, c = m_editor.col;
    // The text box stands in for the mask on values the mask cannot show.
    const QString text =
        m_editor.kind == EditorKind::Text ? m_editor.text.trimmed() : ztrim(m_editor.text);
    const QString cell = Area_Flex.text(r, c);
    const bool untouched = m_editor.text == m_editor.loaded;

    // A ring-end row needs points above it: a "*" straight after another
    // ring end (or in row 1) would write a ring that reads back as nothing.
    if (c == col::PointNo && text == kRingEnd && cell.trimmed() != kRingEnd && !untouched) {
        const bool noPointsAbove = r == 1 || isRingEndRow(Area_Flex, r - 1);
        // A ring end directly below would be left with no points above it either.
        const bool ringEndBelow = r + 1 <= Area_Flex.rows() - 2 && isRingEndRow(Area_Flex, r + 1);
        if (noPointsAbove || ringEndBelow) {
            m_editor.visible = false;
            Edit_Accept = false;
            platform::ui::msgBox(
                rowText(noPointsAbove ? r : r + 1,
                        QStringLiteral("行以上区域没有拐点，不能设为区域结束行...")),
                Icon::Critical, QStringLiteral("错误"));
            call(ports.focusGrid);
            notify();
            return;
        }
    }

    // On the entry row, an empty text, an unchanged text or the empty mask closes the editor
    // without adding a row.
    if (r == Row_Count + 1) {
        if (text.isEmpty() || text == cell || text == kLonEmpty || text == kLatEmpty) {
            m_editor.visible = false;
            notify();
            return;
        }
        // The table grows by one so that an empty entry row remains. For example, 5 rows with
        // Row_Count 3 commit on row 4 and become 6 rows with Row_Count 4.
        if (r == Area_Flex.rows() - 1)
            Area_Flex.setRows(Area_Flex.rows() + 1);
        ++Row_Count;
        Area_Flex.setText(r, c, text);
        Area_Flex.setText(r, col::No, QString::number(r));
        Area_Flex.setCurrent(r, c);
        Grid_Changed = true;
        raiseZBChanged();
    } else if (!untouched && text != cell) {
        // A value only opened and left keeps its text as it was.
        Area_Flex.setText(r, c, text);
        Grid_Changed = true;
        raiseZBChanged();
    }
    m_editor.visible = false;
    // Edit_Accept is set by the commit keys; moveOn then opens the editor on the next cell.
    if (Edit_Accept)
        moveOn();
    notify();
}

void GridGraphModel::moveOn() {
    int r = Area_Flex.row(), c = Area_Flex.col();
    // The walk goes from point number to X, across every column of a ring-end row, and from Y on a
    // point row to the next row's point number, clamped to the entry row.
    if (c == col::PointNo) {
        c = col::X;
    } else if (isRingEndRow(Area_Flex, r)) {
        if (c == Area_Flex.cols() - 1) {
            ++r;
            c = col::PointNo;
        } else {
            ++c;
        }
    } else if (c >= col::Y) {
        ++r;
        c = col::PointNo;
    } else {
        ++c;
    }
    Area_Flex.setCurrent(std::min(r, Area_Flex.rows() - 1), c);
    Area_Flex_DblClick();
    // Cleared after reopening, so the next commit moves on only if its own key asks.
    Edit_Accept = false;
}

void GridGraphModel::Editor_KeyDown(int keyCode, int shift) {
    Edit_Accept = false;
    // Edit_Accept is cleared first, so only keys 9 and 13 can set it.
    if (keyCode < 9 || keyCode > 40)
        return;
    const bool ctrlOnly = shift == keys::CtrlBit;
    switch (keyCode) {
    case 9:
    // Keys 9 and 13 commit and move on; focus returns to the grid only when no editor reopened.
    case 13:
        Edit_Accept = true;
        EDIT_FLEX_GRID();
        if (!m_editor.visible)
            call(ports.focusGrid);
        break;
    // Key 27 closes the editor without writing anything.
    case 27:
        m_editor.visible = false;
        call(ports.focusGrid);
        break;
    case 38:
        EDIT_FLEX_GRID();
        call(ports.focusGrid);
        // With only Ctrl held, key 38 commits, moves one column left (stopping at column 1) and
        // reopens the editor; without it, key 38 moves up a row, stopping at row 1.
        if (ctrlOnly) {
            if (Area_Flex.col() != 1)
                Area_Flex.setCurrent(Area_Flex.row(), Area_Flex.col() - 1);
            Area_Flex_DblClick();
        } else if (Area_Flex.row() != 1) {
            Area_Flex.setCurrent(Area_Flex.row() - 1, Area_Flex.col());
        }
        break;
    case 40:
        EDIT_FLEX_GRID();
        call(ports.focusGrid);
        // Mirrors key 38, stopping at the last column or at the entry row.
        if (ctrlOnly) {
            if (Area_Flex.col() != Area_Flex.cols() - 1)
                Area_Flex.setCurrent(Area_Flex.row(), Area_Flex.col() + 1);
            Area_Flex_DblClick();
        } else if (Area_Flex.row() != Area_Flex.rows() - 1) {
            Area_Flex.setCurrent(Area_Flex.row() + 1, Area_Flex.col());
        }
        break;
    default:
        break;
    }
    notify();
}

bool GridGraphModel::MaskEdit_KeyPress(int key) {
    // Keys 13 and 27 are swallowed: the return value tells the caller the key was handled.
    if (key == 13 || key == 27)
        return true;
    if (key != 46 || m_editor.kind != EditorKind::Mask)
        return false;
    const auto p = m_editor.text.indexOf(QStringLiteral("°"));
    if (p < 0)
        return true;
    const int s = m_editor.caret;
    // The degree digits before the caret are right-aligned in the field: text "1  °30′00″" with
    // the caret at 1 and p at 3 becomes "  1°30′00″", with the caret at 4.
    if (s < p) {
        m_editor.text = QString(static_cast<int>(p) - s, QLatin1Char(' ')) + m_editor.text.left(s) +
                        QStringLiteral("°") + m_editor.text.mid(p + 1);
        m_editor.caret = static_cast<int>(p) + 1;
    }
    notify();
    return true;
}

// ---------------------------------------------------------------- view

ZoomBar zoomBar(const ZoomBar& before, int backTwips, int picTwips) {
    ZoomBar bar;
    // Equal sizes need no scrolling and return a default bar.
    if (picTwips == backTwips)
        return bar;
    // The bar keeps its relative position. For example, value 50 of maximum 99 gives p 0.5, and a
    // new maximum of 400 gives value 200, largeChange 40 and smallChange 10.
    const double p = before.value / (before.maximum + 1.0);
    bar.maximum = picTwips - backTwips;
    const double v = bar.maximum * p;
    // The value never drops below 1.
    bar.value = v < 1 ? 1 : static_cast<int>(common::RoundHalfEven(v));
    bar.largeChange = static_cast<int>(common::RoundHalfEven(bar.maximum / 10.0));
    bar.smallChange = static_cast<int>(common::RoundHalfEven(bar.maximum / 40.0));
    return bar;
}

void GridGraphModel::SCALECOM_Click(int zoomPercent) {
    // The zoom is kept between 100 and 800 percent.
    Zoom_Percent = std::clamp(zoomPercent, 100, 800);
    call(ports.drawRings);
}

void GridGraphModel::HSzoom_Change(int value) {
    Turn_Angle = -value;
    call(ports.drawRings);
}

void GridGraphModel::VSzoom_Change(int value) {
    Tilt_Angle = value;
    call(ports.drawRings);
}

void GridGraphModel::setOption(const ViewOptions& o) {
    // Only these four options change the drawing; other option changes just notify the host.
    const bool redraw = o.horizontal != options.horizontal || o.drawMarks != options.drawMarks ||
                        o.drawPointNos != options.drawPointNos ||
                        o.transparent != options.transparent;
    options = o;
    if (redraw)
        call(ports.drawRings);
    notify();
}

void GridGraphModel::BGlist_MouseDown(int button, int row, int column, int rowSel) {
    if (BGlist.empty())
        return;
    // Legend rows sit at 1..size, below the header row 0.
    const int rowsTotal = static_cast<int>(BGlist.size()) + 1;
    // The second button acts only when neither horizontal nor transparent is set, and it always
    // counts as column 0.
    if (button == 2) {
        if (options.horizontal || options.transparent)
            return;
        column = 0;
    }
    if (row < 1 || row >= rowsTotal) {
        // A click on the mark column's header toggles every row.
        if (!(button == 1 && column == 0 && row == 0 && rowSel >= 2))
            return;
    }
    if (column == 0 && button == 1) {
        // A header click sets every row from the first row's mark: if the first row is marked,
        // every mark is cleared, otherwise every row is marked.
        if ((row <= 1 && rowSel >= 2)) {
            const bool allOff = BGlist.front().Mark == QStringLiteral("√");
            for (auto& r : BGlist)
                r.Mark = allOff ? QString() : QStringLiteral("√");
        } else {
            auto& m = BGlist[static_cast<size_t>(row - 1)].Mark;
            m = m.isEmpty() ? QStringLiteral("√") : QString();
        }
        call(ports.drawRings);
    } else if (column == 0 && button == 2) {
        // The last row cannot move further; any other row is moved to the end of the list.
        if (row == rowsTotal - 1)
            return;
        const LegendRow moved = BGlist[static_cast<size_t>(row - 1)];
        BGlist.erase(BGlist.begin() + (row - 1));
        BGlist.push_back(moved);
        call(ports.drawRings);
    }
    notify();
}

void GridGraphModel::setRingColor(int legendRow, QRgb color) {
    // legendRow is 1-based, so it matches the legend's row numbers.
    if (legendRow < 1 || legendRow > static_cast<int>(BGlist.size()))
        return;
    auto& row = BGlist[static_cast<size_t>(legendRow - 1)];
    row.Color = color;
    const int idx = row.Index.toInt();
    if (idx >= 0 && idx < static_cast<int>(rings.Mine_Rings.size()))
        rings.Mine_Rings[static_cast<size_t>(idx)].Ring_Color = color;
    call(ports.drawRings);
    notify();
}

} // namespace gridgraph
