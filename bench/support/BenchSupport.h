// Shared by the benchmark programs: median timing, plan databases copied
// from the program folder, rights filled with a boundary and mineral rows,
// and the printed tables of times, ratios and growth.
#pragma once

#include "platform/core/Notify.h"
#include "platform/db/Database.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QApplication;

namespace bench {

// Median of `runs` timings of `step` in ms; `before` runs untimed ahead of
// each one.
double medianMs(const std::function<void()>& step, int runs = 9,
                const std::function<void()>& before = {});
// The same in processor time of the process, for steps too short for the
// wall clock of a busy machine.
double medianCpuMs(const std::function<void()>& step, int runs = 9,
                   const std::function<void()>& before = {});

// Best of `runs` results of `run` by their `ms`, after one run to warm the
// file cache.
template <class Run> auto warmBest(Run run, int runs = 3) {
    run();
    auto best = run();
    for (int k = 1; k < runs; ++k) {
        auto r = run();
        if (r.ms < best.ms)
            best = r;
    }
    return best;
}

// The program folder of the build, and its empty plan database.
QString programDir();
QString planSource();

// Copies the empty plan database into `dir` as `name`, writable. Empty (and
// said on stderr) when it cannot.
QString copyPlanDatabase(const QTemporaryDir& dir,
                         const QString& name = QStringLiteral("plan.mdb"));

// A fresh plan database in a temporary folder of its own, open.
struct PlanCopy {
    QTemporaryDir dir;
    QString path;
    platform::db::ConnectionPtr conn;
    PlanCopy();
};

// A ring of 20 points (5 by 4) around a centre that moves with the right's
// number, in the boundary text of a right table.
struct Ring {
    double centreStep; // between neighbouring centres
    double pointStep;  // between neighbouring points
    int decimals;
    bool numbered;    // mining texts number their points
    const char* tail; // the ring's closing fields
};
QString ringText(int i, const Ring& ring);

// A right table's rows: the main row takes (key, zoning, sequence, name,
// map sheet, boundary), each mineral row (key, zoning, sequence, mineral
// number, mineral code).
struct RightRows {
    QString mainSql;
    QString mineralSql;
    QString namePattern; // %1: the right's number
    std::vector<std::pair<int, int>> minerals;
    Ring ring;
};
// Fills `n` rights of `zoning`, sequences from `seq0`, in one transaction.
void fillRights(platform::db::Connection& c, const QString& zoning, const RightRows& rows, int n,
                int seq0 = 1);

// Rectangles on a grid of whole minutes, as packed degree texts.
QString packedMinutes(int minutes);
QString rectText(int west, int south, int east, int north, bool mining);

// One right of fillRightGrid: its table (index in common::rightTablesByLayer())
// and its rectangle in whole minutes.
struct GridRight {
    QString uid, name, mapNo, text;
    std::size_t table = 0;
    int west = 0, south = 0, east = 0, north = 0;
    bool planned() const { return table >= 2; }
};
// `n` rights of `zoning` on a grid of 3' cells, 2' wide with 1' gaps, the
// four right tables in turn (main rows with their stored box); every seventh
// planned right reaches into its east neighbour. One transaction.
std::vector<GridRight> fillRightGrid(platform::db::Connection& c, const QString& zoning, int n);

// The sizes given on the command line, or the defaults.
std::vector<int> sizesFromArgs(int argc, char** argv, std::vector<int> defaults);

// Step name: time through the window's logic and through the database
// layer alone, in ms.
using Steps = std::map<QString, std::pair<double, double>>;
// Both sizes side by side with their ratios logic/raw and the growth.
void printRatioTable(const Steps& small, const Steps& large, int smallRights, int largeRights);
// Any number of sizes: per step and size the logic's time and its ratio
// logic/raw, then the growth from each size to the next.
void printSizesTable(const std::vector<Steps>& runs, const std::vector<int>& rights);

// "growth a -> b rights" of the last size's time over the first's.
void printGrowth(const std::vector<int>& sizes, double firstMs, double lastMs);

// For benchmarks of window logic: the offscreen application, the
// dictionaries loaded and every box answered with its default (and written
// to stderr), so that none stops a measurement.
class WindowBench {
public:
    WindowBench(int& argc, char** argv);
    ~WindowBench();

private:
    std::unique_ptr<QApplication> m_app;
    platform::core::MessageScript m_quiet;
};

} // namespace bench
