/*
 * Turns a record's error codes into counts and texts. Each code is looked up in the description
 * table and counted as an error or a warning by its type. It then goes into group 1 if its field
 * is the coordinate field, otherwise into group 0. putRecordText copies the result into the grid
 * row's columns.
 */
#include "checktool/rules/RecordText.h"

namespace checktool {

RecordText buildRecordText(const CheckData& data, ErrList& errors) {
    RecordText out;
    QString lastField[2];
    // The counters are reset so that a second call does not add to the first.
    errors.errCount = 0;
    errors.warnCount = 0;
    for (const QString& code : errors.codes) {
        const int i = data.Find_Err_Desc(code);
        if (i < 0)
            continue;
        const ErrorDesc& d = data.Error_Desc_Table[i];
        if (d.type == QStringLiteral("错误"))
            ++errors.errCount;
        else if (d.type == QStringLiteral("警告"))
            ++errors.warnCount;
        const int g = d.field == QStringLiteral("区域坐标") ? 1 : 0;
        const QString codePart = QLatin1Char('[') + code + QLatin1Char(']');
        const QString descPart = QLatin1Char('[') + d.desc + QLatin1Char(']');
        // Each group keeps its own last field, so coordinate codes do not break a run in group 0.
        // Codes A and B of field F, then C of G, then D of F give "F[A][B]、G[C]、F[D]". The
        // empty-text test makes the first code print its field name even when that field is empty.
        if (d.field != lastField[g] || out.codes[g].isEmpty()) {
            // A field name that comes back after another starts a new run.
            if (!out.codes[g].isEmpty()) {
                out.codes[g] += QStringLiteral("、");
                out.descs[g] += QStringLiteral("、");
            }
            out.codes[g] += d.field + codePart;
            out.descs[g] += d.field + descPart;
            lastField[g] = d.field;
        } else {
            out.codes[g] += codePart;
            out.descs[g] += descPart;
        }
    }
    out.errors = errors.errCount;
    out.warnings = errors.warnCount;
    return out;
}

void putRecordText(ResultTable& table, int row, const RecordText& text) {
    auto& c = table.rows[row].cells;
    c[ColErrors] = QString::number(text.errors);
    c[ColWarnings] = QString::number(text.warnings);
    c[ColFieldCodes] = text.codes[0];
    c[ColSpatialCodes] = text.codes[1];
    c[ColFieldDescs] = text.descs[0];
    c[ColSpatialDescs] = text.descs[1];
}

} // namespace checktool
