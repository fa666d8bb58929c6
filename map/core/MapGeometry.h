// The small geometry tests that the map, the overlap check and the windows
// that copy existing rights into planned ones share. Pure functions.
#pragma once

#include "map/core/MapFeature.h"

#include <cstdint>
#include <type_traits>

namespace map {

template <class A, class B> using Var_Result = std::common_type_t<A, B>;

// a when a < b, otherwise b (b on a tie). Callers pass 32-bit integers and
// doubles, also mixed; the result has their common type.
template <class A, class B>
requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
constexpr Var_Result<A, B> Var_Min(A a, B b) {
    return a < b ? Var_Result<A, B>(a) : Var_Result<A, B>(b);
}

// a when a > b, otherwise b (b on a tie).
template <class A, class B>
requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
constexpr Var_Result<A, B> Var_Max(A a, B b) {
    return a > b ? Var_Result<A, B>(a) : Var_Result<A, B>(b);
}

// Whether the rectangles with the opposite corners (ax1, ay1)-(ax2, ay2) and
// (bx1, by1)-(bx2, by2), corners in any order, overlap. Bounds are inclusive:
// rectangles touching at an edge or a corner overlap. Callers pass 32-bit
// integers and doubles, mixed; every such integer is exact as a double.
constexpr bool Rect_Intersect(double ax1, double ay1, double ax2, double ay2, double bx1,
                              double by1, double bx2, double by2) {
    const auto in = [](double lo, double v, double hi) { return lo <= v && v <= hi; };
    const double xa0 = Var_Min(ax1, ax2), xa1 = Var_Max(ax1, ax2);
    const double ya0 = Var_Min(ay1, ay2), ya1 = Var_Max(ay1, ay2);
    const double xb0 = Var_Min(bx1, bx2), xb1 = Var_Max(bx1, bx2);
    const double yb0 = Var_Min(by1, by2), yb1 = Var_Max(by1, by2);
    const bool x = in(xa0, bx1, xa1) || in(xa0, bx2, xa1) || in(xb0, ax1, xb1) || in(xb0, ax2, xb1);
    const bool y = in(ya0, by1, ya1) || in(ya0, by2, ya1) || in(yb0, ay1, yb1) || in(yb0, ay2, yb1);
    return x && y;
}

// Whether (px, py) lies in the rectangle (x1, y1)-(x2, y2), corners in any
// order; the border is inside.
constexpr bool Point_In_Rect(double x1, double y1, double x2, double y2, double px, double py) {
    return Var_Min(x1, x2) <= px && px <= Var_Max(x1, x2) && Var_Min(y1, y2) <= py &&
           py <= Var_Max(y1, y2);
}

// Whether (px, py), in the feature's units, lies inside its rings; a point
// inside a hole is outside, a feature without points is never hit.
bool Point_In_Polygon(const Map_Feature_Rec& feature, std::int32_t px, std::int32_t py);

} // namespace map
