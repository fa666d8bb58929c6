// The release-plan summary: its sentences from a list of rights, and the
// file written from a plan database.
#include "reports/core/ReleasePlanSummary.h"

#include "common/TextUtil.h"
#include "tests/support/RightsFixture.h"

#include <QFile>
#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

using reports::ReleasePlanRight;

// Codes to names without the dictionary.
QString testNames(const QString& codes) {
    // Splits on the enumeration comma 、, names code 11034 石油天然气 and any other code c 矿c, then
    // joins the names with the same comma. For example, "11034、10101" becomes "石油天然气、矿10101". The
    // summary is given this function in place of a dictionary lookup.
    QStringList out;
    for (const QString& c : codes.split(QStringLiteral("、")))
        out << (c == QLatin1String("11034") ? QStringLiteral("石油天然气")
                                            : QStringLiteral("矿") + c);
    return out.join(QStringLiteral("、"));
}

// The text ends with a CR LF line and then a blank CR LF line. Splitting therefore leaves an empty
// element after the blank one, so seven lines give nine elements.
QStringList linesOf(const QString& text) {
    return text.split(QStringLiteral("\r\n"));
}

// year, funding, minerals, transfer, phase, hazard, area
ReleasePlanRight R(const char* year, const char* funding, const char* minerals,
                   const char* transfer, const char* phase, const char* hazard, const char* area) {
    // Brace initialisation fills the fields in declaration order, so the argument order in the
    // comment above must match the struct. Decoding from UTF-8 keeps the Chinese literals intact.
    return {QString::fromUtf8(year),     QString::fromUtf8(funding), QString::fromUtf8(minerals),
            QString::fromUtf8(transfer), QString::fromUtf8(phase),   QString::fromUtf8(hazard),
            QString::fromUtf8(area)};
}

// Even with no rights, every section is still written and each reads 无。. The count and the area
// read 0 rather than being left out.
TEST(ReleasePlanSummary, NoRightsGiveZeroTotalsAndNothingInEverySection) {
    const QString text = reports::releasePlanSummaryText(QStringLiteral("甲区"), {}, testNames);
    EXPECT_EQ(text, QStringLiteral("    甲区拟空白区新设探矿权0个,总面积0平方公里。其投放计划汇总信息如下：\r\n"
                                   "    【计划投放年度】  无。\r\n"
                                   "    【出资性质】  无。\r\n"
                                   "    【勘查主矿种】  无。\r\n"
                                   "    【拟出让方式】  无。\r\n"
                                   "    【拟设勘查阶段】  无。\r\n"
                                   "    【风险类别】  无。\r\n"
                                   "\r\n"));
}

// One line of the text (0 the opening line, 1 to 6 the sections) for a set of rights.
struct LineCase {
    // Also serves as the suffix of the generated test name, so it may hold only letters, digits
    // and underscores.
    const char* name;
    std::vector<ReleasePlanRight> rights;
    // Must stay below 9, since it indexes the nine-element split.
    int line;
    const char* expected;
};

class SummaryLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(SummaryLines, Read) {
    const LineCase& c = GetParam();
    const QStringList lines =
        linesOf(reports::releasePlanSummaryText(QStringLiteral("甲区"), c.rights, testNames));
    // Asserted before indexing, so a changed line count stops the test instead of reading past the
    // end of the list.
    ASSERT_EQ(lines.size(), 9) << "seven lines, the empty line, and the end";
    EXPECT_EQ(lines[c.line], QString::fromUtf8(c.expected));
}

// Worked numbers: areas 7 and 5.5 total 12.5, written as is in the opening line, while section
// areas take two decimals (3.00). Shares round to two decimals and drop trailing zeros, so 1 of 3
// reads 33.33% and 1 of 2 reads 50%. Only the 社会出资 share is bracketed. A lone value reads 均为. Year
// 2014 stays plain while 2015 and 2016 are bracketed. Counts are shared over the rights that have
// the value, areas over the whole total, so 4 of 10 reads 40% although the third right has no
// year.
const LineCase kLines[] = {
    {"TotalsShortAreaFormat",
     {R("2016", "", "", "", "", "", "7"), R("2016", "", "", "", "", "", "5.5")},
     0,
     "    甲区拟空白区新设探矿权2个,总面积12.5平方公里。其投放计划汇总信息如下："},
    {"AllInOneYear",
     {R("2016", "", "", "", "", "", "7"), R("2016", "", "", "", "", "", "3")},
     1,
     "    【计划投放年度】  均在2016年投放，涉及项目2个。"},
    {"YearsUpTo2014PlainAfterBracketed",
     {R("2014", "", "", "", "", "", "3"), R("2016", "", "", "", "", "", "7")},
     1,
     "    【计划投放年度】  分2年投放。2014年投放项目1个，占50%，面积3.00平方公里，占30%；"
     "【2016年】投放项目1个，占50%，面积7.00平方公里，占70%。"},
    // The right without a year counts in the total area but not in the year shares.
    {"RightWithoutYearOutOfCountShares",
     {R("", "", "", "", "", "", "2"), R("2015", "", "", "", "", "", "4"),
      R("2016", "", "", "", "", "", "4")},
     1,
     "    【计划投放年度】  分2年投放。【2015年】投放项目1个，占50%，面积4.00平方公里，占40%；"
     "【2016年】投放项目1个，占50%，面积4.00平方公里，占40%。"},
    {"OnlySocialFundingBracketed",
     {R("", "国家财政出资", "", "", "", "", "1"), R("", "社会出资", "", "", "", "", "2"),
      R("", "社会出资", "", "", "", "", "1")},
     2,
     "    【出资性质】  包含2类。国家财政出资项目1个，占总数33.33%，面积1.00平方公里，占25%；"
     "社会出资项目2个，占总数【66.67%】，面积3.00平方公里，占75%。"},
    {"OneFundingKind",
     {R("", "社会出资", "", "", "", "", "1")},
     2,
     "    【出资性质】  均为社会出资，涉及项目1个。"},
    // Code 0 and an empty code are no mineral.
    {"MineralsByNameCodeZeroIsNone",
     {R("", "", "11034", "", "", "", "1"), R("", "", "0", "", "", "", "1"),
      R("", "", "", "", "", "", "1"), R("", "", "10101", "", "", "", "1")},
     3,
     "    【勘查主矿种】  包含2个矿种。石油天然气项目1个，占总数50%，面积1.00平方公里，占25%；"
     "矿10101项目1个，占总数50%，面积1.00平方公里，占25%。"},
    {"OneMineral",
     {R("", "", "11034", "", "", "", "1"), R("", "", "11034", "", "", "", "1")},
     3,
     "    【勘查主矿种】  均为石油天然气，涉及项目2个。"},
    {"TransferInFirstOccurrenceOrder",
     {R("", "", "", "挂牌", "", "", "1"), R("", "", "", "招标", "", "", "1"),
      R("", "", "", "挂牌", "", "", "2")},
     4,
     "    【拟出让方式】  包含2类。挂牌项目2个，占总数66.67%，面积3.00平方公里，占75%；"
     "招标项目1个，占总数33.33%，面积1.00平方公里，占25%。"},
    {"PhaseOneValue",
     {R("", "", "", "", "普查", "", "1")},
     5,
     "    【拟设勘查阶段】  均为普查，涉及项目1个。"},
    // No area at all: nothing to share out, the shares read 0.
    {"HazardWithoutArea",
     {R("", "", "", "", "", "高风险", ""), R("", "", "", "", "", "低风险", "")},
     6,
     "    【风险类别】  包含2类。高风险项目1个，占总数50%，面积0.00平方公里，占0%；"
     "低风险项目1个，占总数50%，面积0.00平方公里，占0%。"},
};

// Names each instance after its case's name field instead of its index, so a failure names the
// case.
INSTANTIATE_TEST_SUITE_P(Cases, SummaryLines, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- database

struct SummaryDb : testsupport::RightsDb {
    // Each call takes the next QT_SEQUENCE from seq, so no two rows share one, and rows of one
    // ITEM_UID differ by mineNo. year is a QVariant so that a null year can be stored, and mineral
    // defaults to 11034.
    void addRight(const QString& zoning, const QString& uid, int mineNo, const QString& type,
                  const QVariant& year, const QString& funding, double area, int mineral = 11034) {
        conn().execute(QStringLiteral("insert into DB_PLAN_PERAMBULATE (ITEM_UID, FAQ_UID, "
                                      "QT_SEQUENCE, ID_MINE_NO, NA_SETTING_TYPE, QT_INPUT_YEAR, "
                                      "IN_CONTRIBUTION_KIND, QT_TOTAL_AREA, QT_PERAMBULATE_MINE) "
                                      "values (?,?,?,?,?,?,?,?,?)"),
                       {uid, zoning, ++seq, mineNo, type, year, funding, area, mineral});
    }
    // Returns the marker <missing> when the file cannot be opened, so a missing file never
    // compares equal to an empty one.
    QByteArray fileBytes(const QString& dir) {
        QFile f(dir + QStringLiteral("/Report_Tab6.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // gtest builds a fresh fixture for each test, so numbering starts again at 1 in every test.
    int seq = 0;
};

// Traced: A's second row (mineNo 2), D's other setting type and E's other zoning are dropped. What
// remains comes back by year: the null year first as an empty text, then 2014, then 2016, each
// with its area as text.
TEST_F(SummaryDb, ReadsMainRowsOfBlankAreaRightsOfTheZoningInYearOrder) {
    const QString blank = QStringLiteral("空白区新设");
    addRight(testsupport::kZoning, QStringLiteral("A"), 1, blank, 2016, QStringLiteral("社会出资"), 2);
    addRight(testsupport::kZoning, QStringLiteral("A"), 2, blank, 2016, QStringLiteral("社会出资"), 2);
    addRight(testsupport::kZoning, QStringLiteral("B"), 1, blank, 2014, QString(), 3);
    addRight(testsupport::kZoning, QStringLiteral("C"), 1, blank, QVariant(), QString(), 4);
    addRight(testsupport::kZoning, QStringLiteral("D"), 1, QStringLiteral("探矿权转采矿权"), 2015,
             QString(), 5);
    addRight(testsupport::kOther, QStringLiteral("E"), 1, blank, 2013, QString(), 6);
    const auto rights = reports::readReleasePlanRights(conn(), testsupport::kZoning);
    QStringList got;
    for (const auto& r : rights)
        got << r.year + u'/' + r.area;
    EXPECT_EQ(got, (QStringList{QStringLiteral("/4"), QStringLiteral("2014/3"),
                                QStringLiteral("2016/2")}));
}

// The key holds quotes and an OR clause. The read finds nothing only if the key is compared as a
// value and never becomes part of the statement text.
TEST_F(SummaryDb, KeyIsBoundNotPasted) {
    const QString odd = QStringLiteral("X' OR '1'='1");
    addRight(testsupport::kZoning, QStringLiteral("A"), 1, QStringLiteral("空白区新设"), 2016,
             QString(), 2);
    EXPECT_TRUE(reports::readReleasePlanRights(conn(), odd).empty());
}

// The file must equal the GBK bytes of the text built from the same read. GB18030 decodes GBK, and
// the final pattern fails on any LF that is not preceded by CR.
TEST_F(SummaryDb, WritesGbkWithCrLfIntoTheFolder) {
    addRight(testsupport::kZoning, QStringLiteral("A"), 1, QStringLiteral("空白区新设"), 2016,
             QStringLiteral("社会出资"), 2.5);
    QTemporaryDir dir;
    QString why;
    ASSERT_TRUE(reports::writeReleasePlanSummary(conn(), testsupport::kZoning,
                                                 QStringLiteral("示范区划"), dir.path(), &why))
        << why.toStdString();
    const QByteArray bytes = fileBytes(dir.path());
    EXPECT_EQ(bytes, *common::toGbk(reports::releasePlanSummaryText(
                         QStringLiteral("示范区划"), reports::readReleasePlanRights(
                                                         conn(), testsupport::kZoning))));
    auto decode = QStringDecoder("GB18030");
    const QString text = decode(bytes);
    EXPECT_TRUE(text.startsWith(QStringLiteral("    示范区划拟空白区新设探矿权1个,总面积2.5平方公里")));
    EXPECT_TRUE(text.contains(QStringLiteral("【勘查主矿种】  均为石油天然气，涉及项目1个。\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("。\r\n\r\n")));
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
}

// The table is dropped so that the read fails. The earlier content is then gone and the file is
// empty rather than missing, which fileBytes tells apart, while why carries the reason.
TEST_F(SummaryDb, AFailedReadLeavesTheFileEmpty) {
    QTemporaryDir dir;
    {
        QFile old(dir.path() + QStringLiteral("/Report_Tab6.txt"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an earlier summary");
    }
    conn().execute(QStringLiteral("drop table DB_PLAN_PERAMBULATE"));
    QString why;
    EXPECT_FALSE(reports::writeReleasePlanSummary(conn(), testsupport::kZoning,
                                                  QStringLiteral("示范区划"), dir.path(), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(fileBytes(dir.path()), QByteArray());
}

// Write_Release_Plan_Summary takes only the area name and writes into common::App().Program_Dir,
// so that directory is set before the call. The count of 1 in the output shows it read the right
// inserted under kZoning.
TEST_F(SummaryDb, CurrentZoningIntoTheProgramFolder) {
    QTemporaryDir dir;
    common::App().Program_Dir = dir.path();
    addRight(testsupport::kZoning, QStringLiteral("A"), 1, QStringLiteral("空白区新设"), 2016,
             QString(), 1);
    ASSERT_TRUE(reports::Write_Release_Plan_Summary(QStringLiteral("示范区划")));
    EXPECT_TRUE(fileBytes(dir.path()).startsWith(*common::toGbk(QStringLiteral("    示范区划拟空白区新设探矿权1个"))));
}

} // namespace
