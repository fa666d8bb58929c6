// Submission databases for the comparison tests: fresh copies of data.sys
// (no password) holding one zoning of the demo plan database, which the
// tests then change row by row.
#pragma once

#include "platform/db/Database.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace comparetest {

inline const QString kDemoPassword = QStringLiteral("demo2026");

inline QString demoPath() {
    return QDir(testsupport::programDir()).filePath(QStringLiteral("demo/示范规划.mdb"));
}

inline const QStringList& planTables() {
    static const QStringList t{
        QStringLiteral("DB_FORMULA_AREA_MESS"), QStringLiteral("DB_SETTED_PERAMBULATE"),
        QStringLiteral("DB_SETTED_MINING"), QStringLiteral("DB_PLAN_PERAMBULATE"),
        QStringLiteral("DB_PLAN_MINING")};
    return t;
}

// Copies every row of `table` from one database to another by column name.
inline void copyRows(platform::db::Connection& from, platform::db::Connection& to,
                     const QString& table, const QString& where = {},
                     const QVariantList& params = {}) {
    QStringList names, marks;
    for (const auto& c : from.columns(table)) {
        names << platform::db::quoteIdentifier(c.name);
        marks << QStringLiteral("?");
    }
    const QString insert =
        QStringLiteral("insert into %1 (%2) values (%3)")
            .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    platform::db::Transaction tx(to);
    from.readRows(
        QStringLiteral("select %1 from %2%3").arg(names.join(QLatin1Char(',')), table, where),
        params, [&](const QVariant* v, int n) { to.execute(insert, QVariantList(v, v + n)); });
    tx.commit();
}

// The first zoning of the demo and its name.
inline QString demoZoning() {
    auto demo = platform::db::Connection::create();
    demo->openFile(demoPath(), kDemoPassword, true);
    return demo
        ->scalar(QStringLiteral("select FAQ_UID from DB_FORMULA_AREA_MESS order by QT_SEQUENCE"))
        .toString();
}

// A submission database of the demo's zoning `faq` at `path`.
inline platform::db::ConnectionPtr makeSubmission(const QString& path, const QString& faq) {
    QFile::remove(path);
    if (!QFile::copy(QDir(testsupport::programDir()).filePath(QStringLiteral("data.sys")), path))
        return nullptr;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    auto demo = platform::db::Connection::create();
    demo->openFile(demoPath(), kDemoPassword, true);
    auto sub = platform::db::Connection::create();
    sub->openFile(path, QString());
    for (const QString& t : planTables())
        copyRows(*demo, *sub, t, QStringLiteral(" where FAQ_UID = ?"), {faq});
    return sub;
}

inline QString fullKey(platform::db::Connection& c, const QString& table, const QString& prefix) {
    return c
        .scalar(QStringLiteral("select ITEM_UID from %1 where ITEM_UID like ?").arg(table),
                {prefix + QLatin1Char('%')})
        .toString();
}

// The latest submission of the tests: a mining right removed (大余县岭背钨矿),
// a holder changed (江西省大余县左拔锡矿普查), a boundary moved
// (江西省崇义县石门坑钨锡矿勘查) and a planned mining right added (崇义县新增锡矿区).
inline void changeLatest(platform::db::Connection& l, const QString& zoning) {
    l.execute(QStringLiteral("delete from DB_SETTED_MINING where ITEM_UID = ?"),
              {fullKey(l, QStringLiteral("DB_SETTED_MINING"), QStringLiteral("01C6C272"))});
    l.execute(QStringLiteral("update DB_SETTED_PERAMBULATE set NA_APPLY_PERSON = ? where "
                             "ITEM_UID = ? and ID_MINE_NO = 1"),
              {QStringLiteral("赣州新探矿业有限公司"),
               fullKey(l, QStringLiteral("DB_SETTED_PERAMBULATE"), QStringLiteral("0A7B7D1F"))});
    l.execute(QStringLiteral("update DB_PLAN_PERAMBULATE set NA_AREA_COORDINATE = ? where "
                             "ITEM_UID = ? and ID_MINE_NO = 1"),
              {QStringLiteral("1,4,114.2310,25.4430,114.2540,25.4430,114.2540,25.4300,"
                              "114.2310,25.4300,0,0,0,"),
               fullKey(l, QStringLiteral("DB_PLAN_PERAMBULATE"), QStringLiteral("57F23980"))});
    l.execute(QStringLiteral(
                  "insert into DB_PLAN_MINING (ITEM_UID, FAQ_UID, QT_SEQUENCE, ID_MINE_NO, "
                  "QT_MAIN_MINE, NA_MINE_NAME, NA_MAP_NO, NA_SETTING_TYPE, NA_AREA_COORDINATE) "
                  "values (?, ?, 99, 1, 32015, ?, ?, ?, ?)"),
              {QStringLiteral("ADDED000000000000000000000000001"), zoning,
               QStringLiteral("崇义县新增锡矿区"), QStringLiteral("G50E008007"),
               QStringLiteral("空白区新设"),
               QStringLiteral("1,4,1,114.2600,25.3830,2,114.2700,25.3830,3,114.2700,25.3700,"
                              "4,114.2600,25.3700,0,0,,1,")});
}

} // namespace comparetest
