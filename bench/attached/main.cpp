// bench_attached [RIGHTS]: the six attached tables (read and written into
// the workbook) and the GIS export (five contents, shapefile and dBASE) of
// one zoning with RIGHTS rights (default 20,000, a quarter per table),
// next to the same cells written with the xlsx layer alone and the same
// shapes and records written with shapelib alone.
#include "bench/support/BenchSupport.h"
#include "common/AppState.h"
#include "common/Dict.h"
#include "platform/dbase/Dbase.h"
#include "platform/dbase/FileHooks.h"
#include "platform/workbook/Workbook.h"
#include "reports/core/AttachedTables.h"
#include "reports/core/GisExport.h"

#include <shapefil.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

namespace db = platform::db;
namespace wb = platform::workbook;

// Every inserted row and every timed query and export uses this one zoning, so all the data the
// bench builds belongs to it.
const QString kZoning = QStringLiteral("B0000000000000000000000000000001");

// Decodes the literal as UTF-8, so that the Chinese texts in this file reach the database and the
// comparisons intact.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

// Wall clock, or the process's processor time (steadier on a busy machine:
// the file writes wait on a disk that other programs share).
bool g_cpu = false;
// The median of `runs` calls of `step`. main sets g_cpu before each of its two passes, so one pass
// prints wall clock and the other processor time.
double timed(const std::function<void()>& step, int runs) {
    return g_cpu ? bench::medianCpuMs(step, runs) : bench::medianMs(step, runs);
}

// Inserts the zoning row and rights / 4 rights into each of the four right tables, all in one
// transaction committed at the end. The division truncates: 20,000 gives 5,000 per table, while 10
// gives 2 per table and 8 rights in all.
void fill(db::Connection& c, int rights) {
    db::Transaction tx(c);
    c.execute(s("insert into DB_FORMULA_AREA_MESS (FAQ_UID,QT_SEQUENCE,NA_AREA_NAME,NA_AREA_TYPE,"
                "NA_MAIN_MINE,QT_TOTAL_AREA,NA_AREA_COORDINATE) values (?,1,?,?,?,?,?)"),
              {kZoning, s("测试区划"), s("整装勘查区"), s("11001、32013"), 1234.5,
               bench::rectText(6000, 2400, 6300, 2700, false)});
    // One right table: its name column, its mineral code column, and whether its shapes are
    // written in the mining form that bench::rectText takes.
    struct T {
        const char* table;
        const char* name;
        const char* code;
        bool mining;
    } tables[] = {{"DB_SETTED_PERAMBULATE", "NA_ITEM_NAME", "QT_PERAMBULATE_MINE", false},
                  {"DB_SETTED_MINING", "NA_MINE_NAME", "QT_MAIN_MINE", true},
                  {"DB_PLAN_PERAMBULATE", "NA_ITEM_NAME", "QT_PERAMBULATE_MINE", false},
                  {"DB_PLAN_MINING", "NA_MINE_NAME", "QT_MAIN_MINE", true}};
    // Sequence 1 belongs to the zoning row. The counter runs on through every table and every
    // mineral row, so no two rows of the zoning share a sequence.
    int seq = 2;
    const int perTable = rights / 4;
    for (const T& t : tables) {
        // Only the planned exploration table gets a setting type and an input year. The other
        // three get a reserve and its unit, in the main row and in the mineral row.
        const bool plannedExpl = QLatin1String(t.table) == QLatin1String("DB_PLAN_PERAMBULATE");
        const bool reserves = !plannedExpl;
        // %4 adds two column names, each followed by a comma, and %5 adds two matching
        // placeholders. The statement then has nine placeholders for the nine values that p
        // collects below: uid, zoning, sequence, name, code and map number, the two table-specific
        // values, and the coordinate text.
        const QString main =
            s("insert into %1 (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,%2,%3,NA_MAP_NO,%4"
              "NA_AREA_COORDINATE) values (?,?,?,1,?,?,?,%5?)")
                .arg(QLatin1String(t.table), QLatin1String(t.name), QLatin1String(t.code),
                     plannedExpl ? s("NA_SETTING_TYPE,QT_INPUT_YEAR,")
                                 : s("NA_RESOURCE_RESERVES1,NA_RESERVES_UNIT1,"),
                     s("?,?,"));
        // The second mineral row of a right has mineral number 2 and only a code, plus reserve and
        // unit where the table keeps reserves. Its parameters are uid, zoning, sequence, code, and
        // the two reserve values when present.
        const QString mineral =
            s("insert into %1 (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,%2%3) values (?,?,?,2,?%4)")
                .arg(QLatin1String(t.table), QLatin1String(t.code),
                     reserves ? s(",NA_RESOURCE_RESERVES1,NA_RESERVES_UNIT1") : QString(),
                     reserves ? s(",?,?") : QString());
        for (int i = 0; i < perTable; ++i) {
            // The first six letters of the table name plus the index padded to eight digits: index
            // 42 of DB_SETTED_MINING gives "DB_SET00000042".
            const QString uid = QStringLiteral("%1%2")
                                    .arg(QLatin1String(t.table).left(6))
                                    .arg(i, 8, 10, QLatin1Char('0'));
            // Rights sit on a grid 100 wide with a pitch of 3 and a side of 2, so neighbours never
            // touch. Index 250 gives west 6150 and south 2406. Up to 10,000 rights per table stay
            // inside the zoning's rectangle of 6000–6300 by 2400–2700.
            const int west = 6000 + (i % 100) * 3, south = 2400 + (i / 100) * 3;
            QVariantList p{uid,   kZoning,
                           seq++, s("矿权%1").arg(i),
                           32013, s("M%1").arg(i, 5, 10, QLatin1Char('0'))};
            // The two table-specific values have to follow the six shared ones in the same order
            // as the column names that %4 adds.
            if (plannedExpl)
                p << s("空白区新设") << 2026;
            else
                p << 12.5 << s("万吨");
            // The coordinate text comes last, matching NA_AREA_COORDINATE at the end of the column
            // list.
            p << bench::rectText(west, south, west + 2, south + 2, t.mining);
            c.execute(main, p);
            // Only even-indexed rights get a second mineral, so half the rights of each table have
            // two mineral rows.
            if (i % 2 == 0) {
                QVariantList m{uid, kZoning, seq++, 11001};
                if (reserves)
                    m << 0.25 << s("吨");
                c.execute(mineral, m);
            }
        }
    }
    // The zoning row, every right and every mineral row are committed together before any timing
    // starts.
    tx.commit();
}

// The same cells written with the xlsx layer alone.
double rawWorkbook(const reports::AttachedTables& t, const QString& templ, const QString& out) {
    // Three runs, each of which opens the template afresh, writes every table and saves, so each
    // run starts from the same workbook.
    return timed(
        [&] {
            wb::Workbook book;
            book.open(templ);
            for (const auto& table : t.tables) {
                // Table numbers count from 1 and sheet indexes from 0, so table 1 goes into the
                // first sheet.
                wb::Worksheet* ws = book.sheet(table.number - 1);
                // The title goes into row 1 and the rows start at row 3. Row 2 keeps what the
                // template has there.
                ws->setText(1, 1, table.title);
                int row = 3;
                for (const QStringList& cells : table.rows) {
                    // Empty cells are not written, so the template's content stays in those cells.
                    for (int c = 0; c < cells.size(); ++c)
                        if (!cells[c].isEmpty())
                            ws->setText(row, c + 1, cells[c]);
                    ++row;
                }
                // With no rows, `row - 1` would be 2 and the range would run from row 3 up to row
                // 2, so styling is skipped.
                if (!table.rows.empty()) {
                    const wb::CellRange r(3, 1, row - 1, table.columnCount);
                    ws->setBorders(r, wb::BorderLine::Thin);
                    // "@" is the spreadsheet text format, so codes such as map numbers are not
                    // read as numbers.
                    ws->setNumberFormat(r, s("@"));
                    ws->setWrap(r, true);
                    ws->setAlignment(r, std::nullopt, wb::VAlign::Top);
                }
            }
            book.save(out);
        },
        3);
}

// One content's shapes and records, taken once through the export itself.
struct Prepared {
    // Per record, the polygon rings that gisRings gives for its coordinate text.
    std::vector<std::vector<platform::dbase::PolygonRing>> shapes;
    // Per record, the query's values without the final coordinate column, in the order of the DBF
    // fields that come after field 0.
    std::vector<std::vector<QVariant>> records;
    // Relative to the program directory. The copied template supplies the DBF's field definitions.
    QString dbfTemplate;
};

// `hooks`: shapelib's own stdio file functions when null.
double rawGis(const std::vector<Prepared>& contents, const QString& programDir,
              const QString& dir, SAHooks* hooks) {
    // shapelib's stdio hooks are set up here for the case where the caller passes none.
    SAHooks plain;
    SASetupDefaultHooks(&plain);
    if (!hooks)
        hooks = &plain;
    return timed(
        [&] {
            int k = 0;
            for (const Prepared& p : contents) {
                // Each content gets its own stem, raw0, raw1, …, in the output directory, and the
                // stems are reused on every run.
                const QString stem = QDir(dir).filePath(s("raw%1").arg(k++));
                // QFile::copy does not overwrite, so the previous run's DBF is removed first.
                QFile::remove(stem + s(".dbf"));
                QFile::copy(QDir(programDir).filePath(p.dbfTemplate), stem + s(".dbf"));
                // Opened "rb+" because records are written into the template's existing field
                // layout.
                DBFHandle d = DBFOpenLL(QFile::encodeName(stem + s(".dbf")).constData(), "rb+", hooks);
                SHPHandle h = SHPCreateLL(QFile::encodeName(stem + s(".shp")).constData(),
                                          SHPT_POLYGON, hooks);
                std::vector<double> x, y;
                std::vector<int> parts;
                for (size_t i = 0; i < p.shapes.size(); ++i) {
                    x.clear();
                    y.clear();
                    parts.clear();
                    for (const auto& ring : p.shapes[i]) {
                        // Each part holds the index of its ring's first point in the flat x/y
                        // arrays: rings of 5 and 4 points give parts {0, 5} and 9 points.
                        parts.push_back(int(x.size()));
                        for (const auto& pt : ring) {
                            x.push_back(pt.x);
                            y.push_back(pt.y);
                        }
                    }
                    // Shape id -1, with no part types and no z or m values.
                    SHPObject* o =
                        SHPCreateObject(SHPT_POLYGON, -1, int(parts.size()), parts.data(), nullptr,
                                        int(x.size()), x.data(), y.data(), nullptr, nullptr);
                    // Shape id -1 appends the shape, so shape i and record i line up.
                    SHPWriteObject(h, -1, o);
                    SHPDestroyObject(o);
                    const int rec = int(i);
                    // Field 0 takes the 1-based record number, and the record's values fill fields
                    // 1 onward.
                    DBFWriteIntegerAttribute(d, rec, 0, rec + 1);
                    const auto& r = p.records[i];
                    for (size_t f = 0; f < r.size(); ++f) {
                        const QVariant& v = r[f];
                        const int col = int(f) + 1;
                        // Numeric ('N') fields take a double and every other field takes GBK text.
                        // Text that cannot be converted is written as an empty string.
                        const char type = DBFGetNativeFieldType(d, col);
                        if (v.isNull())
                            DBFWriteNULLAttribute(d, rec, col);
                        else if (type == 'N')
                            DBFWriteDoubleAttribute(d, rec, col, v.toDouble());
                        else
                            DBFWriteStringAttribute(d, rec, col,
                                                    platform::dbase::toGbk(v.toString())
                                                        .value_or(QByteArray())
                                                        .constData());
                    }
                }
                SHPClose(h);
                DBFClose(d);
            }
        },
        3);
}

} // namespace

// Writes the data once, then times everything twice, on the wall clock and then on processor time.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Only the first size given counts. The default is 20,000 rights.
    const int rights = bench::sizesFromArgs(argc, argv, {20000}).front();
    common::App().Program_Dir = bench::programDir();
    // The dictionary is loaded first: the mineral translation below goes through it.
    if (!common::Load_Dict()) {
        std::fprintf(stderr, "dict.sys not readable\n");
        return 1;
    }
    // A working copy of the plan database, filled before any timing.
    bench::PlanCopy plan;
    fill(*plan.conn, rights);
    QTemporaryDir out;
    const QString templ = QDir(bench::programDir()).filePath(s("excout.sys"));
    const QString target = out.filePath(s("tables.xlsx"));
    // The zoning type written by fill, passed to the attached tables' reading.
    const QString type = s("整装勘查区");

    for (const bool cpu : {false, true}) {
        g_cpu = cpu;
        reports::AttachedTables tables;
        // The reading alone. The tables it leaves are what rawWorkbook writes.
        const double readMs =
            timed([&] { tables = reports::readAttachedTables(*plan.conn, kZoning, type); }, 3);
        QString why;
        // Reading plus writing. The text left in `why` is not looked at.
        const double fullMs = timed(
            [&] {
                reports::AttachedTables t = reports::readAttachedTables(*plan.conn, kZoning, type);
                reports::writeAttachedWorkbook(t, templ, target, why);
            },
            3);
        // The ratio printed below divides the read-plus-write time by this write-only time.
        const double rawMs = rawWorkbook(tables, templ, out.filePath(s("raw.xlsx")));
        size_t rows = 0;
        for (const auto& t : tables.tables)
            rows += t.rows.size();

        // GIS: the export, then its shapes and records again for shapelib alone.
        const auto& contents = reports::gisContents();
        // Every content exported into the output directory. The third argument is an empty list.
        const double gisMs = timed(
            [&] {
                for (const auto& c : contents)
                    reports::exportGisContent(*plan.conn, c, kZoning, {}, out.path(),
                                              bench::programDir());
            },
            3);
        std::vector<Prepared> prepared;
        for (const auto& c : contents) {
            Prepared p;
            p.dbfTemplate = c.dbfTemplate;
            const auto q = reports::gisQuery(c, kZoning, {});
            // The last column holds the coordinate text. Rows without one are skipped, and because
            // shapes and records are pushed together they stay at the same index.
            plan.conn->readRows(q.sql, q.params, [&](const QVariant* v, int n) {
                const QString coords = v[n - 1].toString();
                if (coords.isEmpty())
                    return;
                // The rings come in the content's own layout, mining or area, as the export builds
                // them.
                p.shapes.push_back(*reports::gisRings(coords, c.miningLayout, nullptr));
                std::vector<QVariant> r(v, v + n - 1);
                // `columns` has one more leading entry than the record has values, hence the + 1.
                // Both mineral columns are translated under the 勘查矿种 dictionary entry.
                for (size_t f = 0; f < r.size(); ++f)
                    if (c.columns[qsizetype(f) + 1] == s("勘查矿种") ||
                        c.columns[qsizetype(f) + 1] == s("开采矿种"))
                        r[f] = common::Trans_FieldText(s("勘查矿种"), r[f].toString());
                p.records.push_back(std::move(r));
            });
            prepared.push_back(std::move(p));
        }
        // A null hooks argument means shapelib's plain stdio functions.
        const double gisRawMs = rawGis(prepared, bench::programDir(), out.path(), nullptr);
        // The same through the export's own file functions: what is left is
        // the export's reading, converting and record keeping.
        const double gisSameFilesMs = rawGis(prepared, bench::programDir(), out.path(),
                                             platform::dbase::bufferedFileHooks());
        // The five queries alone, every value touched.
        const double queryMs = timed(
            [&] {
                // Summing the string lengths forces each value to be converted, so the query time
                // includes reading every value.
                for (const auto& c : contents) {
                    const auto q = reports::gisQuery(c, kZoning, {});
                    qsizetype n = 0;
                    plan.conn->readRows(q.sql, q.params, [&](const QVariant* v, int count) {
                        for (int i = 0; i < count; ++i)
                            n += v[i].toString().size();
                    });
                }
            },
            3);

        // The header line of each pass names its clock.
        std::printf("attached tables and GIS export, %d rights (%zu table rows), %s\n", rights,
                    rows, g_cpu ? "processor time" : "wall clock");
        std::printf("%-34s %10s %10s %8s\n", "step", "ms", "raw ms", "ratio");
        std::printf("%-34s %10.1f %10s %8s\n", "read six tables (query + texts)", readMs, "", "");
        // The two workbook times with their ratio.
        std::printf("%-34s %10.1f %10.1f %8.2f\n", "six tables into the workbook", fullMs, rawMs,
                    fullMs / rawMs);
        std::printf("%-34s %10.1f %10.1f %8.2f\n", "GIS export, five contents", gisMs, gisRawMs,
                    gisMs / gisRawMs);
        // Export time against shapelib plus the bare queries, which together come closest to the
        // export's own work.
        std::printf("%-34s %10.1f %10.1f %8.2f\n", "  against the queries + shapelib", gisMs,
                    gisRawMs + queryMs, gisMs / (gisRawMs + queryMs));
        std::printf("%-34s %10.1f %10.1f %8.2f\n", "  against the same files + queries", gisMs,
                    gisSameFilesMs + queryMs, gisMs / (gisSameFilesMs + queryMs));
        std::printf("%-34s %10.1f %10.1f %8.2f\n", "  against the same files alone", gisMs,
                    gisSameFilesMs, gisMs / gisSameFilesMs);
    }
    // A successful run always returns 0. Only an unreadable dictionary returns 1.
    return 0;
}
