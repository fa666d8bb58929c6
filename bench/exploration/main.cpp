// Times the exploration-right windows' logic on plan databases of 2,000 and
// 20,000 rights next to the same reads and writes through the database layer
// alone, and prints for each window every step's time (median of 9, 3 for
// the copy), its ratio logic/raw and its growth from the small to the large
// database. Goal: growth linear or better, no interactive step over 100 ms
// at 20,000 rights.
//  - planned rights: 3 mineral rows and a 20-point boundary each, the same
//    number of existing rights to copy from;
//  - existing rights: 2 mineral rows with reserves and a 20-point boundary.
//
//   bench_exploration [small] [large]
#include "bench/support/BenchSupport.h"
#include "common/AppState.h"
#include "common/RecordHelpers.h"
#include "gridgraph/AreaCoordText.h"
#include "records/exploration/PlanCopyLogic.h"
#include "records/exploration/PlanPerambulateLogic.h"
#include "records/exploration/SettedLogic.h"
#include "records/rights/RightStore.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace records::exploration;
using bench::medianMs;
using platform::db::CursorType;
using platform::db::LockType;
using platform::db::Recordset;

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
    Figures f;

    // Opening the window: the zoning's list and its first right on the screen.
    auto w = std::make_unique<Frm_PLAN_PERAMBULATELogic>();
    f[QStringLiteral("open window")] = {
        medianMs([&]() {
            w = std::make_unique<Frm_PLAN_PERAMBULATELogic>();
            w->Form_Load();
        }),
        medianMs([&]() {
            Recordset rs;
            rs.open(QStringLiteral("select ITEM_UID, NA_ITEM_NAME from DB_PLAN_PERAMBULATE where "
                                   "FAQ_UID=? and ID_MINE_NO<2 order by QT_SEQUENCE"),
                    *conn, CursorType::ForwardOnly, LockType::ReadOnly, {kZoning});
            QString first;
            int k = 0;
            for (; !rs.eof(); rs.moveNext(), ++k)
                if (k == 0)
                    first = rs.text(QStringLiteral("ITEM_UID"));
            Recordset one;
            one.open(QStringLiteral("select * from DB_PLAN_PERAMBULATE where ITEM_UID=? and "
                                    "ID_MINE_NO<2"),
                     *conn, CursorType::ForwardOnly, LockType::ReadOnly, {first});
        })};

    // Moving to the last right (and to the one before it, in turn).
    const int last = w->newEntryPosition() - 1;
    const QString lastKey = w->keyAt(last);
    int turn = 0;
    f[QStringLiteral("move to last")] = {
        medianMs([&]() { w->selectEntry(last - (turn++ % 2)); }), medianMs([&]() {
            Recordset rs;
            rs.open(QStringLiteral("select * from DB_PLAN_PERAMBULATE where ITEM_UID=? and "
                                   "ID_MINE_NO<2"),
                    *conn, CursorType::ForwardOnly, LockType::ReadOnly, {lastKey});
            Recordset m;
            m.open(QStringLiteral("select QT_PERAMBULATE_MINE from DB_PLAN_PERAMBULATE where "
                                  "ITEM_UID=? order by ID_MINE_NO"),
                   *conn, CursorType::ForwardOnly, LockType::ReadOnly, {lastKey});
        })};

    // Saving the shown right (its name and its boundary changed).
    w->selectEntry(last);
    int flip = 0;
    f[QStringLiteral("save right")] = {
        medianMs([&]() {
            w->setP1DATA(Frm_PLAN_PERAMBULATELogic::ItemName, QStringLiteral("改名%1").arg(++flip));
            w->Point_Text = gridgraph::area::rowTextOf(bench::ringText(flip, kPlannedRing));
            w->Init_para();
            w->grid().hooks().changed();
            w->Tool1_ButtonClick(QStringLiteral("SAVE"));
        }),
        medianMs([&]() {
            platform::db::Transaction tx(*conn);
            Recordset rs;
            rs.open(QStringLiteral("select * from DB_PLAN_PERAMBULATE where ITEM_UID=? and "
                                   "ID_MINE_NO<2"),
                    *conn, CursorType::Keyset, LockType::Optimistic, {lastKey});
            rs.field(QStringLiteral("NA_ITEM_NAME")).setValue(QStringLiteral("改名%1").arg(++flip));
            rs.field(QStringLiteral("NA_AREA_COORDINATE"))
                .setValue(bench::ringText(flip, kPlannedRing));
            rs.update();
            tx.commit();
        })};
    w.reset();

    // Copying 500 existing rights into the plan (list read, ticks, copy).
    f[QStringLiteral("copy 500")] = {
        medianMs(
            [&]() {
                ID_SELECT_TK_SETTEDLogic d(*conn, kZoning);
                d.Form_Load();
                d.MEDFLEX_Click(1, 0, 499);
                d.Copy_Setted_To_Plan();
            },
            3),
        medianMs(
            [&]() {
                // The same list the dialog reads, then the same rows copied.
                std::vector<QString> keys;
                Recordset rs;
                rs.open(QStringLiteral("select ITEM_UID, NA_MAP_NO, ID_LICENCEID, NA_ITEM_NAME, "
                                       "NA_APPLY_PERSON, DT_USEFULLIFE_START, DT_USEFULLIFE_END, "
                                       "QT_TOTAL_AREA, QT_PERAMBULATE_MINE, NA_PERAMBULATE_PHASE "
                                       "from DB_SETTED_PERAMBULATE where FAQ_UID=? and "
                                       "ID_MINE_NO<2 order by QT_SEQUENCE"),
                        *conn, CursorType::ForwardOnly, LockType::ReadOnly, {kZoning});
                for (; !rs.eof(); rs.moveNext()) {
                    QString key = common::Get_FieldStr(rs.field(0));
                    for (int c = 1; c < rs.fieldCount(); ++c)
                        key += common::Get_FieldStr(rs.field(c)).left(0);
                    if (keys.size() < 500)
                        keys.push_back(key);
                }
                platform::db::Transaction tx(*conn);
                int seq =
                    records::rights::maxSequence(*conn, QStringLiteral("DB_PLAN_PERAMBULATE"));
                for (const QString& k : keys)
                    conn->execute(
                        QStringLiteral(
                            "insert into DB_PLAN_PERAMBULATE (ITEM_UID,FAQ_UID,QT_SEQUENCE,"
                            "ID_MINE_NO,QT_PERAMBULATE_MINE,NA_ITEM_NAME,NA_MAP_NO,QT_TOTAL_AREA,"
                            "NA_AREA_COORDINATE,NA_PERAMBULATE_GRADE,NA_SETTING_TYPE) select ?,"
                            "FAQ_UID,?,ID_MINE_NO,QT_PERAMBULATE_MINE,NA_ITEM_NAME,NA_MAP_NO,"
                            "QT_TOTAL_AREA,NA_AREA_COORDINATE,NA_PERAMBULATE_PHASE,"
                            "'已设探矿权保留' from DB_SETTED_PERAMBULATE where ITEM_UID=?"),
                        {common::Get_GUID(), ++seq, k});
                tx.commit();
            },
            3)};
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
    Figures f;
    auto readOne = [&](const QString& key) {
        Recordset rs;
        rs.open(QStringLiteral("select * from DB_SETTED_PERAMBULATE where ITEM_UID=? and "
                               "ID_MINE_NO<2"),
                *conn, CursorType::ForwardOnly, LockType::ReadOnly, {key});
        Recordset m;
        m.open(QStringLiteral("select QT_PERAMBULATE_MINE from DB_SETTED_PERAMBULATE where "
                              "ITEM_UID=? order by ID_MINE_NO"),
               *conn, CursorType::ForwardOnly, LockType::ReadOnly, {key});
        for (; !m.eof(); m.moveNext()) {
        }
    };

    // Opening the window: the zoning's list and its first right on the screen.
    auto w = std::make_unique<Frm_SETTED_PERAMBULATELogic>();
    f[QStringLiteral("open window")] = {
        medianMs([&]() {
            w = std::make_unique<Frm_SETTED_PERAMBULATELogic>();
            w->Form_Load();
        }),
        medianMs([&]() {
            Recordset rs;
            rs.open(QStringLiteral("select ITEM_UID, NA_ITEM_NAME from DB_SETTED_PERAMBULATE "
                                   "where FAQ_UID=? and ID_MINE_NO<2 order by QT_SEQUENCE"),
                    *conn, CursorType::ForwardOnly, LockType::ReadOnly, {kZoning});
            QString first;
            for (int k = 0; !rs.eof(); rs.moveNext(), ++k)
                if (k == 0)
                    first = rs.text(QStringLiteral("ITEM_UID"));
            readOne(first);
        })};

    // Moving to the last right (and to the one before it, in turn).
    const int last = w->newEntryPosition() - 1;
    const QString lastKey = w->keyAt(last);
    int turn = 0;
    f[QStringLiteral("move to last")] = {medianMs([&]() { w->selectEntry(last - (turn++ % 2)); }),
                                         medianMs([&]() { readOne(lastKey); })};

    // Saving the shown right (its name and its boundary changed).
    w->selectEntry(last);
    int flip = 0;
    f[QStringLiteral("save right")] = {
        medianMs([&]() {
            w->setP1DATA(Frm_SETTED_PERAMBULATELogic::ItemName,
                         QStringLiteral("改名%1").arg(++flip));
            w->takeBoundary(bench::ringText(flip, kSettedRing));
            w->Tool1_ButtonClick(QStringLiteral("SAVE"));
        }),
        medianMs([&]() {
            platform::db::Transaction tx(*conn);
            Recordset rs;
            rs.open(QStringLiteral("select * from DB_SETTED_PERAMBULATE where ITEM_UID=? and "
                                   "ID_MINE_NO<2"),
                    *conn, CursorType::Keyset, LockType::Optimistic, {lastKey});
            rs.field(QStringLiteral("NA_ITEM_NAME")).setValue(QStringLiteral("改名%1").arg(++flip));
            rs.field(QStringLiteral("NA_AREA_COORDINATE"))
                .setValue(bench::ringText(flip, kSettedRing));
            rs.update();
            tx.commit();
        })};
    w.reset();
    app.Main_Conn.reset();
    conn->close();
    return f;
}

} // namespace

int main(int argc, char** argv) {
    bench::WindowBench env(argc, argv);
    const int small = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int large = argc > 2 ? std::atoi(argv[2]) : 20000;
    const Figures plannedSmall = runPlanned(small);
    const Figures plannedLarge = runPlanned(large);
    const Figures settedSmall = runSetted(small);
    const Figures settedLarge = runSetted(large);
    std::printf("planned exploration-right window\n");
    bench::printRatioTable(plannedSmall, plannedLarge, small, large);
    std::printf("\nexisting exploration-right window\n");
    bench::printRatioTable(settedSmall, settedLarge, small, large);
    return 0;
}
