// Times the existing exploration-right window's logic on plan databases of
// 2,000 and 20,000 rights (2 mineral rows and a 20-point boundary each) next
// to the same reads and writes through the database layer alone, and prints
// each step's time (median of 9), its ratio logic/raw and its growth from
// the small to the large database. Goal: growth linear or better, no
// interactive step over 100 ms at 20,000 rights.
//
//   bench_setted_exploration [small] [large]
#include "common/AppState.h"
#include "common/Dict.h"
#include "common/RecordHelpers.h"
#include "platform/ui/MessageBox.h"
#include "records/exploration/SettedLogic.h"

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

using platform::db::Connection;
using platform::db::CursorType;
using platform::db::LockType;
using platform::db::Recordset;
using records::exploration::Frm_SETTED_PERAMBULATELogic;

namespace {

// Every filled row and Cur_FAQ_UID share this key, so the zoning holds exactly the rights that
// fill writes.
const QString kZoning = QStringLiteral("BENCHZONING00000000000000000001");

// One ring of 20 points around a centre that moves with i.
QString boundary(int i) {
    // The centre steps 0.05 in x for 100 rights, then y moves up. For example, i=250 gives
    // x0=112.50 and y0=30.10.
    const double x0 = 110.0 + (i % 100) * 0.05, y0 = 30.0 + (i / 100 % 100) * 0.05;
    QString t = QStringLiteral("1,20,");
    // The 20 points lie on a 5 by 4 grid 0.01 apart: p%5 picks the column and p/5 the row. For
    // example, p=7 gives (x0+0.02, y0+0.01).
    for (int p = 0; p < 20; ++p)
        t += QStringLiteral("%1,%2,")
                 .arg(x0 + 0.01 * (p % 5), 0, 'f', 4)
                 .arg(y0 + 0.01 * (p / 5), 0, 'f', 4);
    return t + QStringLiteral("0,0,0,");
}

// Each right gets a main row (ID_MINE_NO 1) with name, map number and boundary, plus rows 2 and 3
// with the same key and sequence. That makes 3n rows in one transaction.
void fill(Connection& c, int n) {
    platform::db::Transaction tx(c);
    const QString main = QStringLiteral(
        "insert into DB_SETTED_PERAMBULATE (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,"
        "QT_PERAMBULATE_MINE,NA_RESOURCE_RESERVES1,NA_RESERVES_UNIT1,NA_ITEM_NAME,ID_LICENCEID,"
        "NA_APPLY_PERSON,NA_MAP_NO,QT_TOTAL_AREA,NA_PERAMBULATE_PHASE,NA_AREA_COORDINATE) values "
        "(?,?,?,1,32013,10,'吨',?,'T36120080402005012','勘查院',?,1.5,'普查',?)");
    const QString minor = QStringLiteral(
        "insert into DB_SETTED_PERAMBULATE (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,"
        "QT_PERAMBULATE_MINE,NA_RESOURCE_RESERVES1,NA_RESERVES_UNIT1) values (?,?,?,?,?,5,'吨')");
    for (int i = 0; i < n; ++i) {
        // A fresh GUID per right, so keys differ from run to run; later steps look keys up through
        // the window rather than computing them.
        const QString key = common::Get_GUID();
        // Sequences run 1..n, the order in which the list query below sorts.
        c.execute(main, {key, kZoning, i + 1, QStringLiteral("勘查项目%1").arg(i),
                         QStringLiteral("G%1").arg(i), boundary(i)});
        c.execute(minor, {key, kZoning, i + 1, 2, 32017});
        c.execute(minor, {key, kZoning, i + 1, 3, 32014});
    }
    tx.commit();
}

// Sorts the run times and takes the middle one. With 9 runs that is the fifth smallest; with an
// even count it is the upper of the two middle times.
double medianMs(const std::function<void()>& f, int runs = 9) {
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer clock;
        clock.start();
        f();
        // nsecsElapsed is in nanoseconds; dividing by 1e6 gives milliseconds with fractions kept.
        t.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

using Figures = std::map<QString, std::pair<double, double>>; // step: logic, raw

// Figures maps each step name to (logic ms, raw ms). std::map orders by name, so rows print
// alphabetically, not in the order measured. The plan database is a copy of data.sys in a
// temporary directory that goes away when run returns.
Figures run(int n) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.mdb"));
    QFile::copy(QDir(common::programDir()).filePath(QStringLiteral("data.sys")), path);
    // Owner read and write are set before opening, since the steps below write to the copy.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    auto conn = Connection::create();
    conn->openFile(path, {});
    auto& app = common::App();
    // Main_Conn and Cur_FAQ_UID are set before any logic object exists and are cleared only after
    // the last one is destroyed.
    app.Main_Conn = conn;
    app.Cur_FAQ_UID = kZoning;
    fill(*conn, n);
    Figures f;
    // The raw counterpart of showing one right: its main row (ID_MINE_NO<2), then the mineral
    // column of all its rows in ID_MINE_NO order.
    auto readOne = [&](const QString& key) {
        Recordset rs;
        rs.open(QStringLiteral("select * from DB_SETTED_PERAMBULATE where ITEM_UID=? and "
                               "ID_MINE_NO<2"),
                *conn, CursorType::ForwardOnly, LockType::ReadOnly, {key});
        Recordset m;
        m.open(QStringLiteral("select QT_PERAMBULATE_MINE from DB_SETTED_PERAMBULATE where "
                              "ITEM_UID=? order by ID_MINE_NO"),
               *conn, CursorType::ForwardOnly, LockType::ReadOnly, {key});
        // The empty loop walks every row so the whole result is fetched, not just opened.
        for (; !m.eof(); m.moveNext()) {
        }
    };

    // Opening the window: the zoning's list and its first right on the screen.
    auto w = std::make_unique<Frm_SETTED_PERAMBULATELogic>();
    f[QStringLiteral("open window")] = {
        medianMs([&]() {
            // Each run destroys the previous logic object and loads a new one. After timing, w
            // holds a loaded window that the later steps use.
            w = std::make_unique<Frm_SETTED_PERAMBULATELogic>();
            w->Form_Load();
        }),
        medianMs([&]() {
            Recordset rs;
            rs.open(QStringLiteral("select ITEM_UID, NA_ITEM_NAME from DB_SETTED_PERAMBULATE "
                                   "where FAQ_UID=? and ID_MINE_NO<2 order by QT_SEQUENCE"),
                    *conn, CursorType::ForwardOnly, LockType::ReadOnly, {kZoning});
            QString first;
            // Every row of the list is walked, but only the first key is kept and then read in
            // full.
            for (int k = 0; !rs.eof(); rs.moveNext(), ++k)
                if (k == 0)
                    first = rs.text(QStringLiteral("ITEM_UID"));
            readOne(first);
        })};

    // Moving to the last right (and to the one before it, in turn).
    const int last = w->newEntryPosition() - 1;
    // last is the position before newEntryPosition(). lastKey is the key at that position, which
    // the raw side reads so both sides touch the same right.
    const QString lastKey = w->keyAt(last);
    int turn = 0;
    // turn alternates the target between last and last-1, so each run is a real move rather than
    // re-selecting the shown right. With 9 runs that is 5 on last and 4 on last-1.
    f[QStringLiteral("move to last")] = {medianMs([&]() { w->selectEntry(last - (turn++ % 2)); }),
                                         medianMs([&]() { readOne(lastKey); })};

    // Saving the shown right (its name and its boundary changed).
    w->selectEntry(last);
    // Each run writes a different name and boundary (boundary(flip) moves the centre), so every
    // save changes values. The raw side continues the same counter.
    int flip = 0;
    f[QStringLiteral("save right")] = {
        medianMs([&]() {
            w->setP1DATA(Frm_SETTED_PERAMBULATELogic::ItemName,
                         QStringLiteral("改名%1").arg(++flip));
            w->takeBoundary(boundary(flip));
            w->Tool1_ButtonClick(QStringLiteral("SAVE"));
        }),
        medianMs([&]() {
            // Raw save: one transaction, an updatable keyset cursor on the main row, two fields
            // set, update, commit.
            platform::db::Transaction tx(*conn);
            Recordset rs;
            rs.open(QStringLiteral("select * from DB_SETTED_PERAMBULATE where ITEM_UID=? and "
                                   "ID_MINE_NO<2"),
                    *conn, CursorType::Keyset, LockType::Optimistic, {lastKey});
            rs.field(QStringLiteral("NA_ITEM_NAME")).setValue(QStringLiteral("改名%1").arg(++flip));
            rs.field(QStringLiteral("NA_AREA_COORDINATE")).setValue(boundary(flip));
            rs.update();
            tx.commit();
        })};
    // The logic object is released before Main_Conn is cleared and the connection closed; the
    // temporary directory is removed after close, when run returns.
    w.reset();
    app.Main_Conn.reset();
    conn->close();
    return f;
}

} // namespace

int main(int argc, char** argv) {
    // QT_QPA_PLATFORM is read when QApplication is constructed, so it must be set first; offscreen
    // lets window logic run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    // Set before run, which copies data.sys from common::programDir().
    common::App().Program_Dir = QStringLiteral(ZEN_PROGRAM_DIR);
    common::Load_Dict();
    // No box may stop a measurement.
    platform::ui::MessageScript quiet([](const platform::ui::Message& m) {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return m.defaultAnswer;
    });
    // The first two arguments override the sizes; the defaults are 2,000 and 20,000.
    const int small = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int large = argc > 2 ? std::atoi(argv[2]) : 20000;
    // The two runs are independent: each builds its own temporary database and logic objects.
    const Figures a = run(small);
    const Figures b = run(large);
    std::printf("%-14s %12s %12s %8s %12s %12s %8s %8s\n", "step", "logic ms", "raw ms", "ratio",
                "logic ms", "raw ms", "ratio", "growth");
    std::printf("%-14s %12d %12s %8s %12d %12s %8s %8s\n", "rights", small, "", "", large, "", "",
                "");
    // Both runs record the same step names, so b.at finds each name from a.
    for (const auto& [name, s] : a) {
        const auto& l = b.at(name);
        // growth is logic time at the large size over logic time at the small one. For example, 4
        // ms and 30 ms give 7.50, under the 10.0 that linear growth would give at the default
        // sizes.
        std::printf("%-14s %12.2f %12.2f %8.2f %12.2f %12.2f %8.2f %8.2f\n", qPrintable(name),
                    s.first, s.second, s.first / s.second, l.first, l.second, l.first / l.second,
                    l.first / s.first);
    }
    std::printf("(growth: time at %d / time at %d; linear would be %.1f)\n", large, small,
                double(large) / small);
    return 0;
}
