// The check tool's files: the check report as a workbook made from
// extout.sys or as text files beside a copy of it, the error summary table
// and the hand-made-workbook instructions.
#pragma once

#include "checktool/data/CheckData.h"
#include "checktool/rules/PlanListing.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace checktool {

// "检查日期：2016年2月8日".
QString checkDateLine(const QDate& day);

// The three cover values of table k: rows, errors, warnings (all rows).
QStringList coverCounts(const ResultTable& t);

// Workbook from the template, counts and sums stored as numbers; false
// (nothing shown) when the template is missing, the zoning list is empty or
// the file cannot be written, `why` then saying what failed and where.
bool writeExcelReport(const QString& templatePath, const QString& fileName, const PlanLists& lists,
                      const QDate& day, QString* why = nullptr);
// The template copied to fileName and eight text files in its folder (GBK,
// tab-separated quoted values, CR LF). False on any file error, and for a
// character GBK cannot hold, `why` then naming the file.
bool writeTextReport(const QString& templatePath, const QString& fileName, const PlanLists& lists,
                     const QDate& day, QString* why = nullptr);

// The error summary: header row, one row per code that occurred, the total
// row. Columns 错误编码, 字段名称, 附表名称, 错误描述, "错 误", "警 告".
std::vector<QStringList> buildErrorSummary(const CheckData& data, const PlanLists& lists);

// The error catalogue as the error list shows it (header row first).
std::vector<QStringList> buildErrorCatalogue(const CheckData& data);
// First catalogue row (from 1) whose code begins with the typed text; -1 when none.
int findCatalogueRow(const std::vector<QStringList>& rows, const QString& typed);

// The steps for finishing the workbook by hand: mode 1 check report, 2 error
// list, 3 error summary.
QString excelInstructions(const QString& path, int mode);

} // namespace checktool
