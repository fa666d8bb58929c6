/*
 * Exports one zoning's planned and set exploration and mining rights and its zoning areas as five
 * shapefile sets, each a .cpg, .dbf, .shx and .shp under the content's stem. gisContents fixes,
 * for each content, the table, the fields read, the DBF template and the mineral field. gisQuery
 * turns a content and a mineral condition into SQL. exportGisContent streams the rows, converts
 * each coordinate text with gisRings into closed degree rings, and writes shapes and attributes
 * under a work stem; publishContent renames these over the real files only once the export has
 * succeeded. gisLogText turns one result into log lines.
 */
#include "reports/core/GisExport.h"

#include "common/Coordinates.h"
#include "common/Dict.h"
#include "common/RightTables.h"
#include "common/Runtime.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringView>

#include <cmath>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace reports {

namespace db = platform::db;
namespace dbase = platform::dbase;

namespace {

// Splits a comma list read as UTF-8 without trimming, so the lists below carry no spaces.
QStringList split(const char* list) {
    return QString::fromUtf8(list).split(u',');
}

GisContent content(const char* caption, common::RightKind* kind, const char* table,
                   const char* stem, bool mining, const char* dbf, const char* fields,
                   const char* columns) {
    GisContent c;
    c.caption = QString::fromUtf8(caption);
    c.table = QString::fromLatin1(table);
    c.stem = QString::fromUtf8(stem);
    c.miningLayout = mining;
    c.dbfTemplate = QString::fromLatin1(dbf);
    c.fields = split(fields);
    c.columns = split(columns);
    // Only the four rights contents name a kind. The zoning-area content passes null and keeps an
    // empty mineralField, which gisQuery takes as no mineral filter.
    if (kind)
        c.mineralField = common::rightTable(*kind).mineralField;
    return c;
}

// A database NULL becomes an empty text, which writeRow treats as a row without coordinates.
QString fieldText(const QVariant& v) {
    return v.isNull() ? QString() : common::CStr(v);
}

// A DBF column with either of these names gets mineral names instead of codes; both are translated
// with the first name's dictionary.
const QString kMineralColumns[] = {QStringLiteral("勘查矿种"), QStringLiteral("开采矿种")};

// This order is the rename order in publishContent: the code page and attributes go first, the
// index and shapes last.
const char* const kContentExtensions[] = {".cpg", ".dbf", ".shx", ".shp"};

// A content is written under a work name beside its files and renamed over
// them only when complete, so a failed or killed export never leaves the
// earlier export half replaced.
QString workStem(const QString& stem) {
    return stem + QStringLiteral(".gis-work");
}

void removeWorkFiles(const QDir& dir, const QString& stem) {
    for (const char* ext : kContentExtensions)
        QFile::remove(dir.filePath(workStem(stem) + QLatin1String(ext)));
}

// Opens the path read-only and fsyncs it; on POSIX this also works for a folder, which
// publishContent uses. Returns false when the path cannot be opened or flushed.
bool syncPath(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Moves the finished work files of a content over its files: written out
// first, the index and the shapes last, then the folder entry made lasting.
QString publishContent(const QDir& dir, const QString& stem) {
    // Every work file is flushed before any is renamed, so a flush failure leaves all earlier
    // files untouched.
    for (const char* ext : kContentExtensions) {
        const QString work = dir.filePath(workStem(stem) + QLatin1String(ext));
        if (!syncPath(work))
            return QStringLiteral("无法写入“%1”。").arg(QDir::toNativeSeparators(work));
    }
    for (const char* ext : kContentExtensions) {
        const QString work = dir.filePath(workStem(stem) + QLatin1String(ext));
        const QString target = dir.filePath(stem + QLatin1String(ext));
        // POSIX rename replaces an existing target in one step, so each file name holds either the
        // old file or the new one.
        if (::rename(QFile::encodeName(work).constData(), QFile::encodeName(target).constData()) !=
            0)
            return QStringLiteral("无法替换“%1”。").arg(QDir::toNativeSeparators(target));
    }
    syncPath(dir.path());
    // An empty return means every work file was renamed over its target.
    return {};
}

// One value of a coordinate text by position; false past its end.
struct Values {
    QList<QStringView> v;
    // Values are trimmed on access. An index outside the split list gives false instead of reading
    // past its end.
    bool at(qsizetype i, QStringView& out) const {
        if (i < 0 || i >= v.size())
            return false;
        out = v[i].trimmed();
        return true;
    }
    // Returns false when the value is missing or common::ToNumber gives no number.
    bool number(qsizetype i, double& out) const {
        QStringView t;
        if (!at(i, t))
            return false;
        const std::optional<double> n = common::ToNumber(t);
        if (!n)
            return false;
        out = *n;
        return true;
    }
};

} // namespace

const std::array<GisContent, 5>& gisContents() {
    // Built once on first call and then shared. exportGisContent walks this array to clear every
    // content's leftover work files.
    static const std::array<GisContent, 5> contents = [] {
        common::RightKind pp = common::RightKind::PlannedExploration;
        common::RightKind pm = common::RightKind::PlannedMining;
        common::RightKind sp = common::RightKind::SettedExploration;
        common::RightKind sm = common::RightKind::SettedMining;
        // Each columns list starts with ID, which is filled with the record number, then names one
        // DBF column for each entry of fields, in the same order. exportGisContent checks this
        // count against the template.
        return std::array<GisContent, 5>{
            content("拟设探矿", &pp, "DB_PLAN_PERAMBULATE", "拟设探矿", false, "ppdbf.sys",
                    "NA_MAP_NO,NA_ITEM_NAME,QT_PERAMBULATE_MINE,QT_TOTAL_AREA,NA_PERAMBULATE_GRADE,"
                    "NA_HAZARD_TYPE,NA_SETTING_TYPE,NA_PERAMBULATE_PHASE",
                    "ID,图面号,区块名称,勘查矿种,总面积,现勘查程度,风险类别,设置类型,勘查阶段"),
            content("拟设采矿", &pm, "DB_PLAN_MINING", "拟设采矿", true, "pmdbf.sys",
                    "NA_MAP_NO,NA_MINE_NAME,QT_MAIN_MINE,QT_DIGINGS_AREA,NA_SETTING_TYPE",
                    "ID,图面号,矿区名称,开采矿种,矿区面积,设置类型"),
            content("已设探矿", &sp, "DB_SETTED_PERAMBULATE", "已设探矿", false, "spdbf.sys",
                    "NA_MAP_NO,ID_LICENCEID,NA_ITEM_NAME,NA_APPLY_PERSON,QT_PERAMBULATE_MINE,"
                    "QT_TOTAL_AREA,NA_PERAMBULATE_PHASE,DT_USEFULLIFE_START,DT_USEFULLIFE_END,"
                    "NA_GOV_NAME",
                    "ID,图面号,许可证号,项目名称,申请人,勘查矿种,总面积,勘查阶段,有效期起,有效期"
                    "止,发证机关"),
            content("已设采矿", &sm, "DB_SETTED_MINING", "已设采矿", true, "smdbf.sys",
                    "NA_MAP_NO,ID_LICENCEID,NA_MINE_NAME,NA_APPLY_PERSON,QT_MAIN_MINE,"
                    "QT_DIGINGS_AREA,QT_DESIGN_SCOPE,NA_SCOPE_UNIT,DT_USEFULLIFE_START,"
                    "DT_USEFULLIFE_END,NA_GOV_NAME",
                    "ID,图面号,许可证号,矿山名称,申请人,开采矿种,矿区面积,设计规模,规模单位,有效"
                    "期起,有效期止,发证机关"),
            content("方案区", nullptr, "DB_FORMULA_AREA_MESS", "区划区", false, "famdbf.sys",
                    "NA_AREA_NAME,NA_AREA_TYPE,NA_MAIN_MINE,QT_TOTAL_AREA,NA_CP_GOV_NAME,"
                    "NA_AP_GOV_NAME,DT_APPROVE_DATE,NA_APPROVE_NUMBER",
                    "ID,区域名称,区域类型,主要矿种,总面积,编制机关,批准机关,批准日期,批准文号"),
        };
    }();
    return contents;
}

const QList<int>& mainMineralCodes() {
    // MainMinerals selects exactly these codes and OtherMinerals selects every code not among
    // them.
    static const QList<int> codes{
        11001, 11003, 11002, 11004, 97070, 11005, 17050, 12712, 12713, 22001, 22002, 22003,
        32013, 32006, 32009, 32007, 32008, 42201, 42200, 42202, 42101, 42102, 42103, 42104,
        42105, 42106, 32012, 32014, 32015, 32019, 32017, 52500, 52600, 52501, 52502, 52503,
        52504, 52505, 52506, 52507, 52508, 52509, 52601, 52602, 52603, 52604, 52605, 52606,
        75690, 75550, 73030, 73070, 52404, 83010, 52301, 52300, 52302, 83260, 83270, 97010};
    return codes;
}

// For example, "11001 x、 abc、11001 y" gives [11001]: each item is trimmed, its first
// space-separated word is parsed, non-numbers are skipped, and repeats are kept once in first-seen
// order.
QList<int> chosenMineralCodes(const QString& chosenText) {
    QList<int> codes;
    for (const QString& item : chosenText.split(QStringLiteral("、"), Qt::SkipEmptyParts)) {
        const QString code = item.trimmed().section(u' ', 0, 0);
        bool ok = false;
        const int c = code.toInt(&ok);
        if (ok && !codes.contains(c))
            codes << c;
    }
    return codes;
}

GisQuery gisQuery(const GisContent& content, const QString& zoningKey,
                  const MineralCondition& condition) {
    GisQuery q;
    // The coordinate text is always selected last, after the content's fields, so its index equals
    // fields.size(). Parameters follow the ? marks in order, the zoning key first.
    q.sql = QStringLiteral("select ") + content.fields.join(u',') +
            QStringLiteral(",NA_AREA_COORDINATE from ") + content.table +
            QStringLiteral(" where FAQ_UID=?");
    q.params << zoningKey;
    // The zoning-area content has no mineral field, so it gets no mineral filter and no item
    // ordering.
    if (content.mineralField.isEmpty()) {
        q.sql += QStringLiteral(" order by QT_SEQUENCE,FAQ_UID");
        return q;
    }
    // For the rights contents, only rows with ID_MINE_NO 0 or 1 are exported.
    q.sql += QStringLiteral(" and (ID_MINE_NO=0 or ID_MINE_NO=1)");
    QList<int> codes;
    if (condition.option == MineralOption::MainMinerals ||
        condition.option == MineralOption::OtherMinerals)
        codes = mainMineralCodes();
    else if (condition.option == MineralOption::Chosen)
        codes = condition.chosen;
    // MineralOption::All adds no condition. The other options add one ? per code, and
    // OtherMinerals uses not in with the main list.
    if (condition.option != MineralOption::All) {
        QStringList marks;
        for (int c : codes) {
            marks << QStringLiteral("?");
            q.params << c;
        }
        q.sql += QStringLiteral(" and ") + content.mineralField +
                 (condition.option == MineralOption::OtherMinerals ? QStringLiteral(" not in(")
                                                                   : QStringLiteral(" in(")) +
                 marks.join(u',') + u')';
    }
    q.sql += QStringLiteral(" order by QT_SEQUENCE,ITEM_UID,ID_MINE_NO");
    return q;
}

std::optional<std::vector<dbase::PolygonRing>> gisRings(const QString& text, bool miningLayout,
                                                        QString* why) {
    // Sets the reason only when the caller asked for one, and yields the empty optional for every
    // failure.
    auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    // The values' list is kept per thread: one export splits thousands of texts.
    thread_local Values vals;
    vals.v.clear();
    // Splits at every comma. The piece after the last comma is kept even when empty, so a trailing
    // comma adds one empty value.
    for (qsizetype from = 0;;) {
        const qsizetype comma = text.indexOf(u',', from);
        if (comma < 0) {
            vals.v.append(QStringView(text).sliced(from));
            break;
        }
        vals.v.append(QStringView(text).sliced(from, comma - from));
        from = comma + 1;
    }
    double ringCount = 0;
    if (!vals.number(0, ringCount))
        return fail(QStringLiteral("坐标串的圈数不是数字"));
    // The ring count is rounded. A count of 0 is read as one ring, and a negative count fails.
    long long rings = std::llround(ringCount);
    if (rings == 0)
        rings = 1;
    if (rings < 0)
        return fail(QStringLiteral("坐标串的圈数不对"));
    std::vector<dbase::PolygonRing> out;
    // p sits on the current ring's point count. The values from index 1 on are a count, its
    // points, the terminator, then the next ring's count.
    qsizetype p = 1;
    for (long long r = 0; r < rings; ++r) {
        double countValue = 0;
        if (!vals.number(p, countValue))
            return fail(QStringLiteral("第%1圈的点数缺少或不是数字").arg(r + 1));
        const long long n = std::llround(countValue);
        if (n < 3)
            return fail(QStringLiteral("第%1圈不足三个点").arg(r + 1));
        dbase::PolygonRing ring;
        ring.reserve(static_cast<size_t>(n) + 1);
        for (long long i = 0; i < n; ++i) {
            QStringView xs, ys;
            // A mining point is number, X, Y, so X is two past p; an area point is X, Y.
            // Afterwards p moves to the point's last value.
            const qsizetype xi = miningLayout ? p + 2 : p + 1;
            if (!vals.at(xi, xs) || !vals.at(xi + 1, ys))
                return fail(QStringLiteral("第%1圈的坐标不全").arg(r + 1));
            p += miningLayout ? 3 : 2;
            // Plane values by the zone their Y names, packed degrees below
            // 1000, as every other reader of the texts takes them; the area
            // layout holds plane points too.
            double x = 0, y = 0;
            if (miningLayout) {
                const std::optional<double> xn = common::ToNumber(xs), yn = common::ToNumber(ys);
                if (!xn || !yn)
                    return fail(QStringLiteral("第%1圈第%2点的坐标不是数字").arg(r + 1).arg(i + 1));
                x = *xn;
                y = *yn;
            } else {
                // Area values are read with common::Val, so a non-numeric Y does not fail here as
                // it does in the mining layout.
                y = common::Val(ys);
            }
            dbase::RingPoint pt;
            // A positive zone width means Y names a projection zone and the point is plane.
            // Otherwise only a Y below 1000 is taken as packed degrees, decoded from the value
            // texts.
            const double width = common::zoneWidthOfY(y, common::ZoneBound::Exclusive24);
            if (width > 0) {
                if (!miningLayout)
                    x = common::Val(xs);
                bool ok = false;
                const common::XY_Pair ll = common::planeToDegreeQuiet(width, {x, y}, &ok);
                if (!ok)
                    return fail(QStringLiteral("第%1圈第%2点的坐标无法换算").arg(r + 1).arg(i + 1));
                pt.x = ll.X;
                pt.y = ll.Y;
            } else if (y < 1000) {
                pt.x = common::DMS_To_Degree(xs);
                pt.y = common::DMS_To_Degree(ys);
            } else {
                return fail(
                    QStringLiteral("第%1圈第%2点的Y坐标不在任何投影带").arg(r + 1).arg(i + 1));
            }
            // Written as a negation so that a NaN from any conversion also fails the check.
            if (!(std::fabs(pt.x) <= 180 && std::fabs(pt.y) <= 90))
                return fail(QStringLiteral("第%1圈第%2点不在经度±180°、纬度±90°之内")
                                .arg(r + 1)
                                .arg(i + 1));
            ring.push_back(pt);
        }
        // The ring's role: 1 outer, -1 hole, 0 keep the stored order.
        int role = 1;
        QStringView roleText;
        // A mining terminator has four values and the role is the fourth; an area terminator has
        // three and the role is the first. A missing or blank role fails the ring.
        if (!vals.at(miningLayout ? p + 4 : p + 1, roleText) || roleText.isEmpty())
            return fail(QStringLiteral("第%1圈缺少圈尾").arg(r + 1));
        if (miningLayout) {
            const std::optional<double> kind = common::ToNumber(roleText);
            role = kind && std::llround(*kind) == -1 ? -1 : 1;
        } else {
            const long long marker = std::llround(common::Val(roleText));
            role = marker == 0 ? 1 : marker == -1 ? -1 : 0;
        }
        // The first ring is always an outer ring, whatever its marker says.
        if (r == 0)
            role = 1;
        // Twice the signed area: positive for a counter-clockwise ring.
        double twiceArea = 0;
        for (size_t i = 0; i < ring.size(); ++i) {
            const dbase::RingPoint& a = ring[i];
            const dbase::RingPoint& b = ring[(i + 1) % ring.size()];
            twiceArea += a.x * b.y - b.x * a.y;
        }
        // Outer rings are turned clockwise and holes counter-clockwise, as shapefiles expect;
        // reversing from the second point keeps the starting point. Role 0 keeps the stored order.
        if ((twiceArea > 0 && role == 1) || (twiceArea < 0 && role == -1))
            std::reverse(ring.begin() + 1, ring.end());
        // Each ring is closed by repeating its first point, so a ring of n points holds n+1.
        ring.push_back(ring.front());
        out.push_back(std::move(ring));
        // Skips the terminator (four values in mining, three in area) and lands p on the next
        // ring's count.
        p += miningLayout ? 5 : 4;
    }
    return out;
}

GisResult exportGisContent(db::Connection& conn, const GisContent& content,
                           const QString& zoningKey, const MineralCondition& condition,
                           const QString& folder, const QString& programDir) {
    GisResult result;
    const GisQuery q = gisQuery(content, zoningKey, condition);
    const QDir dir(folder);
    // This name is used only in messages; all writing goes to the work paths.
    const QString dbfTarget = dir.filePath(content.stem + QStringLiteral(".dbf"));
    const QString shpPath = dir.filePath(workStem(content.stem) + QStringLiteral(".shp"));
    const QString dbfPath = dir.filePath(workStem(content.stem) + QStringLiteral(".dbf"));
    // Work files left by an export that was killed are recognised by name.
    for (const GisContent& c : gisContents())
        removeWorkFiles(dir, c.stem);
    dbase::ShapeWriter shapes;
    dbase::DbfTable table;
    std::vector<int> columnOf; // field k -> table column (-1 none)
    std::vector<bool> mineralColumn;
    QHash<QString, QString> mineralNames; // code -> name, looked up once
    // Files are created only on the first row. A content without rows therefore writes nothing,
    // reports written as false and leaves the earlier export's files as they are.
    bool started = false;
    QString error;
    // Position of NA_AREA_COORDINATE in each row, since gisQuery appends it last.
    const int coordIndex = static_cast<int>(content.fields.size());

    auto start = [&]() -> bool {
        started = true;
        // The template's columns, copied whole under the work name (a copy
        // of Qt's own would leave a temporary of another name when killed);
        // then the table is appended to.
        QFile templ(QDir(programDir).filePath(content.dbfTemplate));
        QFile copy(dbfPath);
        // The whole template is copied and checked by byte count before the table is opened for
        // appending.
        if (!templ.open(QIODevice::ReadOnly) ||
            !copy.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            copy.write(templ.readAll()) != templ.size() || !copy.flush()) {
            error = QStringLiteral("无法从模板“%1”建立“%2”。").arg(content.dbfTemplate, dbfTarget);
            return false;
        }
        copy.close();
        if (!table.open(dbfPath, &error) || !dbase::writeCodePageFile(dbfPath, &error) ||
            !shapes.create(shpPath, &error))
            return false;
        // The template must have the ID column plus one column per field.
        if (table.fieldCount() != content.columns.size()) {
            error = QStringLiteral("模板“%1”的列与导出内容不符。").arg(content.dbfTemplate);
            return false;
        }
        for (int k = 0; k < coordIndex; ++k) {
            // Column 0 is the ID, so field k goes to column k+1.
            columnOf.push_back(k + 1);
            const QString name = table.fieldName(k + 1);
            mineralColumn.push_back(name == kMineralColumns[0] || name == kMineralColumns[1]);
        }
        return true;
    };

    auto writeRow = [&](const QVariant* v) -> bool {
        const QString coords = fieldText(v[coordIndex]);
        // A row without coordinates is skipped: it gets no shape and no record and is not counted.
        if (coords.isEmpty())
            return true;
        QString why;
        const auto rings = gisRings(coords, content.miningLayout, &why);
        if (!rings) {
            // The message numbers the record by the records written so far and names it by its
            // first field.
            error = QStringLiteral("第%1条记录（%2）的坐标无法读取：%3")
                        .arg(result.records + 1)
                        .arg(fieldText(v[0]), why);
            return false;
        }
        // The shape is written first, then the attribute record, so both files hold one entry per
        // polygon in the same order.
        if (!shapes.addPolygon(*rings, &error))
            return false;
        const int rec = table.appendRecord();
        // The ID column gets the 1-based record number.
        if (rec < 0 || !table.setNumber(rec, 0, rec + 1)) {
            error = QStringLiteral("无法写入“%1”。").arg(dbfTarget);
            return false;
        }
        for (int k = 0; k < coordIndex; ++k) {
            const int col = columnOf[static_cast<size_t>(k)];
            const QVariant& value = v[k];
            bool ok = true;
            if (value.isNull()) {
                ok = table.setNull(rec, col);
            } else if (mineralColumn[static_cast<size_t>(k)]) {
                const QString code = fieldText(value);
                // Each distinct code is translated once per content and then reused from the hash.
                auto name = mineralNames.constFind(code);
                if (name == mineralNames.cend())
                    name = mineralNames.insert(code,
                                               common::Trans_FieldText(kMineralColumns[0], code));
                ok = table.setText(rec, col, *name, &error);
            } else {
                // Numeric and date columns take a NULL when the value cannot be converted, instead
                // of failing.
                switch (table.fieldType(col)) {
                case 'N':
                case 'F': {
                    const std::optional<double> n = common::ToNumber(value);
                    ok = n ? table.setNumber(rec, col, *n) : table.setNull(rec, col);
                    break;
                }
                case 'D': {
                    const std::optional<QDateTime> d = common::CDate(value);
                    ok = d ? table.setDate(rec, col, d->date()) : table.setNull(rec, col);
                    break;
                }
                default:
                    ok = table.setText(rec, col, fieldText(value), &error);
                }
            }
            if (!ok) {
                // Setters that leave no message of their own get the generic write error.
                if (error.isEmpty())
                    error = QStringLiteral("无法写入“%1”。").arg(dbfTarget);
                return false;
            }
        }
        ++result.records;
        return true;
    };

    try {
        conn.readRows(q.sql, q.params, [&](const QVariant* v, int) {
            // After the first error, the remaining rows are still read but ignored; writeRow
            // reports only through error.
            if (!error.isEmpty())
                return;
            if (!started && !start())
                return;
            writeRow(v);
        });
    } catch (const db::DbError& e) {
        // A database error ends the read and is reported like any other failure.
        error = e.error().boxText();
    }
    // Both files are closed in every case, before any publishing or removal.
    const bool shapesClosed = shapes.close();
    const bool tableClosed = table.close();
    if (started && error.isEmpty() && !(shapesClosed && tableClosed))
        error = QStringLiteral("无法写入“%1”。").arg(dbfTarget);
    if (started && error.isEmpty())
        error = publishContent(dir, content.stem);
    result.written = started;
    // On any error the result keeps no count and is not written, and only the work files are
    // removed, so the files of an earlier export remain.
    if (!error.isEmpty()) {
        result.error = error;
        result.records = 0;
        result.written = false;
        removeWorkFiles(dir, content.stem);
    }
    return result;
}

QString gisLogText(const GisContent& content, const GisResult& result) {
    // Each log line ends with CR LF and each result with a blank line. On error only the message
    // is logged; otherwise the same record count is given for the shapes and the attributes.
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("生成") + content.stem + QStringLiteral(".shp...");
    if (!result.error.isEmpty())
        return text + QStringLiteral("出错：") + result.error + crlf + crlf;
    text += QStringLiteral("处理图形数据%1条。").arg(result.records) + crlf;
    text += QStringLiteral("生成") + content.stem + QStringLiteral(".dbf...") +
            QStringLiteral("处理属性数据%1条。").arg(result.records) + crlf + crlf;
    return text;
}

} // namespace reports
