#include "records/mining/MiningCoords.h"

#include "common/CoordText.h"
#include "gridgraph/CoordValue.h"
#include "gridgraph/MineCoordText.h"
#include "platform/ui/MessageBox.h"

#include <vector>

namespace records::mining {

void MiningCoords::clear() {
    m_text.clear();
    m_boundary.clear();
    if (load)
        load(QString());
}

bool MiningCoords::show(const QVariant& stored) {
    m_text = stored.isNull() ? QString() : stored.toString();
    std::vector<std::int32_t> xs, ys;
    QStringList marks;
    m_boundary.show(stored, m_text.trimmed().isEmpty() || common::Get_StrXY(m_text, xs, ys, marks));
    if (load)
        load(m_text);
    return !m_boundary.unreadable();
}

void MiningCoords::setText(const QString& t) {
    m_text = t;
    m_boundary.edit();
}

void MiningCoords::stored() {
    m_text = text();
    m_boundary.saved(m_text);
}

bool MiningCoords::checkForSave() const {
    if (!m_boundary.edited())
        return true;
    if (check)
        return check();
    QString rest = m_text;
    const QString rows = gridgraph::Get_XY_Area(rest);
    gridgraph::CellTable grid(2, gridgraph::col::Count);
    int type = 0;
    if (rows.isEmpty() || !gridgraph::Load_Grid_Rows(rows, grid, type))
        return true;
    const gridgraph::CoordCellCheck bad = gridgraph::checkMiningValues(grid);
    if (bad.row == 0)
        return true;
    platform::ui::msgBox(
        gridgraph::coordRefusal(bad.row, bad.fault, gridgraph::CoordAction::Saved),
        platform::ui::Icon::Warning, QStringLiteral("错误"));
    return false;
}

QString MiningCoords::text() const {
    return read ? read() : m_text;
}

std::optional<QString> MiningCoords::toWrite(bool adding) const {
    if (adding || m_boundary.edited())
        return text();
    // An unreadable stored text stays as it is, box and all. A readable one
    // is written as it was, its box worked out again at every save: a box
    // stored wrong or never is mended by opening and saving the right.
    if (m_boundary.unreadable())
        return std::nullopt;
    return m_text;
}

} // namespace records::mining
