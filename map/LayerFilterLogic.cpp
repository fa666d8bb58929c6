/*
 * Turns a layer's filter fields into dialog rows, tracks the user's ticks, and turns the rows back
 * into per-field results. Fill_Filter_Rows ticks each offered value whose key appears in the
 * stored allowed text. setTicked keeps each row's text and check box in step with its ticks.
 * accept reduces each checked row's text to codes, and storeFilter writes those results into the
 * layer.
 */
#include "map/LayerFilterLogic.h"

namespace map {

namespace {

const QString kJoin = QStringLiteral("、");

} // namespace

QStringList splitFilterValues(const QString& values) {
    // split always returns at least one part, so removeLast always has one to drop. For example,
    // "a;b;" gives "a" and "b", while "a;b" gives only "a".
    QStringList out = values.split(QLatin1Char(';'));
    out.removeLast(); // the text after the last ";" (or the whole text without one)
    return out;
}

QString filterEntryKey(const QString& entry) {
    const qsizetype blank = entry.indexOf(QLatin1Char(' '));
    // For example, the entry "Au 金" gives the key "Au".
    return blank < 0 ? entry : entry.left(blank);
}

QString allowedOfText(const QString& text) {
    // Without any blank, the text is returned as it stands. Otherwise each "、"-separated entry is
    // cut to its key, so "A1 甲、B2 乙" becomes "A1、B2".
    if (!text.contains(QLatin1Char(' ')))
        return text;
    QStringList codes;
    for (const QString& entry : text.split(kJoin))
        codes << filterEntryKey(entry);
    return codes.join(kJoin);
}

std::vector<FilterFieldState> filterFieldsOf(const Map_Layer_Rec& layer) {
    std::vector<FilterFieldState> out;
    // A field beyond the end of Filter_Active counts as inactive. value(j) gives an empty string
    // past the end of Values or Allowed.
    for (int j = 0; j < layer.Filter_Count(); ++j)
        out.push_back({layer.Filter_Field[j], layer.Filter_Values.value(j),
                       j < int(layer.Filter_Active.size()) && layer.Filter_Active[size_t(j)],
                       layer.Filter_Allowed.value(j)});
    return out;
}

void storeFilter(Map_Layer_Rec& layer, const std::vector<FilterResult>& results) {
    const int n = layer.Filter_Count();
    // Pads both lists to the field count, with false and empty. Only the first min(n, results)
    // fields are then overwritten, so later fields keep their padded or old values.
    layer.Filter_Active.resize(size_t(n), false);
    while (layer.Filter_Allowed.size() < n)
        layer.Filter_Allowed << QString();
    for (int j = 0; j < n && j < int(results.size()); ++j) {
        layer.Filter_Active[size_t(j)] = results[size_t(j)].active;
        layer.Filter_Allowed[j] = results[size_t(j)].allowed;
    }
}

void LayerFilterLogic::Fill_Filter_Rows(const QString& layerName,
                                        const std::vector<FilterFieldState>& fields) {
    m_layer = layerName;
    m_rows.clear();
    m_open = -1;
    for (const FilterFieldState& f : fields) {
        // Fields beyond the nine rows get no row, and accept returns no result for them.
        if (int(m_rows.size()) == kFilterRows)
            break;
        Row r;
        r.caption = f.field;
        r.entries = splitFilterValues(f.values);
        r.ticked.assign(size_t(r.entries.size()), false);
        if (!f.allowed.isEmpty()) {
            // Wrapping both sides in "、" matches whole keys only. For example, in "、A1、B2、" the
            // key "A1" finds "、A1、", but the key "A" does not match.
            const QString allowed = kJoin + f.allowed + kJoin;
            QStringList shown;
            for (qsizetype i = 0; i < r.entries.size(); ++i)
                if (allowed.contains(kJoin + filterEntryKey(r.entries[i]) + kJoin)) {
                    r.ticked[size_t(i)] = true;
                    shown << r.entries[i];
                }
            r.text = shown.join(kJoin);
        }
        r.checked = f.active;
        m_rows.push_back(std::move(r));
    }
}

void LayerFilterLogic::setTicked(int row, int entry, bool on) {
    Row& r = m_rows[size_t(row)];
    r.ticked[size_t(entry)] = on;
    QStringList shown;
    for (qsizetype i = 0; i < r.entries.size(); ++i)
        if (r.ticked[size_t(i)])
            shown << r.entries[i];
    // The text lists ticked entries in list order, not in the order they were ticked. Unticking
    // the last one clears the text and the check box.
    r.text = shown.join(kJoin);
    r.checked = !r.text.isEmpty();
}

void LayerFilterLogic::setChecked(int row, bool on) {
    m_rows[size_t(row)].checked = on;
}

void LayerFilterLogic::toggleList(int row) {
    // For example, with list 2 open, toggling 2 closes it and toggling 4 opens 4.
    m_open = m_open == row ? -1 : row;
}

std::vector<FilterResult> LayerFilterLogic::accept() const {
    std::vector<FilterResult> out;
    for (const Row& r : m_rows) {
        // A checked row with no ticked text is stored as inactive, with its allowed text cleared.
        if (r.checked && !r.text.isEmpty())
            out.push_back({true, allowedOfText(r.text)});
        else
            out.push_back({false, QString()});
    }
    return out;
}

} // namespace map
