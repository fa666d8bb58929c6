// The box index of the candidate rights returns exactly the rows that the
// box rule selects, in load order, whatever the boxes look like.
#include "checktool/spatial/CandidateIndex.h"

#include <gtest/gtest.h>

#include <random>

using namespace checktool::spatial;

TEST(CandidateIndex, SameRowsAsTheRuleOnEveryRow) {
    std::mt19937 g(9);
    std::uniform_real_distribution<double> lon(116, 118), lat(38, 40), size(0, 0.05);
    CandidateIndex idx;
    std::vector<Candidate> rows;
    for (int i = 0; i < 3000; ++i) {
        Candidate c;
        const double w = lon(g), s = lat(g);
        c.lonStart = w;
        c.lonEnd = w + size(g);
        c.latStart = s;
        c.latEnd = s + size(g);
        switch (i % 50) {
        case 0: // stored start and end exchanged
            std::swap(c.lonStart, c.lonEnd);
            break;
        case 1: // empty box fields read as 0
            c.lonStart = c.lonEnd = c.latStart = c.latEnd = 0;
            break;
        case 2: // a box over the whole zoning
            c.lonStart = 115;
            c.lonEnd = 119;
            c.latStart = 37;
            c.latEnd = 41;
            break;
        case 3: // a point
            c.lonEnd = c.lonStart;
            c.latEnd = c.latStart;
            break;
        }
        rows.push_back(c);
        idx.add(c);
    }
    idx.build();
    std::vector<std::int32_t> got;
    for (int q = 0; q < 500; ++q) {
        const double w = lon(g), s = lat(g);
        std::array<double, 4> box{w, w + size(g) * (q % 10 == 0 ? 40 : 1), s, s + size(g)};
        if (q % 25 == 0) // a box that meets others only at their edge values
            box = {rows[q].lonEnd, rows[q].lonEnd + 0.01, rows[q].latStart, rows[q].latEnd};
        idx.query(box, got);
        std::vector<std::int32_t> want;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (boxAxisMeets(rows[i].lonStart, rows[i].lonEnd, box[0], box[1]) &&
                boxAxisMeets(rows[i].latStart, rows[i].latEnd, box[2], box[3]))
                want.push_back(std::int32_t(i));
        ASSERT_EQ(got, want) << "query " << q;
    }
}
