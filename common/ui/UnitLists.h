// The unit lists of the mineral rows, filled from the dictionary.
#pragma once

#include <QString>

class QComboBox;
class QListWidget;

namespace common {

// A list of a single unit has it selected.
void Fill_MetalUnit(const QString& code, QListWidget* list);
void Fill_OreUnit(const QString& code, QListWidget* list);
// The first scale unit is selected.
void Fill_ScaleUnit(const QString& code, QComboBox* combo);

} // namespace common
