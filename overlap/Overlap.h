// The engine wired to the shared services of the programs: number reading
// and formatting, the plane-to-degree conversion, the message shown for an
// unreasonable area. Each program owns its Engine and attaches these once.
#pragma once

#include "overlap/Engine.h"
#include "overlap/MineRings.h"

#include <QString>
#include <QStringList>

namespace overlap {

// Val and Format("0.00000000") of the shared runtime.
NumberHooks sharedNumberHooks();

// The main program's reading of mining-layout texts: rings of at least three
// points, Plane_To_Degree, six decimals, Degree_To_DMS.
MineRingOptions mainProgramMineOptions();

// The engine's events as the programs' messages (platform/core/Notify.h).
EngineEvents& messageBoxEvents();

// Hooks plus the message boxes of messageBoxEvents().
void attachProgramServices(Engine& engine);

// The main program's Mine_To_Area_Rings on texts of the database.
int Mine_To_Area_Rings(const QString& text, QStringList& rings);

// Text forms of the engine's entry points.
inline bool Area_To_Grid(Engine& e, const QString& text, int side) {
    return e.Area_To_Grid(text.toStdString(), side);
}
inline bool Area_To_Grid(Engine& e, const QString& text, bool checkedSide) {
    return e.Area_To_Grid(text.toStdString(), checkedSide);
}
inline int Grid_Overlap_Test(Engine& e, const QString& text) {
    return e.Grid_Overlap_Test(text.toStdString());
}
inline int Overlap_Pre_Check(Engine& e, const Degree_Box& box, const Degree_Box& candBox,
                             const QString& text) {
    return e.Overlap_Pre_Check(box, candBox, text.toStdString());
}

} // namespace overlap
