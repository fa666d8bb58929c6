// The narrative summary of the release plan ("Report_Tab6.txt"): the planned
// exploration rights of a zoning set anew in blank areas, counted and broken
// down by release year, funding, main mineral, transfer method, exploration
// phase and risk class, in Chinese sentences. Written after the attached
// tables of an integrated exploration area whose table 6 names a year.
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace platform::db {
class Connection;
}

namespace reports {

// One right as the summary reads it: the field texts of its main row.
struct ReleasePlanRight {
    QString year;     // QT_INPUT_YEAR
    QString funding;  // IN_CONTRIBUTION_KIND
    QString minerals; // QT_PERAMBULATE_MINE: mineral codes joined by 、
    QString transfer; // NA_SELL_TREAMENT
    QString phase;    // NA_PERAMBULATE_PHASE
    QString hazard;   // NA_HAZARD_TYPE
    QString area;     // QT_TOTAL_AREA, km²
};

// Mineral codes to names (common::Codes_To_Names when not given).
using MineralNames = std::function<QString(const QString& codes)>;

// The file's text: seven lines, each ended by CR LF, then one empty line.
// The rights in the order they are given (release-year order).
QString releasePlanSummaryText(const QString& zoningName,
                               const std::vector<ReleasePlanRight>& rights,
                               const MineralNames& names = {});

// The main rows of the zoning's planned exploration rights set anew in a
// blank area (空白区新设), in release-year order as the database sorts it
// (rights without a year first). Throws platform::db::DbError.
std::vector<ReleasePlanRight> readReleasePlanRights(platform::db::Connection& conn,
                                                    const QString& zoningUid);

inline constexpr char kReleasePlanFile[] = "Report_Tab6.txt";

// Writes kReleasePlanFile into `folder` (GBK, CR LF) for the zoning: the file
// is emptied first and the text written in one piece at the end, so that a
// failure leaves it empty. False on failure, with the reason in `why`.
bool writeReleasePlanSummary(platform::db::Connection& conn, const QString& zoningUid,
                             const QString& zoningName, const QString& folder,
                             QString* why = nullptr);

// The same for the current zoning, on the main connection, into the program
// folder (what the attached tables call once their workbook is complete).
bool Write_Release_Plan_Summary(const QString& zoningName, QString* why = nullptr);

} // namespace reports
