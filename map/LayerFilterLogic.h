// The layer attribute filter without widgets: the rows of the dialog built
// from a layer's filter fields (offered values, ticks, the row's check box
// and text), the edits the user makes, and what "确 定" stores per field.
#pragma once

#include "map/core/MapLayers.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace map {

// The dialog has room for nine filter fields.
inline constexpr int kFilterRows = 9;

// One filter field of a layer as the layer table keeps it.
struct FilterFieldState {
    QString field;  // Filter_Field: the caption
    QString values; // Filter_Values: each offered value followed by ";"
    bool active = false;
    QString allowed; // Filter_Allowed: accepted values joined with "、"
};

// What "确 定" stores for one field.
struct FilterResult {
    bool active = false;
    QString allowed;
    friend bool operator==(const FilterResult&, const FilterResult&) = default;
};

// The offered values of a Filter_Values text: each text before a ";"; text
// after the last ";" is not used.
QStringList splitFilterValues(const QString& values);
// The key of a list entry: the text up to its first blank (a mineral's code),
// the whole entry when it has none.
QString filterEntryKey(const QString& entry);
// The allowed values of a row's text: entries made of code and name reduced
// to their codes; other texts unchanged.
QString allowedOfText(const QString& text);

// The filter fields of a layer of the table, and what "确 定" writes back.
std::vector<FilterFieldState> filterFieldsOf(const Map_Layer_Rec& layer);
void storeFilter(Map_Layer_Rec& layer, const std::vector<FilterResult>& results);

class LayerFilterLogic {
public:
    struct Row {
        QString caption;
        QStringList entries;
        std::vector<bool> ticked;
        bool checked = false;
        QString text; // ticked entries joined with "、"
    };

    // Fill_Filter_Rows: one row per field (at most nine).
    void Fill_Filter_Rows(const QString& layerName, const std::vector<FilterFieldState>& fields);

    const QString& layerName() const { return m_layer; }
    const std::vector<Row>& rows() const { return m_rows; }
    const Row& row(int i) const { return m_rows[size_t(i)]; }
    int rowCount() const { return int(m_rows.size()); }

    // Ticks or unticks an entry of a row's list: the text follows, and the
    // row's check box is ticked exactly while the text is not empty.
    void setTicked(int row, int entry, bool on);
    // The row's check box as the user sets it (only read by accept()).
    void setChecked(int row, bool on);

    // The row whose value list is open, -1 for none. Opening one closes any
    // other; opening the open one closes it.
    int openList() const { return m_open; }
    void toggleList(int row);
    void Hide_Value_Lists() { m_open = -1; }

    // What "确 定" stores, one result per row: active when checked with a
    // non-empty text.
    std::vector<FilterResult> accept() const;

private:
    QString m_layer;
    std::vector<Row> m_rows;
    int m_open = -1;
};

} // namespace map
