// One area of the list that an overlap check hands to its diagram: the right
// that was tested (first, red) and each right found overlapping it (dark
// blue). The one candidate type of both programs' overlap checks.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace overlap {

inline constexpr std::uint32_t kTestedColour = 0xFF0000;    // red
inline constexpr std::uint32_t kCandidateColour = 0x000080; // dark blue

struct Check_Area_Rec {
    QString Layer_Name; // 已设探矿权区, 已设采矿权区, 拟设探矿权区, 拟设采矿权区, …
    QString Coord_Text; // NA_AREA_COORDINATE as stored
    QString Area_Name;  // NA_MINE_NAME or NA_ITEM_NAME
    QString Map_No;     // NA_MAP_NO
    QString Item_UID;   // ITEM_UID; empty where the writer has no key
    QString Item_Attr;  // ID_LICENCEID (existing rights) or NA_SETTING_TYPE (planned)
    std::uint32_t Area_Color = kTestedColour; // 0xRRGGBB
    bool Mine_Layout = false;                 // Coord_Text is a mining-layout text
};

using Check_Area_List = std::vector<Check_Area_Rec>;

} // namespace overlap
