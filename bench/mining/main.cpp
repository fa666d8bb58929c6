// Times the mining-right logic on plan databases of 2,000, 20,000 and 100,000 rights
// (3 mineral rows and a 20-point boundary each) next to the same reads and
// writes through the database layer alone, and prints each step's time
// (median of 9), its ratio logic/raw and its growth from the small to the
// large database. Goal: growth linear or better, no interactive step over
// 100 ms at 20,000 rights, saving a new right flat in the list's size, the
// copy of 500 rights at most 1.5 times the same rows copied raw.
//
//   bench_mining [rights...]
#include "bench/support/BenchSupport.h"
#include "bench/support/RawRight.h"
#include "bench/support/WindowSteps.h"
#include "common/AppState.h"
#include "common/RecordHelpers.h"
#include "records/mining/CopySettedLogic.h"
#include "records/mining/MiningRight.h"
#include "records/mining/MiningWindowLogic.h"

#include <cstdlib>
#include <memory>
#include <vector>

using namespace records::mining;

namespace {

const QString kZoning = QStringLiteral("BENCHZONING00000000000000000001");

// One ring of 20 points in degrees around a centre that moves with i.
const bench::Ring kRing{0.05, 0.01, 6, true, "0,0,,1,"};

QString boundary(int i) {
    return bench::ringText(i, kRing);
}

bench::RightRows rows(const QString& table) {
    const bool setted = table == QLatin1String("DB_SETTED_MINING");
    return {setted ? QStringLiteral("insert into DB_SETTED_MINING (ITEM_UID,FAQ_UID,QT_SEQUENCE,"
                                    "ID_MINE_NO,QT_MAIN_MINE,NA_MINE_TYPE,NA_RESOURCE_RESERVES1,"
                                    "NA_RESERVES_UNIT1,NA_MINE_NAME,ID_LICENCEID,NA_APPLY_PERSON,"
                                    "NA_MAP_NO,QT_DIGINGS_AREA,NA_AREA_COORDINATE) values "
                                    "(?,?,?,1,32014,'主要矿产',10,'吨',?,'C3607002011041120110045',"
                                    "'公司',?,1.5,?)")
                   : QStringLiteral(
                         "insert into DB_PLAN_MINING (ITEM_UID,FAQ_UID,QT_SEQUENCE,"
                         "ID_MINE_NO,QT_MAIN_MINE,NA_MINE_TYPE,NA_RESOURCE_RESERVES1,"
                         "NA_RESERVES_UNIT1,NA_MINE_NAME,NA_SETTING_TYPE,NA_CONTROL_MINE,NA_MAP_NO,"
                         "QT_DIGINGS_AREA,NA_AREA_COORDINATE) values "
                         "(?,?,?,1,32014,'主要矿产',10,'吨',?,'空白区新设','钨矿',?,1.5,?)"),
            QStringLiteral("insert into %1 (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,"
                           "QT_MAIN_MINE,NA_MINE_TYPE,NA_RESOURCE_RESERVES1,"
                           "NA_RESERVES_UNIT1) values (?,?,?,?,?,'共生矿产',5,'吨')")
                .arg(table),
            QStringLiteral("矿山%1"),
            {{2, 32015}, {3, 32017}},
            kRing};
}

using bench::medianMs;

using Figures = bench::Steps;

Figures run(int n) {
    bench::PlanCopy db;
    auto conn = db.conn;
    auto& app = common::App();
    app.Main_Conn = conn;
    app.Cur_FAQ_UID = kZoning;
    bench::fillRights(*conn, kZoning, rows(QStringLiteral("DB_SETTED_MINING")), n);
    bench::fillRights(*conn, kZoning, rows(QStringLiteral("DB_PLAN_MINING")), n);
    const bench::RawRight raw(*conn, QStringLiteral("DB_PLAN_MINING"),
                              QStringLiteral("NA_MINE_NAME"), QStringLiteral("QT_MAIN_MINE"));
    Figures f;

    bench::timeWindow<Frm_PLAN_MININGLogic>(
        f, {raw, kZoning, false, [](int i) { return boundary(i); }},
        [](Frm_PLAN_MININGLogic& w, const QString& name, const QString& boundary) {
            w.plan().setP1DATA(PlanMiningRight::MineName, name);
            w.plan().coords().setText(boundary);
        });

    // Copying 500 existing rights into the plan (list read, ticks, copy).
    bench::timeCopy<ID_SELECT_CK_SETTEDLogic>(
        f, *conn, kZoning,
        QStringLiteral("select ITEM_UID, NA_MAP_NO, ID_LICENCEID, NA_MINE_NAME, "
                       "NA_APPLY_PERSON, QT_DESIGN_SCOPE, NA_SCOPE_UNIT, "
                       "DT_USEFULLIFE_START, DT_USEFULLIFE_END, QT_DIGINGS_AREA, "
                       "QT_MAIN_MINE from DB_SETTED_MINING where FAQ_UID=? and "
                       "ID_MINE_NO<2 order by QT_SEQUENCE"),
        QStringLiteral("DB_PLAN_MINING"),
        QStringLiteral("insert into DB_PLAN_MINING (ITEM_UID,FAQ_UID,QT_SEQUENCE,"
                       "ID_MINE_NO,QT_MAIN_MINE,NA_MINE_TYPE,NA_RESOURCE_RESERVES1,"
                       "NA_RESERVES_UNIT1,NA_RESOURCE_RESERVES2,NA_RESERVES_UNIT2,"
                       "NA_MINE_NAME,NA_MAP_NO,QT_DIGINGS_AREA,NA_AREA_COORDINATE,"
                       "NA_SETTING_TYPE) select ?,FAQ_UID,?,ID_MINE_NO,QT_MAIN_MINE,"
                       "NA_MINE_TYPE,NA_RESOURCE_RESERVES1,NA_RESERVES_UNIT1,"
                       "NA_RESOURCE_RESERVES2,NA_RESERVES_UNIT2,NA_MINE_NAME,"
                       "NA_MAP_NO,QT_DIGINGS_AREA,NA_AREA_COORDINATE,"
                       "'已设采矿权保留' from DB_SETTED_MINING where ITEM_UID=?"));
    app.Main_Conn.reset();
    conn->close();
    return f;
}

} // namespace

int main(int argc, char** argv) {
    bench::WindowBench env(argc, argv);
    const std::vector<int> sizes = bench::sizesFromArgs(argc, argv, {2000, 20000, 100000});
    std::vector<Figures> runs;
    for (const int n : sizes)
        runs.push_back(run(n));
    bench::printSizesTable(runs, sizes);
    return 0;
}
