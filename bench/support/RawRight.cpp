#include "bench/support/RawRight.h"

#include "common/RecordHelpers.h"
#include "records/rights/RightStore.h"

#include <vector>

using platform::db::CursorType;
using platform::db::LockType;
using platform::db::Recordset;

namespace bench {

RawRight::RawRight(platform::db::Connection& conn, const QString& table, const QString& nameField,
                   const QString& mineralField)
    : m_conn(conn), m_table(table), m_nameField(nameField), m_mineralField(mineralField) {}

QString RawRight::list(const QString& zoning) const {
    Recordset rs;
    rs.open(QStringLiteral("select ITEM_UID, %1 from %2 where FAQ_UID=? and ID_MINE_NO<2 order by "
                           "QT_SEQUENCE")
                .arg(m_nameField, m_table),
            m_conn, CursorType::ForwardOnly, LockType::ReadOnly, {zoning});
    QString first;
    // Steps through the whole list but keeps only the first row's key. An empty list gives an
    // empty string.
    for (int k = 0; !rs.eof(); rs.moveNext(), ++k)
        if (k == 0)
            first = rs.text(QStringLiteral("ITEM_UID"));
    return first;
}

void RawRight::mainRow(const QString& key) const {
    Recordset rs;
    rs.open(QStringLiteral("select * from %1 where ITEM_UID=? and ID_MINE_NO<2").arg(m_table),
            m_conn, CursorType::ForwardOnly, LockType::ReadOnly, {key});
}

void RawRight::right(const QString& key, bool walk) const {
    mainRow(key);
    Recordset m;
    // Selects every row of the key, main row included, ordered by ID_MINE_NO. Without `walk`, the
    // cursor is only opened and never moved.
    m.open(QStringLiteral("select %1 from %2 where ITEM_UID=? order by ID_MINE_NO")
               .arg(m_mineralField, m_table),
           m_conn, CursorType::ForwardOnly, LockType::ReadOnly, {key});
    if (walk)
        for (; !m.eof(); m.moveNext()) {
        }
}

void RawRight::save(const QString& key, const QString& name, const QString& boundary) const {
    platform::db::Transaction tx(m_conn);
    Recordset rs;
    // Edits the first row found for the key and writes it back with update() before the commit.
    rs.open(QStringLiteral("select * from %1 where ITEM_UID=? and ID_MINE_NO<2").arg(m_table),
            m_conn, CursorType::Keyset, LockType::Optimistic, {key});
    rs.field(m_nameField).setValue(name);
    rs.field(QStringLiteral("NA_AREA_COORDINATE")).setValue(boundary);
    rs.update();
    tx.commit();
}

void RawRight::add(const QString& zoning, const QString& name, const QString& boundary) const {
    platform::db::Transaction tx(m_conn);
    // The sequence is read inside the transaction and set one above the table's current maximum.
    const int seq = common::Get_MaxSeq(m_conn, m_table) + 1;
    Recordset rs;
    // A condition that matches nothing opens an empty recordset that still has the table's
    // columns, ready for addNew.
    rs.open(QStringLiteral("select * from %1 where 1=0").arg(m_table), m_conn, CursorType::Keyset,
            LockType::Optimistic);
    rs.addNew();
    rs.field(QStringLiteral("ITEM_UID")).setValue(common::Get_GUID());
    rs.field(QStringLiteral("FAQ_UID")).setValue(zoning);
    rs.field(QStringLiteral("QT_SEQUENCE")).setValue(seq);
    rs.field(QStringLiteral("ID_MINE_NO")).setValue(1);
    rs.field(m_nameField).setValue(name);
    rs.field(QStringLiteral("NA_AREA_COORDINATE")).setValue(boundary);
    rs.update();
    tx.commit();
}

void copyRights(platform::db::Connection& conn, const QString& listSql, const QString& zoning,
                const QString& table, const QString& copySql, int count) {
    std::vector<QString> keys;
    Recordset rs;
    rs.open(listSql, conn, CursorType::ForwardOnly, LockType::ReadOnly, {zoning});
    for (; !rs.eof(); rs.moveNext()) {
        // The key is the first field. The other fields are read through Get_FieldStr and then cut
        // to nothing, so every field is touched while the key stays unchanged.
        QString key = common::Get_FieldStr(rs.field(0));
        for (int c = 1; c < rs.fieldCount(); ++c)
            key += common::Get_FieldStr(rs.field(c)).left(0);
        // Reading continues to the end of the list even after `count` keys are held.
        if (keys.size() < static_cast<size_t>(count))
            keys.push_back(key);
    }
    platform::db::Transaction tx(conn);
    // seq starts at the highest sequence, and the pre-increment gives the first copy that value
    // plus 1.
    int seq = common::Get_MaxSeq(conn, table);
    for (const QString& k : keys)
        conn.execute(copySql, {common::Get_GUID(), ++seq, k});
    tx.commit();
}

} // namespace bench
