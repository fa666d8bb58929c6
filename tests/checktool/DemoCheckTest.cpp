// The full check over the demo zoning: its one deliberate overlap and its
// few deliberate field errors, and nothing else.
#include "checktool/spatial/geo/CheckCoord.h"
#include "checktool/ui/CheckWindowLogic.h"
#include "checktool/ui/SpatialAdapter.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using namespace checktool;

// The demo zoning's FAQ_UID. demoFindings checks it by default, and the query in
// TheOtherZoningsHaveNoFindings selects every zoning except this one.
const QString kDemoZoning = QStringLiteral("5144D7B3EA8F51A499974DDC3F48162A");

// Codes per record of every list after a full check: "table map-number" -> codes.
// `change` runs on a writable copy of the demo before the check.
std::map<QString, QString>
demoFindings(const std::function<void(platform::db::Connection&)>& change = {},
             const QString& zoning = kDemoZoning) {
    // The temporary directory is removed when the function returns. The shipped demo file is only
    // copied, so neither `change` nor the check can alter it.
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("demo.mdb"));
    QFile::copy(QDir(testsupport::programDir()).filePath(QStringLiteral("demo/示范规划.mdb")), db);
    // Makes the copy owner-writable so `change` can write to it, whatever permissions it took from
    // its source.
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    // `change` works through its own connection and closes it before the check opens the file, so
    // the check reads the file only after the change is done.
    if (change) {
        auto c = platform::db::Connection::create();
        c->openFile(db, QStringLiteral("demo2026"));
        change(*c);
        c->close();
    }
    CheckData data(testsupport::programDir());
    data.DB_Path = db;
    data.Main_Conn = platform::db::Connection::create();
    data.Main_Conn->openFile(db, QStringLiteral("demo2026"), true);
    data.Load_Check_Para();
    data.Load_Check_Dict();
    CheckContext ctx;
    // The same zoning goes to the context and to the spatial adapter, so field checks and spatial
    // checks look at the same zoning.
    ctx.Cur_FAQ_UID = zoning;
    SpatialAdapter spatial(data.Main_Conn, zoning);
    CheckWindowLogic logic(data, ctx, &spatial);
    // load() lists the records and runAllChecks() fills in their codes. The loop below reads
    // results only after both have run.
    logic.load();
    logic.runAllChecks();
    std::map<QString, QString> out;
    for (int k = 0; k < kTableCount; ++k) {
        const ResultTable& t = logic.table(k);
        // Rows start at 1, so row 0 of each result table is never read as a record.
        for (int r = 1; r < t.rowCount(); ++r) {
            // Field codes and spatial codes are joined with no separator. Only rows with some code
            // enter the map, keyed like "1 G50E008005", so a run that finds nothing gives an empty
            // map.
            const QString codes = t.cell(r, ColFieldCodes) + t.cell(r, ColSpatialCodes);
            if (!codes.isEmpty())
                out[QString::number(k) + QLatin1Char(' ') + t.cell(r, ColMapNo)] = codes;
        }
    }
    return out;
}

TEST(DemoCheck, FindsTheDeliberateFaultsOnly) {
    const std::map<QString, QString> expected = {
        {QStringLiteral("1 G50E008005"), QStringLiteral("许可证号[2003]")},
        {QStringLiteral("2 G50E009007"), QStringLiteral("有效期起[3022]")},
        {QStringLiteral("3 G50E009009"), QStringLiteral("风险类别[4009]")},
        {QStringLiteral("4 G50E009005"), QStringLiteral("区域坐标[5025]")},
    };
    // Comparing the whole map fails on any extra flagged record, not only on a missing one. Table
    // 0, the zoning table, has no entry.
    EXPECT_EQ(demoFindings(), expected);
}

// Every other zoning of the demo is clean under the same checks.
TEST(DemoCheck, TheOtherZoningsHaveNoFindings) {
    auto c = platform::db::Connection::create();
    c->openFile(QDir(testsupport::programDir()).filePath(QStringLiteral("demo/示范规划.mdb")),
                QStringLiteral("demo2026"), true);
    QStringList others;
    platform::db::Recordset rs;
    rs.open(QStringLiteral("select FAQ_UID from DB_FORMULA_AREA_MESS where FAQ_UID<>?"), *c,
            platform::db::CursorType::ForwardOnly, platform::db::LockType::ReadOnly, {kDemoZoning});
    for (; !rs.eof(); rs.moveNext())
        others << rs.value(0).toString();
    rs.close();
    c->close();
    // Without this guard, a file with no other zoning would pass the loop below with nothing
    // checked.
    ASSERT_FALSE(others.isEmpty());
    for (const QString& z : others)
        EXPECT_EQ(demoFindings({}, z), (std::map<QString, QString>{})) << z.toStdString();
}

// 洪水寨 is stored in plane coordinates: a right in degrees moved onto it
// is found overlapping it, and it the right.
TEST(DemoCheck, ARightInPlaneCoordinatesIsFoundOverlapping) {
    const QString text = QStringLiteral(
        "1,4,114.2512,25.3915,114.2600,25.3915,114.2600,25.3945,114.2512,25.3945,0,0,0,");
    checktool::spatial::Coord_Box b{};
    // The box is derived from the same text. Its four values go into the east start, east end,
    // north start and north end columns in that order, so the stored extent matches the new
    // coordinates.
    ASSERT_EQ(checktool::spatial::Get_Coord_Box(text, false, b), 1);
    const auto found = demoFindings([&](platform::db::Connection& c) {
        c.execute(QStringLiteral("UPDATE DB_PLAN_PERAMBULATE SET NA_AREA_COORDINATE = ?, "
                                 "QT_LONGEAST_START = ?, QT_LONGEAST_END = ?, "
                                 "QT_LATNORTH_START = ?, QT_LATNORTH_END = ? WHERE NA_MAP_NO = ?"),
                  {text, b[0], b[1], b[2], b[3], QStringLiteral("G50E008006")});
    });
    ASSERT_TRUE(found.count(QStringLiteral("3 G50E008006")));
    // Uses contains rather than equality because the record may carry other codes alongside the
    // overlap code.
    EXPECT_TRUE(found.at(QStringLiteral("3 G50E008006")).contains(QStringLiteral("[4025]")));
    ASSERT_TRUE(found.count(QStringLiteral("3 G50E009009")));
    // This record already carries [4009] in the unchanged demo, so only the presence of [4025] is
    // checked.
    EXPECT_TRUE(found.at(QStringLiteral("3 G50E009009")).contains(QStringLiteral("[4025]")));
}

} // namespace
