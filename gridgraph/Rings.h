// The ring model of the grid control: closed rings built from the grid rows
// with geographic points in units of 1/100800 degree, their areas, colours
// and legend rows, and the small geometry helpers of the drawing.
#pragma once

#include "gridgraph/CellTable.h"

#include <QRgb>
#include <QString>
#include <QStringList>

#include <vector>

namespace gridgraph {

inline constexpr double kRingUnit = 100800.0; // ring points: degrees × 100800

struct Mine_Ring_Rec {
    float Start_Elev = 0;
    float End_Elev = 0;
    int Point_Count = 0;
    QString Body_Mark;
    int Ring_Kind = 0;
    float Ring_Area = 0;
    QRgb Ring_Color = qRgb(0, 0, 0);
    QStringList Point_Nos;
    std::vector<double> Point_X;
    std::vector<double> Point_Y;
    // Points that lay in no projection zone and were taken as plane metres.
    bool Plane_Unconverted = false;
};

// One row of the legend grid (BGlist); row 0 of the grid is the caption row.
struct LegendRow {
    QString Mark;   // "√" while the ring is shown
    QString Elev;   // start elevation "," end elevation
    QString Area;   // "0.000#"
    QRgb Color = 0; // background of the colour cell
    QString Index;  // ring index as text
};

struct RingSet {
    std::vector<Mine_Ring_Rec> Mine_Rings;
    int Ring_Count = 0; // closed rings
};

// Rebuilds the rings from the grid rows (writes "1" into empty kind cells).
RingSet Build_Rings(CellTable& grid);
// Legend rows of the rings: one per record, the unfinished last one included.
std::vector<LegendRow> Fill_Legend(const RingSet& rings);

// Area of one ring in km² (Gauss-Krüger in the given zone width, shoelace).
float Get_Ring_Area(const Mine_Ring_Rec& ring, int pointCount, double zoneWidth);
double Get_Distance(double x1, double y1, double x2, double y2);

// Packed degree text to decimal degrees, reading only minutes and whole
// seconds; pads the text to four decimals in place.
double Get_Divi_Degree(QString& text);

void rotate2d(double& x, double& y, double& angle, double& cx, double& cy);

// World to surface transform of the vertical projection.
struct ViewTransform {
    double World_Width = 0, World_Height = 0, World_MinX = 0, World_MinY = 0, World_MidY = 0;
    float View_ScaleX = 0, View_ScaleY = 0, View_Bottom = 0;
};
void Tran_Real_To_Screen_XY(const ViewTransform& v, int& x, int& y);

// Turned copy of a ring about (cx, cy); turnAngle counts half degrees.
void Rotate_Ring(const Mine_Ring_Rec& ring, int turnAngle, double cx, double cy,
                 std::vector<double>& xs, std::vector<double>& ys);
double Tilt_Height(double x, float h, double cx, double cy, int tiltAngle);

} // namespace gridgraph
