// The inverse projection against PROJ's transverse Mercator on the same
// ellipsoid, over every 3- and 6-degree zone that covers China.
#include "common/Coordinates.h"

#include <proj.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace common;

namespace {

// Degrees in one arc second; the tolerance is a thousandth of that, about 3 cm of latitude.
constexpr double kArcSec = 1.0 / 3600.0;
constexpr double kTolerance = 0.001 * kArcSec;

class Tmerc {
public:
    // Owns a PROJ context and a transverse Mercator on the given central meridian with scale 1;
    // the false easting passed in carries the zone number.
    Tmerc(double centralMeridian, double falseEasting) {
        m_ctx = proj_context_create();
        const std::string def = "+proj=tmerc +lat_0=0 +lon_0=" + std::to_string(centralMeridian) +
                                " +k=1 +x_0=" + std::to_string(falseEasting) +
                                " +y_0=0 +a=6378140 +es=0.00669438499958795 +units=m +no_defs";
        m_pj = proj_create(m_ctx, def.c_str());
    }
    // The projection may be null if creation failed; the context is always destroyed.
    ~Tmerc() {
        if (m_pj)
            proj_destroy(m_pj);
        proj_context_destroy(m_ctx);
    }
    bool ok() const { return m_pj != nullptr; }
    // Plane (X north, Y east with zone) to longitude, latitude in degrees.
    XY_Pair inverse(double x, double y) const {
        // PROJ takes easting first, so the plane Y goes in before X.
        PJ_COORD c = proj_coord(y, x, 0, 0);
        const PJ_COORD r = proj_trans(m_pj, PJ_INV, c);
        return {proj_todeg(r.lp.lam), proj_todeg(r.lp.phi)};
    }
    XY_Pair forward(double lon, double lat) const {
        PJ_COORD c = proj_coord(proj_torad(lon), proj_torad(lat), 0, 0);
        const PJ_COORD r = proj_trans(m_pj, PJ_FWD, c);
        // Swapped back so that X is northing and Y is easting.
        return {r.xy.y, r.xy.x};
    }

private:
    PJ_CONTEXT* m_ctx = nullptr;
    PJ* m_pj = nullptr;
};

struct Zone {
    double width;
    int number;
    double centralMeridian;
};

// 6-degree zones 13 to 23 have central meridian 6n − 3, from 75° to 135°; 3-degree zones 25 to 45
// have 3n, also from 75° to 135°.
std::vector<Zone> chinaZones() {
    std::vector<Zone> z;
    for (int n = 13; n <= 23; ++n)
        z.push_back({6.0, n, 6.0 * n - 3.0});
    for (int n = 25; n <= 45; ++n)
        z.push_back({3.0, n, 3.0 * n});
    return z;
}

TEST(ProjCrossCheck, InverseAgreesWithProjInEveryZone) {
    double worst = 0;
    for (const Zone& z : chinaZones()) {
        // The false easting prefixes the zone number: zone 20 gives 20 500 000 m.
        const Tmerc ref(z.centralMeridian, 500000.0 + z.number * 1000000.0);
        ASSERT_TRUE(ref.ok());
        const double half = z.width / 2.0;
        // Longitudes step across the zone in sixths of its width, kept 0.01° inside each edge,
        // with latitudes every 3° from 18° to 54°.
        for (double dl = -half + 0.01; dl <= half - 0.01; dl += (z.width - 0.02) / 6.0) {
            for (double lat = 18.0; lat <= 54.0; lat += 3.0) {
                // A plane point of the grid, made by PROJ itself.
                const XY_Pair plane = ref.forward(z.centralMeridian + dl, lat);
                // The reference answer is PROJ's own inverse of its forward result, so only the
                // code's inverse is being compared.
                const XY_Pair want = ref.inverse(plane.X, plane.Y);
                double w = z.width;
                const XY_Pair got = Plane_To_Degree(w, plane);
                EXPECT_NEAR(got.X, want.X, kTolerance)
                    << "zone " << z.number << " width " << z.width << " lat " << lat;
                EXPECT_NEAR(got.Y, want.Y, kTolerance)
                    << "zone " << z.number << " width " << z.width << " lat " << lat;
                worst = std::max({worst, std::fabs(got.X - want.X), std::fabs(got.Y - want.Y)});
            }
        }
    }
    // Reports the worst deviation found, in arc seconds.
    std::printf("largest difference to PROJ: %.6f arc seconds\n", worst * 3600.0);
}

TEST(ProjCrossCheck, ForwardThenInverseInEveryZone) {
    for (const Zone& z : chinaZones()) {
        const double half = z.width / 2.0;
        for (double dl = -half + 0.01; dl <= half - 0.01; dl += (z.width - 0.02) / 6.0) {
            for (double lat = 18.0; lat <= 54.0; lat += 3.0) {
                const double lon = z.centralMeridian + dl;
                const XY_Pair plane = Degree_To_Plane({lon, lat}, z.width);
                // The millions of the easting give the zone number; for example, 20 512 345 m lies
                // in zone 20.
                EXPECT_EQ(static_cast<int>(plane.Y / 1000000.0), z.number) << lon;
                double w = z.width;
                const XY_Pair back = Plane_To_Degree(w, plane);
                EXPECT_NEAR(back.X, lon, kTolerance) << "zone " << z.number << " lat " << lat;
                EXPECT_NEAR(back.Y, lat, kTolerance) << "zone " << z.number << " lat " << lat;
            }
        }
    }
}

TEST(ProjCrossCheck, ForwardAgreesWithProjToTheMillimetre) {
    for (const Zone& z : chinaZones()) {
        const Tmerc ref(z.centralMeridian, 500000.0 + z.number * 1000000.0);
        for (double lat = 18.0; lat <= 54.0; lat += 6.0) {
            // A third of the zone width east of the meridian: 2° for 6-degree zones and 1° for
            // 3-degree ones.
            const double lon = z.centralMeridian + z.width / 3.0;
            const XY_Pair got = Degree_To_Plane({lon, lat}, z.width);
            const XY_Pair want = ref.forward(lon, lat);
            // Forward results must match PROJ within one millimetre on both axes.
            EXPECT_NEAR(got.X, want.X, 0.001) << "zone " << z.number << " lat " << lat;
            EXPECT_NEAR(got.Y, want.Y, 0.001) << "zone " << z.number << " lat " << lat;
        }
    }
}

} // namespace
