// libFuzzer target over the engine's readers: Mine_To_Area_Rings and
// Area_To_Grid (as the checked area and as a candidate, with the pre-check).
// Built with clang outside the GCC build; plain readers stand in for the
// shared services so that only the engine is under test.
#include "overlap/engine/Engine.h"
#include "overlap/engine/MineRings.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

double leading(std::string_view v) {
    std::string s(v.substr(0, 64));
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    return end == s.c_str() ? 0.0 : d;
}

std::string fixed(double d, int decimals) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, d);
    return buf;
}

overlap::MineRingOptions mineOptions() {
    overlap::MineRingOptions o;
    o.val = leading;
    o.planeToDegree = [](double, double x, double y, double& lon, double& lat) {
        if (!(x >= 1000 && y >= 1000) || !std::isfinite(x) || !std::isfinite(y))
            return false;
        lon = 100 + std::fmod(y, 1e6) / 1e5;
        lat = 20 + std::fmod(x, 1e6) / 1e5;
        return true;
    };
    o.degreeToDms = [](double d) { return fixed(d, 8); };
    o.generalNumber = [](double d) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", d);
        return std::string(buf);
    };
    o.round6 = [](double d) { return std::round(d * 1e6) / 1e6; };
    return o;
}

// A well-formed area text whose numbers come from the input, so that the
// fuzzer reaches the raster and the refinement quickly.
std::string structured(const std::uint8_t* d, std::size_t n) {
    std::size_t i = 0;
    auto byte = [&]() -> unsigned { return i < n ? d[i++] : 0u; };
    std::string s = "1,";
    const unsigned rings = 1 + byte() % 3;
    for (unsigned r = 0; r < rings; ++r) {
        const unsigned pts = 3 + byte() % 8;
        s += std::to_string(pts) + ",";
        for (unsigned k = 0; k < pts; ++k)
            for (int c = 0; c < 2; ++c) {
                const unsigned sec = (byte() << 8 | byte()) % 1200;
                const unsigned frac = (byte() << 8 | byte()) % 10000;
                char buf[48];
                std::snprintf(buf, sizeof buf, "%u.%02u%02u%04u", c == 0 ? 116u : 39u, sec / 60,
                              sec % 60, frac);
                s += std::string(buf) + ",";
            }
        s += r == 0 ? "0,0,0," : "-1,0,0,";
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    static const overlap::MineRingOptions mine = mineOptions();
    overlap::Engine e;
    e.setNumberHooks({leading, [](double d) { return fixed(d, 8); }});
    e.setCellLimit(1 << 20); // keeps every run short; larger grids take the same paths
    const std::uint8_t mode = data[0];
    const std::string raw(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string checked = "1,4,116.0000,39.0000,116.1000,39.0000,116.1000,39.1000,"
                                "116.0000,39.1000,0,0,0,";
    switch (mode % 4) {
    case 0:
        e.Area_To_Grid(raw, overlap::Side_A);
        e.Grid_Overlap_Test(checked);
        break;
    case 1:
        if (e.Area_To_Grid(checked, overlap::Side_A)) {
            e.Overlap_Pre_Check({116, 116 + 1 / 6.0, 39, 39 + 1 / 6.0}, {116, 116.1, 39, 39.1},
                                raw);
            e.Grid_Overlap_Test(raw);
        }
        break;
    case 2: {
        std::vector<std::string> rings;
        const int n = overlap::Mine_To_Area_Rings(raw, rings, mine);
        for (int k = 0; k < n && k < 4; ++k)
            if (e.Area_To_Grid(rings[std::size_t(k)], overlap::Side_A))
                e.Grid_Overlap_Test(checked);
        break;
    }
    default: {
        const std::string a = structured(data + 1, (size - 1) / 2);
        const std::string b = structured(data + 1 + (size - 1) / 2, size - 1 - (size - 1) / 2);
        if (e.Area_To_Grid(a, overlap::Side_A)) {
            e.Overlap_Pre_Check({116, 118, 39, 41}, {116, 118, 39, 41}, b);
            e.Grid_Overlap_Test(b);
            e.Grid_Overlap_Test(a);
        }
        break;
    }
    }
    return 0;
}
