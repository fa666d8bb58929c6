// Where the basic-information view's 输出Excel... finds the writers of the
// attached tables 附表1 to 附表6 of the current zoning. The attached-table
// code installs them once at start-up (setAttachedTableWriters); until it
// has, the command says that it is not built yet.
#pragma once

#include <QString>

#include <functional>

namespace reports {

// Writes the tables for `file`; false on failure, with `why` saying what
// failed and where. The same shape as common::ExportWriter.
using AttachedTableWriter = std::function<bool(const QString& file, QString& why)>;

struct AttachedTableWriters {
    // The workbook from the template, saved as `file` (it reports its own
    // success to the user).
    AttachedTableWriter workbook;
    // The text fallback: 附表1.txt to 附表6.txt beside a copy of the template
    // named `file`.
    AttachedTableWriter text;
};

void setAttachedTableWriters(AttachedTableWriters writers);
const AttachedTableWriters& attachedTableWriters();

} // namespace reports
