// The check tool's split of a mining-layout text into one area-layout text
// per ring, on the overlap engine's reader with the check tool's options.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <string>
#include <vector>

namespace checktool::spatial {

// Degree form of converted plane points: three-digit (Degree_To_DMS of the
// shared services, fractions of a second kept) or two-digit (seconds rounded).
enum class DegreeForm { ThreeDigit, TwoDigit };

// Number of ring texts, or -1 when unreadable (a ring of zero points, a
// value without its comma, a plane point in no zone). Rings need only one point.
int Split_Mine_Rings(QStringView text, QStringList& rings, DegreeForm form);
int Split_Mine_Rings(std::string_view text, std::vector<std::string>& rings, DegreeForm form);

// overlap::Plane_Area_To_Degree with the check tool's projection, in the
// three-digit form: plane points of an area text as packed degrees, so that
// the overlap engine (which reads degrees only) places it. Degree points and
// everything else stay as written; "" when a plane point lies in no zone.
std::string Plane_Area_To_Degree(std::string_view text);

} // namespace checktool::spatial
