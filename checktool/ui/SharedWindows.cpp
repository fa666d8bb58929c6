/*
 * Supplies the tool's own settings to shared window code: point conversions and opening behaviour
 * for the overlap diagram, and a per-mode steps callback for the Excel help window.
 */
#include "checktool/ui/SharedWindows.h"

#include "checktool/spatial/geo/CheckCoord.h"
#include "checktool/ui/CheckReport.h"
#include "common/Coordinates.h"

namespace checktool {

overlap::DiagramOptions toolDiagramOptions() {
    overlap::DiagramOptions o;
    o.reading.packedToDegree = [](QStringView text) { return spatial::DMS_Str_To_Degree(text); };
    o.reading.planeToDegree = [](double x, double y, double& lon, double& lat) {
        const double width = common::zoneWidthOfY(y, common::ZoneBound::Exclusive24);
        // A zone width of 0 means y falls in no zone; returning false leaves the point
        // unconverted.
        if (width == 0)
            return false;
        spatial::GK_Coor_To_Degree(width, x, y, lon, lat);
        return true;
    };
    o.pointerAtEveryOpening = true;
    o.programTitle = QStringLiteral("Tralvik");
    return o;
}

common::ExcelHelpSteps toolExcelHelp(int mode) {
    // mode is captured by value, so the callback stays valid after this call returns.
    return [mode](const QString& path) { return excelInstructions(path, mode); };
}

} // namespace checktool
