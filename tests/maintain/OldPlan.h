// Plan databases of the older structure, built in code from the template's
// tables with the older differences: the reserves under their old names
// (NA_RESOURCE_RESERVES, NA_RESERVES_UNIT as text, no first and second
// quantities), planned exploration rights without the release-plan fields,
// a field the current structure dropped, no table of major areas, the
// structure mark NRVSET1. Rows come from the demo's first zoning.
#pragma once

#include "platform/db/Database.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace maintaintest {

// Password of the demo database the rows are copied from.
inline const QString kDemoPassword = QStringLiteral("demo2026");

// Sets the older file's password and whether DB_SYSTEM and DB_MAIN_AREA_MESS are written; the
// major areas are left out unless asked for.
struct OldOptions {
    QString password;
    bool withSystem = true;
    bool withMainAreas = false;
};

// Maps a template column's type to the SQL type of its older column: a VarWChar with definedSize
// 50 becomes VARCHAR(50), and any type not listed becomes TEXT.
inline QString sqlType(const platform::db::ColumnInfo& c) {
    using platform::db::DataType;
    switch (c.type) {
    case DataType::VarWChar:
        return QStringLiteral("VARCHAR(%1)").arg(c.definedSize);
    case DataType::LongVarWChar:
        return QStringLiteral("TEXT");
    case DataType::Double:
        return QStringLiteral("DOUBLE");
    case DataType::Integer:
        return QStringLiteral("INTEGER");
    case DataType::SmallInt:
        return QStringLiteral("SMALLINT");
    case DataType::Date:
        return QStringLiteral("DATETIME");
    default:
        return QStringLiteral("TEXT");
    }
}

// Columns left out of every table of the older structure; a function-local static, so the list is
// built once on the first call.
inline const QStringList& droppedLater() {
    static const QStringList d{
        QStringLiteral("NA_RESOURCE_RESERVES1"), QStringLiteral("NA_RESERVES_UNIT1"),
        QStringLiteral("NA_RESOURCE_RESERVES2"), QStringLiteral("NA_RESERVES_UNIT2"),
        QStringLiteral("QT_INPUT_YEAR"),         QStringLiteral("NA_SELL_TREAMENT"),
        QStringLiteral("IN_CONTRIBUTION_KIND")};
    return d;
}

// Writes the older database to path (which must not exist).
inline void makeOldPlan(const QString& path, const OldOptions& o = {}) {
    using platform::db::Connection;
    auto tmpl = Connection::create();
    tmpl->openFile(QDir(testsupport::programDir()).filePath(QStringLiteral("data.sys")), QString(),
                   true);
    // The template supplies the tables and columns, the demo database the rows.
    auto demo = Connection::create();
    demo->openFile(QDir(testsupport::programDir()).filePath(QStringLiteral("demo/示范规划.mdb")),
                   kDemoPassword, true);
    // The first zoning by QT_SEQUENCE; every table but DB_SYSTEM and DB_MAIN_AREA_MESS copies only
    // that zoning's rows.
    const QString zoning =
        demo->scalar(
                QStringLiteral("select FAQ_UID from DB_FORMULA_AREA_MESS order by QT_SEQUENCE"))
            .toString();
    auto old = Connection::create();
    old->createFile(path, o.password);
    // All tables and rows go in one transaction, committed only after the last table.
    platform::db::Transaction tx(*old);
    for (const QString& table : tmpl->tableNames()) {
        if ((table == QLatin1String("DB_SYSTEM") && !o.withSystem) ||
            (table == QLatin1String("DB_MAIN_AREA_MESS") && !o.withMainAreas))
            continue;
        QStringList defs, copied;
        bool reserves = false;
        for (const auto& c : tmpl->columns(table)) {
            // A dropped reserve column marks the table for the two old text columns added below;
            // other dropped columns simply disappear.
            if (droppedLater().contains(c.name)) {
                reserves |= c.name.startsWith(QLatin1String("NA_RESOURCE_RESERVES"));
                continue;
            }
            defs << c.name + QLatin1Char(' ') + sqlType(c);
            copied << c.name;
        }
        if (reserves)
            defs << QStringLiteral("NA_RESOURCE_RESERVES VARCHAR(50)")
                 << QStringLiteral("NA_RESERVES_UNIT VARCHAR(20)");
        // OLD_REMARK is created here but never filled by the copy.
        if (table == QLatin1String("DB_SETTED_MINING"))
            defs << QStringLiteral("OLD_REMARK VARCHAR(50)");
        old->execute(
            QStringLiteral("create table %1 (%2)").arg(table, defs.join(QStringLiteral(", "))));
        // DB_SYSTEM gets a single row of its own with the older mark instead of the demo's row.
        if (table == QLatin1String("DB_SYSTEM")) {
            old->execute(
                QStringLiteral("insert into DB_SYSTEM (NA_GOV_CODE, NA_GOV_NAME, NA_DB_Ver, "
                               "NA_APP_Ver) values (?, ?, 'NRVSET1', '1.0.0')"),
                {QStringLiteral("360700"), QStringLiteral("江西省赣州市")});
            continue;
        }
        // DB_MAIN_AREA_MESS, when written, is copied whole; each other table is filtered by
        // FAQ_UID.
        const QString where = table == QLatin1String("DB_MAIN_AREA_MESS")
                                  ? QString()
                                  : QStringLiteral(" where FAQ_UID = ?");
        const QVariantList params = where.isEmpty() ? QVariantList{} : QVariantList{zoning};
        QStringList marks;
        for (int i = 0; i < copied.size(); ++i)
            marks << QStringLiteral("?");
        const QString insert =
            QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(table, copied.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        // Each row arrives as a pointer to n values in the order of copied and is inserted
        // unchanged.
        demo->readRows(
            QStringLiteral("select %1 from %2%3").arg(copied.join(QLatin1Char(',')), table, where),
            params,
            [&](const QVariant* v, int n) { old->execute(insert, QVariantList(v, v + n)); });
    }
    tx.commit();
}

// Row counts of the six tables.
inline QList<int> rowCounts(platform::db::Connection& c) {
    // Counts come in a fixed table order, so two lists compare table by table.
    QList<int> n;
    for (const char* t : {"DB_FORMULA_AREA_MESS", "DB_PLAN_MINING", "DB_PLAN_PERAMBULATE",
                          "DB_SETTED_MINING", "DB_SETTED_PERAMBULATE"})
        n << c.scalar(QStringLiteral("select count(*) from ") + QLatin1String(t)).toInt();
    return n;
}

// Every row of the four right tables as "table:key:number:sequence:zoning".
inline QStringList rightRows(platform::db::Connection& c) {
    QStringList out;
    for (const char* t :
         {"DB_PLAN_MINING", "DB_PLAN_PERAMBULATE", "DB_SETTED_MINING", "DB_SETTED_PERAMBULATE"})
        c.readRows(QStringLiteral("select ITEM_UID, ID_MINE_NO, QT_SEQUENCE, FAQ_UID from %1")
                       .arg(QLatin1String(t)),
                   {}, [&](const QVariant* v, int) {
                       out << QStringLiteral("%1:%2:%3:%4:%5")
                                  .arg(QLatin1String(t), v[0].toString(), v[1].toString(),
                                       v[2].toString(), v[3].toString());
                   });
    // Sorted so the comparison does not depend on the order the rows are read in.
    out.sort();
    return out;
}

} // namespace maintaintest
