#include "records/minerals/MineralRows.h"

#include "common/RecordHelpers.h"
#include "common/Runtime.h"

namespace records::minerals {

using platform::db::CursorType;
using platform::db::DbError;
using platform::db::LockType;
using platform::db::Recordset;

MineralTable MineralTable::of(common::RightKind kind) {
    const common::RightTableInfo& t = common::rightTable(kind);
    return {t.table, t.mineralField, t.mineralType, t.mineralReserves};
}
MineralTable MineralTable::settedMining() {
    return of(common::RightKind::SettedMining);
}
MineralTable MineralTable::planMining() {
    return of(common::RightKind::PlannedMining);
}
MineralTable MineralTable::settedExploration() {
    return of(common::RightKind::SettedExploration);
}
MineralTable MineralTable::planExploration() {
    return of(common::RightKind::PlannedExploration);
}

bool MineralRow::written() const {
    for (const QString* s : {&code, &metal, &metalUnit, &ore, &oreUnit})
        if (!common::Trim(*s).isEmpty())
            return true;
    return false;
}

bool MineralRow::used() const {
    for (const QString* s : {&code, &type, &metal, &metalUnit, &ore, &oreUnit})
        if (!s->isEmpty())
            return true;
    return false;
}

namespace {

// A stored quantity as its box shows it: two decimals, empty for 0.
QString quantityText(const QVariant& v) {
    const auto n = common::ToNumber(v);
    if (!n || *n == 0)
        return {};
    return common::Format(*n, QStringLiteral("0.00"));
}

} // namespace

std::vector<MineralRow> readMineralRows(platform::db::Connection& conn, const MineralTable& t,
                                        const QString& itemUid, const QString& faqUid) {
    std::vector<MineralRow> rows;
    Recordset rs;
    // The key's index finds the rows; the zoning ("+": no index of its
    // own) only confirms them.
    rs.open(QStringLiteral("select * from %1 where ITEM_UID=? and +FAQ_UID=? order by ID_MINE_NO")
                .arg(t.table),
            conn, CursorType::ForwardOnly, LockType::ReadOnly, {itemUid, faqUid});
    for (; !rs.eof(); rs.moveNext()) {
        MineralRow r;
        r.code = rs.text(t.codeField);
        if (r.code == QLatin1String("0"))
            r.code.clear();
        if (t.hasType)
            r.type = rs.text(QStringLiteral("NA_MINE_TYPE"));
        if (t.hasReserves) {
            r.metal = quantityText(rs.value(QStringLiteral("NA_RESOURCE_RESERVES1")));
            r.metalUnit = rs.text(QStringLiteral("NA_RESERVES_UNIT1"));
            r.ore = quantityText(rs.value(QStringLiteral("NA_RESOURCE_RESERVES2")));
            r.oreUnit = rs.text(QStringLiteral("NA_RESERVES_UNIT2"));
        }
        rows.push_back(r);
    }
    return rows;
}

namespace {

void writeMinerals(Recordset& rs, const MineralTable& t, const MineralRow& r) {
    rs.field(t.codeField).setValue(static_cast<qint64>(common::Val(r.code)));
    if (t.hasReserves) {
        rs.field(QStringLiteral("NA_RESOURCE_RESERVES1")).setValue(common::Val(r.metal));
        rs.field(QStringLiteral("NA_RESERVES_UNIT1")).setValue(r.metalUnit);
        rs.field(QStringLiteral("NA_RESOURCE_RESERVES2")).setValue(common::Val(r.ore));
        rs.field(QStringLiteral("NA_RESERVES_UNIT2")).setValue(r.oreUnit);
    }
    if (t.hasType)
        rs.field(QStringLiteral("NA_MINE_TYPE")).setValue(r.type);
}

} // namespace

void writeMineralRows(platform::db::Connection& conn, const MineralTable& t, const QString& itemUid,
                      const QString& faqUid, int seq, const std::vector<MineralRow>& rows) {
    platform::db::Transaction tx(conn);
    const QVariantList key{itemUid, faqUid};
    const QString where = QStringLiteral(" where ITEM_UID=? and +FAQ_UID=?");
    Recordset main;
    main.open(QStringLiteral("select * from %1%2 and ID_MINE_NO=1").arg(t.table, where), conn,
              CursorType::Keyset, LockType::Optimistic, key);
    if (main.eof())
        throw DbError({platform::db::ErrNoCurrentRow, QStringLiteral("Zenvora"),
                       QStringLiteral("该项目尚未保存，找不到它的主记录。")});
    conn.execute(QStringLiteral("delete from %1%2 and ID_MINE_NO>1").arg(t.table, where), key);
    // Every row of a right shares its main row's position in the list, whatever
    // position the opening window last held.
    const QVariant mainSeq = main.value(QStringLiteral("QT_SEQUENCE"));
    const QVariant rowSeq = mainSeq.isNull() ? QVariant(seq) : mainSeq;

    // The main row's mineral columns start from their reset values.
    main.field(t.codeField).setValue(0);
    if (t.hasReserves) {
        main.field(QStringLiteral("NA_RESOURCE_RESERVES1")).setValue(0.0);
        main.field(QStringLiteral("NA_RESERVES_UNIT1")).setValue(QVariant());
        main.field(QStringLiteral("NA_RESOURCE_RESERVES2")).setValue(0.0);
        main.field(QStringLiteral("NA_RESERVES_UNIT2")).setValue(QVariant());
    }
    if (t.hasType)
        main.field(QStringLiteral("NA_MINE_TYPE")).setValue(QVariant());

    int k = 1;
    Recordset add;
    for (const MineralRow& r : rows) {
        if (!r.written())
            continue;
        if (k == 1) {
            writeMinerals(main, t, r);
        } else {
            if (!add.isOpen())
                add.open(QStringLiteral("select * from %1 where 1=0").arg(t.table), conn,
                         CursorType::Keyset, LockType::Optimistic);
            add.addNew();
            add.field(QStringLiteral("FAQ_UID")).setValue(faqUid);
            add.field(QStringLiteral("ITEM_UID")).setValue(itemUid);
            add.field(QStringLiteral("QT_SEQUENCE")).setValue(rowSeq);
            add.field(QStringLiteral("ID_MINE_NO")).setValue(k);
            writeMinerals(add, t, r);
            add.update();
        }
        ++k;
    }
    main.update();
    tx.commit();
}

} // namespace records::minerals
