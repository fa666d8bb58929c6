// Vector geometry of the spatial checks: tolerant equality, the side of a
// point against a line, segment overlap and crossing, a scan-line point in
// ring test and the ring-level questions built on them.
#pragma once

#include "checktool/spatial/geo/RingText.h"

#include <QStringView>

#include <array>
#include <vector>

namespace checktool::spatial {

class Work_Stop; // geo/Interrupt.h

struct Seg_Rec {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// |a - b| < 1e-7, in whatever unit the values carry.
bool Is_Equal(double a, double b);
// Sign (-1, 0, 1, exact) of the side of (x3, y3) against the line from
// (x1, y1) to (x2, y2); positive to the right with the y axis up.
double Side_Of_Line(double x1, double y1, double x2, double y2, double x3, double y3);
// The two segments cover a common stretch of one line, or share their box.
bool Segments_Overlap(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                      double y4);
// Each segment separates the other's ends strictly; with touch, overlapping
// along a line counts too. A shared corner or a T is no crossing.
bool Segments_Cross(const Seg_Rec& first, const Seg_Rec& second, bool touch);
// 1 inside, 0 on a horizontal edge or no edge at the point's height, -1 otherwise.
int Point_In_Ring(const Ring_Rec& ring, double x, double y);

// The same questions on rings already read; a stop, when given, is polled
// as the work goes on (long rings take a while).
bool ringSelfCross(const Ring_Rec& ring, Work_Stop* stop = nullptr);
bool ringEntersRing(const Ring_Rec& reference, const Ring_Rec& tested, bool touch,
                    Work_Stop* stop = nullptr);
bool ringsCross(const Ring_Rec& first, const Ring_Rec& second, bool touch,
                Work_Stop* stop = nullptr);

// On ring texts ("1,n,x,y,...,0,0,0,"); an unreadable text gives false.
bool Ring_Self_Cross(QStringView ringText);
bool Ring_Enters_Ring(QStringView reference, QStringView tested, bool touch);
bool Rings_Cross(QStringView first, QStringView second, bool touch);

// False only when no ring of the right meets the zoning's area; true also
// when either text gives no usable ring (the zoning needs exactly one).
bool Coord_Overlaps_Zoning(QStringView text, bool miningLayout, QStringView zoningText);

// The zoning's ring read once for the rights of a whole run, its edges
// bucketed by latitude so that a right looks only at the edges near it.
struct PreparedZoning {
    bool usable = false;         // exactly one readable ring
    Ring_Rec ring;               // in decimal degrees
    std::array<double, 4> box{}; // west, east, south, north
    struct EdgeBox {
        double xlo, xhi, ylo, yhi;
    };
    std::vector<EdgeBox> edgeBox; // per edge k (index 0 unused)
    double y0 = 0, stripH = 1;
    std::vector<std::vector<int>> strips;
};
PreparedZoning prepareZoning(QStringView zoningText);
PreparedZoning prepareZoning(Ring_Rec ring); // ring in decimal degrees
// Does the ring reach into the zoning or the zoning into the ring (touching
// along a stretch counts)? The same answer as Ring_Enters_Ring both ways.
bool zoningMeets(const PreparedZoning& zoning, const Ring_Rec& ring, Work_Stop* stop = nullptr);
bool Coord_Overlaps_Zoning(QStringView text, bool miningLayout, const PreparedZoning& zoning,
                           Work_Stop* stop = nullptr);

// The rings of an area-layout text read once for the ring tests of a record:
// Split_Rings, then each ring's points (ok false where Ring_To_Points fails).
struct ReadRings {
    int split = -1; // Split_Rings' answer: rings, or -1
    struct One {
        bool ok = false;
        Ring_Rec ring;
    };
    std::vector<One> rings;
};
ReadRings readRings(QStringView areaText);
// Check_Ring_Cross and Coord_Overlaps_Zoning of an area-layout text on its
// rings read once; the same answers as on the text.
bool ringsCross(const ReadRings& rings, bool miningLayout, Work_Stop* stop = nullptr);
bool ringsOverlapZoning(const ReadRings& rings, const PreparedZoning& zoning,
                        Work_Stop* stop = nullptr);

} // namespace checktool::spatial
