// A record of one very long ring: checked in reasonable time with the same
// findings, and a stop asked for while it is being checked ends the run
// inside it.
#include "checktool/rules/FieldChecks.h"
#include "checktool/ui/CheckWindow.h"
#include "checktool/ui/CheckWindowLogic.h"
#include "checktool/ui/SpatialAdapter.h"
#include "platform/ui/MessageBox.h"
#include "tests/checktool/CheckFixture.h"

#include <QAction>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace checktool;
namespace ui = platform::ui;

QString s(const char* t) {
    return QString::fromUtf8(t);
}

// Packed degrees of a whole number of arc seconds.
QString packed(int seconds) {
    return QStringLiteral("%1.%2%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// A diamond with stepped sides of one arc second, 8 * steps points, around
// 115°12' E 25°54' N (the fixture's zoning lies inside it). With crossing,
// one step near the end juts back across the side before it.
QString steppedDiamond(int steps, bool crossing = false) {
    const int cx = 115 * 3600 + 12 * 60, cy = 25 * 3600 + 54 * 60;
    std::vector<std::pair<int, int>> pts;
    int x = cx - steps, y = cy;
    const int dirs[4][2][2] = {
        {{0, 1}, {1, 0}}, {{1, 0}, {0, -1}}, {{0, -1}, {-1, 0}}, {{-1, 0}, {0, 1}}};
    for (const auto& side : dirs)
        for (int i = 0; i < steps; ++i)
            for (const auto& d : side) {
                pts.emplace_back(x, y);
                x += d[0];
                y += d[1];
            }
    if (crossing)
        pts[pts.size() - 3].second += 5;
    QString t = QStringLiteral("1,%1,").arg(pts.size());
    for (const auto& [px, py] : pts)
        t += packed(px) + u',' + packed(py) + u',';
    return t + QStringLiteral("0,0,0,");
}

const QString kLongUid = QStringLiteral("00000000000000000000000000000B01");

// A planned exploration right in blank ground with the diamond and its box.
checktest::Row longRight(const QString& uid, bool crossing = false) {
    checktest::Row r = checktest::cleanRight(3, uid);
    const int steps = 5000;
    r["NA_AREA_COORDINATE"] = steppedDiamond(steps, crossing);
    r["NA_SETTING_TYPE"] = s("空白区新设");
    const double cx = 115.2, cy = 25.9, half = steps / 3600.0;
    r["QT_LONGEAST_START"] = cx - half;
    r["QT_LONGEAST_END"] = cx + half;
    r["QT_LATNORTH_START"] = cy - half;
    r["QT_LATNORTH_END"] = cy + half;
    return r;
}

class LongRecord : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(f.ok());
        f.insert(QStringLiteral("DB_FORMULA_AREA_MESS"), checktest::cleanZoning());
        f.insertRight(3,
                      checktest::cleanRight(3, QStringLiteral("00000000000000000000000000000A01")));
        f.insertRight(3, longRight(kLongUid));
        f.insertRight(4,
                      checktest::cleanRight(4, QStringLiteral("00000000000000000000000000000A02")));
    }
    checktest::CheckFixture f;
};

// The stop comes while the long record is being checked (as a click on
// 停止 would): it is asked for at its record() call.
class StopInsideLongRecord : public ProgressSink {
public:
    void begin(int) override {}
    void step() override {}
    void end() override {}
    void record(const QString& what) override {
        inLong = what.contains(s("测试项目B01"));
        stop = stop || inLong;
    }
    bool stopRequested() const override { return stop; }
    bool interrupted() override {
        asked += inLong;
        return stopRequested();
    }
    bool inLong = false;
    bool stop = false;
    int asked = 0; // questions asked inside the long record
};

int rowOf(const ResultTable& t, const QString& key) {
    for (int r = 1; r < t.rowCount(); ++r)
        if (t.cell(r, ColKey) == key)
            return r;
    return -1;
}

TEST_F(LongRecord, StopInsideTheRecordEndsTheRun) {
    SpatialAdapter spatial(f.conn(), checktest::kZoning);
    CheckWindowLogic logic(f.data(), f.ctx(), &spatial);
    logic.load();
    StopInsideLongRecord progress;
    EXPECT_FALSE(logic.runAllChecks(&progress));
    EXPECT_GT(progress.asked, 0);
    // The records before it have their results, the long one has none.
    const ResultTable& planned = logic.table(3);
    const int row = rowOf(planned, kLongUid);
    ASSERT_GT(row, 0);
    EXPECT_TRUE(planned.cell(row, ColErrors).isEmpty());
    EXPECT_FALSE(logic.table(0).cell(1, ColErrors).isEmpty());
    EXPECT_TRUE(logic.table(4).cell(1, ColErrors).isEmpty());
}

TEST_F(LongRecord, ItsFindingsAreThoseOfItsShape) {
    f.insertRight(3, longRight(QStringLiteral("00000000000000000000000000000B02"), true));
    SpatialAdapter spatial(f.conn(), checktest::kZoning);
    f.ctx().Zoning_Coord_Text = checktest::cleanZoning()["NA_AREA_COORDINATE"].toString();
    // Both overlap the small planned rights inside them; the second also
    // crosses itself.
    EXPECT_EQ(f.codes(3, kLongUid, &spatial), QStringList{QStringLiteral("4025")});
    EXPECT_EQ(f.codes(3, QStringLiteral("00000000000000000000000000000B02"), &spatial),
              (QStringList{QStringLiteral("4023"), QStringLiteral("4025")}));
}

} // namespace
