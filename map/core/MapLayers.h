// The map's six layers: name, style, labels, drawing order, visibility,
// features and attribute filter of each, and the layer settings file
// FORMULA_MAP.ini that keeps the styles between runs.
#pragma once

#include "map/core/MapFeature.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <vector>

namespace map {

inline constexpr int Map_Layer_Count = 6;

// Layer indices; the index is how every other part addresses a layer.
enum Map_Layer_Index : int {
    Layer_Major_Area = 0,     // 区划大区
    Layer_Zoning_Area = 1,    // 区划区域
    Layer_Setted_Explore = 2, // 已设探矿权区
    Layer_Setted_Mining = 3,  // 已设采矿权区
    Layer_Plan_Explore = 4,   // 拟设探矿权区
    Layer_Plan_Mining = 5,    // 拟设采矿权区
};

// Colour in the stored order red + 256 × green + 65536 × blue.
using Map_Color = std::int32_t;
inline constexpr Map_Color No_Fill = -1;

// The outline widths the style dialog offers, in pixels.
inline constexpr int Min_Line_Width = 1;
inline constexpr int Max_Line_Width = 6;

// Whether the layer's coordinate texts are in the mining layout (point
// numbers in front, every ring separator (0,0)).
constexpr bool Is_Mining_Layout(int layer) {
    return layer == Layer_Setted_Mining || layer == Layer_Plan_Mining;
}

struct Map_Layer_Rec {
    QString Name;
    Map_Color ForeColor = 0;           // outline
    Map_Color BackColor = No_Fill;     // fill; No_Fill draws outlines only
    std::int16_t LineWidth = 1;        // outline width in pixels
    std::array<QString, 3> Note_Field; // captions of the three label texts
    std::int16_t Note_No = 1;          // which label text (1 to 3) is drawn
    std::int16_t SNo = 1;              // drawing order 1 to 10, higher on top
    bool Display = true;
    bool Note = false; // labels drawn

    std::vector<Map_Feature_Rec> Features;

    bool Filter_Flag = false;
    QStringList Filter_Field; // captions, one per filter field
    std::vector<bool> Filter_Active;
    QStringList Filter_Values;  // offered values, each followed by ";"
    QStringList Filter_Allowed; // accepted values joined by "、"

    int Feature_Count() const { return int(Features.size()); }
    int Filter_Count() const { return int(Filter_Field.size()); }
};

// Extent of everything loaded, in 1/100000 degree; all -1 when no point
// was converted.
struct Map_Extent {
    std::int32_t Min_X = -1, Max_X = -1, Min_Y = -1, Max_Y = -1;
    bool Empty() const { return Min_X == -1 && Max_X == -1 && Min_Y == -1 && Max_Y == -1; }
    friend bool operator==(const Map_Extent&, const Map_Extent&) = default;
};

struct Map_Layer_Table {
    std::array<Map_Layer_Rec, Map_Layer_Count> Layers;
    Map_Extent Extent;

    Map_Layer_Rec& operator[](int i) { return Layers[std::size_t(i)]; }
    const Map_Layer_Rec& operator[](int i) const { return Layers[std::size_t(i)]; }
};

// The process-wide table, built by Init_Map_Layers at start-up.
Map_Layer_Table& Map_Layers();

// A table with the default names, styles, labels and filter fields and no
// features.
Map_Layer_Table Default_Map_Layers();

// Start-up: defaults, then the saved styles of the file at `iniPath`; a
// missing file is written from the defaults and read back.
void Init_Map_Layers(Map_Layer_Table& table, const QString& iniPath);

// Resets every layer's filter to its defaults: fields, nothing active,
// nothing allowed, no offered values. Styles and features stay.
void Init_Layer_Filter_Fields(Map_Layer_Table& table);

// Applies the style lines of the file; false when it does not exist or
// cannot be opened (nothing changed). Width, drawing place and label number
// are held to what the style dialog can set.
bool Read_Map_Ini(Map_Layer_Table& table, const QString& iniPath);
// The same on the file's text.
void Apply_Map_Ini_Text(Map_Layer_Table& table, QStringView text);

// The file's text for the current styles: seven lines and an empty one per
// layer, lines ended by CR LF.
QByteArray Map_Ini_Text(const Map_Layer_Table& table);
// Replaces the file as a whole: the new text is written beside it and put in
// its place only when complete, so a failed write leaves the old file.
// False when the file could not be written.
bool Write_Map_Ini(const Map_Layer_Table& table, const QString& iniPath);

// FORMULA_MAP.ini in the program folder.
QString Map_Ini_Path();

// Sets each layer's visibility from a text of "1" and "0": character i
// stands for layer i; a shorter mask hides the layers it does not reach.
void Set_Layer_Display_Mask(Map_Layer_Table& table, QStringView mask);

} // namespace map
