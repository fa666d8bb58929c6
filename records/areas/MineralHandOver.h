// The hand-over between the zoning window and the mineral-species dialog.
#pragma once

#include <QString>

namespace records::areas {

inline QString KZ_Codes; // codes of the list being edited, joined with "、"
inline QString KZ_Names; // its names, entry for entry
inline QString KZ_Mode;  // "0" main minerals, any other number associated minerals

} // namespace records::areas
