/*
 * Builds the six layers' default names, styles, labels and filter fields, and moves their styles
 * to and from "Key-N=value" lines in FORMULA_MAP.ini. Init_Map_Layers starts from
 * Default_Map_Layers. Read_Map_Ini then hands the file's Latin-1 text to Apply_Map_Ini_Text, which
 * rounds each number and holds it to its field's range. Write_Map_Ini stores what Map_Ini_Text
 * produces, in the same layout Apply_Map_Ini_Text reads back. Map_Layers holds the single table
 * the rest of the program shares, built from the defaults on its first call.
 */
#include "map/core/MapLayers.h"

#include "common/Dict.h"
#include "common/Runtime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <limits>

namespace map {

namespace {

// One row per layer, in index order. Names and label captions are UTF-16 literals, and an empty
// caption means that label does not exist.
struct Layer_Default {
    const char16_t* name;
    Map_Color fore, back;
    std::int16_t width;
    std::array<const char16_t*, 3> notes;
    std::int16_t noteNo;
};

// Indexed by Map_Layer_Index, so the row count is tied to Map_Layer_Count. The non-empty captions
// here also set the upper bound that a Note_No read from the file is held to.
const Layer_Default kDefaults[Map_Layer_Count] = {
    {u"区划大区", 0, No_Fill, 2, {u"区域名称", u"", u""}, 1},
    {u"区划区域", 8421376, No_Fill, 4, {u"区域名称", u"", u""}, 1},
    {u"已设探矿权区", 0, 16761024, 1, {u"项目名称", u"许可证号", u"图面号"}, 3},
    {u"已设采矿权区", 0, 13158655, 1, {u"矿山名称", u"许可证号", u"图面号"}, 3},
    {u"拟设探矿权区", 0, 16711680, 1, {u"区块名称", u"图面号", u""}, 2},
    {u"拟设采矿权区", 0, 255, 1, {u"矿区名称", u"图面号", u""}, 2},
};

// The attribute fields a layer can be filtered by, in the order the filter arrays use. The two
// zoning layers have none, which leaves their Filter_Flag false.
QStringList filterFields(int layer) {
    switch (layer) {
    case Layer_Setted_Explore:
        return {QStringLiteral("勘查矿种"), QStringLiteral("勘查阶段")};
    case Layer_Setted_Mining:
        return {QStringLiteral("开采主矿种")};
    case Layer_Plan_Explore:
        return {QStringLiteral("勘查矿种"),   QStringLiteral("设置类型"),
                QStringLiteral("勘查程度"),   QStringLiteral("勘查阶段"),
                QStringLiteral("风险类别"),   QStringLiteral("计划投放年度"),
                QStringLiteral("拟出让方式"), QStringLiteral("出资性质")};
    case Layer_Plan_Mining:
        return {QStringLiteral("开采主矿种"), QStringLiteral("设置类型")};
    default:
        return {};
    }
}

// Halves to even, held at the range of the field instead of overflowing.
template <class Int> Int roundedTo(double v) {
    // NaN fails every comparison, so clamp would pass it through and the cast would be undefined;
    // it becomes 0 instead.
    if (std::isnan(v))
        return 0;
    const double r = common::RoundHalfEven(v);
    const double lo = double(std::numeric_limits<Int>::min());
    const double hi = double(std::numeric_limits<Int>::max());
    // Clamping the double before the cast keeps the conversion defined. A value of 1e12 read for
    // an int32 colour becomes 2147483647, and 2.5 rounds to 2.
    return Int(std::clamp(r, lo, hi));
}

std::int16_t heldTo(double v, int lo, int hi) {
    // Rounds into int16 first, then clamps to [lo, hi]. With Min_Line_Width 1 and Max_Line_Width
    // 6, a width of 5000 or 1e9 becomes 6, and a width of 0 or -3 becomes 1.
    return std::int16_t(std::clamp<int>(roundedTo<std::int16_t>(v), lo, hi));
}

// The label texts the style dialog offers for the layer.
int labelCount(const Map_Layer_Rec& l) {
    // Counts the non-empty captions. With the defaults above this is 1 for the zoning layers, 3
    // for the existing rights and 2 for the planned ones.
    return int(std::count_if(l.Note_Field.begin(), l.Note_Field.end(),
                             [](const QString& f) { return !f.isEmpty(); }));
}

} // namespace

Map_Layer_Table& Map_Layers() {
    // A function-local static: it is built from the defaults on the first call, only once even
    // when threads call together, and it lives until exit.
    static Map_Layer_Table table = Default_Map_Layers();
    return table;
}

Map_Layer_Table Default_Map_Layers() {
    Map_Layer_Table t;
    for (int i = 0; i < Map_Layer_Count; ++i) {
        Map_Layer_Rec& l = t[i];
        const Layer_Default& d = kDefaults[i];
        // Resetting the record first clears any features and filter state left from before.
        l = Map_Layer_Rec{};
        l.Name = QString::fromUtf16(d.name);
        l.ForeColor = d.fore;
        l.BackColor = d.back;
        l.LineWidth = d.width;
        for (int k = 0; k < 3; ++k)
            l.Note_Field[std::size_t(k)] = QString::fromUtf16(d.notes[std::size_t(k)]);
        l.Note_No = d.noteNo;
        // By default the drawing order follows the index, so layer 5 has the highest place and is
        // painted on top.
        l.SNo = std::int16_t(i + 1);
        l.Display = true;
        l.Note = false;
    }
    // Runs after the loop, so the filter arrays are sized for each index's fields.
    Init_Layer_Filter_Fields(t);
    return t;
}

void Init_Layer_Filter_Fields(Map_Layer_Table& table) {
    for (int i = 0; i < Map_Layer_Count; ++i) {
        Map_Layer_Rec& l = table[i];
        l.Filter_Field = filterFields(i);
        l.Filter_Flag = !l.Filter_Field.isEmpty();
        const auto n = std::size_t(l.Filter_Field.size());
        // Active flags, offered values and allowed values run parallel to Filter_Field, one empty
        // entry per field, so position k means the same field in each.
        l.Filter_Active.assign(n, false);
        l.Filter_Values = QStringList(qsizetype(n));
        l.Filter_Allowed = QStringList(qsizetype(n));
    }
}

void Init_Map_Layers(Map_Layer_Table& table, const QString& iniPath) {
    table = Default_Map_Layers();
    // A file that exists but cannot be read is left alone, and the defaults stand; only a file
    // that is not there is created. Reading it back passes the written values through the same
    // rounding and limits.
    if (!Read_Map_Ini(table, iniPath) && !QFileInfo::exists(iniPath)) {
        // A folder without write access keeps the defaults for this run.
        if (Write_Map_Ini(table, iniPath))
            Read_Map_Ini(table, iniPath);
    }
}

void Apply_Map_Ini_Text(Map_Layer_Table& table, QStringView text) {
    // Lines are applied in order, so a key given twice for one layer keeps its last value. Unknown
    // keys and lines without "=" change nothing.
    for (QStringView line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype eq = line.indexOf(u'=');
        // The layer digit stands just before "=" and the key ends one
        // character before it; a line too short for both is no setting.
        if (eq < 2)
            continue;
        // Only the single character before "=" names the layer. In "MapLayer_SNo-3=5", "=" is at
        // 14, the digit "3" is at 13, and the key is the first 12 characters, whatever character
        // stands at 12.
        const double number = common::Val(line.mid(eq - 1, 1));
        // Anything other than a whole number from 1 to Map_Layer_Count names no layer, and the
        // line is skipped.
        if (!(number >= 1 && number <= Map_Layer_Count) || number != std::floor(number))
            continue;
        Map_Layer_Rec& l = table[int(number) - 1];
        const QStringView key = line.left(eq - 2);
        const double value = common::Val(common::Trim(line.mid(eq + 1)));
        if (key == u"MapLayer_BackColor")
            l.BackColor = roundedTo<std::int32_t>(value);
        else if (key == u"MapLayer_ForeColor")
            l.ForeColor = roundedTo<std::int32_t>(value);
        // Held to what the style dialog can set: a hand-edited width of
        // thousands of pixels made every redraw take minutes.
        else if (key == u"MapLayer_SNo")
            l.SNo = heldTo(value, 1, Map_Layer_Count);
        else if (key == u"MapLayer_LineWidth")
            l.LineWidth = heldTo(value, Min_Line_Width, Max_Line_Width);
        else if (key == u"Note_No")
            l.Note_No = heldTo(value, 1, std::max(1, labelCount(l)));
        else if (key == u"MapLayer_Display")
            l.Display = value == 1;
        else if (key == u"MapLayer_Note")
            l.Note = value == 1;
    }
}

bool Read_Map_Ini(Map_Layer_Table& table, const QString& iniPath) {
    QFile f(iniPath);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Read as Latin-1, so each byte becomes one character, and the ASCII keys and digits match
    // whatever else the file holds.
    Apply_Map_Ini_Text(table, QString::fromLatin1(f.readAll()));
    return true;
}

QByteArray Map_Ini_Text(const Map_Layer_Table& table) {
    QByteArray out;
    for (int i = 0; i < Map_Layer_Count; ++i) {
        const Map_Layer_Rec& l = table[i];
        const QByteArray n = QByteArray::number(i + 1);
        // Writes one "Key-N=value" line ended by CR LF, for example "MapLayer_Display-2=1". This
        // is the layout Apply_Map_Ini_Text parses.
        const auto line = [&](const char* key, long long v) {
            out += key;
            out += '-';
            out += n;
            out += '=';
            out += QByteArray::number(v);
            out += "\r\n";
        };
        line("MapLayer_BackColor", l.BackColor);
        line("MapLayer_Display", l.Display ? 1 : 0);
        line("MapLayer_Note", l.Note ? 1 : 0);
        line("MapLayer_SNo", l.SNo);
        line("MapLayer_LineWidth", l.LineWidth);
        line("MapLayer_ForeColor", l.ForeColor);
        line("Note_No", l.Note_No);
        // The empty line after each layer has no "=", so it is skipped when the file is read.
        out += "\r\n";
    }
    return out;
}

bool Write_Map_Ini(const Map_Layer_Table& table, const QString& iniPath) {
    QSaveFile f(iniPath);
    // Never truncate the file in place: a folder where no file can be put
    // beside it keeps the old one.
    f.setDirectWriteFallback(false);
    // Unbuffered, so that a short write (disk full, size limit) shows here:
    // a buffered one is flushed at commit, which takes it for complete.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray text = Map_Ini_Text(table);
    if (f.write(text) != text.size()) {
        // Discards the temporary file, so the old file stays as it was.
        f.cancelWriting();
        return false;
    }
    // Puts the new file in its place; returns false when that step fails.
    return f.commit();
}

QString Map_Ini_Path() {
    return QDir(common::programDir()).filePath(QStringLiteral("FORMULA_MAP.ini"));
}

void Set_Layer_Display_Mask(Map_Layer_Table& table, QStringView mask) {
    // Example: the mask "101" shows layers 0 and 2 and hides layers 1 and 3 to 5. Any character
    // other than '1' hides its layer.
    for (int i = 0; i < Map_Layer_Count; ++i)
        table[i].Display = i < mask.size() && mask[i] == u'1';
}

} // namespace map
