// The spatial check of a record and the overlap check, on a plan database.
#include "checktool/spatial/SpatialCheck.h"
#include "checktool/spatial/geo/CheckCoord.h"
#include "tests/support/PlanFixture.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

using namespace checktool::spatial;
using Pts = std::vector<std::pair<const char*, const char*>>;

namespace {

// Zoning key used as FAQ_UID by insert() and by every checker built here. Rows carrying another
// FAQ_UID are not overlap candidates, as the "another zoning" case of WhichRowsAreCandidates
// expects.
const QString kZoningUid = QStringLiteral("ZONING0000000000000000000000001");

// Area layout: one ring, not closed (the readers close it).
QString area(const Pts& pts) {
    // The text starts with the ring count 1 and the point count, then "x,y," for each point, then
    // "0,0,0,". For example, rect("116.1000", "39.1000", "116.2000", "39.2000") gives
    // "1,4,116.1000,39.1000,116.2000,39.1000,116.2000,39.2000,116.1000,39.2000,0,0,0,".
    QString s = QStringLiteral("1,%1,").arg(pts.size());
    for (const auto& p : pts)
        s += QString::fromLatin1(p.first) + u',' + QString::fromLatin1(p.second) + u',';
    return s + QStringLiteral("0,0,0,");
}

// Mining layout of the same ring.
QString mine(const Pts& pts) {
    // Each point is numbered from 1 before its two values, and the ring ends in "0,0,0,1,". In
    // threeRings the first value is 3 and later rings end in "-1,", so the leading value counts
    // rings.
    QString s = QStringLiteral("1,%1,").arg(pts.size());
    int no = 1;
    for (const auto& p : pts)
        s += QString::number(no++) + u',' + QString::fromLatin1(p.first) + u',' +
             QString::fromLatin1(p.second) + u',';
    return s + QStringLiteral("0,0,0,1,");
}

// Corners are listed west-south, east-south, east-north, west-north. The strings are passed
// through unparsed, so the caller's exact digits, and any typing faults in them, reach the
// checker.
QString rect(const char* w, const char* s, const char* e, const char* n, bool mining = false) {
    const Pts p{{w, s}, {e, s}, {e, n}, {w, n}};
    return mining ? mine(p) : area(p);
}

// The zoning: 116°–117° by 39°–40°.
const QString kZoning = rect("116.0000", "39.0000", "117.0000", "40.0000");

// A record with the stored box of its own coordinates.
SpatialRecord record(const QString& text, bool mining, const QString& type = {},
                     const QString& uid = QStringLiteral("SELF")) {
    // Coordinates are degree-minute-second text, as Degree_To_DMS_Str and the shape names show.
    // For example, "116.5336" minus "116.0500" is 48′36″, which is 0.81°.
    SpatialRecord r;
    r.coordinate = text;
    r.settingType = type;
    r.itemUid = uid;
    Coord_Box b{};
    // The stored box is filled only when the text reads and gives a real box. Otherwise the four
    // stored values stay empty, so an unreadable text is never paired with a box. The box holds
    // west, east, south and north in that order.
    if (Get_Coord_Box(text, mining, b) == 1 && b[0] != -1) {
        // Fifteen significant digits keep the stored values equal to the computed box, so a plain
        // record raises no stored-value mismatch code.
        r.longEastStart = QString::number(b[0], 'g', 15);
        r.longEastEnd = QString::number(b[1], 'g', 15);
        r.latNorthStart = QString::number(b[2], 'g', 15);
        r.latNorthEnd = QString::number(b[3], 'g', 15);
    }
    return r;
}

// One row to insert. The defaults make a named right in kZoningUid with mine number 1, which the
// candidate cases treat as a valid candidate.
struct Right {
    const char* table;
    QString uid;
    QString text;
    // The "no name" case passes an empty name, and that row is then no candidate.
    QString name = QStringLiteral("某矿");
    QString faq = kZoningUid;
    // The "a mineral row" case sets 2 here, and that row is then no candidate.
    int mineNo = 1;
    QString extra = {}; // licence (existing) or setting type (planned)
};

// The table name alone chooses the columns. A name ending in MINING means mining layout and
// NA_MINE_NAME; one starting with DB_PLAN means NA_SETTING_TYPE instead of ID_LICENCEID.
void insert(platform::db::Connection& c, const Right& r) {
    const QString t = QString::fromLatin1(r.table);
    const bool mining = t.endsWith(QStringLiteral("MINING"));
    const bool planned = t.startsWith(QStringLiteral("DB_PLAN"));
    Coord_Box b{};
    // The stored box is computed from the same text, so the row's box and its ring describe one
    // shape.
    Get_Coord_Box(r.text, mining, b);
    const QString sql =
        QStringLiteral("INSERT INTO %1 (ITEM_UID, FAQ_UID, ID_MINE_NO, %2, NA_MAP_NO, %3, "
                       "QT_LONGEAST_START, QT_LONGEAST_END, QT_LATNORTH_START, QT_LATNORTH_END, "
                       "NA_AREA_COORDINATE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(t, mining ? QStringLiteral("NA_MINE_NAME") : QStringLiteral("NA_ITEM_NAME"),
                 planned ? QStringLiteral("NA_SETTING_TYPE") : QStringLiteral("ID_LICENCEID"));
    // Every row gets the same map number, which MiningRightsAreTestedRingByRingAndCollected reads
    // back as Map_No.
    c.execute(sql, {r.uid, r.faq, r.mineNo, r.name, QStringLiteral("J50E001001"), r.extra, b[0],
                    b[1], b[2], b[3], r.text});
}

class SpatialCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Ellipsoid_Flag is a global, so it is set before every test and no test depends on a
        // value left by another.
        Ellipsoid_Flag = true;
        // An ASSERT in SetUp stops the test before any statement runs on a database that did not
        // open.
        ASSERT_TRUE(plan.ok());
    }
    // Each call builds a new checker on the fixture's connection, with the kZoning boundary and
    // the given mode. The default is Overlap_Blank_Only.
    std::unique_ptr<SpatialChecker> checker(int mode = Overlap_Blank_Only) {
        auto c = std::make_unique<SpatialChecker>(plan.conn(), kZoningUid);
        c->setZoningCoordText(kZoning);
        c->setOverlapMode(mode);
        return c;
    }
    // The shared database for one test. Cases that must not see each other's rows open their own
    // PlanFixture instead.
    testsupport::PlanFixture plan;
};

// Codes are space-separated so a failing expectation prints the full list that was raised.
std::string show(const std::vector<int>& v) {
    std::string s;
    for (int c : v)
        s += std::to_string(c) + " ";
    return s;
}

} // namespace

// Every code of every table: a record that raises it, with exactly the codes
// expected, and the plain record that passes.
TEST_F(SpatialCheckTest, CodesOfEachTable) {
    // An existing exploration right that the planned "overlap" records meet.
    insert(*plan.conn(), {"DB_SETTED_PERAMBULATE", QStringLiteral("OTHER"),
                          rect("116.4000", "39.4000", "116.5000", "39.5000")});
    // make takes the table's layout flag, because the same shape must be written in area or mining
    // layout depending on the table.
    struct Shape {
        const char* what;
        std::function<SpatialRecord(bool mining)> make;
        // Codes per table 1..5.
        std::array<std::vector<int>, 5> codes;
    };
    // The codes of table t start with t, and each range is separate. Table 1 uses 1009–1027, table
    // 4 uses 4015–4027, and so on.
    const std::vector<Shape> shapes = {
        {"plain",
         [](bool m) {
             // The only setting type that overlap mode 1 tests. This rect lies clear of the OTHER
             // right, so no code is expected on any table.
             return record(rect("116.1000", "39.1000", "116.2000", "39.2000", m), m,
                           QStringLiteral("空白区新设"));
         },
         {{{}, {}, {}, {}, {}}}},
        {"empty", [](bool) { return SpatialRecord{}; }, {{{1021}, {2026}, {3030}, {4019}, {5019}}}},
        {"unreadable",
         [](bool) { return record(QStringLiteral("坐标"), false); },
         {{{1023}, {2028}, {3032}, {4021}, {5021}}}},
        {"long value without its comma",
         [](bool m) {
             // Dropping the last comma merges "1234" into the final field. The area text then ends
             // "0,0,01234" and the mining text "0,0,0,11234", and both are expected to be
             // unreadable.
             QString t = rect("116.1000", "39.1000", "116.2000", "39.2000", m);
             t.chop(1);
             return record(t + QStringLiteral("1234"), m);
         },
         {{{1023}, {2028}, {3032}, {4021}, {5021}}}},
        {"west off by 0.02, north by 0.005",
         [](bool m) {
             SpatialRecord r = record(rect("116.1000", "39.1000", "116.2000", "39.2000", m), m);
             // The stored west limit moves 0.02 east and the north limit 0.005 south. Only one
             // code per table is expected, the first of the four that appear when all stored
             // values are empty.
             r.longEastStart = QString::number(r.longEastStart.toDouble() + 0.02, 'g', 15);
             r.latNorthEnd = QString::number(r.latNorthEnd.toDouble() - 0.005, 'g', 15);
             return r;
         },
         {{{1009}, {2022}, {3026}, {4015}, {5015}}}},
        {"all four stored values empty",
         [](bool m) {
             SpatialRecord r = record(rect("116.1000", "39.1000", "116.2000", "39.2000", m), m);
             // With all four stored values empty, each table expects four codes, one per value.
             r.longEastStart = r.longEastEnd = r.latNorthStart = r.latNorthEnd = QString();
             return r;
         },
         {{{1009, 1010, 1011, 1012},
           {2022, 2023, 2024, 2025},
           {3026, 3027, 3028, 3029},
           {4015, 4016, 4017, 4018},
           {5015, 5016, 5017, 5018}}}},
        {"outside the country",
         [](bool m) { return record(rect("140.1000", "39.1000", "140.2000", "39.2000", m), m); },
         {{{1022}, {2027, 2031}, {3031, 3035}, {4020, 4024}, {5020, 5024}}}},
        {"south limit exactly 3",
         [](bool m) { return record(rect("116.1000", "3.0000", "116.2000", "3.1000", m), m); },
         {{{1022}, {2027, 2031}, {3031, 3035}, {4020, 4024}, {5020, 5024}}}},
        {"flat area",
         [](bool m) {
             // Three points on latitude 39.1000 enclose no area. The mining form gets the same
             // code as the bow tie on tables 3 and 5.
             return record(m ? mine({{"116.1000", "39.1000"},
                                     {"116.2000", "39.1000"},
                                     {"116.3000", "39.1000"}})
                             : area({{"116.1000", "39.1000"},
                                     {"116.2000", "39.1000"},
                                     {"116.3000", "39.1000"}}),
                           m);
         },
         // A flat mining area is small enough, but its ring runs back over itself.
         {{{1024}, {2029}, {3034}, {4022}, {5023}}}},
        {"0.81 degree wide",
         [](bool m) { return record(rect("116.0500", "39.1000", "116.5336", "39.2000", m), m); },
         {{{}, {}, {3033}, {}, {5022}}}},
        {"ratio about 67",
         [](bool m) { return record(rect("116.1000", "39.1000", "117.1000", "39.1054", m), m); },
         {{{1024}, {2029}, {3033}, {4022}, {5022}}}},
        {"bow tie",
         [](bool m) {
             // Edges 1→2 and 3→4 cross at the square's centre, so the ring intersects itself.
             const Pts p{{"116.1000", "39.1000"},
                         {"116.2000", "39.2000"},
                         {"116.2000", "39.1000"},
                         {"116.1000", "39.2000"}};
             return record(m ? mine(p) : area(p), m);
         },
         {{{1025}, {2030}, {3034}, {4023}, {5023}}}},
        {"outside the zoning",
         [](bool m) { return record(rect("118.1000", "39.1000", "118.2000", "39.2000", m), m); },
         {{{}, {2031}, {3035}, {4024}, {5024}}}},
        {"overlaps the existing right",
         [](bool m) {
             // This square overlaps OTHER (116.40–116.50 by 39.40–39.50) in the 5′ by 5′ square
             // 116.45–116.50 by 39.45–39.50. Only the planned tables 4 and 5 expect the overlap
             // code.
             return record(rect("116.4500", "39.4500", "116.5500", "39.5500", m), m,
                           QStringLiteral("空白区新设"));
         },
         {{{}, {}, {}, {4025}, {5025}}}},
        {"sixty seconds",
         [](bool m) { return record(rect("116.1060", "39.1000", "116.2000", "39.2000", m), m); },
         {{{1026}, {2032}, {}, {4026}, {}}}},
        {"five decimals",
         [](bool m) { return record(rect("116.10001", "39.1000", "116.2000", "39.2000", m), m); },
         {{{1027}, {2033}, {}, {4027}, {}}}},
    };
    // One checker serves every shape and table, so no code may carry over from one call into the
    // next call's fresh vector.
    auto c = checker();
    for (const Shape& s : shapes)
        for (int t = 1; t <= 5; ++t) {
            // CheckTable values 1 to 5 match the index into codes. isMiningTable picks the layout
            // the record is built in.
            const CheckTable table = CheckTable(t);
            std::vector<int> codes;
            c->check(s.make(isMiningTable(table)), table, codes);
            EXPECT_EQ(codes, s.codes[std::size_t(t - 1)])
                << s.what << ", table " << t << ": " << show(codes);
        }
}

TEST_F(SpatialCheckTest, OverlapModeChoosesRecordsAndLayers) {
    // A planned right kept from an existing one lies on it; a second planned
    // right lies on both.
    insert(*plan.conn(), {"DB_SETTED_PERAMBULATE", QStringLiteral("OLD"),
                          rect("116.4000", "39.4000", "116.5000", "39.5000")});
    // PLANNED has an empty setting type. It meets onBoth but not onOld, whose north-east corner
    // (116.50, 39.45) stays south of PLANNED's south edge at 39.50.
    insert(*plan.conn(), {"DB_PLAN_PERAMBULATE", QStringLiteral("PLANNED"),
                          rect("116.5000", "39.5000", "116.6000", "39.6000")});
    // onOld lies inside OLD only. onBoth overlaps OLD and PLANNED, each in a 5′ by 5′ square.
    const QString onOld = rect("116.4500", "39.4000", "116.5000", "39.4500");
    const QString onBoth = rect("116.4500", "39.4500", "116.5500", "39.5500");
    struct Case {
        int mode;
        QString text;
        const char* type;
        bool reported;
    } cases[] = {
        {Overlap_Blank_Only, onOld, "已设探矿权保留", false}, // not tested in mode 1
        {Overlap_Blank_Only, onOld, "空白区新设", true},
        // Mode 2 tests every planned right, against the planned layers only.
        {Overlap_All_Planned, onOld, "已设探矿权保留", false},
        {Overlap_All_Planned, onOld, "空白区新设", false},
        {Overlap_All_Planned, onBoth, "已设探矿权保留", true},
        {Overlap_All_Planned, onBoth, "空白区新设", true},
    };
    for (const Case& k : cases) {
        std::vector<int> codes;
        checker(k.mode)->check(record(k.text, false, QString::fromUtf8(k.type)),
                               CheckTable::PlannedExploration, codes);
        // Only an exact {4025} counts as reported, so any extra code also fails the case.
        EXPECT_EQ(codes == std::vector<int>{4025}, k.reported)
            << "mode " << k.mode << " " << k.type << ": " << show(codes);
    }
}

// Plane points in metres: the same right as the one in degrees, both as the
// checked right and as a candidate, for area and mining layouts.
TEST_F(SpatialCheckTest, RightsInPlaneCoordinatesAreFoundOverlapping) {
    // A square of 1000 m in zone 39 (3 degrees), and the same in degrees.
    const QString planeArea = QStringLiteral(
        "1,4,4000000,39500000,4000000,39501000,4001000,39501000,4001000,39500000,0,0,0,");
    // The same 1000 m square as planeArea, written in the mining layout.
    const QString planeMine = QStringLiteral("1,4,1,4000000,39500000,2,4000000,39501000,3,4001000,"
                                             "39501000,4,4001000,39500000,0,0,0,1,");
    Coord_Box b{};
    // The degree box of the plane square is read here, so the degree right below is placed from
    // where the reader puts the square.
    ASSERT_EQ(Get_Coord_Box(planeArea, false, b), 1);
    // A degree right over the square's south-west quarter.
    auto dms = [](double d) { return Degree_To_DMS_Str(d).toStdString(); };
    // West and south sit 0.002° outside the box and east and north at its centre. The degree right
    // therefore covers the square's south-west quarter plus a margin, and must overlap it.
    const std::string w = dms(b[0] - 0.002), s = dms(b[2] - 0.002), e = dms((b[0] + b[1]) / 2),
                      n = dms((b[2] + b[3]) / 2);
    const QString degrees = rect(w.c_str(), s.c_str(), e.c_str(), n.c_str());
    // The zoning is set around the degree box read from the square, so the outside-zoning check
    // does not decide these cases.
    const QString zoning = rect("116.0000", "35.0000", "118.0000", "37.0000");
    struct Case {
        const char* what;
        Right candidate;
        QString tested;
        CheckTable table;
    } cases[] = {
        {"plane candidate, area layout",
         {"DB_SETTED_PERAMBULATE", QStringLiteral("PLANE"), planeArea},
         degrees,
         CheckTable::PlannedExploration},
        {"plane candidate, mining layout",
         {"DB_SETTED_MINING", QStringLiteral("PLANE"), planeMine},
         degrees,
         CheckTable::PlannedExploration},
        {"plane right tested, area layout",
         {"DB_SETTED_PERAMBULATE", QStringLiteral("DEG"), degrees},
         planeArea,
         CheckTable::PlannedExploration},
        {"plane right tested, mining layout",
         {"DB_SETTED_PERAMBULATE", QStringLiteral("DEG"), degrees},
         planeMine,
         CheckTable::PlannedMining},
        {"both in plane coordinates",
         {"DB_PLAN_PERAMBULATE", QStringLiteral("PLANE"), planeArea},
         planeArea,
         CheckTable::PlannedExploration},
    };
    for (const Case& k : cases) {
        // A fresh database per case leaves exactly one candidate row, the one under test.
        testsupport::PlanFixture own;
        ASSERT_TRUE(own.ok());
        insert(*own.conn(), k.candidate);
        SpatialChecker c(own.conn(), kZoningUid);
        c.setZoningCoordText(zoning);
        std::vector<int> codes;
        const bool mining = k.table == CheckTable::PlannedMining;
        c.check(record(k.tested, mining, QStringLiteral("空白区新设")), k.table, codes);
        // Only the presence of the overlap code is checked; other codes for these shapes are
        // allowed.
        const int overlapCode = mining ? 5025 : 4025;
        EXPECT_TRUE(std::find(codes.begin(), codes.end(), overlapCode) != codes.end())
            << k.what << ": " << show(codes);
    }
}

// A value that is no number is a fault of the record's coordinates, not a
// point to leave out; the record is then not clean.
TEST_F(SpatialCheckTest, UnreadableValueIsACoordinateError) {
    // OLD lies under the "blanks" case, so a correctly read record there must be reported as
    // overlapping.
    insert(*plan.conn(), {"DB_SETTED_PERAMBULATE", QStringLiteral("OLD"),
                          rect("116.4000", "39.4000", "116.5000", "39.5000")});
    struct Case {
        const char* what;
        QString text;
        CheckTable table;
        std::vector<int> codes;
    } cases[] = {
        {"letter O in a plane easting",
         QStringLiteral("1,4,1,4000000,39500000,2,4000000,3950O000,3,4001000,39501000,4,4001000,"
                        "39500000,0,0,0,1,"),
         CheckTable::SettedMining,
         {3032}},
        {"letter in a degree value",
         QStringLiteral("1,4,116.4500,39.4500,116.55O0,39.4500,116.5500,39.5500,116.4500,39.5500,"
                        "0,0,0,"),
         CheckTable::PlannedExploration,
         {4021}},
        {"value too large for a position",
         QStringLiteral("1,3,30.0000,0.1160,6.0000,0.0000,1e999,1e999,0,0,0,"),
         CheckTable::Zoning,
         {1023}},
        {"blanks around values are read",
         QStringLiteral("1,4, 116.4500 ,39.4500,116.5500,39.4500,116.5500,39.5500,116.4500,"
                        "39.5500,0,0,0,"),
         CheckTable::PlannedExploration,
         {4025}},
    };
    // The letter cases expect only the table's unreadable code and no overlap code. A bad value
    // therefore fails the whole record rather than being skipped as a point.
    auto c = checker();
    for (const Case& k : cases) {
        std::vector<int> codes;
        // Each record is built in the layout of its table, so the mining text of the first case is
        // read as mining.
        c->check(record(k.text, isMiningTable(k.table), QStringLiteral("空白区新设")), k.table,
                 codes);
        EXPECT_EQ(codes, k.codes) << k.what << ": " << show(codes);
    }
}

// A zoning boundary with values no position can hold neither stops the run
// nor lets a right through unread.
TEST_F(SpatialCheckTest, ZoningWithoutPositionsDoesNotStopTheRun) {
    auto c = checker();
    // The third and fourth values overflow a double. Only the zoning boundary is unreadable, while
    // the record itself is valid.
    c->setZoningCoordText(QStringLiteral("1,3,30.0000,0.1160,6.0000,0.0000,1e999,1e999,0,0,0,"));
    std::vector<int> codes;
    c->check(record(rect("116.1000", "39.1000", "116.2000", "39.2000"), false),
             CheckTable::SettedExploration, codes);
    // No code at all, and no exception, is the expected outcome for a readable record inside an
    // unreadable boundary.
    EXPECT_TRUE(codes.empty()) << show(codes);
}

// A right the overlap engine refuses, or one beside a right it cannot read,
// has not been cleared of overlaps: it gets the code of the reason, never a
// pass. Each shape lies across an existing right.
TEST_F(SpatialCheckTest, RefusedRightsAreReportedNotTested) {
    // OLD lies under the three shapes expected to overlap. The two-point rights below lie beside
    // the "beside" shapes.
    insert(*plan.conn(), {"DB_SETTED_PERAMBULATE", QStringLiteral("OLD"),
                          rect("116.4000", "39.4000", "116.5000", "39.5000")});
    // Rights of two points: their boxes are read. The engine reads no area
    // from the area text; the mining text closes its ring, which then has
    // no area and is decided.
    insert(*plan.conn(), {"DB_SETTED_PERAMBULATE", QStringLiteral("TWO_A"),
                          area({{"116.2000", "39.2000"}, {"116.2500", "39.2500"}})});
    insert(*plan.conn(), {"DB_SETTED_MINING", QStringLiteral("TWO_M"),
                          mine({{"116.2000", "39.0500"}, {"116.2500", "39.0800"}})});
    using Why = std::optional<Untested>; // none: decided
    struct Case {
        const char* what;
        Pts points;
        std::array<Why, 2> why; // as exploration and as mining right
        bool overlaps;
    } cases[] = {
        {"points on one latitude",
         {{"116.4100", "39.4500"}, {"116.4500", "39.4500"}, {"116.4900", "39.4500"}},
         {Untested::NoArea, Untested::NoArea},
         false},
        {"two points",
         {{"116.4100", "39.4100"}, {"116.4900", "39.4900"}},
         {Untested::Unreadable, std::nullopt},
         false},
        {"two degrees by eighteen seconds",
         {{"116.0000", "39.4500"},
          {"118.0000", "39.4500"},
          {"118.0000", "39.4518"},
          {"116.0000", "39.4518"}},
         {Untested::Unreasonable, Untested::Unreasonable},
         false},
        {"twenty-five degrees square",
         {{"100.0000", "25.0000"},
          {"125.0000", "25.0000"},
          {"125.0000", "50.0000"},
          {"100.0000", "50.0000"}},
         {Untested::TooLarge, Untested::TooLarge},
         false},
        {"beside an area right of two points",
         {{"116.1500", "39.1500"},
          {"116.3000", "39.1500"},
          {"116.3000", "39.3000"},
          {"116.1500", "39.3000"}},
         {Untested::CandidateUnreadable, Untested::CandidateUnreadable},
         false},
        {"beside a mining right of two points",
         {{"116.1500", "39.0200"},
          {"116.3000", "39.0200"},
          {"116.3000", "39.1000"},
          {"116.1500", "39.1000"}},
         {std::nullopt, std::nullopt},
         false},
        // Decided ones: 0.8 seconds wide on the 15-second line 116°30′00″,
        // listed from its corner without fraction, and a plain right.
        {"0.8 seconds wide on a cell line",
         {{"116.3000", "39.3300"},
          {"116.30008", "39.3300"},
          {"116.30008", "39.3800"},
          {"116.3000", "39.3800"}},
         {},
         false},
        {"0.8 seconds wide on a cell line, across the old right",
         {{"116.4500", "39.3800"},
          {"116.45008", "39.3800"},
          {"116.45008", "39.4300"},
          {"116.4500", "39.4300"}},
         {},
         true},
        {"plain right across the old one",
         {{"116.4500", "39.4500"},
          {"116.5500", "39.4500"},
          {"116.5500", "39.5500"},
          {"116.4500", "39.5500"}},
         {},
         true},
    };
    // One checker in mode 1 runs every case. Each case lies across OLD or a two-point right and
    // uses the setting type that mode 1 tests.
    auto c = checker();
    for (const Case& k : cases)
        for (CheckTable table : {CheckTable::PlannedExploration, CheckTable::PlannedMining}) {
            const bool mining = table == CheckTable::PlannedMining;
            std::vector<int> codes;
            c->check(record(mining ? mine(k.points) : area(k.points), mining,
                            QStringLiteral("空白区新设")),
                     table, codes);
            // Each Untested reason whose code for this table appears in codes is collected by its
            // index. Exactly the expected reason must appear, and no other.
            std::set<int> untested;
            for (int i = 0; i < Untested_Count; ++i)
                if (std::count(codes.begin(), codes.end(), untestedCode(table, Untested(i))))
                    untested.insert(i);
            const Why& why = k.why[mining ? 1 : 0];
            const std::set<int> expected = why ? std::set<int>{int(*why)} : std::set<int>{};
            EXPECT_EQ(untested, expected)
                << k.what << ", table " << int(table) << ": " << show(codes);
            const int overlapCode = mining ? 5025 : 4025;
            // The overlap code must appear exactly once when expected and not at all otherwise,
            // including for every refused shape.
            EXPECT_EQ(std::count(codes.begin(), codes.end(), overlapCode) == 1, k.overlaps)
                << k.what << ", table " << int(table) << ": " << show(codes);
        }
}

// Collecting for the diagram gives the same reasons as the check.
TEST_F(SpatialCheckTest, CheckOverlapNamesWhyItTestedNothing) {
    auto c = checker();
    UntestedSet untested{};
    // A two-point area text has no ring the engine reads. checkOverlap then returns false and sets
    // only the Unreadable flag in the caller's set.
    EXPECT_FALSE(c->checkOverlap(QStringLiteral("1,2,116.4100,39.4100,116.4900,39.4900,0,0,0,"),
                                 false, QStringLiteral("SELF"), nullptr, &untested));
    EXPECT_TRUE(untested[std::size_t(Untested::Unreadable)]);
    // A mining text that gives no ring at all.
    untested = {};
    EXPECT_FALSE(
        c->checkOverlap(QStringLiteral("0,"), true, QStringLiteral("SELF"), nullptr, &untested));
    EXPECT_TRUE(untested[std::size_t(Untested::Unreadable)]);
    untested = {};
    EXPECT_FALSE(c->checkOverlap(rect("116.1000", "39.1000", "116.2000", "39.2000"), false,
                                 QStringLiteral("SELF"), nullptr, &untested));
    // A plain rect with no candidates nearby is decided as clear, so no reason flag is set.
    EXPECT_EQ(untested, UntestedSet{});
}

TEST_F(SpatialCheckTest, WhichRowsAreCandidates) {
    // The same text is the checked right in every case; only the single candidate row changes.
    const QString text = rect("116.4500", "39.4500", "116.5500", "39.5500");
    struct Case {
        const char* what;
        Right row;
        bool overlaps;
    } cases[] = {
        {"planned exploration right", {"DB_PLAN_PERAMBULATE", QStringLiteral("P1"), text}, true},
        {"existing mining right",
         {"DB_SETTED_MINING", QStringLiteral("M1"),
          rect("116.5000", "39.5000", "116.5900", "39.5900", true)},
         true},
        {"planned mining right",
         {"DB_PLAN_MINING", QStringLiteral("M2"),
          rect("116.5000", "39.5000", "116.5900", "39.5900", true)},
         true},
        {"the right itself", {"DB_PLAN_PERAMBULATE", QStringLiteral("SELF"), text}, false},
        {"another zoning",
         {"DB_SETTED_PERAMBULATE", QStringLiteral("X1"), text, QStringLiteral("某矿"),
          QStringLiteral("ZONING0000000000000000000000002")},
         false},
        {"a mineral row",
         {"DB_SETTED_PERAMBULATE", QStringLiteral("X2"), text, QStringLiteral("某矿"), kZoningUid,
          2},
         false},
        {"no name", {"DB_SETTED_PERAMBULATE", QStringLiteral("X3"), text, QString()}, false},
        {"sharing an edge only",
         {"DB_SETTED_PERAMBULATE", QStringLiteral("X4"),
          rect("116.5500", "39.4500", "116.5900", "39.5500")},
         false},
        {"box meets, area does not",
         {"DB_SETTED_PERAMBULATE", QStringLiteral("X5"),
          area({{"116.5000", "39.3000"}, {"116.5900", "39.3000"}, {"116.5900", "39.4600"}})},
         false},
    };
    // Each case gets its own database, so exactly one row decides whether checkOverlap is true.
    for (const Case& k : cases) {
        testsupport::PlanFixture own;
        ASSERT_TRUE(own.ok());
        insert(*own.conn(), k.row);
        SpatialChecker c(own.conn(), kZoningUid);
        c.setZoningCoordText(kZoning);
        // SELF is the checked right's uid. A row with that uid, as in "the right itself", is
        // excluded from the candidates.
        EXPECT_EQ(c.checkOverlap(text, false, QStringLiteral("SELF")), k.overlaps) << k.what;
    }
}

TEST_F(SpatialCheckTest, MiningRightsAreTestedRingByRingAndCollected) {
    // Three rings; only the last one lies on the existing right.
    const QString threeRings =
        QStringLiteral("3,3,1,116.1000,39.1000,2,116.1500,39.1000,3,116.1500,39.1500,0,0,0,1,"
                       "3,1,116.2000,39.2000,2,116.2500,39.2000,3,116.2500,39.2500,0,0,0,-1,"
                       "4,1,116.4500,39.4500,2,116.5500,39.4500,3,116.5500,39.5500,4,116.4500,"
                       "39.5500,0,0,0,-1,");
    insert(*plan.conn(), {"DB_SETTED_PERAMBULATE", QStringLiteral("OLD"),
                          rect("116.4000", "39.4000", "116.5000", "39.5000"),
                          QStringLiteral("旧探矿权"), kZoningUid, 1, QStringLiteral("T0001")});
    // A planned right under both the first and the third ring.
    insert(*plan.conn(), {"DB_PLAN_PERAMBULATE", QStringLiteral("NEW"),
                          rect("116.0000", "39.0000", "116.5000", "39.5000"),
                          QStringLiteral("新探矿权"), kZoningUid, 1, QStringLiteral("空白区新设")});
    // The planned row NEW covers 116.0–116.5 by 39.0–39.5, so it meets all three rings, while OLD
    // meets only ring 3.
    auto c = checker();
    std::vector<overlap::Check_Area_Rec> list;
    EXPECT_TRUE(c->checkOverlap(threeRings, true, QStringLiteral("SELF"), &list));
    // Results are collected per ring, not per right. NEW appears three times.
    ASSERT_EQ(list.size(), 4u);
    // Per ring, the layers in order; the planned right is met by rings 1, 2 and 3.
    EXPECT_EQ(list[0].Item_UID, QStringLiteral("NEW"));
    EXPECT_EQ(list[1].Item_UID, QStringLiteral("NEW"));
    // Within ring 3 the existing exploration layer comes before the planned one, so OLD precedes
    // NEW.
    EXPECT_EQ(list[2].Item_UID, QStringLiteral("OLD"));
    EXPECT_EQ(list[3].Item_UID, QStringLiteral("NEW"));
    const overlap::Check_Area_Rec& old = list[2];
    // Each field is read back from the inserted row: layer from the table, name from NA_ITEM_NAME,
    // and attribute from ID_LICENCEID. The map number is the one insert() writes. The colour is
    // the value this test fixes for this layer.
    EXPECT_EQ(old.Layer_Name, QStringLiteral("已设探矿权区"));
    EXPECT_EQ(old.Area_Name, QStringLiteral("旧探矿权"));
    EXPECT_EQ(old.Item_Attr, QStringLiteral("T0001"));
    EXPECT_EQ(old.Map_No, QStringLiteral("J50E001001"));
    EXPECT_EQ(old.Area_Color, 0x000080u);
    EXPECT_FALSE(old.Mine_Layout);
    EXPECT_EQ(list[0].Layer_Name, QStringLiteral("拟设探矿权区"));
    // For a planned right, Item_Attr carries the setting type instead of a licence.
    EXPECT_EQ(list[0].Item_Attr, QStringLiteral("空白区新设"));

    // A mining candidate in plane coordinates is met in both degree forms.
    testsupport::PlanFixture own;
    ASSERT_TRUE(own.ok());
    insert(*own.conn(),
           {"DB_SETTED_MINING", QStringLiteral("PLANE"),
            QStringLiteral("1,4,1,4000000,39500000,2,4000000,39501000,3,4001000,39501000,4,"
                           "4001000,39500000,0,0,0,1,")});
    // No zoning text is set on this checker; only checkOverlap is called.
    SpatialChecker p(own.conn(), kZoningUid);
    list.clear();
    // The rect spans 116°59′–117°01′ by 36°05′–36°10′ and must meet the plane square. The result
    // is flagged as mining layout because the row is in DB_SETTED_MINING.
    EXPECT_TRUE(p.checkOverlap(rect("116.5900", "36.0500", "117.0100", "36.1000"), false,
                               QStringLiteral("SELF"), &list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].Mine_Layout);
    EXPECT_EQ(list[0].Layer_Name, QStringLiteral("已设采矿权区"));
}

TEST_F(SpatialCheckTest, ReloadSeesNewRows) {
    const QString text = rect("116.4500", "39.4500", "116.5500", "39.5500");
    auto c = checker();
    // The first call runs while the table is empty, so the checker has read no candidate yet.
    EXPECT_FALSE(c->checkOverlap(text, false, QStringLiteral("SELF")));
    insert(*plan.conn(), {"DB_PLAN_PERAMBULATE", QStringLiteral("P1"), text});
    // The test calls reloadCandidates after the insert and only then expects the new row to be
    // met.
    c->reloadCandidates();
    EXPECT_TRUE(c->checkOverlap(text, false, QStringLiteral("SELF")));
}

TEST_F(SpatialCheckTest, UnreadableCandidateRowsRaise) {
    auto c = checker();
    // With a candidate table missing, checkOverlap must throw DbError rather than return false,
    // which would look like a clear right.
    plan.conn()->execute(QStringLiteral("DROP TABLE DB_SETTED_MINING"));
    EXPECT_THROW(c->checkOverlap(rect("116.4500", "39.4500", "116.5500", "39.5500"), false,
                                 QStringLiteral("SELF")),
                 platform::db::DbError);
}

// Every code the check adds has its row under 区域坐标, so that the check
// window shows it among the spatial findings.
TEST(SpatialCodes, EachCodeHasItsDescriptionRow) {
    // ZEN_SOURCE_DIR points the test at the description table in the source tree.
    QFile f(QStringLiteral(ZEN_SOURCE_DIR "/data/para/数据错误描述.tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QTextStream in(&f);
    std::map<int, QStringList> rows;
    while (!in.atEnd()) {
        // Column 0 holds the code, column 1 the category and column 4 the description. Lines with
        // fewer than five columns are skipped. emplace keeps the first row of a duplicated code.
        const QStringList cols = in.readLine().split(u'\t');
        if (cols.size() >= 5)
            rows.emplace(cols[0].toInt(), cols);
    }
    std::vector<int> codes;
    // The ranges match the codes raised in CodesOfEachTable, table by table. That is
    // 4+7+12+10+13+11 = 57 codes, plus one per Untested reason for each planned table.
    for (int c = 1009; c <= 1012; ++c)
        codes.push_back(c);
    for (int c = 1021; c <= 1027; ++c)
        codes.push_back(c);
    for (int c = 2022; c <= 2033; ++c)
        codes.push_back(c);
    for (int c = 3026; c <= 3035; ++c)
        codes.push_back(c);
    for (int c = 4015; c <= 4027; ++c)
        codes.push_back(c);
    for (int c = 5015; c <= 5025; ++c)
        codes.push_back(c);
    for (CheckTable t : {CheckTable::PlannedExploration, CheckTable::PlannedMining})
        for (int i = 0; i < Untested_Count; ++i)
            codes.push_back(untestedCode(t, Untested(i)));
    for (int c : codes) {
        // ASSERT stops at the first missing code, before rows[c] could insert an empty row and
        // index past its end.
        ASSERT_TRUE(rows.count(c)) << c;
        EXPECT_EQ(rows[c][1], QStringLiteral("区域坐标")) << c;
    }
    EXPECT_TRUE(rows[4025][4].contains(QStringLiteral("与其他区域重叠")));
    EXPECT_TRUE(rows[5025][4].contains(QStringLiteral("与其他区域重叠")));
    // An untested right is no overlap finding: the window opens no diagram for it.
    for (int i = 0; i < Untested_Count; ++i) {
        // The rows from 4034 and from 5028 onwards must carry the same description, pair by pair,
        // and none may read as an overlap finding.
        EXPECT_FALSE(rows[4034 + i][4].contains(QStringLiteral("与其他区域重叠")));
        EXPECT_EQ(rows[4034 + i][4], rows[5028 + i][4]);
    }
}

TEST_F(SpatialCheckTest, ZoningKeyIsAValueNotStatementText) {
    // The key contains quotes and an OR clause. Were it pasted into statement text, P2, stored
    // under kZoningUid, would also match.
    const QString key = QStringLiteral("Z' OR '1'='1");
    const QString text = rect("116.4500", "39.4500", "116.5500", "39.5500");
    insert(*plan.conn(),
           {"DB_PLAN_PERAMBULATE", QStringLiteral("P1"), text, QStringLiteral("甲"), key});
    insert(*plan.conn(), {"DB_PLAN_PERAMBULATE", QStringLiteral("P2"), text, QStringLiteral("乙")});
    SpatialChecker c(plan.conn(), key);
    std::vector<overlap::Check_Area_Rec> list;
    EXPECT_TRUE(c.checkOverlap(text, false, QStringLiteral("SELF"), &list));
    // Only P1, whose FAQ_UID equals the key exactly, is met, so the key is compared as a value.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Item_UID, QStringLiteral("P1"));
}
