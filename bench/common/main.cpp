// Reads a 100,000-point coordinate text with the shared readers and with a
// plain strtod scan of the same text, and prints the time ratio of each
// reader to the scan (goal: at most 2 for the bounding box).
#include "common/CoordText.h"
#include "common/Coordinates.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>

using namespace common;

namespace {

constexpr int kPoints = 100000;

// Runs f the given number of times and keeps the fastest wall-clock time in ms, so a run slowed by
// other work on the machine does not count. Starting at 1e99 means the first run always replaces
// it; with runs at 0 the result stays 1e99.
double best(const std::function<void()>& f, int runs = 7) {
    double b = 1e99;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        b = std::min(b, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return b;
}

// The baseline: every value of the text read with strtod.
double scan(const QByteArray& text) {
    // Walks the bytes once. strtod reads the number at p, then the loop skips to the next comma
    // and steps past it. For "1,5," it reads 1, steps to '5', reads 5, and then steps to end. An
    // empty field such as ",," reads as 0 with next equal to p. The sum is returned so the caller
    // can keep the work alive.
    const char* p = text.constData();
    const char* end = p + text.size();
    double sum = 0;
    while (p < end) {
        char* next = nullptr;
        sum += std::strtod(p, &next);
        p = next;
        while (p < end && *p != ',')
            ++p;
        ++p;
    }
    return sum;
}

QString areaText(std::mt19937& rng) {
    std::uniform_int_distribution<int> sec(0, 59), min(0, 59), frac(0, 9999);
    QString s = QStringLiteral("1,%1,").arg(kPoints);
    // Each point adds two 12-character fields, each followed by a comma, which makes 26
    // characters. Reserving 28 per point lets the loop append without reallocating.
    s.reserve(kPoints * 28);
    for (int i = 0; i < kPoints; ++i) {
        // Whole degrees cycle through 100..119 and 30..39. For example i = 25 gives 105 and 35.
        // The random minutes, seconds and fraction digits fill in the rest.
        s += QString::asprintf("%03d.%02d%02d%04d,%03d.%02d%02d%04d,", 100 + i % 20, min(rng),
                               sec(rng), frac(rng), 30 + i % 10, min(rng), sec(rng), frac(rng));
    }
    s += QStringLiteral("-1,0,0,");
    return s;
}

QString miningText(std::mt19937& rng) {
    std::uniform_real_distribution<double> x(3400000, 3600000), y(39400000, 39600000);
    QString s = QStringLiteral("1,%1,").arg(kPoints);
    // A point is at most a 6-digit index, an 11-character x and a 12-character y, plus three
    // commas: 32 characters.
    s.reserve(kPoints * 32);
    for (int i = 0; i < kPoints; ++i)
        s += QString::asprintf("%d,%.3f,%.3f,", i + 1, x(rng), y(rng));
    s += QStringLiteral("0,0,,1,");
    return s;
}

void report(const char* name, double ms, double baseMs) {
    std::printf("%-36s %9.2f ms   ratio %5.2f\n", name, ms, ms / baseMs);
}

} // namespace

int main() {
    // A fixed seed makes every run time the same texts. areaText draws from rng before miningText,
    // so swapping the two calls changes both texts.
    std::mt19937 rng(42);
    const QString area = areaText(rng);
    const QString mining = miningText(rng);
    // The generated texts hold only ASCII, so the Latin-1 bytes match the characters one to one
    // for the byte-level scan.
    const QByteArray area8 = area.toLatin1();
    const QByteArray mining8 = mining.toLatin1();
    // Each timed lambda adds its result to this volatile value so the compiler cannot drop the
    // work being timed.
    volatile double sink = 0;

    std::printf("%d points; baseline = strtod over the same text\n\n", kPoints);
    const double baseArea = best([&] { sink = sink + scan(area8); });
    std::printf("%-36s %9.2f ms\n", "strtod scan, packed-degree text", baseArea);
    report("Get_ZB_Range (packed degrees)", best([&] {
               // The box is zero-initialised on every run, so no run starts from an earlier run's
               // result.
               ZB_Box b{};
               Get_ZB_Range(area, false, b);
               sink = sink + b[0];
           }),
           baseArea);
    report("Trans_ZBText (packed degrees)",
           best([&] { sink = sink + Trans_ZBText(area, 0).size(); }), baseArea);

    const double baseMining = best([&] { sink = sink + scan(mining8); });
    std::printf("\n%-36s %9.2f ms\n", "strtod scan, plane mining text", baseMining);
    report("Get_ZB_Range (plane, projected)", best([&] {
               ZB_Box b{};
               Get_ZB_Range(mining, true, b);
               sink = sink + b[0];
           }),
           baseMining);
    report("Get_StrXY (plane, projected)", best([&] {
               // The vectors and list are declared inside the lambda, so every run starts empty
               // and reuses no capacity from an earlier run.
               std::vector<std::int32_t> xs, ys;
               QStringList marks;
               Get_StrXY(mining, xs, ys, marks);
               sink = sink + xs.size();
           }),
           baseMining);
    report("Trans_ZBText (mining)", best([&] { sink = sink + Trans_ZBText(mining, 1).size(); }),
           baseMining);
    return 0;
}
