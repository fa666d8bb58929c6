// One feature of a map layer: key, texts and its coordinate text read into
// closed point rings in 1/100000 degree.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace map {

// x = longitude × 100000 (east positive), y = latitude × 100000 (north positive).
struct Map_Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Map_Point&, const Map_Point&) = default;
};

// Ends every ring of a feature's points. The first separator of a feature is
// (0,0); in the area layout every later one is (0,-1), which marks a hole,
// in the mining layout every one is (0,0).
inline constexpr Map_Point Ring_Separator{0, 0};
inline constexpr Map_Point Hole_Separator{0, -1};

struct Map_Feature_Rec {
    QString UID;                      // key of the feature's row
    std::array<QString, 3> Note_Text; // label texts 1 to 3 (at 0 to 2)
    std::array<QString, 9> Attr_Text; // one per filter field of the layer
    QString Coord_Text;               // the row's coordinate text as stored
    // Bounds in decimal degrees; -1 until a point has been converted.
    double Min_Lon = -1, Max_Lon = -1, Min_Lat = -1, Max_Lat = -1;
    // The same bounds in 1/100000 degree; 0 until the text has been converted.
    std::int32_t Min_X = 0, Max_X = 0, Min_Y = 0, Max_Y = 0;
    // Every ring closed and followed by its separator.
    std::vector<Map_Point> Points;

    int Point_Count() const { return int(Points.size()); }
};

} // namespace map
