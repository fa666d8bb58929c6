#include "records/mining/MiningCoords.h"

#include "common/CoordText.h"

#include <vector>

namespace records::mining {

void MiningCoords::clear() {
    m_text.clear();
    m_edited = m_unreadable = false;
    if (load)
        load(QString());
}

bool MiningCoords::show(const QVariant& stored) {
    m_text = stored.isNull() ? QString() : stored.toString();
    m_edited = false;
    std::vector<std::int32_t> xs, ys;
    QStringList marks;
    m_unreadable = !m_text.trimmed().isEmpty() && !common::Get_StrXY(m_text, xs, ys, marks);
    if (load)
        load(m_text);
    return !m_unreadable;
}

void MiningCoords::setText(const QString& t) {
    m_text = t;
    m_edited = true;
    m_unreadable = false;
}

void MiningCoords::stored() {
    m_text = text();
    m_edited = m_unreadable = false;
}

QString MiningCoords::text() const {
    return read ? read() : m_text;
}

void MiningCoords::put(platform::db::Recordset& rs, bool adding) const {
    if (!adding && !m_edited)
        return;
    const QString t = text();
    common::ZB_Box box{};
    if (common::Get_ZB_Range(t, true, box)) {
        rs.field(QStringLiteral("QT_LONGEAST_START")).setValue(box[0]);
        rs.field(QStringLiteral("QT_LONGEAST_END")).setValue(box[1]);
        rs.field(QStringLiteral("QT_LATNORTH_START")).setValue(box[2]);
        rs.field(QStringLiteral("QT_LATNORTH_END")).setValue(box[3]);
    }
    rs.field(QStringLiteral("NA_AREA_COORDINATE")).setValue(t);
}

} // namespace records::mining
