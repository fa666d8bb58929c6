// The GIS export: rings as they go into the shapefile, the files' exact
// sizes, and the export of a zoning with every kind of right read back with
// pyshp and GDAL's ogrinfo (record k of the .shp is record k of the .dbf,
// Chinese field names and texts through the .cpg).
#include "reports/core/GisExport.h"

#include "common/Coordinates.h"
#include "platform/dbase/Dbase.h"
#include "platform/dbase/FileHooks.h"
#include "tests/reports_core/ZoningRows.h"
#include "tests/support/RightsFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <map>

#include <sys/resource.h>

namespace {

using namespace reportstest;
using platform::dbase::PolygonRing;
using reports::gisRings;
using testsupport::kZoning;

std::vector<std::pair<double, double>> points(const PolygonRing& r) {
    std::vector<std::pair<double, double>> out;
    for (const auto& p : r)
        out.emplace_back(std::round(p.x * 1e6) / 1e6, std::round(p.y * 1e6) / 1e6);
    return out;
}
using Pts = std::vector<std::pair<double, double>>;

TEST(GisRings, OuterClockwiseHolesCounterClockwiseClosed) {
    // Stored counter-clockwise: point 1 stays first, the rest turned round.
    auto rings = gisRings(s("1,4,0,0,1,0,1,1,0,1,0,0,0,"), false, nullptr);
    ASSERT_TRUE(rings);
    ASSERT_EQ(rings->size(), 1u);
    EXPECT_EQ(points((*rings)[0]), (Pts{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}));

    // A hole (-1) stored clockwise is turned; a ring marked -2 keeps its order.
    const QString outer = s("0,0,0,0.03,0.03,0.03,0.03,0,0,0,0,");
    rings = gisRings(s("2,4,") + outer + s("4,0.01,0.01,0.01,0.02,0.02,0.02,0.02,0.01,-1,0,0,"),
                     false, nullptr);
    ASSERT_TRUE(rings);
    const Pts hole = points((*rings)[1]);
    ASSERT_EQ(hole.size(), 5u);
    EXPECT_NEAR(hole[1].first, 0.02 / 0.6 * 1, 1e-6); // 0.0200 = 2 minutes
    EXPECT_EQ(hole[1].second, hole[0].second);        // first step along X: counter-clockwise
    rings = gisRings(s("2,4,") + outer + s("4,0.01,0.01,0.01,0.02,0.02,0.02,0.02,0.01,-2,0,0,"),
                     false, nullptr);
    ASSERT_TRUE(rings);
    EXPECT_EQ(points((*rings)[1])[1].first, points((*rings)[1])[0].first); // stored order kept

    // The first ring is outer whatever its marker; a ring count of 0 reads one ring.
    rings = gisRings(s("0,4,0,0,1,0,1,1,0,1,-1,0,0,"), false, nullptr);
    ASSERT_TRUE(rings);
    EXPECT_EQ(points((*rings)[0])[1], (std::pair<double, double>{0, 1}));
}

TEST(GisRings, MiningLayoutConvertsByTheSizeOfY) {
    struct Case {
        const char* y;
        double lonFrom, lonTo;
    } cases[] = {
        {"39500000", 116.9, 117.1}, // 3-degree zone 39: 117°
        {"20500000", 116.9, 117.1}, // 6-degree zone 20: 117°
        {"50500000", 74, 78},       // 1.5-degree zone 50
    };
    for (const Case& c : cases) {
        const QString y = QString::fromLatin1(c.y);
        const QString text = s("1,3,1,4430000,") + y + s(",2,4430000,") + y.left(4) + s("1000,3,") +
                             s("4431000,") + y + s(",0,0,1,1,");
        const auto rings = gisRings(text, true, nullptr);
        ASSERT_TRUE(rings) << c.y;
        EXPECT_GT((*rings)[0][0].x, c.lonFrom) << c.y;
        EXPECT_LT((*rings)[0][0].x, c.lonTo) << c.y;
        EXPECT_NEAR((*rings)[0][0].y, 40.0, 0.1) << c.y;
    }
    // Both values below 1000: packed degrees, X the longitude.
    const auto deg = gisRings(s(kMineDegrees), true, nullptr);
    ASSERT_TRUE(deg);
    EXPECT_EQ(points((*deg)[0]), (Pts{{118, 42}, {118.5, 42.5}, {118.5, 42}, {118, 42}}));
    // 性质 -1 on a later ring makes it a hole: stored clockwise, turned round.
    const auto holed = gisRings(s("2,3,1,118,42,2,118.3,42,3,118.3,42.3,0,0,1,1,"
                                  "3,1,118.1,42.1,2,118.2,42.2,3,118.2,42.1,0,0,1,-1,"),
                                true, nullptr);
    ASSERT_TRUE(holed);
    EXPECT_EQ(points((*holed)[1])[1].second, points((*holed)[1])[0].second); // east first
}

TEST(GisRings, UnreadableTextsAreRefusedWithAReason) {
    const char* bad[] = {
        "",                       // no ring count
        "1,2,0,0,1,1,0,0,0,",     // two points
        "1,4,0,0,1,0,1,1,",       // runs out inside the points
        "1,3,0,0,1,0,1,1,",       // no terminator
        "2,3,0,0,1,0,1,1,0,0,0,", // a second ring missing
    };
    for (const char* t : bad) {
        QString why;
        EXPECT_FALSE(gisRings(s(t), false, &why)) << t;
        EXPECT_FALSE(why.isEmpty()) << t;
    }
    // Points that would land off the globe are refused, never written.
    struct Off {
        const char* text;
        bool mining;
    } off[] = {
        {"1,3,1,10,5000,2,10,5000,3,11,5000,0,0,1,1,", true}, // Y in no zone
        {"1,3,2839992.19,5000000,2839982.36,5000000,2838493.46,5000000,0,0,0,", false},
        {"1,3,284.2000,25.3000,284.3000,25.3000,284.3000,25.4000,0,0,0,", false}, // 284°E
        {"1,3,114.2000,95.0000,114.3000,95.0000,114.3000,95.1000,0,0,0,", false}, // 95°N
        {"1,3,1,2839992.19,385.0000,2,2839982.36,385.0000,3,2838493.46,385.0000,0,0,1,1,", true},
    };
    for (const Off& c : off) {
        QString why;
        EXPECT_FALSE(gisRings(s(c.text), c.mining, &why)) << c.text;
        EXPECT_FALSE(why.isEmpty()) << c.text;
    }
}

// An area text may hold plane points: they are converted by the zone their
// Y names, the same points as in the mining layout.
TEST(GisRings, PlanePointsOfAnAreaTextAreConvertedByTheirZone) {
    const auto area = gisRings(s("1,4,4430000.00,39500000.00,4430000.00,39501000.00,"
                                 "4431000.00,39501000.00,4431000.00,39500000.00,0,0,0,"),
                               false, nullptr);
    const auto mining = gisRings(s(kMinePlane), true, nullptr);
    ASSERT_TRUE(area);
    ASSERT_TRUE(mining);
    EXPECT_EQ(points((*area)[0]), points((*mining)[0]));
    EXPECT_NEAR((*area)[0][0].x, 117.0, 0.01);
    EXPECT_NEAR((*area)[0][0].y, 40.0, 0.05);
}

TEST(GisQuery, ConditionsAreBoundAndNeverRestrictTheZoning) {
    const auto& c = reports::gisContents();
    reports::MineralCondition chosen{
        reports::MineralOption::Chosen,
        reports::chosenMineralCodes(s("11001 煤、32013 铜矿、11001 煤"))};
    EXPECT_EQ(chosen.chosen, (QList<int>{11001, 32013}));
    const auto q = reports::gisQuery(c[2], kZoning, chosen);
    EXPECT_TRUE(q.sql.contains(s("QT_PERAMBULATE_MINE in(?,?)"))) << q.sql.toStdString();
    EXPECT_EQ(q.params, (QVariantList{kZoning, 11001, 32013}));
    EXPECT_TRUE(q.sql.contains(s("order by")));
    const auto other = reports::gisQuery(
        c[1], kZoning, reports::MineralCondition{reports::MineralOption::OtherMinerals, {}});
    EXPECT_TRUE(other.sql.contains(s("QT_MAIN_MINE not in(")));
    EXPECT_EQ(other.params.size(), 61);
    const auto zoning = reports::gisQuery(c[4], kZoning, chosen);
    EXPECT_EQ(zoning.params, QVariantList{kZoning});
    EXPECT_FALSE(zoning.sql.contains(s(" in(")));
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
quint32 bigEndian(const QByteArray& b, int at) {
    return (quint32(quint8(b[at])) << 24) | (quint32(quint8(b[at + 1])) << 16) |
           (quint32(quint8(b[at + 2])) << 8) | quint32(quint8(b[at + 3]));
}

struct GisExportDb : testsupport::RightsDb {
    QTemporaryDir out;
    reports::GisResult run(int content, const reports::MineralCondition& c = {}) {
        return reports::exportGisContent(conn(), reports::gisContents()[size_t(content)], kZoning,
                                         c, out.path(), testsupport::programDir());
    }
    QString file(const QString& name) const { return QDir(out.path()).filePath(name); }
};

TEST_F(GisExportDb, OneRingOfFourPointsGivesTheFormatsExactLengths) {
    fillZoning(conn());
    // A larger file of the same name is replaced whole.
    {
        QFile old(file(s("区划区.shp")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'x'));
    }
    const auto r = run(4);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.records, 1);
    const QByteArray shp = fileBytes(file(s("区划区.shp")));
    const QByteArray shx = fileBytes(file(s("区划区.shx")));
    ASSERT_EQ(shp.size(), 236);
    ASSERT_EQ(shx.size(), 108);
    EXPECT_EQ(bigEndian(shp, 0), 9994u);
    EXPECT_EQ(bigEndian(shp, 24), 118u);
    EXPECT_EQ(bigEndian(shx, 24), 54u);
    EXPECT_EQ(bigEndian(shp, 100), 1u);  // record number
    EXPECT_EQ(bigEndian(shp, 104), 64u); // content length in words
    EXPECT_EQ(bigEndian(shx, 100), 50u); // offset of record 1
    EXPECT_EQ(fileBytes(file(s("区划区.cpg"))), QByteArray("GBK"));
}

TEST_F(GisExportDb, RowsWithoutCoordinatesAndQueriesWithoutRows) {
    fillZoning(conn());
    conn().execute(s("update DB_PLAN_MINING set NA_AREA_COORDINATE=null"));
    auto r = run(1);
    EXPECT_EQ(r.records, 0);
    EXPECT_TRUE(r.written);
    EXPECT_EQ(fileBytes(file(s("拟设采矿.shp"))).size(), 100); // the header alone
    platform::dbase::DbfTable t;
    ASSERT_TRUE(t.open(file(s("拟设采矿.dbf")), nullptr));
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_EQ(t.fieldName(2), s("矿区名称"));
    t.close();

    // A condition no right meets: no files, and the earlier ones stay.
    r = run(1, {reports::MineralOption::Chosen, {11001}});
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.records, 0);
    EXPECT_EQ(fileBytes(file(s("拟设采矿.shp"))).size(), 100);

    // A boundary that cannot be read stops the content and leaves no files.
    conn().execute(s("update DB_PLAN_PERAMBULATE set NA_AREA_COORDINATE='1,4,1,2,' "
                     "where ITEM_UID='PP2'"));
    r = run(0);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(r.error.contains(s("P02"))) << r.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file(s("拟设探矿.shp"))));
    EXPECT_FALSE(QFileInfo::exists(file(s("拟设探矿.dbf"))));
}

bool runTool(const QString& program, const QStringList& args, QByteArray* out, QString* err) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000) || !p.waitForFinished(120000)) {
        *err = program + QStringLiteral(" did not run");
        return false;
    }
    *out = p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *err = QString::fromUtf8(p.readAllStandardError());
        return false;
    }
    return true;
}

QString pythonWithPyshp() {
    const QString py = QStringLiteral("/usr/bin/python3");
    QByteArray out;
    QString err;
    if (QFileInfo(py).isExecutable() &&
        runTool(py, {QStringLiteral("-c"), QStringLiteral("import shapefile")}, &out, &err))
        return py;
    return {};
}

// Every record's shape is the stored boundary of the right the same record
// of the table names; rings closed, outer clockwise, holes counter-clockwise.
TEST_F(GisExportDb, PyshpReadsRecordsMatchingTheirShapes) {
    fillZoning(conn());
    // Query order differs from the order the rows were written; the right
    // without a boundary sits between the other two.
    conn().execute(s("update DB_PLAN_PERAMBULATE set QT_SEQUENCE=20 where ITEM_UID='PP1'"));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(run(i).error.isEmpty()) << i;
    const QString py = pythonWithPyshp();
    if (py.isEmpty())
        ZEN_MISSING("ZEN_TEST_NO_TOOLS", "python3 with pyshp not installed");
    auto dump = [&](const QString& stem) {
        QByteArray out;
        QString err;
        EXPECT_TRUE(
            runTool(py, {QStringLiteral(GIS_TEST_SCRIPT), s("dump"), file(stem)}, &out, &err))
            << err.toStdString();
        return QJsonDocument::fromJson(out).object();
    };

    const QJsonObject pp = dump(s("拟设探矿"));
    EXPECT_EQ(pp.value(s("cpg")).toString(), s("GBK"));
    EXPECT_EQ(pp.value(s("shapeType")).toInt(), 5);
    EXPECT_EQ(pp.value(s("fields")).toArray().at(2).toString(), s("区块名称"));
    const QJsonArray recs = pp.value(s("records")).toArray();
    ASSERT_EQ(recs.size(), 2);
    const QJsonArray v1 = recs[0].toObject().value(s("values")).toArray();
    EXPECT_EQ(v1[0].toInt(), 1);
    EXPECT_EQ(v1[2].toString(), s("戊区块"));
    EXPECT_EQ(v1[3].toString(), s("未知"));
    const QJsonArray rings1 = recs[0].toObject().value(s("rings")).toArray();
    ASSERT_EQ(rings1.size(), 2); // 戊区块's boundary has a hole
    EXPECT_LT(rings1[0].toObject().value(s("area")).toDouble(), 0);
    EXPECT_GT(rings1[1].toObject().value(s("area")).toDouble(), 0);
    const QJsonArray v2 = recs[1].toObject().value(s("values")).toArray();
    EXPECT_EQ(v2[0].toInt(), 2);
    EXPECT_EQ(v2[2].toString(), s("丁区块"));
    EXPECT_EQ(v2[3].toString(), s("石油天然气"));
    EXPECT_DOUBLE_EQ(v2[4].toDouble(), 20);
    const QJsonArray sq =
        recs[1].toObject().value(s("rings")).toArray()[0].toObject().value(s("points")).toArray();
    ASSERT_EQ(sq.size(), 5);
    EXPECT_EQ(sq[0], sq[4]);
    EXPECT_EQ(sq[1].toArray(), QJsonArray({116.0, 40.5}));
    EXPECT_EQ(sq[2].toArray(), QJsonArray({116.5, 40.5}));

    const QJsonObject sp = dump(s("已设探矿"));
    const QJsonArray sv =
        sp.value(s("records")).toArray()[0].toObject().value(s("values")).toArray();
    EXPECT_EQ(sv[1].toString(), s("T02"));
    EXPECT_EQ(sv[4].toString(), s("乙公司"));
    EXPECT_EQ(sv[5].toString(), s("铜矿"));
    EXPECT_EQ(sv[8].toString(), s("2019-01-01"));
    EXPECT_EQ(sp.value(s("records")).toArray().size(), 2); // the other zoning's right left out

    const QJsonObject sm = dump(s("已设采矿"));
    const QJsonObject m = sm.value(s("records")).toArray()[0].toObject();
    EXPECT_EQ(m.value(s("values")).toArray()[5].toString(), s("铜矿"));
    const QJsonObject mr = m.value(s("rings")).toArray()[0].toObject();
    EXPECT_LT(mr.value(s("area")).toDouble(), 0);
    EXPECT_NEAR(mr.value(s("points")).toArray()[0].toArray()[0].toDouble(), 117.0, 0.05);

    const QJsonObject fa = dump(s("区划区"));
    const QJsonArray fv =
        fa.value(s("records")).toArray()[0].toObject().value(s("values")).toArray();
    EXPECT_EQ(fv[1].toString(), s("示范区划"));
    EXPECT_EQ(fv[3].toString(), s("11001、32013")); // the codes, as stored
}

TEST_F(GisExportDb, OgrinfoReadsChineseNamesTextsAndPolygons) {
    fillZoning(conn());
    ASSERT_TRUE(run(2).error.isEmpty());
    const QString ogr = QStandardPaths::findExecutable(QStringLiteral("ogrinfo"));
    if (ogr.isEmpty())
        ZEN_MISSING("ZEN_TEST_NO_TOOLS", "ogrinfo (gdal-bin) not installed");
    QByteArray out;
    QString err;
    ASSERT_TRUE(runTool(ogr, {s("-ro"), s("-al"), file(s("已设探矿.shp"))}, &out, &err))
        << err.toStdString();
    const QString text = QString::fromUtf8(out);
    EXPECT_TRUE(text.contains(s("Geometry: Polygon"))) << text.toStdString();
    EXPECT_TRUE(text.contains(s("Feature Count: 2")));
    EXPECT_TRUE(text.contains(s("项目名称 (String) = 乙区勘探"))) << text.toStdString();
    EXPECT_TRUE(text.contains(s("发证机关 (String) = 示范省厅")));
    EXPECT_TRUE(text.contains(s("勘查矿种 (String) = 煤")));
    EXPECT_TRUE(text.contains(s("POLYGON ((116 40,116.0 40.5,")) ||
                text.contains(s("POLYGON ((116 40,116 40.5,")))
        << text.toStdString();
}

// The demo zoning: 洪水寨 keeps its boundary in plane coordinates of the
// 3-degree zone 38. Read back with pyshp, every content lies on the globe
// and 洪水寨's corners are where PROJ puts the stored points.
TEST_F(GisExportDb, DemoRightInPlaneCoordinatesIsExportedWhereProjPutsIt) {
    QTemporaryDir dbDir;
    const QString db = dbDir.filePath(s("demo.mdb"));
    ASSERT_TRUE(QFile::copy(QDir(testsupport::programDir()).filePath(s("demo/示范规划.mdb")), db));
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    auto demo = platform::db::Connection::create();
    demo->openFile(db, s("demo2026"), true);
    const QString zoning = s("5144D7B3EA8F51A499974DDC3F48162A");
    for (const auto& c : reports::gisContents()) {
        const auto r =
            reports::exportGisContent(*demo, c, zoning, {}, out.path(), testsupport::programDir());
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    }
    const QString py = pythonWithPyshp();
    const QString cs2cs = QStandardPaths::findExecutable(s("cs2cs"));
    if (py.isEmpty() || cs2cs.isEmpty())
        ZEN_MISSING("ZEN_TEST_NO_TOOLS", "python3 with pyshp or PROJ's cs2cs not installed");

    QJsonArray corners;
    for (const auto& c : reports::gisContents()) {
        if (!QFileInfo::exists(file(c.stem + s(".shp"))))
            continue;
        QByteArray json;
        QString err;
        ASSERT_TRUE(
            runTool(py, {QStringLiteral(GIS_TEST_SCRIPT), s("dump"), file(c.stem)}, &json, &err))
            << err.toStdString();
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        const QJsonArray box = o.value(s("bbox")).toArray();
        ASSERT_EQ(box.size(), 4);
        // The demo lies in China: the file's box says so.
        EXPECT_GE(box[0].toDouble(), 73) << c.stem.toStdString();
        EXPECT_LE(box[2].toDouble(), 136) << c.stem.toStdString();
        EXPECT_GE(box[1].toDouble(), 3) << c.stem.toStdString();
        EXPECT_LE(box[3].toDouble(), 54) << c.stem.toStdString();
        for (const QJsonValue& rec : o.value(s("records")).toArray())
            if (rec.toObject().value(s("values")).toArray().at(1).toString() == s("G50E009009"))
                corners = rec.toObject()
                              .value(s("rings"))
                              .toArray()[0]
                              .toObject()
                              .value(s("points"))
                              .toArray();
    }
    ASSERT_EQ(corners.size(), 5) << "洪水寨 not exported";

    // The stored points, easting then northing, through PROJ's transverse
    // Mercator on the same ellipsoid (zone 38: 114°, false easting 38,500 km).
    QProcess proj;
    proj.start(cs2cs,
               {s("-f"), s("%.10f"), s("+proj=tmerc"), s("+lat_0=0"), s("+lon_0=114"), s("+k=1"),
                s("+x_0=38500000"), s("+y_0=0"), s("+a=6378140"), s("+es=0.00669438499958795"),
                s("+units=m"), s("+no_defs"), s("+to"), s("+proj=longlat"), s("+a=6378140"),
                s("+es=0.00669438499958795"), s("+no_defs")});
    ASSERT_TRUE(proj.waitForStarted(10000));
    proj.write("38542184.10 2839992.19\n38544176.36 2839982.36\n"
               "38544166.10 2838493.46\n38542179.29 2838487.17\n");
    proj.closeWriteChannel();
    ASSERT_TRUE(proj.waitForFinished(60000));
    std::vector<std::pair<double, double>> expected, written;
    for (const QByteArray& line : proj.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> v = line.simplified().split(' ');
        if (v.size() >= 2)
            expected.emplace_back(v[0].toDouble(), v[1].toDouble());
    }
    ASSERT_EQ(expected.size(), 4u);
    for (int i = 0; i < 4; ++i)
        written.emplace_back(corners[i].toArray()[0].toDouble(),
                             corners[i].toArray()[1].toDouble());
    EXPECT_EQ(corners[4], corners[0]);
    std::sort(expected.begin(), expected.end());
    std::sort(written.begin(), written.end());
    const double tolerance = 0.001 / 3600; // a thousandth of a second
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(written[i].first, expected[i].first, tolerance) << i;
        EXPECT_NEAR(written[i].second, expected[i].second, tolerance) << i;
    }
}

// Every file of a folder with its bytes.
std::map<QString, QByteArray> folderBytes(const QString& folder) {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files[name] = fileBytes(QDir(folder).filePath(name));
    return files;
}

// One ring of many points in packed degrees: a content whose shapefile is
// larger than the file-size limits below.
QString largeBoundary(int n) {
    QString t = QString::number(1) + u',' + QString::number(n) + u',';
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n;
        t += common::Degree_To_DMS(116.5 + 0.2 * std::cos(a)) + u',' +
             common::Degree_To_DMS(40.5 + 0.2 * std::sin(a)) + u',';
    }
    return t + s("0,0,0,");
}

struct GisRewriteDb : GisExportDb {
    std::map<QString, QByteArray> earlier;
    void SetUp() override {
        GisExportDb::SetUp();
        fillZoning(conn());
        conn().execute(
            s("update DB_PLAN_PERAMBULATE set NA_AREA_COORDINATE=? where ITEM_UID='PP1'"),
            {largeBoundary(2000)});
        ASSERT_TRUE(run(0).error.isEmpty());
        earlier = folderBytes(out.path());
        ASSERT_EQ(earlier.size(), 4u);
        ASSERT_GT(earlier[s("拟设探矿.shp")].size(), 30000);
        // What the next export would write differs from the earlier one.
        conn().execute(s("update DB_PLAN_PERAMBULATE set NA_ITEM_NAME='新名称'"));
    }
};

// Runs `f` with writes to files limited to `bytes`; `raise` leaves SIGXFSZ
// to kill the process at the first write beyond it, else the write fails.
template <typename F> void withFileSizeLimit(rlim_t bytes, bool raise, F f) {
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, raise ? SIG_DFL : SIG_IGN);
    rlimit small = old;
    small.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    f();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
}

TEST_F(GisRewriteDb, AContentFailingPartWayLeavesTheEarlierExportAndNoWorkFiles) {
    reports::GisResult r;
    withFileSizeLimit(8192, false, [&] { r = run(0); });
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(r.written);
    EXPECT_TRUE(folderBytes(out.path()) == earlier);
}

TEST_F(GisRewriteDb, AKilledExportLeavesTheEarlierOneWholeAndTheNextRemovesItsLeftovers) {
    // A child process runs the export and is killed by the kernel at its
    // first write beyond the limit.
    auto killedExport = [this] {
        rlimit noCore{};
        setrlimit(RLIMIT_CORE, &noCore);
        withFileSizeLimit(8192, true, [this] { run(0); });
        std::_Exit(0);
    };
    EXPECT_EXIT(killedExport(), ::testing::KilledBySignal(SIGXFSZ), "");
    std::map<QString, QByteArray> after = folderBytes(out.path());
    for (const auto& [name, bytes] : earlier)
        EXPECT_TRUE(after[name] == bytes) << name.toStdString();
    QStringList leftovers;
    for (const auto& f : after)
        if (!earlier.count(f.first))
            leftovers << f.first;
    EXPECT_FALSE(leftovers.isEmpty()); // the kill came mid-write
    for (const QString& name : leftovers)
        EXPECT_TRUE(name.startsWith(s("拟设探矿.gis-work."))) << name.toStdString();

    // A leftover of another content too; the next export takes both away.
    {
        QFile planted(file(s("区划区.gis-work.shp")));
        ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
        planted.write(QByteArray(100, 'x'));
    }
    const auto r = run(0);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    after = folderBytes(out.path());
    QStringList names;
    for (const auto& f : after)
        names << f.first;
    EXPECT_EQ(names.join(u' ').toStdString(),
              "拟设探矿.cpg 拟设探矿.dbf 拟设探矿.shp 拟设探矿.shx");
    EXPECT_TRUE(after[s("拟设探矿.dbf")].contains(platform::dbase::toGbk(s("新名称")).value()));
    EXPECT_TRUE(after[s("拟设探矿.shp")] == earlier[s("拟设探矿.shp")]);
}

TEST(DbfTable, LongTextsAreCutAtACharacterBoundary) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.dbf"));
    platform::dbase::DbfTable t;
    ASSERT_TRUE(t.create(path, {{s("名称"), 'C', 5, 0}}, nullptr));
    const int rec = t.appendRecord();
    ASSERT_TRUE(t.setText(rec, 0, s("甲乙丙"), nullptr));
    t.close();
    ASSERT_TRUE(t.open(path, nullptr));
    EXPECT_EQ(t.fieldName(0), s("名称"));
    t.close();
    const QByteArray bytes = fileBytes(path);
    EXPECT_TRUE(bytes.contains(platform::dbase::toGbk(s("甲乙")).value() + ' '));
}

// The written bytes wait in a window until the file closes, so a full disk
// shows only at close: closing must say so, or an export would report files
// it never wrote.
TEST(ShapeWriter, BytesThatCannotBeWrittenOutAtCloseAreReported) {
    QTemporaryDir dir;
    platform::dbase::ShapeWriter shapes;
    platform::dbase::DbfTable table;
    QString error;
    ASSERT_TRUE(shapes.create(dir.filePath(s("full.shp")), &error)) << error.toStdString();
    ASSERT_TRUE(table.create(dir.filePath(s("full.dbf")), {{s("名称"), 'C', 200, 0}}, &error));
    PolygonRing ring;
    for (int k = 0; k < 200; ++k)
        ring.push_back({100 + std::cos(k * 0.0314), 30 + std::sin(k * 0.0314)});
    ring.push_back(ring.front());
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(shapes.addPolygon({ring}, &error)) << error.toStdString();
        const int rec = table.appendRecord();
        ASSERT_TRUE(table.setText(rec, 0, s("矿权%1").arg(i).repeated(20), &error));
    }

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool shapesClosed = shapes.close();
    const bool tableClosed = table.close();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(shapesClosed);
    EXPECT_FALSE(tableClosed);
    // Closing again has nothing left to fail.
    EXPECT_TRUE(shapes.close());
}

// The writers keep their bytes in a window of their own; files far larger
// than it, with a record larger than it, must come out as shapelib writes
// them through stdio.
TEST(ShapeWriter, FilesLargerThanTheWriteWindowAreShapelibsOwnBytes) {
    QTemporaryDir dir;
    auto ring = [](int i, int points) {
        PolygonRing r;
        for (int k = 0; k < points; ++k) {
            const double a = 2 * M_PI * k / points;
            r.push_back({100 + i * 0.01 + std::cos(a), 30 + std::sin(a)});
        }
        r.push_back(r.front());
        return r;
    };
    std::vector<std::vector<PolygonRing>> shapes;
    for (int i = 0; i < 30000; ++i)
        shapes.push_back({ring(i, i == 15000 ? 90000 : 4 + i % 7)});

    platform::dbase::ShapeWriter ours;
    QString error;
    ASSERT_TRUE(ours.create(dir.filePath(s("ours.shp")), &error)) << error.toStdString();
    platform::dbase::DbfTable table;
    ASSERT_TRUE(table.create(dir.filePath(s("ours.dbf")),
                             {{s("编号"), 'N', 10, 0}, {s("名称"), 'C', 40, 0}}, &error));
    for (size_t i = 0; i < shapes.size(); ++i) {
        ASSERT_TRUE(ours.addPolygon(shapes[i], &error));
        const int rec = table.appendRecord();
        ASSERT_TRUE(table.setNumber(rec, 0, rec + 1));
        ASSERT_TRUE(table.setText(rec, 1, s("矿权%1").arg(i), &error));
    }
    ours.close();
    table.close();

    SHPHandle h =
        SHPCreate(QFile::encodeName(dir.filePath(s("plain.shp"))).constData(), SHPT_POLYGON);
    DBFHandle d =
        DBFCreateEx(QFile::encodeName(dir.filePath(s("plain.dbf"))).constData(), "LDID/77");
    ASSERT_TRUE(h && d);
    DBFAddNativeFieldType(d, platform::dbase::toGbk(s("编号"))->constData(), 'N', 10, 0);
    DBFAddNativeFieldType(d, platform::dbase::toGbk(s("名称"))->constData(), 'C', 40, 0);
    for (size_t i = 0; i < shapes.size(); ++i) {
        std::vector<double> x, y;
        for (const auto& p : shapes[i][0]) {
            x.push_back(p.x);
            y.push_back(p.y);
        }
        const int part = 0;
        SHPObject* o = SHPCreateObject(SHPT_POLYGON, -1, 1, &part, nullptr, int(x.size()), x.data(),
                                       y.data(), nullptr, nullptr);
        SHPWriteObject(h, -1, o);
        SHPDestroyObject(o);
        const int rec = int(i);
        DBFWriteNULLAttribute(d, rec, 0);
        DBFWriteDoubleAttribute(d, rec, 0, rec + 1);
        DBFWriteStringAttribute(d, rec, 1, platform::dbase::toGbk(s("矿权%1").arg(i))->constData());
    }
    SHPClose(h);
    DBFClose(d);

    for (const char* ext : {".shp", ".shx", ".dbf"}) {
        const QByteArray mine = fileBytes(dir.filePath(s("ours") + QLatin1String(ext)));
        if (QLatin1String(ext) != QLatin1String(".shx")) { // the index is written at the close
            EXPECT_GT(mine.size(), 1 << 20) << ext;
        }
        EXPECT_TRUE(mine == fileBytes(dir.filePath(s("plain") + QLatin1String(ext)))) << ext;
    }
}

} // namespace
