/*
 * Connects the area windows' boundary grid to the record frame and moves a boundary between a
 * database row and the grid. showBoundary parses NA_AREA_COORDINATE into Point_Text, rebuilds the
 * grid and reads the four bounding-box fields into Cur_Range. putBoundary writes the grid's text
 * and box back. A stored text that parses to nothing sets m_boundaryUnread, and putBoundary then
 * leaves the row alone until a grid edit sets m_boundaryEdited.
 */
#include "records/areas/AreaRecordLogic.h"

#include "common/AppState.h"
#include "common/CoordText.h"
#include "gridgraph/AreaCoordText.h"
#include "platform/ui/MessageBox.h"

namespace records::areas {

namespace {

// Index order is east start, east end, north start, north end; it is the order of both the box
// written and the array returned.
const char* const kBoxFields[4] = {"QT_LONGEAST_START", "QT_LONGEAST_END", "QT_LATNORTH_START",
                                   "QT_LATNORTH_END"};

} // namespace

AreaRecordLogic::AreaRecordLogic(int formKind) : m_grid(formKind) {
    gridgraph::area::AreaGridHooks h;
    // Any grid change ends the unread state, so the next save writes the grid's text over the
    // stored one.
    h.changed = [this]() {
        m_boundaryEdited = true;
        markEdited();
    };
    m_grid.setHooks(std::move(h));
}

void AreaRecordLogic::CheckNote_Click(bool checked) {
    CheckNote = checked;
    // Also flips the application-wide point-number switch before the sketch is repainted.
    common::App().Show_PointNo = checked;
    if (onSketch)
        onSketch();
    changed();
}

// Clears both boundary flags, so showBoundary must set m_boundaryUnread only after calling it, as
// it does.
void AreaRecordLogic::Init_para() {
    m_grid.Init_para(Point_Text);
    m_boundaryUnread = false;
    m_boundaryEdited = false;
    changed();
}

void AreaRecordLogic::reportUnreadBoundary() {
    platform::ui::msgBox(QStringLiteral("区域坐标数据不完整或格式有误，无法在表格中显示。\r\n"
                                        "原有坐标数据将保留不变，除非重新输入区域坐标。"),
                         platform::ui::Icon::Warning, QStringLiteral("提示"));
}

QString AreaRecordLogic::Put_XY_Area() const {
    return gridgraph::area::Put_XY_Area(m_grid.grid());
}

QString AreaRecordLogic::Get_XY_Area(QString& text) {
    return gridgraph::area::Get_XY_Area(text);
}

bool AreaRecordLogic::putBoundary(platform::db::Recordset& rs) const {
    // A stored boundary the grid could not show stays as it is.
    if (boundaryUnread())
        return true;
    // ok is and-ed, so every field is still tried after one fails. The box is written only when
    // Get_ZB_Range can derive it from the text; the coordinate text is always written.
    bool ok = true;
    const QString coord = Put_XY_Area();
    common::ZB_Box box{};
    if (common::Get_ZB_Range(coord, false, box))
        for (size_t i = 0; i < 4; ++i)
            ok &= writeField(rs, QString::fromLatin1(kBoxFields[i]), box[i]);
    ok &= writeField(rs, QStringLiteral("NA_AREA_COORDINATE"), coord);
    return ok;
}

std::array<double, 4> AreaRecordLogic::showBoundary() {
    auto& rs = shownRow;
    const QVariant coord = rs.value(QStringLiteral("NA_AREA_COORDINATE"));
    QString stored;
    // A null coordinate just empties the grid. Non-blank text that yields no points marks the
    // boundary unread and warns, unless the same saved record is being shown again.
    if (coord.isNull()) {
        Point_Text.clear();
    } else {
        stored = coord.toString();
        QString t = stored;
        Point_Text = gridgraph::area::Get_XY_Area(t);
    }
    Init_para();
    if (!stored.trimmed().isEmpty() && Point_Text.isEmpty()) {
        m_boundaryUnread = true;
        if (!showingSavedAgain())
            reportUnreadBoundary();
    }
    std::array<double, 4> range{0, 0, 0, 0};
    for (size_t i = 0; i < 4; ++i) {
        const QVariant v = rs.value(QString::fromLatin1(kBoxFields[i]));
        // A null box field stays 0.
        if (!v.isNull())
            range[i] = v.toDouble();
    }
    common::App().Cur_Range = {range[0], range[1], range[2], range[3]};
    return range;
}

void AreaRecordLogic::shownRecord(const QString& name) {
    if (onSketch)
        onSketch();
    m_modified = false;
    Set_ToolHot(false);
    setRecordStatus(name);
}

} // namespace records::areas
