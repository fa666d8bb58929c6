// The GIS export of the current zoning: per content (the four right tables
// and the zoning table) a polygon shapefile with its index and a dBASE
// attribute table from the content's template, written from ONE ordered
// query so that record k of the .shp is record k of the .dbf.
#pragma once

#include "platform/db/Database.h"
#include "platform/dbase/Dbase.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <optional>
#include <vector>

namespace reports {

struct GisContent {
    QString caption;      // the check box: 拟设探矿 …, 方案区
    QString table;        // DB_PLAN_PERAMBULATE …
    QString stem;         // file name stem: 拟设探矿 …, 区划区
    bool miningLayout;    // coordinate texts in the mining layout
    QString dbfTemplate;  // ppdbf.sys … in the program folder
    QStringList fields;   // the attribute fields, column k+1 of the table
    QStringList columns;  // the table's columns: ID, then one per field
    QString mineralField; // the main-mineral code of a right; empty for the zoning
};

// In the order of the dialog's check boxes.
const std::array<GisContent, 5>& gisContents();

enum class MineralOption { All = 0, MainMinerals = 1, OtherMinerals = 2, Chosen = 3 };

// The sixty codes of "34个主要矿种", in their order.
const QList<int>& mainMineralCodes();

struct MineralCondition {
    MineralOption option = MineralOption::All;
    QList<int> chosen; // the codes of option Chosen
};

// The codes of the chosen-mineral text: items "code name" joined by "、".
QList<int> chosenMineralCodes(const QString& chosenText);

struct GisQuery {
    QString sql;
    QVariantList params;
};

// The content's attribute fields and coordinate text of the zoning's main
// rows (ID_MINE_NO 0 or 1), in a fixed order, restricted for rights by the
// mineral condition (values bound).
GisQuery gisQuery(const GisContent& content, const QString& zoningKey,
                  const MineralCondition& condition);

// The rings of a stored coordinate text as they go into the shapefile:
// longitude/latitude in decimal degrees, each closed, outer rings
// clockwise and holes counter-clockwise (an area ring with a marker other
// than 0 or -1 keeps its stored order). Plane points of either layout are
// converted by their zone. Nothing, with `why`, for a text that cannot be
// read or a point that gives no longitude within ±180° and latitude within
// ±90°.
std::optional<std::vector<platform::dbase::PolygonRing>> gisRings(const QString& text,
                                                                  bool miningLayout, QString* why);

struct GisResult {
    int records = 0;      // records written into both files
    bool written = false; // files exist (the query found rows)
    QString error;        // why the content stopped; its earlier files stay then
};

// Exports one content into `folder` (stem.shp, .shx, .dbf, .cpg), written
// under work names beside them (stem.gis-work.*) and renamed over them only
// once complete; work files that a killed export left are removed first.
// No rows: no files, 0 records. Rows without a coordinate text are skipped
// in both files alike.
GisResult exportGisContent(platform::db::Connection& conn, const GisContent& content,
                           const QString& zoningKey, const MineralCondition& condition,
                           const QString& folder, const QString& programDir);

// The log lines of one content as the dialog shows them.
QString gisLogText(const GisContent& content, const GisResult& result);

} // namespace reports
