// What the check tool's shared windows do in their own way: the overlap
// diagram reads points with the tool's conversions (on the ellipsoid chosen
// at start-up) and opens with the plain pointer every time; the Excel help
// window names the files of the tool's three exports.
#pragma once

#include "common/ui/ExcelHelp.h"
#include "overlap/ui/MapCheckLogic.h"

namespace checktool {

overlap::DiagramOptions toolDiagramOptions();

// The steps of excelInstructions() for mode 1 (check report), 2 (error
// list) or 3 (error summary).
common::ExcelHelpSteps toolExcelHelp(int mode);

} // namespace checktool
