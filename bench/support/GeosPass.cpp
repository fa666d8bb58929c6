/*
 * Times a GEOS overlap pass over the given rings, from building the polygons to freeing them;
 * setting up and finishing the context lie outside the clock. Each ring of three or more points
 * becomes a closed polygon, inserted into one STRtree under its index. Each tested right then gets
 * a prepared geometry, which is queried against the tree. The query callback counts candidates
 * that intersect it without merely touching. The result holds the time, the number of tested
 * rights with any overlap, and the total hits.
 */
#include "bench/support/GeosPass.h"

#include <geos_c.h>

#include <chrono>

namespace bench {

GeosResult geosPass(const std::vector<GeosRight>& rights, bool firstHitOnly) {
    GEOSContextHandle_t h = GEOS_init_r();
    GeosResult r;
    const auto start = std::chrono::steady_clock::now();
    std::vector<GEOSGeometry*> geoms(rights.size(), nullptr);
    // Node capacity is 10. Items are stored as indexes cast to void*, and the callback turns them
    // back to find the geometry.
    GEOSSTRtree* tree = GEOSSTRtree_create_r(h, 10);
    for (std::size_t i = 0; i < rights.size(); ++i) {
        const auto& ring = rights[i].ring;
        if (ring.size() < 3)
            continue;
        // The sequence has one coordinate more than the ring has points, and wrapping k closes the
        // ring. For example, a 4-point ring gives 5 coordinates, with k = 4 reading ring[0]. The
        // linear ring takes ownership of the sequence and the polygon takes the ring, so
        // destroying the polygon frees all three.
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, unsigned(ring.size() + 1), 2);
        for (std::size_t k = 0; k <= ring.size(); ++k) {
            const auto& p = ring[k % ring.size()];
            GEOSCoordSeq_setXY_r(h, seq, unsigned(k), p.first, p.second);
        }
        geoms[i] = GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0);
        GEOSSTRtree_insert_r(h, tree, geoms[i], reinterpret_cast<void*>(i));
    }
    struct Query {
        GEOSContextHandle_t h;
        const GEOSPreparedGeometry* prep;
        const std::vector<GEOSGeometry*>* geoms;
        std::size_t self;
        bool firstOnly;
        long long hits;
    };
    for (std::size_t i = 0; i < rights.size(); ++i) {
        if (!rights[i].tested || !geoms[i])
            continue;
        Query q{h, GEOSPrepare_r(h, geoms[i]), &geoms, i, firstHitOnly, 0};
        GEOSSTRtree_query_r(
            h, tree, geoms[i],
            [](void* item, void* data) {
                auto* q = static_cast<Query*>(data);
                const auto j = reinterpret_cast<std::size_t>(item);
                // The tree calls back for every candidate. In first-hit mode, candidates after the
                // first hit return at once, and the right's own entry is never counted.
                if ((q->firstOnly && q->hits > 0) || j == q->self)
                    return;
                const GEOSGeometry* g = (*q->geoms)[j];
                if (GEOSPreparedIntersects_r(q->h, q->prep, g) == 1 &&
                    GEOSPreparedTouches_r(q->h, q->prep, g) != 1)
                    ++q->hits;
            },
            &q);
        GEOSPreparedGeom_destroy_r(h, q.prep);
        if (q.hits > 0)
            ++r.overlapping;
        // Each tested right adds its own hits, so two tested rights that overlap each other add
        // two.
        r.pairs += q.hits;
    }
    // The tree holds pointers to the polygons, so it is destroyed before them.
    GEOSSTRtree_destroy_r(h, tree);
    for (GEOSGeometry* g : geoms)
        if (g)
            GEOSGeom_destroy_r(h, g);
    r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
               .count();
    GEOS_finish_r(h);
    return r;
}

} // namespace bench
