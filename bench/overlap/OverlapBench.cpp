// One right checked against 100, 1,000 and 10,000 candidate rights, (a) by the
// raster engine the way the table check drives it (box filter, pre-check,
// raster test) and (b) by GEOS as fast as it goes (STRtree over the
// candidates' envelopes, a prepared geometry of the checked right, the relate
// only where the prepared predicates cannot decide). Prints the time per
// check, the ratio engine/GEOS, the growth with the number of candidates and
// every disagreement. Then tilings of 200 adjacent rights (shared edges, the
// usual layout of an office's data), each right checked against the other
// 199 with the same box filter on both sides; then two rights meeting along a
// line of 200 to 20,000 points inside one cell, shared, a tick apart, or one
// inside the other a tick from the line.
#include "Shapes.h"

#include "overlap/Overlap.h"
#include "overlap/engine/Exact.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

using namespace shapes;
using Clock = std::chrono::steady_clock;

namespace {

struct Candidate {
    Area area;
    std::string text;
    std::array<double, 4> box;
    GEOSGeometry* geom = nullptr;
};

// Draws a value evenly in log10 space, so each decade is equally likely. For 15 to 7200 the
// exponent runs from about 1.18 to 3.86, so 15–150 is as likely as 720–7200.
double logUni(Gen& g, double lo, double hi) {
    return std::pow(10.0, g.uni(std::log10(lo), std::log10(hi)));
}

// Builds a one-ring right with g.star around (cx, cy). The size is given in seconds; the star gets
// half of it, scaled by kSec into ticks. The point count and the other star arguments are passed
// through.
Area randomRight(Gen& g, Tick cx, Tick cy, double sizeSec, int vertices) {
    return Area{{g.star(cx, cy, sizeSec / 2 * kSec, vertices, g.uni(0.05, 0.5), 0)}};
}

// Holds the time of one pass and one flag per candidate, index-aligned with cands. The flags are
// char rather than bool so the vector is not bit-packed.
struct Result {
    double seconds = 0;
    std::vector<char> hits;
};

// The checked right's text and box come from the database like the candidates'.
Result runEngine(overlap::Engine& e, const std::string& text, const std::array<double, 4>& box,
                 const std::vector<Candidate>& cands) {
    // The flags are zeroed first, so candidates dropped by the box filter, or all of them after a
    // failed rasterisation, count as no hit.
    Result r;
    r.hits.assign(cands.size(), 0);
    // The clock starts before Area_To_Grid, so turning the checked right into grid A is part of
    // every timed check.
    const auto t0 = Clock::now();
    // If the checked right cannot be rasterised, this returns with seconds 0 and no hits.
    if (!e.Area_To_Grid(text, overlap::Side_A))
        return r;
    // Each candidate is tested against the grid A built above; the grid is not rebuilt inside the
    // loop.
    for (std::size_t i = 0; i < cands.size(); ++i) {
        const auto& c = cands[i];
        // The database's box query.
        if (c.box[1] < box[0] || c.box[0] > box[1] || c.box[3] < box[2] || c.box[2] > box[3])
            continue;
        // The raster test runs only when the pre-check does not return 1. A candidate is a hit
        // when either call returns exactly 1; any other value counts as no hit.
        if (e.Overlap_Pre_Check(box, c.box, c.text) == 1 || e.Grid_Overlap_Test(c.text) == 1)
            r.hits[i] = 1;
    }
    r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    return r;
}

// Carries the output vector through the STRtree query's void* user argument.
struct QueryCtx {
    std::vector<std::size_t>* out;
};

// Items were inserted as the candidate's index cast to a pointer, so casting back gives the index
// into cands.
void collect(void* item, void* user) {
    static_cast<QueryCtx*>(user)->out->push_back(reinterpret_cast<std::size_t>(item));
}

// The timed span covers building, preparing and enveloping the checked right's polygon, but not
// the candidates' geometries or the tree; main times those separately as setup.
Result runGeos(const Geos& g, GEOSSTRtree* tree, const Area& checked,
               const std::vector<Candidate>& cands) {
    Result r;
    r.hits.assign(cands.size(), 0);
    const auto t0 = Clock::now();
    GEOSGeometry* a = g.polygon(checked);
    const GEOSPreparedGeometry* pa = GEOSPrepare_r(g.h, a);
    // The checked right's envelope is the tree query. It plays the part of the engine's box
    // filter, returning candidates whose envelopes meet it.
    GEOSGeometry* env = GEOSEnvelope_r(g.h, a);
    std::vector<std::size_t> found;
    QueryCtx ctx{&found};
    GEOSSTRtree_query_r(g.h, tree, env, collect, &ctx);
    for (std::size_t i : found) {
        const GEOSGeometry* b = cands[i].geom;
        // A result other than 1 (false or an error) skips the candidate.
        if (GEOSPreparedIntersects_r(g.h, pa, b) != 1)
            continue;
        // ContainsProperly settles a candidate lying strictly inside the checked right without a
        // full relate. Otherwise the pattern T******** demands that the interiors meet, so rights
        // that only share an edge or a point are not hits.
        if (GEOSPreparedContainsProperly_r(g.h, pa, b) == 1 ||
            GEOSRelatePattern_r(g.h, a, b, "T********") == 1)
            r.hits[i] = 1;
    }
    // All three geometries are made on each call and freed here, the prepared one before the
    // polygon it was built from.
    GEOSPreparedGeom_destroy_r(g.h, pa);
    g.destroy(env);
    g.destroy(a);
    r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    return r;
}

// ---------------------------------------------------------------------------
// Tilings

bool boxesMeet(const std::array<double, 4>& a, const std::array<double, 4>& b) {
    // Strict comparisons, so boxes that only touch along an edge or at a corner still meet. This
    // is the same test runEngine makes inline.
    return !(a[1] < b[0] || a[0] > b[1] || a[3] < b[2] || a[2] > b[3]);
}

// Four parallel vectors; index i of each describes the same right. runTilings owns the geometries
// and destroys them after each case.
struct Tiled {
    std::vector<Area> areas;
    std::vector<std::string> texts;
    std::vector<std::array<double, 4>> boxes;
    std::vector<GEOSGeometry*> geoms;
};

// Every right as grid A against every other right whose box meets its box.
double tilingEngine(overlap::Engine& e, const Tiled& t, std::vector<char>& hits) {
    const std::size_t n = t.areas.size();
    // hits is n×n and row-major. Entry i*n+j is right i as grid A against right j, so each
    // unordered pair is tested in both directions. The diagonal and box-filtered pairs stay 0.
    hits.assign(n * n, 0);
    const auto t0 = Clock::now();
    for (std::size_t i = 0; i < n; ++i) {
        // A right that cannot be rasterised leaves its whole row at 0.
        if (!e.Area_To_Grid(t.texts[i], overlap::Side_A))
            continue;
        for (std::size_t j = 0; j < n; ++j) {
            if (j == i || !boxesMeet(t.boxes[i], t.boxes[j]))
                continue;
            if (e.Overlap_Pre_Check(t.boxes[i], t.boxes[j], t.texts[j]) == 1 ||
                e.Grid_Overlap_Test(t.texts[j]) == 1)
                hits[i * n + j] = 1;
        }
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double tilingGeos(const Geos& g, const Tiled& t, std::vector<char>& hits) {
    const std::size_t n = t.areas.size();
    hits.assign(n * n, 0);
    const auto t0 = Clock::now();
    for (std::size_t i = 0; i < n; ++i) {
        // One prepared geometry per row is reused for every j. Preparing it is inside the timed
        // span.
        const GEOSPreparedGeometry* pa = GEOSPrepare_r(g.h, t.geoms[i]);
        for (std::size_t j = 0; j < n; ++j) {
            if (j == i || !boxesMeet(t.boxes[i], t.boxes[j]))
                continue;
            const GEOSGeometry* b = t.geoms[j];
            if (GEOSPreparedIntersects_r(g.h, pa, b) != 1)
                continue;
            if (GEOSPreparedContainsProperly_r(g.h, pa, b) == 1 ||
                GEOSRelatePattern_r(g.h, t.geoms[i], b, "T********") == 1)
                hits[i * n + j] = 1;
        }
        GEOSPreparedGeom_destroy_r(g.h, pa);
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

int runTilings(const Geos& geos, overlap::Engine& engine) {
    // A fixed seed, so every run builds the same tilings.
    Gen g(1217);
    const Tick cx = 112 * kDeg + 7 * kSec, cy = 36 * kDeg + 11 * kSec;
    struct Case {
        const char* name;
        std::vector<Area> areas;
    };
    std::vector<Case> cases;
    cases.push_back({"rectangles on whole minutes", minuteTiling(g, cx, cy, 20, 10)});
    cases.push_back(
        {"rectilinear, T-junctions", rectilinearTiling(g, cx, cy, 20, 10, 120 * kSec, kSec)});
    cases.push_back({"irregular ~30\"", irregularTiling(g, cx, cy, 20, 10, 30 * kSec, 2, true)});
    cases.push_back({"irregular ~3'", irregularTiling(g, cx, cy, 20, 10, 180 * kSec, 4, true)});
    cases.push_back({"irregular ~20'", irregularTiling(g, cx, cy, 20, 10, 1200 * kSec, 8, true)});
    cases.push_back(
        {"irregular ~3', 240+ points", irregularTiling(g, cx, cy, 20, 10, 180 * kSec, 60, true)});
    std::printf("tilings of 200 adjacent rights, each checked against the other 199 "
                "(same box filter; GEOS prepared + relate)\n");
    std::printf("%-30s %7s %6s %12s %12s %8s %9s\n", "tiling", "pairs", "hits", "engine ms",
                "GEOS ms", "ratio", "disagree");
    int bad = 0;
    for (Case& c : cases) {
        Tiled t;
        t.areas = c.areas;
        int invalid = 0;
        for (const Area& a : t.areas) {
            t.texts.push_back(areaText(a));
            t.boxes.push_back(degreeBox(a));
            t.geoms.push_back(geos.polygon(a));
            // Counts rights for which GEOS does not report a valid polygon, including its error
            // result. A nonzero count flags the printed row, since the GEOS side is the reference
            // for that tiling.
            invalid += GEOSisValid_r(geos.h, t.geoms.back()) != 1;
        }
        std::vector<char> he, hg;
        // Both minima start huge so the first run sets them; each side keeps its best of three
        // runs, and he and hg keep the last run's flags.
        double te = 1e300, tg = 1e300;
        for (int k = 0; k < 3; ++k) {
            te = std::min(te, tilingEngine(engine, t, he));
            tg = std::min(tg, tilingGeos(geos, t, hg));
        }
        const std::size_t n = t.areas.size();
        int pairs = 0, hits = 0, differ = 0;
        // Only ordered pairs i≠j whose boxes meet are counted, the set both functions actually
        // tested. Hits come from the GEOS side, and each direction of a pair can disagree on its
        // own.
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j)
                if (i != j && boxesMeet(t.boxes[i], t.boxes[j])) {
                    ++pairs;
                    hits += hg[i * n + j];
                    differ += he[i * n + j] != hg[i * n + j];
                }
        std::printf("%-30s %7d %6d %12.3f %12.3f %8.2f %9d%s\n", c.name, pairs, hits, te * 1e3,
                    tg * 1e3, te / tg, differ, invalid ? "  (invalid rights!)" : "");
        // Disagreements from every tiling are summed; main turns any nonzero total into exit code
        // 1.
        bad += differ;
        for (GEOSGeometry* x : t.geoms)
            geos.destroy(x);
    }
    return bad;
}

// ---------------------------------------------------------------------------
// Dense boundaries

// Two rights meeting along a dense line inside one 15" cell, each checked
// against the other as grid A and candidate; GEOS prepares the checked right
// and decides the same way as above.
int runDense(const Geos& geos, overlap::Engine& engine) {
    std::printf("\nrights meeting along a dense line inside one 15\" cell, each checked "
                "against the other\n");
    std::printf("%-38s %7s %12s %12s %8s %9s\n", "boundary", "points", "engine ms", "GEOS ms",
                "ratio", "disagree");
    Gen g(2612);
    const Tick x0 = 112 * kDeg + 600 * kSec, y0 = 36 * kDeg + 300 * kSec;
    int bad = 0;
    // Three point counts × two orientations × five layouts, with layouts 3 and 4 kept only at
    // 20,000 points. That gives 6 + 6 + 10 = 22 printed rows.
    for (int n : {200, 2000, 20000})
        for (bool vertical : {true, false})
            for (int layout = 0; layout < 5; ++layout) {
                // Shared, a tick apart, the one inside the other a tick from
                // the line; the 20,000 points also shared and apart along 40
                // cells (of one strip when east-west).
                if (layout >= 3 && n < 20000)
                    continue;
                // Layouts 1 and 4 put the rights one tick apart; the shared layouts use 0. Layout
                // 2 goes through denseWithin and does not use the gap.
                const Tick gap = layout == 1 || layout == 4 ? 1 : 0;
                const int cells = layout >= 3 ? 40 : 1;
                // Layout 2 places one right inside the other; every other layout builds two rights
                // along the boundary.
                const DensePair d = layout == 2
                                        ? denseWithin(g, x0, y0, n, vertical)
                                        : denseBoundary(g, x0, y0, n, vertical, gap, cells);
                const Area* areas[2] = {&d.a, &d.b};
                std::string texts[2];
                std::array<double, 4> boxes[2];
                GEOSGeometry* geoms[2];
                for (int k = 0; k < 2; ++k) {
                    texts[k] = areaText(*areas[k]);
                    boxes[k] = degreeBox(*areas[k]);
                    geoms[k] = geos.polygon(*areas[k]);
                }
                double te = 1e300, tg = 1e300;
                bool he = false, hg = false;
                // Small cases take a tenth of a millisecond: more tries steady both minima.
                const int repeats = n >= 20000 ? 2 : (n >= 2000 ? 5 : 25);
                // Each repetition times both engine directions, then both GEOS directions, and
                // keeps the minimum of each.
                for (int r = 0; r < repeats; ++r) {
                    auto t0 = Clock::now();
                    // The flag is reset every repetition and ORed over the two directions. The
                    // pair counts as overlapping when either direction finds it.
                    he = false;
                    for (int k = 0; k < 2; ++k) {
                        // A direction whose grid A cannot be built contributes nothing to he.
                        if (!engine.Area_To_Grid(texts[k], overlap::Side_A))
                            continue;
                        he |= engine.Overlap_Pre_Check(boxes[k], boxes[1 - k], texts[1 - k]) == 1 ||
                              engine.Grid_Overlap_Test(texts[1 - k]) == 1;
                    }
                    te = std::min(te, std::chrono::duration<double>(Clock::now() - t0).count());
                    t0 = Clock::now();
                    hg = false;
                    for (int k = 0; k < 2; ++k) {
                        const GEOSPreparedGeometry* pa = GEOSPrepare_r(geos.h, geoms[k]);
                        const GEOSGeometry* b = geoms[1 - k];
                        // The same decision as runGeos, written as one short-circuit expression.
                        // Preparing the checked right is inside the timing.
                        hg |= GEOSPreparedIntersects_r(geos.h, pa, b) == 1 &&
                              (GEOSPreparedContainsProperly_r(geos.h, pa, b) == 1 ||
                               GEOSRelatePattern_r(geos.h, geoms[k], b, "T********") == 1);
                        GEOSPreparedGeom_destroy_r(geos.h, pa);
                    }
                    tg = std::min(tg, std::chrono::duration<double>(Clock::now() - t0).count());
                }
                char name[64];
                // Indexed by layout, 0 to 4, in the order the loop comment lists them.
                static const char* layouts[] = {"shared", "a tick apart", "inside, a tick off",
                                                "shared, 40 cells", "a tick apart, 40 cells"};
                std::snprintf(name, sizeof name, "%s, %s", vertical ? "north-south" : "east-west",
                              layouts[layout]);
                std::printf("%-38s %7d %12.3f %12.3f %8.2f %9d\n", name, n, te * 1e3, tg * 1e3,
                            te / tg, int(he != hg));
                // One disagreement per case at most, since each side yields a single flag for the
                // pair.
                bad += he != hg;
                for (GEOSGeometry* x : geoms)
                    geos.destroy(x);
            }
    return bad;
}

} // namespace

int main() {
    // OVERLAP_BENCH_PLAIN_CELLS decides every shared cell pair by pair, as
    // the engine did before it sorted the edges of dense cells into boxes.
    if (std::getenv("OVERLAP_BENCH_PLAIN_CELLS"))
        overlap::exact::setIndexedCellThreshold(1 << 30);
    Geos geos;
    overlap::Engine engine;
    engine.setNumberHooks(overlap::sharedNumberHooks());
    // A fixed seed, so the checked rights and candidates are the same in every run.
    Gen g(4242);

    // The centre is 110°E, 35°N, in ticks.
    const Tick cx = 110 * kDeg, cy = 35 * kDeg;
    // Checked rights: from a 15-second square of 4 points to a 2-degree ring of 500.
    struct Checked {
        const char* name;
        double size;
        int vertices;
    };
    // Sizes are in seconds: 15", 300" = 5', 1800" = 30', 7200" = 2°.
    const Checked checkedRights[] = {
        {"15\" / 4 pts", 15, 4},
        {"5' / 20 pts", 300, 20},
        {"30' / 100 pts", 1800, 100},
        {"2 deg / 500 pts", 7200, 500},
    };
    const int sizes[] = {100, 1000, 10000};
    const int repeats = 3;

    // OVERLAP_BENCH_DENSE_ONLY runs only the dense boundaries.
    if (std::getenv("OVERLAP_BENCH_DENSE_ONLY"))
        return runDense(geos, engine) > 0 ? 1 : 0;
    std::printf("overlap check: engine vs GEOS (prepared + STRtree + relate)\n");
    std::printf("candidates: 4..500 points, 15\" to 2 deg, centres within 2 deg of the "
                "checked right\n\n");
    std::printf("%-16s %7s %6s %12s %12s %8s %12s\n", "checked right", "cands", "hits", "engine ms",
                "GEOS ms", "ratio", "GEOS setup ms");
    int disagreements = 0;
    std::map<int, double> engineTotal, geosTotal;
    // OVERLAP_BENCH_ONLY=<n> runs only the n-th checked right (for profiling).
    const char* only = std::getenv("OVERLAP_BENCH_ONLY");
    int index = -1;
    // With this set, the GEOS pass is skipped and rg copies re, so no disagreements are counted.
    const bool engineOnly = std::getenv("OVERLAP_BENCH_ENGINE_ONLY") != nullptr;
    // OVERLAP_BENCH_TILINGS_ONLY skips the random candidates.
    const bool tilingsOnly = std::getenv("OVERLAP_BENCH_TILINGS_ONLY") != nullptr;

    for (const Checked& ck : checkedRights) {
        // index counts positions in checkedRights from 0 and is incremented before either test.
        // OVERLAP_BENCH_ONLY=0 picks the first right, and std::atoi gives 0 for a non-numeric
        // value.
        ++index;
        if (tilingsOnly)
            break;
        if (only && std::atoi(only) != index)
            continue;
        // The checked right is centred exactly on (cx, cy).
        const Area checked = randomRight(g, cx, cy, ck.size, ck.vertices);
        const std::string checkedText = areaText(checked);
        const auto checkedBox = degreeBox(checked);
        // Both start at 0, so the growth line prints only from the second candidate count on.
        double prevE = 0, prevG = 0;
        for (int n : sizes) {
            // Each size draws fresh candidates from the same generator, so the 1,000 are not a
            // superset of the 100.
            std::vector<Candidate> cands(static_cast<std::size_t>(n));
            for (auto& c : cands) {
                // half is one degree in ticks, so candidate centres lie within ±1° of the checked
                // right's centre on each axis.
                const double half = 1.0 * kDeg;
                c.area =
                    randomRight(g, cx + Tick(g.uni(-half, half)), cy + Tick(g.uni(-half, half)),
                                logUni(g, 15, 7200), int(std::lround(logUni(g, 4, 500))));
                // A candidate with fewer than 3 points, or one GEOS calls invalid, is replaced by
                // a 60-second square from (cx, cy) to (cx+60", cy+60").
                if (c.area.rings[0].size() < 3 || !geos.valid(c.area)) {
                    c.area = randomRight(g, cx, cy, 60, 4);
                    c.area.rings[0] = g.rect(cx, cy, cx + 60 * kSec, cy + 60 * kSec);
                }
                c.text = areaText(c.area);
                c.box = degreeBox(c.area);
            }
            // GEOS's own preparation: geometries and the tree (not part of a check).
            const auto s0 = Clock::now();
            // 10 is the tree's node capacity.
            GEOSSTRtree* tree = GEOSSTRtree_create_r(geos.h, 10);
            for (std::size_t i = 0; i < cands.size(); ++i) {
                cands[i].geom = geos.polygon(cands[i].area);
                // The candidate's index is stored as the item pointer and decoded in collect.
                GEOSSTRtree_insert_r(geos.h, tree, cands[i].geom, reinterpret_cast<void*>(i));
            }
            {
                // The tree is built by its first query.
                std::vector<std::size_t> none;
                QueryCtx ctx{&none};
                GEOSGeometry* pt = geos.box(0, 0, 1, 1);
                GEOSSTRtree_query_r(geos.h, tree, pt, collect, &ctx);
                geos.destroy(pt);
            }
            // Setup time covers building every candidate's GEOS polygon, inserting it and building
            // the tree.
            const double setup = std::chrono::duration<double>(Clock::now() - s0).count();

            Result re, rg;
            double te = 1e300, tg = 1e300;
            for (int k = 0; k < repeats; ++k) {
                re = runEngine(engine, checkedText, checkedBox, cands);
                if (engineOnly) {
                    rg = re;
                    continue;
                }
                rg = runGeos(geos, tree, checked, cands);
                // Minima are taken over the repeats; the hit flags kept are those of the last
                // repeat.
                te = std::min(te, re.seconds);
                tg = std::min(tg, rg.seconds);
            }
            int hits = 0;
            // Hits are counted from GEOS. Disagreements accumulate over every checked right and
            // every candidate count.
            for (std::size_t i = 0; i < cands.size(); ++i) {
                hits += rg.hits[i];
                disagreements += re.hits[i] != rg.hits[i];
            }
            std::printf("%-16s %7d %6d %12.3f %12.3f %8.2f %12.1f\n", ck.name, n, hits, te * 1e3,
                        tg * 1e3, te / tg, setup * 1e3);
            // Sizes step by ten (100, 1,000, 10,000), so the candidate growth is printed as a
            // fixed 10.0.
            if (prevE > 0)
                std::printf("%-16s %7s growth x%.1f candidates: engine x%.2f, GEOS x%.2f\n", "", "",
                            10.0, te / prevE, tg / prevG);
            prevE = te;
            prevG = tg;
            // Totals are keyed by candidate count and summed over the checked rights for the
            // closing summary.
            engineTotal[n] += te;
            geosTotal[n] += tg;
            // The tree is destroyed before the candidate geometries it indexes.
            GEOSSTRtree_destroy_r(geos.h, tree);
            for (auto& c : cands)
                geos.destroy(c.geom);
        }
    }
    std::printf("\nall checked rights together:\n");
    for (int n : sizes)
        std::printf("  %6d candidates: engine %10.3f ms, GEOS %10.3f ms, ratio %.2f\n", n,
                    engineTotal[n] * 1e3, geosTotal[n] * 1e3, engineTotal[n] / geosTotal[n]);
    std::printf("disagreements with GEOS: %d\n\n", disagreements);
    const int tilings = runTilings(geos, engine);
    // runTilings runs first; the exit code is 1 if any section found a disagreement.
    return tilings + runDense(geos, engine) + disagreements > 0 ? 1 : 0;
}
