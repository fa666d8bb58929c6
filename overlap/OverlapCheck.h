// The overlap check of one right of the main program: its rings against the
// rights of the current zoning in the four right tables, and the text report
// of the check window. Candidates come from a query with bound values that
// reads only the rights whose stored box meets the ring's box (the plan
// tables carry a box index for it), or, when many rights are checked in a
// row, from the zoning's rights read once (ZoningIndex). Both give the same
// candidates in the same order. "-------检验通过" is written only when
// every ring of the right and every candidate was tested and none overlaps;
// a failed query or a right that could not be read makes the check
// incomplete, never passed.
#pragma once

#include "overlap/CheckArea.h"
#include "overlap/Engine.h"
#include "overlap/ZoningIndex.h"
#include "platform/db/Database.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

namespace overlap {

// The four right layers in the order in which they are tested and reported:
// the layer name handed to the table check and the label of the report.
struct OverlapLayer {
    QString layerName;
    QString label;
};
const std::array<OverlapLayer, 4>& overlapLayers();

enum class Verdict {
    Passed,     // every candidate tested, none overlaps
    Failed,     // at least one right overlaps
    Incomplete, // nothing overlaps, but something could not be tested
};

struct OverlapReport {
    QString text;         // the report as the window shows it, lines ended by "\n"
    Verdict verdict = Verdict::Incomplete;
    Check_Area_List areas; // the tested right, then every right found
    QStringList untested;  // why the check is incomplete, one line each
};

// The table check of one layer for the ring held as grid A of the engine.
struct TableCheckResult {
    bool overlaps = false;
    QStringList hits;     // Overlap_Hit_List: name, "  区域坐标: ", the listing
    QStringList untested; // candidates that could not be tested, by name
    bool queryFailed = false;
    QString error; // the database's text when the query failed
    int candidatesRead = 0; // rows the query delivered
};

class OverlapCheck {
public:
    // conn: the plan database; zoningUid: FAQ_UID of the current zoning.
    OverlapCheck(platform::db::ConnectionPtr conn, QString zoningUid);
    ~OverlapCheck();
    OverlapCheck(const OverlapCheck&) = delete;
    OverlapCheck& operator=(const OverlapCheck&) = delete;

    Engine& engine();

    // Write_Overlap_Report for `tested` (entry 0 of the list); its Item_UID
    // is the right that is never reported against itself.
    OverlapReport run(const Check_Area_Rec& tested);

    // From now on candidates come from the zoning's rights read once into
    // memory (an R-tree of their stored boxes) instead of one query per ring
    // and table; the answers stay the same. For checking many rights in a
    // row; a table that could not be read fails every check's query of it.
    void loadZoning();
    const ZoningIndex* zoningIndex() const;
    // Every right of the zoning checked in turn (layer by layer, in the
    // index's order), each as the map hands a right to the check window.
    void checkEveryRight(
        const std::function<void(const Check_Area_Rec&, const OverlapReport&)>& each);

    // Overlap_Table_Check: candidates of one layer whose box meets `box`
    // (west, east, south, north) tested against grid A; each overlapping
    // one is appended to `list` (dark blue).
    TableCheckResult Overlap_Table_Check(const Degree_Box& box, const QString& layerName,
                                         const QString& testedUid, Check_Area_List* list);

private:
    OverlapReport runRings(const Check_Area_Rec& tested, const CandidateRow::Rings& rings);
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A stored right as the map's Check command hands it to the check: layer,
// text, name, map number and key, red, without licence or setting type.
Check_Area_Rec testedRight(const CandidateRow& row, const QString& layerName, bool mining);

// Coordinate listings of a hit entry and the ring count of an area text.
QString Format_Mine_Coord(const QString& text);
QString Format_Area_Coord(const QString& text);
int Count_Area_Rings(const QString& text);
// ① for 0, ② for 1, …
QString Get_Circled_No(int n);

// Overlap_Report_Text: the saved report (lines ended by CR LF; the caller
// writes it in GBK). range: west, east, south, north of Cur_Range.
QString Overlap_Report_Text(const QString& report, const std::array<double, 4>& range,
                            const QDateTime& when);
// The report as printed: every line indented by six blanks.
QString Overlap_Print_Text(const QString& report);

} // namespace overlap
