// Spatial check of one record of the check tool: the coordinate text against
// its stored box, the country's extent, a plausible shape, crossing rings,
// the current zoning and (planned rights) every other right of the zoning.
// Findings are four-digit codes appended in order; no message, no stop.
#pragma once

#include "overlap/CheckArea.h"
#include "platform/db/Database.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace checktool::spatial {

class Work_Stop; // geo/Interrupt.h

// Table of the record; the value is the first digit of its codes.
enum class CheckTable : int {
    Zoning = 1,         // DB_FORMULA_AREA_MESS
    SettedExploration,  // DB_SETTED_PERAMBULATE
    SettedMining,       // DB_SETTED_MINING
    PlannedExploration, // DB_PLAN_PERAMBULATE
    PlannedMining,      // DB_PLAN_MINING
};

// True for the two mining tables (mining-layout coordinate texts).
bool isMiningTable(CheckTable table);

// The fields the check reads, each as its text ("" for Null).
struct SpatialRecord {
    QString coordinate;    // NA_AREA_COORDINATE
    QString longEastStart; // QT_LONGEAST_START
    QString longEastEnd;   // QT_LONGEAST_END
    QString latNorthStart; // QT_LATNORTH_START
    QString latNorthEnd;   // QT_LATNORTH_END
    QString settingType;   // NA_SETTING_TYPE (planned tables)
    QString itemUid;       // ITEM_UID (planned tables)

    // The fields of the recordset's current row; absent fields read as "".
    static SpatialRecord fromRecordset(platform::db::Recordset& rs);
};

// Where the codes of one record go, in the order they are found.
using CodeSink = std::function<void(int code)>;

// What the check reports besides its codes. The default does nothing.
class SpatialReporter {
public:
    virtual ~SpatialReporter() = default;
    // The overlap engine refused an area for its shape
    // (the UI shows "区域坐标数据不合理..." under "提示").
    virtual void unreasonableArea() {}
};

// Why an overlap check left something untested. A right with any of these
// has not been cleared of overlaps and gets its own code, never a pass.
enum class Untested : int {
    Unreadable,          // the engine reads no ring from the right's coordinates
    NoArea,              // every point on one line
    Unreasonable,        // too long and narrow for the grid ("区域坐标数据不合理...")
    TooLarge,            // more cells than the grid holds
    CandidateUnreadable, // a right whose box meets it could not be read
};
inline constexpr int Untested_Count = 5;
using UntestedSet = std::array<bool, Untested_Count>;

// Code of a reason for a planned table (4034... and 5028...), or 0.
int untestedCode(CheckTable table, Untested why);

// Overlap modes of the check window.
inline constexpr int Overlap_Blank_Only = 1;  // 重叠-仅检查空白区新设(&K)
inline constexpr int Overlap_All_Planned = 2; // 重叠-检查全部拟设范围(&P)

// One per check run (or per check window): holds the zoning's state and the
// candidate index of the overlap check, built on first use from the plan
// database. The plan database is only read.
class SpatialChecker {
public:
    // zoningUid: FAQ_UID of the current zoning (only its rights are candidates).
    SpatialChecker(platform::db::ConnectionPtr plan, QString zoningUid);
    ~SpatialChecker();
    SpatialChecker(const SpatialChecker&) = delete;
    SpatialChecker& operator=(const SpatialChecker&) = delete;

    // Zoning_Coord_Text: set after reading the zoning row, before the rights.
    void setZoningCoordText(const QString& text);
    const QString& zoningCoordText() const;
    // Overlap_Mode: 1 tests only rights set as 空白区新设, against all four
    // right layers; any other value every planned right, against the two
    // planned layers.
    void setOverlapMode(int mode);
    int overlapMode() const;
    void setReporter(SpatialReporter* reporter); // not owned; may be null

    // Check_Spatial_Data: appends the codes of one record to sink; a stop,
    // when given, can end a long record part-way (it throws Interrupted).
    void check(const SpatialRecord& record, CheckTable table, const CodeSink& sink,
               Work_Stop* stop = nullptr);
    // The same appending to a list.
    void check(const SpatialRecord& record, CheckTable table, std::vector<int>& codes);

    // Check_Overlap: true when any right of the zoning other than selItemUid
    // overlaps the text. With list given, each overlapping candidate is
    // appended per tested piece and layer (dark blue). Throws DbError when
    // the candidate rows cannot be read. With untested given, every reason
    // why a piece or a candidate could not be decided is set in it.
    bool checkOverlap(const QString& text, bool miningLayout, const QString& selItemUid,
                      std::vector<overlap::Check_Area_Rec>* list = nullptr,
                      UntestedSet* untested = nullptr);

    // Forget the candidate rows read so far (after the plan data changed).
    void reloadCandidates();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace checktool::spatial
