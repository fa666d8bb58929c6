// Times the exploration-right windows' logic on plan databases of 2,000,
// 20,000 and 100,000 rights next to the same reads and writes through the database layer
// alone, and prints for each window every step's time (median of 9, 3 for
// the copy), its ratio logic/raw and its growth from each size to the next.
// Goal: growth linear or better, no interactive step over 100 ms at 20,000
// rights, saving a new right flat, the copy of 500 rights at most 1.5 times
// the same rows copied raw.
//  - planned rights: 3 mineral rows and a 20-point boundary each, the same
//    number of existing rights to copy from;
//  - existing rights: 2 mineral rows with reserves and a 20-point boundary.
//
//   bench_exploration [rights...]
#include "bench/support/BenchSupport.h"
#include "bench/support/RawRight.h"
#include "bench/support/WindowSteps.h"
#include "common/AppState.h"
#include "common/RecordHelpers.h"
#include "gridgraph/AreaCoordText.h"
#include "records/exploration/PlanCopyLogic.h"
#include "records/exploration/PlanPerambulateLogic.h"
#include "records/exploration/SettedLogic.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace records::exploration;
using bench::medianMs;

namespace {

const QString kZoning = QStringLiteral("BENCHZONING00000000000000000001");

using Figures = bench::Steps;

// Rings of 20 points in packed degrees around a centre that moves with i:
// the planned rights close together, the existing ones further apart.
const bench::Ring kPlannedRing{0.01, 0.0001, 4, false, "0,0,0,"};
const bench::Ring kSettedRing{0.05, 0.01, 4, false, "0,0,0,"};

bench::RightRows plannedRows(const QString& table) {
    const bool setted = table == QLatin1String("DB_SETTED_PERAMBULATE");
    return {setted
                ? QStringLiteral("insert into DB_SETTED_PERAMBULATE (ITEM_UID,FAQ_UID,QT_SEQUENCE,"
                                 "ID_MINE_NO,QT_PERAMBULATE_MINE,NA_ITEM_NAME,ID_LICENCEID,"
                                 "NA_APPLY_PERSON,NA_MAP_NO,QT_TOTAL_AREA,NA_PERAMBULATE_PHASE,"
                                 "DT_USEFULLIFE_START,NA_AREA_COORDINATE) values "
                                 "(?,?,?,1,42200,?,'T36120080102001234','公司',?,1.5,'详查',"
                                 "'2020-01-01',?)")
                : QStringLiteral("insert into DB_PLAN_PERAMBULATE (ITEM_UID,FAQ_UID,QT_SEQUENCE,"
                                 "ID_MINE_NO,QT_PERAMBULATE_MINE,NA_ITEM_NAME,NA_SETTING_TYPE,"
                                 "NA_PERAMBULATE_PHASE,QT_INPUT_YEAR,NA_MAP_NO,QT_TOTAL_AREA,"
                                 "NA_AREA_COORDINATE) values (?,?,?,1,42200,?,'空白区新设','普查',"
                                 "2026,?,1.5,?)"),
            QStringLiteral("insert into %1 (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,"
                           "QT_PERAMBULATE_MINE) values (?,?,?,?,?)")
                .arg(table),
            QStringLiteral("区块%1"),
            {{2, 42300}, {3, 22001}},
            kPlannedRing};
}

const bench::RightRows kSettedRows{
    QStringLiteral(
        "insert into DB_SETTED_PERAMBULATE (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,"
        "QT_PERAMBULATE_MINE,NA_RESOURCE_RESERVES1,NA_RESERVES_UNIT1,NA_ITEM_NAME,ID_LICENCEID,"
        "NA_APPLY_PERSON,NA_MAP_NO,QT_TOTAL_AREA,NA_PERAMBULATE_PHASE,NA_AREA_COORDINATE) values "
        "(?,?,?,1,32013,10,'吨',?,'T36120080402005012','勘查院',?,1.5,'普查',?)"),
    QStringLiteral(
        "insert into DB_SETTED_PERAMBULATE (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,"
        "QT_PERAMBULATE_MINE,NA_RESOURCE_RESERVES1,NA_RESERVES_UNIT1) values (?,?,?,?,?,5,'吨')"),
    QStringLiteral("勘查项目%1"),
    {{2, 32017}, {3, 32014}},
    kSettedRing};

Figures runPlanned(int n) {
    bench::PlanCopy db;
    auto conn = db.conn;
    auto& app = common::App();
    app.Main_Conn = conn;
    app.Cur_FAQ_UID = kZoning;
    app.Cur_Area_Type = QStringLiteral("整装勘查区");
    bench::fillRights(*conn, kZoning, plannedRows(QStringLiteral("DB_SETTED_PERAMBULATE")), n);
    bench::fillRights(*conn, kZoning, plannedRows(QStringLiteral("DB_PLAN_PERAMBULATE")), n);
    const bench::RawRight raw(*conn, QStringLiteral("DB_PLAN_PERAMBULATE"),
                              QStringLiteral("NA_ITEM_NAME"),
                              QStringLiteral("QT_PERAMBULATE_MINE"));
    Figures f;

    bench::timeWindow<Frm_PLAN_PERAMBULATELogic>(
        f, {raw, kZoning, false, [](int i) { return bench::ringText(i, kPlannedRing); }},
        [](Frm_PLAN_PERAMBULATELogic& w, const QString& name, const QString& boundary) {
            w.setP1DATA(Frm_PLAN_PERAMBULATELogic::ItemName, name);
            w.Point_Text = gridgraph::area::rowTextOf(boundary);
            w.Init_para();
            w.grid().hooks().changed();
        });

    // Copying 500 existing rights into the plan (list read, ticks, copy).
    bench::timeCopy<ID_SELECT_TK_SETTEDLogic>(
        f, *conn, kZoning,
        QStringLiteral("select ITEM_UID, NA_MAP_NO, ID_LICENCEID, NA_ITEM_NAME, "
                       "NA_APPLY_PERSON, DT_USEFULLIFE_START, DT_USEFULLIFE_END, "
                       "QT_TOTAL_AREA, QT_PERAMBULATE_MINE, NA_PERAMBULATE_PHASE "
                       "from DB_SETTED_PERAMBULATE where FAQ_UID=? and "
                       "ID_MINE_NO<2 order by QT_SEQUENCE"),
        QStringLiteral("DB_PLAN_PERAMBULATE"),
        QStringLiteral("insert into DB_PLAN_PERAMBULATE (ITEM_UID,FAQ_UID,QT_SEQUENCE,"
                       "ID_MINE_NO,QT_PERAMBULATE_MINE,NA_ITEM_NAME,NA_MAP_NO,QT_TOTAL_AREA,"
                       "NA_AREA_COORDINATE,NA_PERAMBULATE_GRADE,NA_SETTING_TYPE) select ?,"
                       "FAQ_UID,?,ID_MINE_NO,QT_PERAMBULATE_MINE,NA_ITEM_NAME,NA_MAP_NO,"
                       "QT_TOTAL_AREA,NA_AREA_COORDINATE,NA_PERAMBULATE_PHASE,"
                       "'已设探矿权保留' from DB_SETTED_PERAMBULATE where ITEM_UID=?"));
    app.Main_Conn.reset();
    conn->close();
    return f;
}

Figures runSetted(int n) {
    bench::PlanCopy db;
    auto conn = db.conn;
    auto& app = common::App();
    app.Main_Conn = conn;
    app.Cur_FAQ_UID = kZoning;
    app.Cur_Area_Type.clear(); // only the planned window reads it
    bench::fillRights(*conn, kZoning, kSettedRows, n);
    const bench::RawRight raw(*conn, QStringLiteral("DB_SETTED_PERAMBULATE"),
                              QStringLiteral("NA_ITEM_NAME"),
                              QStringLiteral("QT_PERAMBULATE_MINE"));
    Figures f;

    bench::timeWindow<Frm_SETTED_PERAMBULATELogic>(
        f, {raw, kZoning, true, [](int i) { return bench::ringText(i, kSettedRing); }},
        [](Frm_SETTED_PERAMBULATELogic& w, const QString& name, const QString& boundary) {
            w.setP1DATA(Frm_SETTED_PERAMBULATELogic::ItemName, name);
            w.takeBoundary(boundary);
        });
    app.Main_Conn.reset();
    conn->close();
    return f;
}

} // namespace

int main(int argc, char** argv) {
    bench::WindowBench env(argc, argv);
    const std::vector<int> sizes = bench::sizesFromArgs(argc, argv, {2000, 20000, 100000});
    std::vector<Figures> planned, setted;
    for (const int n : sizes) {
        planned.push_back(runPlanned(n));
        setted.push_back(runSetted(n));
    }
    std::printf("planned exploration-right window\n");
    bench::printSizesTable(planned, sizes);
    std::printf("\nexisting exploration-right window\n");
    bench::printSizesTable(setted, sizes);
    return 0;
}
