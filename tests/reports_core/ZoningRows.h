// A zoning with every kind of right, written straight into the plan tables:
// the fixture of the attached-table and GIS-export tests.
#pragma once

#include "platform/db/Database.h"
#include "tests/support/RightsFixture.h"

#include <QStringList>
#include <QVariantMap>

namespace reportstest {

// Decodes a UTF-8 literal, which the Chinese table values need.
inline QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Inserts one row; columns by name, values bound.
inline void insertRow(platform::db::Connection& conn, const QString& table,
                      const QVariantMap& row) {
    // Column names come from row.keys() and values from the iteration, and both follow
    // QVariantMap's sorted key order, so each ? lines up with its column. Table and column names
    // go into the statement text; only the values are bound.
    QStringList marks;
    QVariantList values;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        marks << QStringLiteral("?");
        values << it.value();
    }
    conn.execute(QStringLiteral("insert into %1 (%2) values (%3)")
                     .arg(table, row.keys().join(u','), marks.join(u',')),
                 values);
}

// Square ring of four points in packed degrees, counter-clockwise as stored.
inline const char* const kAreaSquare =
    "1,4,116.0000,40.0000,116.3000,40.0000,116.3000,40.3000,116.0000,40.3000,0,0,0,";
// Outer ring clockwise and a hole stored clockwise (to be turned round).
inline const char* const kAreaWithHole =
    "2,4,117.0000,41.0000,117.0000,41.3000,117.3000,41.3000,117.3000,41.0000,0,0,0,"
    "4,117.1000,41.1000,117.1000,41.2000,117.2000,41.2000,117.2000,41.1000,-1,0,0,";
// Mining layout, 3-degree plane coordinates of zone 39 (X north, Y east).
inline const char* const kMinePlane = "1,4,1,4430000.00,39500000.00,2,4430000.00,39501000.00,"
                                      "3,4431000.00,39501000.00,4,4431000.00,39500000.00,"
                                      "100,-200,1,1,";
// Mining layout in packed degrees (both values below 1000).
inline const char* const kMineDegrees = "1,3,1,118.0000,42.0000,2,118.3000,42.0000,"
                                        "3,118.3000,42.3000,0,0,1,1,";

// The zoning kZoning (整装勘查区 unless `type` says otherwise) with:
//  existing exploration: two rights (map numbers out of order), one with two
//    minerals and reserves .5 / 0; one right of another zoning;
//  existing mining: a right with three mineral rows (主, 共生, 伴生) and a
//    design scale of 0;
//  planned exploration: a blank-area right with a release year, one with
//    another setting type, one blank-area right without a coordinate text;
//  planned mining: one right with one mineral row.
inline void fillZoning(platform::db::Connection& conn, const QString& type = s("整装勘查区")) {
    using testsupport::kOther;
    using testsupport::kZoning;
    // The zoning row: NA_MAIN_MINE holds two codes joined by 、, the boundary is the square ring,
    // and type lets a test build a zoning of another kind.
    insertRow(conn, QStringLiteral("DB_FORMULA_AREA_MESS"),
              {{"FAQ_UID", kZoning},
               {"QT_SEQUENCE", 1},
               {"NA_AREA_NAME", s("示范区划")},
               {"NA_AREA_TYPE", type},
               {"QT_TOTAL_AREA", 123.5},
               {"DT_APPROVE_DATE", s("2020-05-06")},
               {"NA_APPROVE_NUMBER", s("国土资函〔2020〕1号")},
               {"NA_MAIN_MINE", s("11001、32013")},
               {"NA_OTHER_MINE", s("32006")},
               {"NA_CONTROL_MINE", s("钨矿")},
               {"NA_CP_GOV_NAME", s("示范县自然资源局")},
               {"NA_AP_GOV_NAME", s("示范省自然资源厅")},
               {"NA_APPENDIX", s("备注一")},
               {"NA_AREA_COORDINATE", s(kAreaSquare)}});
    // SP2 is inserted before SP1 and has map number T02, so insertion order and map-number order
    // disagree. Its row with ID_MINE_NO 1 carries the name, licence, dates and the ring with a
    // hole, along with reserves 0.5 and 0.
    const QString sp = QStringLiteral("DB_SETTED_PERAMBULATE");
    insertRow(conn, sp,
              {{"ITEM_UID", s("SP2")},
               {"FAQ_UID", kZoning},
               {"QT_SEQUENCE", 2},
               {"ID_MINE_NO", 1},
               {"QT_PERAMBULATE_MINE", 32013},
               {"NA_ITEM_NAME", s("乙区勘探")},
               {"NA_MAP_NO", s("T02")},
               {"ID_LICENCEID", s("T4400002")},
               {"NA_APPLY_PERSON", s("乙公司")},
               {"QT_TOTAL_AREA", 12.25},
               {"NA_PERAMBULATE_PHASE", s("普查")},
               {"NA_RESOURCE_RESERVES1", 0.5},
               {"NA_RESOURCE_RESERVES2", 0},
               {"NA_RESERVES_UNIT1", s("万吨")},
               {"NA_RESERVES_UNIT2", s("")},
               {"DT_USEFULLIFE_START", s("2019-01-01")},
               {"DT_USEFULLIFE_END", s("2024-12-31")},
               {"NA_GOV_NAME", s("示范省厅")},
               {"NA_AREA_COORDINATE", s(kAreaWithHole)}});
    // A second row of SP2, with ID_MINE_NO 2. It holds only the mineral, reserves 3 and 4 and
    // their units, with no name, map number or coordinates.
    insertRow(conn, sp,
              {{"ITEM_UID", s("SP2")},
               {"FAQ_UID", kZoning},
               {"QT_SEQUENCE", 3},
               {"ID_MINE_NO", 2},
               {"QT_PERAMBULATE_MINE", 32006},
               {"NA_RESOURCE_RESERVES1", 3},
               {"NA_RESOURCE_RESERVES2", 4},
               {"NA_RESERVES_UNIT1", s("吨")},
               {"NA_RESERVES_UNIT2", s("千吨")}});
    // SP1 has map number T01, only the second reserve value, no reserve units, and the square
    // ring.
    insertRow(conn, sp,
              {{"ITEM_UID", s("SP1")},
               {"FAQ_UID", kZoning},
               {"QT_SEQUENCE", 4},
               {"ID_MINE_NO", 1},
               {"QT_PERAMBULATE_MINE", 11001},
               {"NA_ITEM_NAME", s("甲区勘探")},
               {"NA_MAP_NO", s("T01")},
               {"NA_RESOURCE_RESERVES2", 7},
               {"NA_AREA_COORDINATE", s(kAreaSquare)}});
    // SPX matches SP1 in mineral and ring but belongs to kOther, so only the zoning filter keeps
    // it out of kZoning's output.
    insertRow(conn, sp,
              {{"ITEM_UID", s("SPX")},
               {"FAQ_UID", kOther},
               {"QT_SEQUENCE", 5},
               {"ID_MINE_NO", 1},
               {"QT_PERAMBULATE_MINE", 11001},
               {"NA_ITEM_NAME", s("他区")},
               {"NA_MAP_NO", s("T00")},
               {"NA_AREA_COORDINATE", s(kAreaSquare)}});

    // SM1's first row has a design scale and service years of 0 and a real scale of 3, with its
    // layout in plane coordinates.
    const QString sm = QStringLiteral("DB_SETTED_MINING");
    insertRow(conn, sm,
              {{"ITEM_UID", s("SM1")},
               {"FAQ_UID", kZoning},
               {"QT_SEQUENCE", 6},
               {"ID_MINE_NO", 1},
               {"QT_MAIN_MINE", 32013},
               {"NA_MINE_TYPE", s("共生矿产")},
               {"NA_MINE_NAME", s("丙矿")},
               {"NA_MAP_NO", s("C01")},
               {"ID_LICENCEID", s("C4400001")},
               {"NA_APPLY_PERSON", s("丙公司")},
               {"QT_DIGINGS_AREA", 1.5},
               {"QT_SERVICE_YEAR", 0},
               {"QT_DESIGN_SCOPE", 0},
               {"QT_FACT_SCOPE", 3},
               {"NA_SCOPE_UNIT", s("万吨/年")},
               {"NA_RESOURCE_RESERVES1", 10},
               {"NA_RESERVES_UNIT1", s("万吨")},
               {"NA_GOV_NAME", s("示范省厅")},
               {"NA_AREA_COORDINATE", s(kMinePlane)}});
    // ID_MINE_NO 3 is inserted before 2, so SM1's rows appear out of number order. These rows hold
    // only the mineral, its type and reserves.
    insertRow(conn, sm,
              {{"ITEM_UID", s("SM1")},
               {"FAQ_UID", kZoning},
               {"QT_SEQUENCE", 7},
               {"ID_MINE_NO", 3},
               {"QT_MAIN_MINE", 32006},
               {"NA_MINE_TYPE", s("伴生矿产")},
               {"NA_RESOURCE_RESERVES2", 2},
               {"NA_RESERVES_UNIT2", s("吨")}});
    insertRow(conn, sm,
              {{"ITEM_UID", s("SM1")},
               {"FAQ_UID", kZoning},
               {"QT_SEQUENCE", 8},
               {"ID_MINE_NO", 2},
               {"QT_MAIN_MINE", 11001},
               {"NA_MINE_TYPE", s("共生矿产")},
               {"NA_RESOURCE_RESERVES1", 0.25}});

    // PP1 is the only planned exploration right here that is blank-area and has a release year:
    // year 2026, area 20, square ring.
    const QString pp = QStringLiteral("DB_PLAN_PERAMBULATE");
    insertRow(conn, pp,
              {{"ITEM_UID", s("PP1")},
               {"FAQ_UID", kZoning},
               {"QT_SEQUENCE", 9},
               {"ID_MINE_NO", 1},
               {"QT_PERAMBULATE_MINE", 11034},
               {"NA_ITEM_NAME", s("丁区块")},
               {"NA_MAP_NO", s("P01")},
               {"NA_CONTROL_MINE", s("钨矿")},
               {"QT_TOTAL_AREA", 20},
               {"NA_PERAMBULATE_GRADE", s("普查")},
               {"NA_HAZARD_TYPE", s("低风险")},
               {"NA_SETTING_TYPE", s("空白区新设")},
               {"NA_PERAMBULATE_PHASE", s("预查")},
               {"QT_INPUT_YEAR", 2026},
               {"NA_SELL_TREAMENT", s("招拍挂")},
               {"IN_CONTRIBUTION_KIND", s("社会资金")},
               {"NA_AREA_COORDINATE", s(kAreaSquare)}});
    // PP2 has the setting type 探矿权转采矿权, no year and mineral code 99999, and uses the ring with a
    // hole.
    insertRow(conn, pp,
              {{"ITEM_UID", s("PP2")},
               {"FAQ_UID", kZoning},
               {"QT_SEQUENCE", 10},
               {"ID_MINE_NO", 1},
               {"QT_PERAMBULATE_MINE", 99999},
               {"NA_ITEM_NAME", s("戊区块")},
               {"NA_MAP_NO", s("P02")},
               {"NA_SETTING_TYPE", s("探矿权转采矿权")},
               {"NA_AREA_COORDINATE", s(kAreaWithHole)}});
    // PP3 is blank-area but has no year, no area and no coordinate text.
    insertRow(conn, pp,
              {{"ITEM_UID", s("PP3")},
               {"FAQ_UID", kZoning},
               {"QT_SEQUENCE", 11},
               {"ID_MINE_NO", 1},
               {"QT_PERAMBULATE_MINE", 32013},
               {"NA_ITEM_NAME", s("己区块")},
               {"NA_MAP_NO", s("P03")},
               {"NA_SETTING_TYPE", s("空白区新设")}});

    // The planned mining right PM1 has a single mineral row and its layout in packed degrees, with
    // both values below 1000.
    insertRow(conn, QStringLiteral("DB_PLAN_MINING"),
              {{"ITEM_UID", s("PM1")},
               {"FAQ_UID", kZoning},
               {"QT_SEQUENCE", 12},
               {"ID_MINE_NO", 1},
               {"QT_MAIN_MINE", 32006},
               {"NA_MINE_TYPE", s("主要矿产")},
               {"NA_MINE_NAME", s("庚矿")},
               {"NA_MAP_NO", s("M01")},
               {"QT_DIGINGS_AREA", 0.75},
               {"NA_SETTING_TYPE", s("空白区新设")},
               {"NA_RESOURCE_RESERVES1", 5},
               {"NA_RESERVES_UNIT1", s("万吨")},
               {"NA_AREA_COORDINATE", s(kMineDegrees)}});
}

} // namespace reportstest
