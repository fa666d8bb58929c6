// State of one check session that the listing sets and the checks read, and
// the small interfaces through which the checks report progress and hand a
// record to the spatial check.
#pragma once

#include "checktool/data/CheckData.h"

#include <QDate>
#include <QString>

namespace checktool {

struct CheckContext {
    QString Cur_FAQ_UID;
    QString Zoning_Area_Type;
    QString Zoning_Name;
    QString Zoning_Coord_Text;
    QString Sel_Item_UID;
    QString Control_Mine_Codes = controlMineCodes();
    bool Plan_11001_Flag = false;
    int Overlap_Mode = 1; // 1 only new rights in blank areas, 2 every planned right
    QDate today = QDate::currentDate();
};

// Progress of a long step; the window shows it in its progress bar.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void begin(int maximum) = 0;
    virtual void step() = 0;
    virtual void end() = 0;
    // The record about to be checked ("拟设探矿权 P2 某矿"), for messages
    // that arise while it is.
    virtual void record(const QString& what) { (void)what; }
    // The user asked to stop: the run ends before the next record.
    virtual bool stopRequested() const { return false; }
    // Asked now and then inside a long record: the window may answer here,
    // and true ends the run without the record's results.
    virtual bool interrupted() { return stopRequested(); }
};

// Thrown out of a record's check when interrupted() said stop.
struct CheckStopped {};

// The spatial and overlap checks of one record. The recordset stands on the
// record's main row; codes go into the record's list.
class SpatialChecker {
public:
    virtual ~SpatialChecker() = default;
    virtual void checkRecord(platform::db::Recordset& record, int tableIndex, CheckContext& ctx,
                             ErrList& errors) = 0;
    // The run's progress while a table is checked, null after it; a long
    // record asks its interrupted() and throws CheckStopped on a stop.
    virtual void setProgress(ProgressSink* progress) { (void)progress; }
};

} // namespace checktool
