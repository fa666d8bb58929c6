// The writers behind the basic-information view's "输出Excel...": the
// attached tables 附表1 to 附表6 of the current zoning into a workbook from
// the template, and on its failure (after the user's Yes) as text files
// beside an empty copy of the template.
#pragma once

#include "reports/core/AttachedTables.h"

#include <QString>

class QWidget;

namespace reports {

// The tables of the current zoning at `file`, the completion message, the
// release-plan summary when due (its failure told, the workbook standing).
// True once the workbook is saved, whatever the summary did: a saved
// workbook must never be followed by the text fallback, which would put the
// empty template over it.
bool writeAttachedTablesWorkbook(QWidget* parent, const QString& file, QString& why,
                                 const ReleasePlanSummary& summary = {});
// The text files of the current zoning's tables beside a copy of the template.
bool writeAttachedTablesText(const QString& file, QString& why);

// Hangs both onto the view's hook (reports::setAttachedTableWriters).
// `summary` defaults to the release-plan summary into the program folder.
void installAttachedTableWriters(const ReleasePlanSummary& summary = {});

} // namespace reports
