// Times the planned exploration-right logic on plan databases of 2,000 and
// 20,000 rights (3 mineral rows and a 20-point boundary each, the same
// number of existing exploration rights) next to the same reads and writes
// through the database layer alone, and prints each step's time (median of
// 9, 3 for the copy), its ratio logic/raw and its growth from the small to
// the large database.
//
//   bench_exploration [small] [large]
#include "common/AppState.h"
#include "common/Dict.h"
#include "common/RecordHelpers.h"
#include "gridgraph/AreaCoordText.h"
#include "platform/ui/MessageBox.h"
#include "records/exploration/PlanCopyLogic.h"
#include "records/exploration/PlanPerambulateLogic.h"
#include "records/rights/RightStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace records::exploration;
using platform::db::Connection;
using platform::db::CursorType;
using platform::db::LockType;
using platform::db::Recordset;

namespace {

const QString kZoning = QStringLiteral("BENCHZONING00000000000000000001");

QString boundary(int i) {
    // One ring of 20 points (packed degrees) around a centre that moves with i.
    const double x0 = 110.0 + (i % 100) * 0.01, y0 = 30.0 + (i / 100 % 100) * 0.01;
    QString t = QStringLiteral("1,20,");
    for (int p = 0; p < 20; ++p)
        t += QStringLiteral("%1,%2,")
                 .arg(x0 + 0.0001 * (p % 5), 0, 'f', 4)
                 .arg(y0 + 0.0001 * (p / 5), 0, 'f', 4);
    return t + QStringLiteral("0,0,0,");
}

void fill(Connection& c, const QString& table, int n, int seq0) {
    platform::db::Transaction tx(c);
    const bool setted = table == QLatin1String("DB_SETTED_PERAMBULATE");
    const QString main =
        setted ? QStringLiteral("insert into DB_SETTED_PERAMBULATE (ITEM_UID,FAQ_UID,QT_SEQUENCE,"
                                "ID_MINE_NO,QT_PERAMBULATE_MINE,NA_ITEM_NAME,ID_LICENCEID,"
                                "NA_APPLY_PERSON,NA_MAP_NO,QT_TOTAL_AREA,NA_PERAMBULATE_PHASE,"
                                "DT_USEFULLIFE_START,NA_AREA_COORDINATE) values "
                                "(?,?,?,1,42200,?,'T36120080102001234','公司',?,1.5,'详查',"
                                "'2020-01-01',?)")
               : QStringLiteral("insert into DB_PLAN_PERAMBULATE (ITEM_UID,FAQ_UID,QT_SEQUENCE,"
                                "ID_MINE_NO,QT_PERAMBULATE_MINE,NA_ITEM_NAME,NA_SETTING_TYPE,"
                                "NA_PERAMBULATE_PHASE,QT_INPUT_YEAR,NA_MAP_NO,QT_TOTAL_AREA,"
                                "NA_AREA_COORDINATE) values (?,?,?,1,42200,?,'空白区新设','普查',"
                                "2026,?,1.5,?)");
    const QString minor = QStringLiteral("insert into %1 (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,"
                                         "QT_PERAMBULATE_MINE) values (?,?,?,?,?)")
                              .arg(table);
    for (int i = 0; i < n; ++i) {
        const QString key = common::Get_GUID();
        c.execute(main, {key, kZoning, seq0 + i, QStringLiteral("区块%1").arg(i),
                         QStringLiteral("G%1").arg(i), boundary(i)});
        c.execute(minor, {key, kZoning, seq0 + i, 2, 42300});
        c.execute(minor, {key, kZoning, seq0 + i, 3, 22001});
    }
    tx.commit();
}

double medianMs(const std::function<void()>& f, int runs = 9) {
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer clock;
        clock.start();
        f();
        t.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

struct Figures {
    std::map<QString, std::pair<double, double>> steps; // logic, raw
};

Figures run(int n) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.mdb"));
    QFile::copy(QDir(common::programDir()).filePath(QStringLiteral("data.sys")), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    auto conn = Connection::create();
    conn->openFile(path, {});
    auto& app = common::App();
    app.Main_Conn = conn;
    app.Cur_FAQ_UID = kZoning;
    app.Cur_Area_Type = QStringLiteral("整装勘查区");
    fill(*conn, QStringLiteral("DB_SETTED_PERAMBULATE"), n, 1);
    fill(*conn, QStringLiteral("DB_PLAN_PERAMBULATE"), n, 1);
    Figures f;

    // Opening the window: the zoning's list and its first right on the screen.
    auto w = std::make_unique<Frm_PLAN_PERAMBULATELogic>();
    f.steps[QStringLiteral("open window")] = {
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
    f.steps[QStringLiteral("move to last")] = {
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
    f.steps[QStringLiteral("save right")] = {
        medianMs([&]() {
            w->setP1DATA(Frm_PLAN_PERAMBULATELogic::ItemName, QStringLiteral("改名%1").arg(++flip));
            w->Point_Text = gridgraph::area::rowTextOf(boundary(flip));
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
            rs.field(QStringLiteral("NA_AREA_COORDINATE")).setValue(boundary(flip));
            rs.update();
            tx.commit();
        })};
    w.reset();

    // Copying 500 existing rights into the plan (list read, ticks, copy).
    f.steps[QStringLiteral("copy 500")] = {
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

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    common::App().Program_Dir = QStringLiteral(ZEN_PROGRAM_DIR);
    common::Load_Dict();
    // No box may stop a measurement.
    platform::ui::MessageScript quiet([](const platform::ui::Message& m) {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return m.defaultAnswer;
    });
    const int small = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int large = argc > 2 ? std::atoi(argv[2]) : 20000;
    const Figures a = run(small);
    const Figures b = run(large);
    std::printf("%-14s %12s %12s %8s %12s %12s %8s %8s\n", "step", "logic ms", "raw ms", "ratio",
                "logic ms", "raw ms", "ratio", "growth");
    std::printf("%-14s %12d %12s %8s %12d %12s %8s %8s\n", "rights", small, "", "", large, "", "",
                "");
    for (const auto& [name, small_] : a.steps) {
        const auto& large_ = b.steps.at(name);
        std::printf("%-14s %12.2f %12.2f %8.2f %12.2f %12.2f %8.2f %8.2f\n", qPrintable(name),
                    small_.first, small_.second, small_.first / small_.second, large_.first,
                    large_.second, large_.first / large_.second, large_.first / small_.first);
    }
    std::printf("(growth: time at %d / time at %d; linear would be %.1f)\n", large, small,
                double(large) / small);
    return 0;
}
