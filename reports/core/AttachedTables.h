// The attached tables 附表1 to 附表6 of one zoning: which rows, in which
// order, and every cell text; and their two outputs: the workbook filled
// from the template "excout.sys", and the text files (one per table, beside
// an empty copy of the template) for filling it by hand.
#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace reports {

// The zoning kind whose plan has a table 6 (release plan).
inline constexpr char kIntegratedArea[] = "整装勘查区";
// The setting type of the rights in table 6.
inline constexpr char kBlankAreaNew[] = "空白区新设";

struct AttachedTable {
    int number = 0; // 1 to 6, also the sheet number in the template
    QString title;  // the text of cell (1,1); empty for a missing zoning row
    int columnCount = 0;
    std::vector<QStringList> rows; // cell texts, columnCount each
};

struct AttachedTables {
    bool zoningFound = false;
    QString zoningName;
    // 附表1 to 附表5, and 附表6 for an integrated exploration area.
    std::vector<AttachedTable> tables;
    // A table-6 row names a release year: the release-plan summary is due.
    bool releasePlan = false;
};

// Reads the six tables of the zoning `zoningKey` (its kind `zoningType`
// decides table 6). Throws platform::db::DbError.
AttachedTables readAttachedTables(platform::db::Connection& conn, const QString& zoningKey,
                                  const QString& zoningType);

// Fills the template's sheets (title in row 1, data from row 3 with borders,
// text format, wrapped and top-aligned) and saves the workbook at `target`;
// the template itself is only read. An existing target is replaced only by
// a completely written file. False with `why` on failure.
bool writeAttachedWorkbook(const AttachedTables& tables, const QString& templatePath,
                           const QString& target, QString& why);

// The manual way: `target` becomes a plain copy of the template, and the
// tables' data rows go as "附表N.txt" into the target's folder: per cell a
// quote, the text, a quote and a tab, a record ended by CR LF, GBK. A table
// without rows leaves an empty file. False with `why` on failure (a
// character GBK cannot hold is named).
bool writeAttachedTexts(const AttachedTables& tables, const QString& templatePath,
                        const QString& target, QString& why);

// Writes the release-plan summary of the zoning named; false with `why`.
using ReleasePlanSummary = std::function<bool(const QString& zoningName, QString& why)>;

struct WorkbookExport {
    bool saved = false; // the workbook is complete at the target
    QString why;        // why it was not
    bool summaryDue = false;
    bool summaryWritten = false;
    QString summaryWhy; // why the summary failed (the workbook stands)
};

// The whole export of the current zoning's tables into a workbook: read,
// fill, save; then the release-plan summary when table 6 names a year. The
// result says whether the workbook was saved, whatever the summary did.
WorkbookExport exportTablesToWorkbook(platform::db::Connection& conn, const QString& zoningKey,
                                      const QString& zoningType, const QString& templatePath,
                                      const QString& target, const ReleasePlanSummary& summary);

// The text files of the current zoning's tables.
bool exportTablesToText(platform::db::Connection& conn, const QString& zoningKey,
                        const QString& zoningType, const QString& templatePath,
                        const QString& target, QString& why);

} // namespace reports
