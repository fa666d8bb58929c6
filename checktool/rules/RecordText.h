// The result texts of one checked record: its counts and, for field codes and
// coordinate codes, a text of codes and one of descriptions.
#pragma once

#include "checktool/data/CheckData.h"
#include "checktool/rules/ResultTable.h"

namespace checktool {

struct RecordText {
    int errors = 0;
    int warnings = 0;
    QString codes[2]; // 0 field codes, 1 coordinate codes
    QString descs[2];
};

// Codes without a description row are left out of texts and counts. The
// list's counters are set as well.
RecordText buildRecordText(const CheckData& data, ErrList& errors);
void putRecordText(ResultTable& table, int row, const RecordText& text);

} // namespace checktool
