// The overlap check of the main program on a plan database: which rights
// the candidate query reads, what the report says, and that a check that
// could not test everything is never reported as passed.
#include "overlap/OverlapCheck.h"

#include "common/CoordText.h"
#include "overlap/Overlap.h"
#include "platform/core/Notify.h"
#include "tests/support/PlanFixture.h"

#include <QDateTime>

#include <map>
#include <random>
#include <tuple>

#include <gtest/gtest.h>

namespace {

using overlap::OverlapCheck;
using overlap::Verdict;

// Zoning key of every main row the checks look at; rows stored under kOther share ground with the
// tested rights and must still never be reported.
const QString kZone = QStringLiteral("Z'1"); // a quote: a key pasted into SQL breaks here
const QString kOther = QStringLiteral("Z2");

// Report texts and stored names are Chinese, so literals are decoded as UTF-8 to compare equal to
// them.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

// A rectangle in the area layout, corners in packed degrees (ddd.mmss).
QString rect(const char* w, const char* s_, const char* e, const char* n) {
    // Corners go south-west, south-east, north-east, north-west, with no repeated first point,
    // then the 0,0,0 terminator of a single ring; rect("114.2000","25.2000","114.3000","25.3000")
    // gives "1,4,114.2000,25.2000,114.3000,25.2000,114.3000,25.3000,114.2000,25.3000,0,0,0,".
    return QStringLiteral("1,4,%1,%2,%3,%2,%3,%4,%1,%4,0,0,0,")
        .arg(QString::fromLatin1(w), QString::fromLatin1(s_), QString::fromLatin1(e),
             QString::fromLatin1(n));
}
// The same rectangle in the mining layout (point numbers, elevations).
QString mineRect(const char* w, const char* s_, const char* e, const char* n) {
    // Same corner order as rect, each point led by its number 1 to 4, and the ring closed by a
    // trailer of two values, an empty value and the kind 1, as the mining reader expects.
    return QStringLiteral("1,4,1,%1,%2,2,%3,%2,3,%3,%4,4,%1,%4,500,100,,1,")
        .arg(QString::fromLatin1(w), QString::fromLatin1(s_), QString::fromLatin1(e),
             QString::fromLatin1(n));
}

// Each test owns a fresh plan database from PlanFixture; rows are inserted by hand, so no test
// depends on another's rows.
class OverlapCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp stops the test before any row is written to a database that is
        // not there.
        ASSERT_TRUE(plan.ok());
        db = plan.conn();
    }

public:
    // Public wrapper so the free function fillMixedZoning can reach the protected add().
    void addRow(const char* table, const QString& uid, const QString& zone, const QString& name,
                const QString& coord, int mineNo, std::optional<common::ZB_Box> box) {
        add(table, uid, zone, name, coord, mineNo, box);
    }
    testsupport::PlanFixture plan;
    // AnythingUntestedIsNeverPassed points this at a new fixture for every case, so add() and the
    // DROP TABLE in a case reach that case's database rather than plan's.
    platform::db::ConnectionPtr db; // where add() stores

protected:
    // Stores a main row (mineNo 1) with the box of its text (or `box`).
    void add(const char* table, const QString& uid, const QString& zone, const QString& name,
             const QString& coord, int mineNo = 1, std::optional<common::ZB_Box> box = {}) {
        // The table name alone decides both how the text's box is read and which name column is
        // filled.
        const bool mining = QString::fromLatin1(table).endsWith(QLatin1String("MINING"));
        common::ZB_Box b{};
        // An explicit box lets a row carry a box its text cannot give, such as one for an
        // unreadable text or one stored east to west; a failed ASSERT here only returns from add,
        // and no row is inserted.
        if (box)
            b = *box;
        else
            ASSERT_TRUE(common::Get_ZB_Range(coord, mining, b)) << coord.toStdString();
        const QString nameField = mining ? QStringLiteral("NA_MINE_NAME")
                                         : QStringLiteral("NA_ITEM_NAME");
        // The box goes to LONGEAST_START, LONGEAST_END, LATNORTH_START, LATNORTH_END in that
        // order, so a ZB_Box is west, east, south, north; the map number "M-" plus the uid is what
        // the report's list is checked against.
        db->execute(
            QStringLiteral("INSERT INTO %1 (ITEM_UID, FAQ_UID, ID_MINE_NO, %2, NA_MAP_NO, "
                           "NA_AREA_COORDINATE, QT_LONGEAST_START, QT_LONGEAST_END, "
                           "QT_LATNORTH_START, QT_LATNORTH_END) VALUES (?,?,?,?,?,?,?,?,?,?)")
                .arg(QString::fromLatin1(table), nameField),
            {uid, zone, mineNo, name, QStringLiteral("M-") + uid, coord, b[0], b[1], b[2], b[3]});
    }

    // Fields follow the order compared in EveryRightAtOnceAnswersAsEachCheckAlone: layer, text,
    // name "被查"+uid, map number "T-"+uid, uid, empty attribute, tested colour, layout flag; the
    // report heading shows them as 被查SELF'(T-SELF').
    overlap::Check_Area_Rec tested(const QString& uid, const QString& layer, const QString& coord,
                                   bool mining = false) {
        return {layer, coord, QStringLiteral("被查") + uid, QStringLiteral("T-") + uid, uid,
                QString(), overlap::kTestedColour, mining};
    }

    platform::core::MessageScript messages;
};

TEST_F(OverlapCheckTest, ReportsEveryOverlappingRightByLayerAndNeverItself) {
    // The tested planned exploration right: 114°20'–114°30' E, 25°20'–25°30' N.
    const QString self = rect("114.2000", "25.2000", "114.3000", "25.3000");
    // The tested right is also stored, under a uid holding a quote; it must not be reported
    // against itself.
    add("DB_PLAN_PERAMBULATE", QStringLiteral("SELF'"), kZone, s("自身"), self);
    add("DB_PLAN_PERAMBULATE", QStringLiteral("IN"), kZone, s("内部探矿"),
        rect("114.2200", "25.2200", "114.2400", "25.2400"));
    add("DB_SETTED_PERAMBULATE", QStringLiteral("ROUND"), kZone, s("包围探矿"),
        rect("114.1000", "25.1000", "114.4000", "25.4000"));
    add("DB_SETTED_MINING", QStringLiteral("CROSS"), kZone, s("相交采矿"),
        mineRect("114.2900", "25.2900", "114.3500", "25.3500"));
    // Shares only the eastern edge of self, so the plan mining layer is reported as not
    // overlapping.
    add("DB_PLAN_MINING", QStringLiteral("EDGE"), kZone, s("共边采矿"),
        mineRect("114.3000", "25.2000", "114.4000", "25.3000"));
    add("DB_PLAN_MINING", QStringLiteral("FAR"), kZone, s("远处采矿"),
        mineRect("116.0000", "27.0000", "116.1000", "27.1000"));
    add("DB_PLAN_MINING", QStringLiteral("OTHERZ"), kOther, s("别区采矿"),
        mineRect("114.2100", "25.2100", "114.2200", "25.2200"));
    // Overlaps self but has no name; the four entries of r.areas show it is not listed.
    add("DB_PLAN_MINING", QStringLiteral("NONAME"), kZone, QString(),
        mineRect("114.2100", "25.2100", "114.2200", "25.2200"));
    // ID_MINE_NO 2: only rows numbered 1 are candidates.
    add("DB_PLAN_MINING", QStringLiteral("MINERAL"), kZone, s("矿产行"),
        mineRect("114.2100", "25.2100", "114.2200", "25.2200"), 2);

    OverlapCheck check(plan.conn(), kZone);
    const overlap::OverlapReport r =
        check.run(tested(QStringLiteral("SELF'"), s("拟设探矿权区"), self));
    EXPECT_EQ(r.verdict, Verdict::Failed) << r.text.toStdString();
    // Layers appear under circled numbers in the order set exploration, set mining, planned
    // exploration, planned mining; a layer with no hit is written as 不重叠.
    EXPECT_TRUE(r.text.startsWith(s("***执行区划区域重叠检查***  \n\n被检查区域：被查SELF'(T-SELF')  "
                                    "【拟设探矿权区】\n")));
    EXPECT_TRUE(r.text.contains(s("① 与已设探矿权项目重叠：\n  \n  包围探矿\n  区域坐标: \n")));
    EXPECT_TRUE(r.text.contains(s("② 与已设采矿权项目重叠：\n  \n  相交采矿\n")));
    EXPECT_TRUE(r.text.contains(s("③ 与拟设探矿权项目重叠：\n  \n  内部探矿\n")));
    EXPECT_TRUE(r.text.contains(s("④ 与拟设采矿权项目不重叠")));
    // 检验通过 is not a substring of 检验未通过, so the absent list and the later negative checks can test
    // for either ending safely.
    EXPECT_TRUE(r.text.endsWith(s("\n-------检验未通过\n")));
    for (const char* absent : {"自身", "共边采矿", "远处采矿", "别区采矿", "矿产行"})
        EXPECT_FALSE(r.text.contains(s(absent))) << absent;
    // The list of the diagram: the tested right, then each right found.
    ASSERT_EQ(r.areas.size(), 4u);
    EXPECT_EQ(r.areas[0].Area_Color, overlap::kTestedColour);
    EXPECT_EQ(r.areas[1].Area_Name, s("包围探矿"));
    EXPECT_EQ(r.areas[1].Layer_Name, s("已设探矿权区"));
    EXPECT_EQ(r.areas[1].Map_No, QStringLiteral("M-ROUND"));
    EXPECT_EQ(r.areas[1].Area_Color, overlap::kCandidateColour);
    EXPECT_TRUE(r.areas[2].Mine_Layout);
}

TEST_F(OverlapCheckTest, TheQueryReadsOnlyRightsWhoseBoxesMeetTheRing) {
    // A row of 40 rights, each a minute wide; the ring meets the boxes of
    // three of them (its own box touches the neighbours' edges).
    for (int i = 0; i < 40; ++i) {
        // For i = 20 this gives 114.2000 to 114.2100; R19 ends and R21 begins on the ring's edges,
        // and i = 39 ends at 114.4000.
        const QString w = QStringLiteral("114.%1").arg(i, 2, 10, QLatin1Char('0')) + "00";
        const QString e = QStringLiteral("114.%1").arg(i + 1, 2, 10, QLatin1Char('0')) + "00";
        add("DB_PLAN_PERAMBULATE", QStringLiteral("R%1").arg(i), kZone,
            QStringLiteral("右%1").arg(i),
            QStringLiteral("1,4,%1,25.2000,%2,25.2000,%2,25.2100,%1,25.2100,0,0,0,").arg(w, e));
    }
    OverlapCheck check(plan.conn(), kZone);
    const QString ring = QStringLiteral("1,4,114.2000,25.2000,114.2100,25.2000,114.2100,"
                                        "25.2100,114.2000,25.2100,0,0,0,");
    // Grid A must be built before the table check; without it every candidate read is only listed
    // as untested.
    ASSERT_TRUE(overlap::Area_To_Grid(check.engine(), ring, overlap::Side_A));
    common::ZB_Box box{};
    ASSERT_TRUE(common::Get_ZB_Range(ring, false, box));
    // R20 covers the ring's own square, yet overlaps is false: the row with the given uid is
    // counted among the three read but not tested against.
    const overlap::TableCheckResult t = check.Overlap_Table_Check(
        {box[0], box[1], box[2], box[3]}, s("拟设探矿权区"), QStringLiteral("R20"), nullptr);
    EXPECT_FALSE(t.queryFailed) << t.error.toStdString();
    EXPECT_EQ(t.candidatesRead, 3);
    EXPECT_FALSE(t.overlaps); // only shared edges
    EXPECT_TRUE(t.untested.isEmpty());
}

// The check is passed only when everything was tested.
TEST_F(OverlapCheckTest, AnythingUntestedIsNeverPassed) {
    const QString self = rect("114.2000", "25.2000", "114.3000", "25.3000");
    struct Case {
        const char* what;
        std::function<void()> prepare;
        QString coord;
        Verdict verdict;
        const char* says;
    };
    // Each case has a prepare step run against a fresh database, the tested text, the verdict
    // wanted and a phrase the report must contain.
    const Case cases[] = {
        {"neighbour sharing an edge only",
         [&] {
             add("DB_PLAN_PERAMBULATE", QStringLiteral("N"), kZone, s("邻区"),
                 rect("114.3000", "25.2000", "114.4000", "25.3000"));
         },
         self, Verdict::Passed, "\n-------检验通过\n"},
        {"candidate query fails",
         [&] { db->execute(QStringLiteral("DROP TABLE DB_SETTED_MINING")); }, self,
         Verdict::Incomplete, "已设采矿权项目查询失败"},
        {"candidate with an unreadable text",
         [&] {
             // The stored box is in decimal degrees (114.3 to 114.6 covers 114°18' to 114°36') and
             // meets self's 114°20' to 114°30', so the unreadable row is read as a candidate.
             add("DB_SETTED_PERAMBULATE", QStringLiteral("BAD"), kZone, s("坏坐标"),
                 QStringLiteral("1,4,abc,def,0,0,0,"),
                 1, common::ZB_Box{114.3, 114.6, 25.3, 25.6});
         },
         self, Verdict::Incomplete, "已设探矿权项目“坏坐标”的坐标无法检验"},
        {"tested right without a readable ring", [] {}, QStringLiteral("1,4,x,y,0,0,0,"),
         Verdict::Incomplete, "被检查区域"},
        {"tested right without text", [] {}, QString(), Verdict::Incomplete, "被检查区域的坐标无法读取"},
    };
    for (const Case& c : cases) {
        testsupport::PlanFixture fresh;
        ASSERT_TRUE(fresh.ok());
        db = fresh.conn();
        c.prepare();
        // Built only after prepare, so the check reads the rows or the missing table that prepare
        // left.
        OverlapCheck check(db, kZone);
        const overlap::OverlapReport r = check.run(tested(QStringLiteral("SELF"), s("拟设探矿权区"), c.coord));
        EXPECT_EQ(r.verdict, c.verdict) << c.what << "\n" << r.text.toStdString();
        EXPECT_TRUE(r.text.contains(s(c.says))) << c.what << "\n" << r.text.toStdString();
        if (c.verdict != Verdict::Passed) {
            EXPECT_FALSE(r.text.contains(s("检验通过"))) << c.what;
        }
    }
}

// A zoning of every kind of right the check meets: overlaps in all four
// tables, a mining right whose two rings both overlap one right, a shared
// edge, an unreadable candidate, boxes stored east to west or with a Null
// bound, an unnamed right, a mineral row and a right of another zoning.
void fillMixedZoning(OverlapCheckTest& t) {
    auto add = [&t](const char* table, const char* uid, const QString& zone, const char* name,
                    const QString& coord, int mineNo = 1,
                    std::optional<common::ZB_Box> box = {}) {
        t.addRow(table, QString::fromLatin1(uid), zone, s(name), coord, mineNo, box);
    };
    // Two separate rings of kind 1, 114°20'–21' and 114°23'–24' at 25°20'–21'; both lie inside 甲
    // and are crossed by the strip 长条.
    const QString twoRings = QStringLiteral(
        "2,4,1,114.2000,25.2000,2,114.2100,25.2000,3,114.2100,25.2100,4,114.2000,25.2100,500,"
        "100,,1,4,1,114.2300,25.2000,2,114.2400,25.2000,3,114.2400,25.2100,4,114.2300,25.2100,"
        "500,100,,1,");
    add("DB_PLAN_PERAMBULATE", "A", kZone, "甲", rect("114.2000", "25.2000", "114.3000", "25.3000"));
    add("DB_SETTED_PERAMBULATE", "B", kZone, "乙", rect("114.2500", "25.2500", "114.2900", "25.3500"));
    add("DB_PLAN_MINING", "M", kZone, "双圈", twoRings);
    add("DB_SETTED_MINING", "C", kZone, "长条", mineRect("114.1900", "25.2030", "114.2500", "25.2040"));
    add("DB_PLAN_PERAMBULATE", "E", kZone, "共边", rect("114.3000", "25.2000", "114.4000", "25.3000"));
    // The box 114.55–114.6, 25.4–25.45 (decimal) lies inside E's 114°30'–40', 25°20'–30', so it
    // makes E's check incomplete.
    add("DB_SETTED_PERAMBULATE", "BAD", kZone, "坏坐标", QStringLiteral("1,4,abc,def,0,0,0,"), 1,
        common::ZB_Box{114.55, 114.6, 25.4, 25.45});
    // This is the text's own box (114°34' is 114.5667, 114°38' is 114.6333) with west and east
    // swapped.
    add("DB_PLAN_MINING", "INV", kZone, "倒框", mineRect("114.3400", "25.3400", "114.3800", "25.3800"),
        1, common::ZB_Box{114.6333, 114.5667, 25.5667, 25.6333});
    add("DB_SETTED_MINING", "FAR", kZone, "远处", mineRect("116.0000", "27.0000", "116.1000", "27.1000"));
    add("DB_PLAN_PERAMBULATE", "NONAME", kZone, "", rect("114.2200", "25.2200", "114.2400", "25.2400"));
    add("DB_PLAN_PERAMBULATE", "MIN", kZone, "矿产行", rect("114.2200", "25.2200", "114.2400", "25.2400"), 2);
    add("DB_SETTED_MINING", "OTHER", kOther, "别区", mineRect("114.2100", "25.2100", "114.2200", "25.2200"));
    // QT_LATNORTH_END is left out, so this row's box has a Null northern bound.
    t.db->execute(QStringLiteral("INSERT INTO DB_SETTED_PERAMBULATE (ITEM_UID, FAQ_UID, ID_MINE_NO, "
                                 "NA_ITEM_NAME, NA_AREA_COORDINATE, QT_LONGEAST_START, "
                                 "QT_LONGEAST_END, QT_LATNORTH_START) VALUES (?,?,1,?,?,?,?,?)"),
                  {QStringLiteral("NULLBOX"), kZone, s("缺框"),
                   rect("114.2100", "25.2100", "114.2900", "25.2900"), 114.35, 114.4833, 25.35});
}

// Checking every right of a zoning from the rights read once answers each
// right exactly as its own check through the candidate query does.
TEST_F(OverlapCheckTest, EveryRightAtOnceAnswersAsEachCheckAlone) {
    fillMixedZoning(*this);
    for (bool dropTable : {false, true}) {
        SCOPED_TRACE(dropTable ? "a table missing" : "all tables");
        // The table is dropped only in the second pass, after the first has checked all tables.
        if (dropTable)
            db->execute(QStringLiteral("DROP TABLE DB_SETTED_MINING"));
        // The stored main rows of kZone are A, B, M, C, E, BAD, INV, FAR, NONAME and NULLBOX, ten
        // in all; dropping DB_SETTED_MINING removes C and FAR, leaving eight.
        OverlapCheck all(plan.conn(), kZone);
        std::map<Verdict, int> verdicts;
        int checked = 0;
        all.checkEveryRight([&](const overlap::Check_Area_Rec& tested,
                                const overlap::OverlapReport& once) {
            ++checked;
            ++verdicts[once.verdict];
            // A new check per right, using the candidate query and sharing no state with `all`.
            OverlapCheck alone(plan.conn(), kZone);
            const overlap::OverlapReport r = alone.run(tested);
            SCOPED_TRACE(tested.Area_Name.toStdString());
            EXPECT_EQ(once.text, r.text);
            EXPECT_EQ(once.verdict, r.verdict);
            EXPECT_EQ(once.untested, r.untested);
            ASSERT_EQ(once.areas.size(), r.areas.size());
            for (std::size_t i = 0; i < r.areas.size(); ++i) {
                const auto &x = once.areas[i], &y = r.areas[i];
                EXPECT_EQ(std::tie(x.Layer_Name, x.Coord_Text, x.Area_Name, x.Map_No, x.Item_UID,
                                   x.Item_Attr, x.Area_Color, x.Mine_Layout),
                          std::tie(y.Layer_Name, y.Coord_Text, y.Area_Name, y.Map_No, y.Item_UID,
                                   y.Item_Attr, y.Area_Color, y.Mine_Layout));
            }
            if (!dropTable && tested.Item_UID == QLatin1String("M")) {
                // Both rings meet 长条 and lie in 甲: each listed twice, and
                // twice in the list.
                EXPECT_EQ(r.text.count(s("长条")), 2) << r.text.toStdString();
                EXPECT_EQ(r.text.count(s("甲")), 2);
                EXPECT_EQ(r.areas.size(), 5u);
            }
            // E shares only an edge with 甲, while the stored box of the unreadable row meets its
            // box.
            if (!dropTable && tested.Item_UID == QLatin1String("E")) {
                EXPECT_EQ(r.verdict, Verdict::Incomplete) << r.text.toStdString(); // 坏坐标
                EXPECT_FALSE(r.text.contains(s("甲")));
            }
        });
        // Main rows of the zoning only, with verdicts of every kind; none
        // passes while a table cannot be read.
        EXPECT_EQ(checked, dropTable ? 8 : 10);
        EXPECT_EQ(verdicts[Verdict::Failed], dropTable ? 5 : 6);
        EXPECT_EQ(verdicts[Verdict::Passed], dropTable ? 0 : 2);
        EXPECT_EQ(verdicts[Verdict::Incomplete], dropTable ? 3 : 2);
    }
}

// The index of the zoning's boxes finds exactly the rows that the candidate
// query reads, in the same order, for boxes anywhere around them.
TEST_F(OverlapCheckTest, TheZoningIndexFindsWhatTheQueryReads) {
    fillMixedZoning(*this);
    OverlapCheck byQuery(plan.conn(), kZone), byIndex(plan.conn(), kZone);
    // Only byIndex reads the zoning's boxes in advance; byQuery asks the database for every box.
    byIndex.loadZoning();
    // A fixed seed keeps the 300 boxes, up to 0.2 degree on a side, the same on every run.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> lon(114.15, 114.7), lat(25.15, 25.7), size(0, 0.2);
    int found = 0;
    for (int k = 0; k < 300; ++k) {
        const double w = lon(gen), so = lat(gen);
        const overlap::Degree_Box box{w, w + size(gen), so, so + size(gen)};
        for (const auto& layer : overlap::overlapLayers()) {
            // No grid A: every candidate read is listed as not tested, in order.
            const auto a = byQuery.Overlap_Table_Check(box, layer.layerName, QString(), nullptr);
            const auto b = byIndex.Overlap_Table_Check(box, layer.layerName, QString(), nullptr);
            EXPECT_EQ(a.candidatesRead, b.candidatesRead);
            EXPECT_EQ(a.untested, b.untested);
            found += a.candidatesRead;
        }
    }
    // Guards against random boxes that miss every row, which would make the comparisons empty.
    EXPECT_GT(found, 100);
}

TEST(OverlapListings, CoordinateListingsOfHitEntries) {
    struct Case {
        const char* what;
        bool mining;
        const char* text;
        const char* listing;
    };
    // Area listings indent each x,y pair four spaces and list each ring's terminator as its first
    // two values; mining listings give number, x, y per point, then the trailer's first two
    // values, without the empty value and the kind.
    const Case cases[] = {
        {"area, one ring", false, "1,3,1,2,3,4,5,6,0,0,0,", "    1,2\n    3,4\n    5,6\n    0,0\n"},
        {"area, ring count 0 counted from the text", false,
         "0,3,1,2,3,4,5,6,0,0,0,3,7,8,9,10,11,12,-1,0,0,",
         "    1,2\n    3,4\n    5,6\n    0,0\n    7,8\n    9,10\n    11,12\n    -1,0\n"},
        {"area, three rings close with 0,0 then -1,0", false,
         "3,3,1,1,2,2,3,3,0,0,0,3,4,4,5,5,6,6,-1,0,0,3,7,7,8,8,9,9,-1,0,0,",
         "    1,1\n    2,2\n    3,3\n    0,0\n    4,4\n    5,5\n    6,6\n    -1,0\n"
         "    7,7\n    8,8\n    9,9\n    -1,0\n"},
        {"area, not a number", false, "x,3,1,2,", ""},
        {"mining, one ring with elevations", true, "1,2,1,10,20,2,30,40,500,100,,1,",
         "    1,10,20\n    2,30,40\n    500,100\n"},
        {"mining, two rings skip the trailer", true,
         "2,1,1,10,20,500,100,,1,1,9,30,40,400,50,,-1,",
         "    1,10,20\n    500,100\n    9,30,40\n    400,50\n"},
        {"mining, ring count 0", true, "0,1,1,10,20,", ""},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(c.mining ? overlap::Format_Mine_Coord(text) : overlap::Format_Area_Coord(text),
                  QString::fromLatin1(c.listing))
            << c.what;
    }
}

TEST(OverlapListings, RingCountOfAreaTexts) {
    // A ring counts only with at least three points and all three terminator values; a missing
    // final comma still counts.
    const std::pair<const char*, int> cases[] = {
        {"0,3,1,2,3,4,5,6,0,0,0,", 1},
        {"0,3,1,2,3,4,5,6,0,0,0,3,7,8,9,10,11,12,-1,0,0,", 2},
        {"0,3,1,2,3,4,5,6,0,0,0", 1}, // last value without its comma
        {"0,3,1,2,3,4,5,6,0,0", 0},   // a terminator value missing
        {"0,2,1,2,3,4,0,0,0,", 0},    // fewer than three points
        {"0,3,1,2,3,", 0},
        {"7", 0},
    };
    for (const auto& [text, rings] : cases)
        EXPECT_EQ(overlap::Count_Area_Rings(QString::fromLatin1(text)), rings) << text;
}

TEST(OverlapReportText, SavedAndPrintedForms) {
    const QString report = s("***执行区划区域重叠检查***  \n\n被检查区域：甲(1)  【拟设探矿权区】\n");
    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 4));
    // The box is printed to four decimals, each \n of the report becomes \r\n, and a blank line is
    // added at the end.
    EXPECT_EQ(overlap::Overlap_Report_Text(report, {114.25, 114.5, 25.125, 25.75}, when),
              s("重叠检查时间:2026/3/7  09:05:04\r\n"
                "重叠检查范围: 东经114.2500 至 114.5000\r\n"
                "              北纬25.1250 至 25.7500\r\n"
                "\r\n"
                "重叠检查结果:\r\n"
                "***执行区划区域重叠检查***  \r\n\r\n被检查区域：甲(1)  【拟设探矿权区】\r\n\r\n"));
    // Each line gets six leading spaces for printing.
    EXPECT_EQ(overlap::Overlap_Print_Text(s("甲\n乙")), s("      甲\n      乙"));
    // Circled numbers count from zero: 0 gives ① and 3 gives ④.
    EXPECT_EQ(overlap::Get_Circled_No(0) + overlap::Get_Circled_No(3), s("①④"));
}

} // namespace
