// What the check tool's shared windows do in their own way: the diagram reads
// plane points with the tool's conversion, opens with the plain pointer and
// names the tool in its message; the help window gets the tool's steps.
#include "checktool/ui/SharedWindows.h"
#include "checktool/spatial/geo/CheckCoord.h"
#include "checktool/ui/CheckReport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace checktool;

TEST(ToolSharedWindows, DiagramAndHelpOptions) {
    const overlap::DiagramOptions o = toolDiagramOptions();
    EXPECT_TRUE(o.pointerAtEveryOpening);
    EXPECT_EQ(o.programTitle, QStringLiteral("Tralvik"));

    // Plane points on the ellipsoid the tool chose at start-up, either one.
    const QString text =
        QStringLiteral("1,3,1,2830000,38500000,2,2830000,38501000,3,2831000,38501000,,,,,");
    const bool chosen = spatial::Ellipsoid_Flag;
    std::int32_t lats[2] = {};
    for (const bool flag : {true, false}) {
        spatial::Ellipsoid_Flag = flag;
        overlap::AreaDrawRec rec;
        overlap::loadAreaPoints(text, true, rec, o.reading);
        ASSERT_EQ(rec.Pt_Lon.size(), 5u);
        double lon = 0, lat = 0;
        spatial::GK_Coor_To_Degree(3, 2830000, 38501000, lon, lat);
        EXPECT_NEAR(rec.Pt_Lon[1], lon * 100000, 0.5) << flag;
        EXPECT_NEAR(rec.Pt_Lat[1], lat * 100000, 0.5) << flag;
        lats[flag] = rec.Pt_Lat[1];
    }
    spatial::Ellipsoid_Flag = chosen;
    EXPECT_NE(lats[0], lats[1]);

    const QString path = QStringLiteral("/home/u/a.xls");
    for (int mode : {1, 2, 3})
        EXPECT_EQ(toolExcelHelp(mode)(path), excelInstructions(path, mode)) << mode;
}

} // namespace
