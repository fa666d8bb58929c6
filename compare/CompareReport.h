// The comparison report: the summary and the rows the window shows, written
// into a copy of the workbook template expout.sys.
#pragma once

#include "compare/CompareEngine.h"

#include <QDate>
#include <QString>

namespace compare {

// "检查日期: 2016年2月8日".
QString compareDateLine(const QDate& day);

// Writes the workbook from the template; false (nothing said) on any failure,
// with no file left under fileName.
bool Write_Compare_Report(const QString& templatePath, const QString& fileName,
                          const CompareEngine& result, const QDate& day);

} // namespace compare
