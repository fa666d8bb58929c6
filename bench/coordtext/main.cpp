// Reading the stored boundary texts (mining and area form) at 1k, 10k and
// 100k points, and pasting 1k, 10k and 30k rows above as many rows into the
// mining and the longitude/latitude grids. Prints each processor time (of
// the thread, median of several runs) and its growth:
// "per size" is the time ratio divided by the size ratio, about 1 when the
// work grows linearly (a quadratic one shows the size ratio itself).
//
//   bench_coordtext [--quick]    --quick stops at 10k
#include "gridgraph/AreaCoordText.h"
#include "gridgraph/BlockCommands.h"
#include "gridgraph/CellTable.h"
#include "gridgraph/MineCoordText.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace gridgraph;

namespace {

// Rings of 1,000 points: a ring's point count is a 16-bit number.
QString miningText(int points) {
    const int rings = (points + 999) / 1000;
    QString t = QStringLiteral("%1,").arg(rings);
    for (int r = 0; r < rings; ++r) {
        const int n = std::min(1000, points - r * 1000);
        t += QStringLiteral("%1,").arg(n);
        for (int i = 0; i < n; ++i)
            t += QStringLiteral("J%1,%2,%3,")
                     .arg(i + 1)
                     .arg(3500000.0 + i * 0.5, 0, 'f', 2)
                     .arg(39500000.0 + i * 0.25, 0, 'f', 2);
        t += QStringLiteral("300,100,主矿体%1,1").arg(r + 1);
        if (r + 1 < rings)
            t += QLatin1Char(',');
    }
    return t;
}

QString areaText(int points) {
    QString t = QStringLiteral("1,%1,").arg(points);
    for (int i = 0; i < points; ++i)
        t += QStringLiteral("%1,%2,")
                 .arg(116.0 + i * 1e-5, 0, 'f', 4)
                 .arg(39.0 + i * 1e-5, 0, 'f', 4);
    return t + QStringLiteral("0,0,0,");
}

QString clipRows(int rows, bool mining) {
    QString t;
    for (int i = 0; i < rows; ++i)
        t += mining ? QStringLiteral("J%1,%2,%3\r\n")
                          .arg(i + 1)
                          .arg(3500000.0 + i, 0, 'f', 2)
                          .arg(39500000.0 + i, 0, 'f', 2)
                    : QStringLiteral("%1,%2\r\n")
                          .arg(116.0 + i * 1e-5, 0, 'f', 4)
                          .arg(39.0 + i * 1e-5, 0, 'f', 4);
    return t;
}

// Processor time of this thread in ms: a machine busy with other work
// does not blur the growth.
double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Median of a few runs; each run gets fresh input from make().
double timeIt(const std::function<std::function<void()>()>& make, int runs) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        auto work = make();
        const double start = cpuMs();
        work();
        ms.push_back(cpuMs() - start);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void series(const char* what, const std::vector<int>& sizes,
            const std::function<double(int)>& measure) {
    double prevMs = 0;
    int prevN = 0;
    for (int n : sizes) {
        const double ms = measure(n);
        if (prevN)
            std::printf("%-28s %7d  %10.2f ms   x%6.1f for x%4.1f size, per size %5.2f\n", what, n,
                        ms, ms / prevMs, double(n) / prevN, (ms / prevMs) / (double(n) / prevN));
        else
            std::printf("%-28s %7d  %10.2f ms\n", what, n, ms);
        std::fflush(stdout);
        prevMs = ms;
        prevN = n;
    }
}

double readMining(int n) {
    const QString text = miningText(n);
    return timeIt(
        [&] {
            return [copy = text]() mutable {
                const QString rows = Get_XY_Area(copy);
                if (rows.isEmpty())
                    std::fprintf(stderr, "mining text not read\n");
            };
        },
        n >= 100000 ? 3 : 7);
}

double readArea(int n) {
    const QString text = areaText(n);
    return timeIt(
        [&] {
            return [copy = text]() mutable {
                const QString rows = gridgraph::area::Get_XY_Area(copy);
                if (rows.isEmpty())
                    std::fprintf(stderr, "area text not read\n");
            };
        },
        n >= 100000 ? 3 : 7);
}

// n rows pasted with row 1 current, above n rows already there.
double pasteRows(int n, GridKind kind) {
    const bool mining = kind == GridKind::Mining;
    const QString clip = clipRows(n, mining);
    struct Setup {
        CellTable table;
        int rows = 0;
    };
    return timeIt(
        [&] {
            auto s = std::make_shared<Setup>();
            const int cols = mining ? col::Count : 3;
            s->table.resize(n + 2, cols);
            for (int r = 1; r <= n; ++r)
                for (int c = 1; c < cols; ++c)
                    s->table.setText(r, c, QString::number(100 + r + c));
            s->table.numberRows();
            s->rows = n;
            s->table.setCurrent(1, 1);
            return [s, clip, kind] {
                BlockHooks h;
                h.clipboardText = [&clip] { return clip; };
                BlockCommands cmd(kind, s->table, s->rows, h);
                if (!cmd.paste() || s->rows != 2 * static_cast<int>(clip.count(QLatin1Char('\n'))))
                    std::fprintf(stderr, "paste did not insert every row\n");
            };
        },
        n >= 30000 ? 3 : 5);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool quick = argc > 1 && QByteArray(argv[1]) == "--quick";
    const std::vector<int> readSizes =
        quick ? std::vector<int>{1000, 10000} : std::vector<int>{1000, 10000, 100000};
    const std::vector<int> pasteSizes =
        quick ? std::vector<int>{1000, 10000} : std::vector<int>{1000, 10000, 30000};

    std::printf("what                          points/rows      time    growth\n");
    series("read mining text", readSizes, readMining);
    series("read area text", readSizes, readArea);
    series("paste into mining grid", pasteSizes,
           [](int n) { return pasteRows(n, GridKind::Mining); });
    series("paste into area grid", pasteSizes, [](int n) { return pasteRows(n, GridKind::Area); });
    return 0;
}
