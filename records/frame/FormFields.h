// A window's boxes described once, without widgets: the column each box
// shows and stores, the caption messages name it by, the kind of its value,
// how many characters it takes and how the form draws it. The logic reads
// lengths and captions from the table; the form makes its boxes from it.
#pragma once

#include <QString>

#include <span>

namespace records::frame {

enum class FieldKind { Text, Number, Date };

// How the form draws a box; the flags combine.
enum BoxLook : unsigned {
    Line = 0,     // a one-line box
    Lines = 1,    // a several-line box
    ReadOnly = 2, // shown, filled by the program, not typed into
    Derived = 4,  // greyed: computed from the boundary
    Hidden = 8,   // kept for the record, not shown
};

// maxLen of a box that takes as many characters as its column holds.
inline constexpr int kColumnSize = -1;

struct FormField {
    int box;             // the index of p1DATA
    const char* column;  // the column it shows and stores (null: none of its own)
    const char* caption; // what messages call it
    FieldKind kind = FieldKind::Text;
    int maxLen = 0; // 0: no limit; kColumnSize: the column's size
    unsigned look = Line;
};

using FormFields = std::span<const FormField>;

// The entry of box, or null.
inline const FormField* fieldOfBox(FormFields fields, int box) {
    for (const auto& f : fields)
        if (f.box == box)
            return &f;
    return nullptr;
}

// The entry stored in column (any letter case), or null.
inline const FormField* fieldOfColumn(FormFields fields, const QString& column) {
    for (const auto& f : fields)
        if (f.column && column.compare(QLatin1String(f.column), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

} // namespace records::frame
