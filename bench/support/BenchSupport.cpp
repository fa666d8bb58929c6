/*
 * Gives the benchmark programs their shared tools: median timers by wall clock and by the
 * process's processor time, a writable copy of the empty plan database from the build's program
 * folder, generators that insert many rights with boundary texts through an open connection, and
 * printers for the tables of times, ratios and growth. Both timers call an optional setup step
 * before each timed run, and that setup is not timed. Each fill function wraps all its inserts in
 * one transaction. fillRightGrid also returns the rectangles it wrote, so a caller can check
 * results against them. WindowBench sets up the offscreen application and dictionaries that window
 * benchmarks need.
 */
#include "bench/support/BenchSupport.h"

#include "common/AppState.h"
#include "common/CoordText.h"
#include "common/Dict.h"
#include "common/RecordHelpers.h"
#include "common/RightTables.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace bench {

// The timings are sorted and the middle one is taken. With the default 9 runs that is index 4, the
// fifth fastest. With an even count it is the upper of the two middle values. Only step() lies
// between starting and reading the clock.
double medianMs(const std::function<void()>& step, int runs, const std::function<void()>& before) {
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        if (before)
            before();
        QElapsedTimer clock;
        clock.start();
        step();
        t.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

double medianCpuMs(const std::function<void()>& step, int runs,
                   const std::function<void()>& before) {
    // Reads CLOCK_PROCESS_CPUTIME_ID, which is the processor time of every thread in this process,
    // as milliseconds. Time spent waiting on disk or on other processes does not count.
    auto now = []() {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
    };
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        if (before)
            before();
        const double start = now();
        step();
        t.push_back(now() - start);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// ZEN_PROGRAM_DIR is a macro supplied by the build, so the folder is fixed when compiling and is
// not looked up at run time.
QString programDir() {
    return QStringLiteral(ZEN_PROGRAM_DIR);
}

QString planSource() {
    return QDir(programDir()).filePath(QStringLiteral("data.sys"));
}

// QFile::copy does not overwrite, so if `name` already exists in `dir` the copy fails and the
// result is empty. The copy is made readable and writable by its owner, whatever permissions it
// came with.
QString copyPlanDatabase(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    if (!QFile::copy(planSource(), path)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(planSource()));
        return {};
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// Members are built in declaration order, so `dir` exists before `path` is copied into it, and
// `conn` exists before the file is opened. An empty path means the copy failed, and its message is
// already on stderr.
PlanCopy::PlanCopy() : path(copyPlanDatabase(dir)), conn(platform::db::Connection::create()) {
    if (path.isEmpty())
        std::exit(1); // nothing to measure
    conn->openFile(path, {});
}

// Centres sit on a 100 by 100 grid indexed by i. For example, i = 205 gives column 5 and row 2, so
// x0 = 110 + 5 * centreStep and y0 = 30 + 2 * centreStep. From i = 10000 the centres repeat. Point
// p lies at column p % 5 and row p / 5 from the centre, and its number comes first when the ring
// is numbered.
QString ringText(int i, const Ring& ring) {
    const double x0 = 110.0 + (i % 100) * ring.centreStep;
    const double y0 = 30.0 + (i / 100 % 100) * ring.centreStep;
    QString t = QStringLiteral("1,20,");
    for (int p = 0; p < 20; ++p) {
        if (ring.numbered)
            t += QString::number(p + 1) + QLatin1Char(',');
        t += QStringLiteral("%1,%2,")
                 .arg(x0 + ring.pointStep * (p % 5), 0, 'f', ring.decimals)
                 .arg(y0 + ring.pointStep * (p / 5), 0, 'f', ring.decimals);
    }
    return t + QLatin1String(ring.tail);
}

// Each right gets one Get_GUID key, shared by its main row and all its mineral rows. It also gets
// sequence seq0 + i, a name from namePattern and a map sheet "G<i>".
void fillRights(platform::db::Connection& c, const QString& zoning, const RightRows& rows, int n,
                int seq0) {
    platform::db::Transaction tx(c);
    for (int i = 0; i < n; ++i) {
        const QString key = common::Get_GUID();
        c.execute(rows.mainSql, {key, zoning, seq0 + i, rows.namePattern.arg(i),
                                 QStringLiteral("G%1").arg(i), ringText(i, rows.ring)});
        for (const auto& [number, code] : rows.minerals)
            c.execute(rows.mineralSql, {key, zoning, seq0 + i, number, code});
    }
    tx.commit();
}

// Whole minutes are written as degrees, a dot, two digits of minutes and two zeros. For example,
// 7005 gives "116.4500" and 5 gives "0.0500".
QString packedMinutes(int minutes) {
    return QStringLiteral("%1.%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0')) +
           QStringLiteral("00");
}

// The corners go south-west, south-east, north-east, north-west. A mining text numbers each point
// 1 to 4 and ends with one more field than a non-mining text.
QString rectText(int west, int south, int east, int north, bool mining) {
    const int xs[4] = {west, east, east, west}, ys[4] = {south, south, north, north};
    QString t = QStringLiteral("1,4,");
    for (int i = 0; i < 4; ++i) {
        if (mining)
            t += QString::number(i + 1) + u',';
        t += packedMinutes(xs[i]) + u',' + packedMinutes(ys[i]) + u',';
    }
    return t + (mining ? QStringLiteral("0,0,0,1,") : QStringLiteral("0,0,0,"));
}

// Rights fill a square ceil(sqrt(n)) columns wide, row by row, starting from 116°, 36° in minutes.
// With n = 10 the side is 4, and i = 5 sits at column 1, row 1: west 6963, south 2163, table 5 % 4
// = 1. Planned rights (tables 2 and 3) with i % 7 == 0 are 4' wide instead of 2'. So i = 14
// reaches one minute past its neighbour's west edge at west + 3. Get_ZB_Range derives the four
// stored box values from the same text that is stored.
std::vector<GridRight> fillRightGrid(platform::db::Connection& c, const QString& zoning, int n) {
    const int side = int(std::ceil(std::sqrt(double(n))));
    const int x0 = 116 * 60, y0 = 36 * 60;
    std::vector<GridRight> out;
    out.reserve(std::size_t(n));
    platform::db::Transaction tx(c);
    const auto& tables = common::rightTablesByLayer();
    for (int i = 0; i < n; ++i) {
        GridRight r;
        r.table = std::size_t(i % 4);
        const common::RightTableInfo& t = *tables[r.table];
        const int col = i % side, row = i / side;
        r.west = x0 + 3 * col;
        r.south = y0 + 3 * row;
        r.east = r.west + (r.planned() && i % 7 == 0 ? 4 : 2);
        r.north = r.south + 2;
        r.text = rectText(r.west, r.south, r.east, r.north, t.mining());
        // Zero-padding makes the uids sort in the same order as the numbers: 42 gives "R00000042".
        r.uid = QStringLiteral("R%1").arg(i, 8, 10, QLatin1Char('0'));
        r.name = QStringLiteral("矿%1").arg(i);
        r.mapNo = QStringLiteral("J50E%1").arg(i % 1000);
        common::ZB_Box b{};
        common::Get_ZB_Range(r.text, t.mining(), b);
        c.execute(
            QStringLiteral("INSERT INTO %1 (ITEM_UID, FAQ_UID, ID_MINE_NO, %2, NA_MAP_NO, %3, "
                           "QT_LONGEAST_START, QT_LONGEAST_END, QT_LATNORTH_START, "
                           "QT_LATNORTH_END, NA_AREA_COORDINATE) "
                           "VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(t.table, t.nameField, t.licenceOrType),
            {r.uid, zoning, r.name, r.mapNo,
             r.planned() ? QStringLiteral("空白区新设") : QStringLiteral("C%1").arg(i), b[0], b[1],
             b[2], b[3], r.text});
        out.push_back(std::move(r));
    }
    tx.commit();
    return out;
}

// atoi gives 0 for an argument that is not a number, so "bench 500 x" yields {500, 0}. The
// defaults apply only when there are no arguments at all.
std::vector<int> sizesFromArgs(int argc, char** argv, std::vector<int> defaults) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    return sizes.empty() ? defaults : sizes;
}

// Rows follow the step names of `small`, and `large` must hold every one of them, because map::at
// throws otherwise. Ratio is logic time over raw time at one size. Growth is the large logic time
// over the small one.
void printRatioTable(const Steps& small, const Steps& large, int smallRights, int largeRights) {
    std::printf("%-14s %12s %12s %8s %12s %12s %8s %8s\n", "step", "logic ms", "raw ms", "ratio",
                "logic ms", "raw ms", "ratio", "growth");
    std::printf("%-14s %12d %12s %8s %12d %12s %8s %8s\n", "rights", smallRights, "", "",
                largeRights, "", "", "");
    for (const auto& [name, s] : small) {
        const auto& l = large.at(name);
        std::printf("%-14s %12.2f %12.2f %8.2f %12.2f %12.2f %8.2f %8.2f\n", qPrintable(name),
                    s.first, s.second, s.first / s.second, l.first, l.second, l.first / l.second,
                    l.first / s.first);
    }
    std::printf("(growth: time at %d / time at %d; linear would be %.1f)\n", largeRights,
                smallRights, double(largeRights) / smallRights);
}

// Each size column is 21 characters wide, matching " %9d: ms  ratio". A growth column is as wide
// as the digits of both sizes plus 11, like its header "  growth a->b"; for 2000->20000 that is 20
// characters. Rows take the step names of the first run, and every later run must contain them
// all.
void printSizesTable(const std::vector<Steps>& runs, const std::vector<int>& rights) {
    if (runs.empty())
        return;
    std::printf("%-16s", "step");
    for (const int n : rights)
        std::printf(" %9d: ms  ratio", n);
    for (size_t i = 1; i < rights.size(); ++i)
        std::printf("  growth %d->%d", rights[i - 1], rights[i]);
    std::printf("\n");
    for (const auto& [name, first] : runs.front()) {
        std::printf("%-16s", qPrintable(name));
        for (const Steps& r : runs) {
            const auto& t = r.at(name);
            std::printf(" %13.2f %6.2f", t.first, t.first / t.second);
        }
        for (size_t i = 1; i < runs.size(); ++i)
            std::printf(" %*.2f", int(std::to_string(rights[i - 1]).size() +
                                      std::to_string(rights[i]).size() + 10),
                        runs[i].at(name).first / runs[i - 1].at(name).first);
        std::printf("\n");
    }
    std::printf("(ratio: logic / database layer alone; growth: time at the larger size / time "
                "at the smaller; flat would be 1.0)\n");
}

// Needs at least two sizes. The ratio is the last size's time over the first size's time, whatever
// sizes lie between.
void printGrowth(const std::vector<int>& sizes, double firstMs, double lastMs) {
    if (sizes.size() < 2)
        return;
    std::printf("growth %d -> %d rights: %.2fx (goal < 15x for 10x the rights)\n", sizes.front(),
                sizes.back(), lastMs / firstMs);
}

// m_quiet is built from the lambda before the constructor body runs. The lambda prints each
// message's text to stderr and returns its default answer.
WindowBench::WindowBench(int& argc, char** argv)
    : m_quiet([](const platform::core::Message& m) {
          std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
          return m.defaultAnswer;
      }) {
    // The platform plugin is chosen when the QApplication is constructed, so this variable has to
    // be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    m_app = std::make_unique<QApplication>(argc, argv);
    common::App().Program_Dir = programDir();
    common::Load_Dict();
}

// The destructor is defined here, where QApplication is a complete type. Destroying the unique_ptr
// needs the full type, and the header only declares it.
WindowBench::~WindowBench() = default;

} // namespace bench
