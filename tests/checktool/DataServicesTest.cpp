// Start words, the settings file, the lookups of the data services and the
// record texts built from a record's codes.
#include "CheckFixture.h"

#include "checktool/data/CheckData.h"
#include "checktool/rules/RecordText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace checktool;

// The test texts are UTF-8 literals, read into QString here.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

TEST(StartWords, SplitAtTheFirstTwoBlanksOnly) {
    struct Case {
        const char* line;
        bool ok;
        const char* access;
        const char* version;
        const char* zoning;
    };
    // Only the first two single blanks split the line, and the rest stays whole, as '01 23' shows.
    // Outer blanks are dropped and a double blank yields an empty version. Tabs do not split, so a
    // line of fewer than three parts fails.
    const Case cases[] = {
        {"abc123 V3.1.0 0123ABCD", true, "abc123", "V3.1.0", "0123ABCD"},
        {"  abc123 V3.1.0 0123ABCD  ", true, "abc123", "V3.1.0", "0123ABCD"},
        {"abc123 V3.1.0 01 23", true, "abc123", "V3.1.0", "01 23"},
        {"abc123  0123ABCD", true, "abc123", "", "0123ABCD"},
        {"abc123 V3.1.0", false, "", "", ""},
        {"abc123", false, "", "", ""},
        {"abc123\tV3.1.0\t0123", false, "", "", ""},
    };
    for (const Case& c : cases) {
        const auto w = splitStartWords(s(c.line));
        ASSERT_EQ(w.has_value(), c.ok) << c.line;
        if (!c.ok)
            continue;
        EXPECT_EQ(w->access, s(c.access)) << c.line;
        EXPECT_EQ(w->version, s(c.version)) << c.line;
        EXPECT_EQ(w->zoning, s(c.zoning)) << c.line;
    }
}

TEST(SettingsFile, DsnIsReadAfterTheSectionLine) {
    struct Case {
        const char* text;
        const char* dsn; // nullptr: no database path
    };
    // The cases spell out the reading rules. Comment lines and a lower-case key are accepted. A
    // later DSN wins even under another section, and text after the first '=' keeps its blanks. A
    // blank before '=', a blank or key line before the section, a lower-case section name and an
    // empty value all give no path.
    const Case cases[] = {
        {"[Zenvora]\r\nDSN=/data/a.mdb\r\n", "/data/a.mdb"},
        {"'comment\r\n[Sorvane]\r\ndsn=/data/b.mdb\r\n", "/data/b.mdb"},
        {"[Zenvora]\r\nDSN=/x.mdb\r\n[Other]\r\nDSN=/y=z.mdb\r\n", "/y=z.mdb"},
        {"[Zenvora]\r\nDSN= /x.mdb\r\n", " /x.mdb"},
        {"[Zenvora]\r\nDSN =/x.mdb\r\n", nullptr},
        {"\r\n[Zenvora]\r\nDSN=/x.mdb\r\n", nullptr},
        {"DSN=/x.mdb\r\n[Zenvora]\r\nDSN=/y.mdb\r\n", nullptr},
        {"[zenvora]\r\nDSN=/x.mdb\r\n", nullptr},
        {"[Zenvora]\r\nDSN=\r\n", nullptr},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nrqszfa.ini"));
    for (const Case& c : cases) {
        QFile f(path);
        // Truncate lets each case overwrite the previous case's longer text.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text);
        f.close();
        const auto dsn = readIniDsn(path);
        if (!c.dsn)
            EXPECT_FALSE(dsn.has_value()) << c.text;
        else
            EXPECT_EQ(dsn.value_or(QStringLiteral("<none>")), s(c.dsn)) << c.text;
    }
    // A file that does not exist gives no value rather than an error.
    EXPECT_FALSE(readIniDsn(dir.filePath(QStringLiteral("missing.ini"))).has_value());

    // A relative path is taken from the settings file's folder.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[Zenvora]\r\nDSN=demo/plan.mdb\r\n");
    f.close();
    CheckData data(dir.path());
    // The expected path is the temporary folder joined with the relative DSN.
    ASSERT_TRUE(data.Read_Ini_DSN(path));
    EXPECT_EQ(data.DB_Path, QDir(dir.path()).filePath(QStringLiteral("demo/plan.mdb")));
}

TEST(Lookups, ChoiceListsMineralsRegionsAndUnits) {
    checktest::CheckFixture fx;
    ASSERT_TRUE(fx.ok());
    const CheckData& d = fx.data();
    // The row that heads a list is no valid value; names compare exactly.
    EXPECT_TRUE(d.Check_Code_Valid(1, 2, s("普查")));
    EXPECT_FALSE(d.Check_Code_Valid(1, 2, s("NA_PERAMBULATE_PHASE")));
    EXPECT_FALSE(d.Check_Code_Valid(1, 2, s("普查 ")));
    EXPECT_FALSE(d.Check_Code_Valid(1, 2, s("低风险")));
    EXPECT_TRUE(d.Check_Code_Valid(2, 0, s("32014")));
    // A 、-joined pair of codes is expected to pass.
    EXPECT_TRUE(d.Check_Code_Valid(2, 0, s("32014、99999")));
    EXPECT_FALSE(d.Check_Code_Valid(2, 0, s("")));
    EXPECT_TRUE(d.Check_Code_Valid(3, 0, s("360700")));
    EXPECT_FALSE(d.Check_Code_Valid(3, 0, s("36070")));
    // The same region code fails when looked up in another list.
    EXPECT_FALSE(d.Check_Code_Valid(4, 0, s("360700")));
    EXPECT_EQ(d.Check_Dict_Code(s("12001")), 1);
    EXPECT_EQ(d.Check_Dict_Code(s("11001")), 2);
    EXPECT_EQ(d.Check_Dict_Code(s("32014")), 3);
    EXPECT_EQ(d.Check_Dict_Code(s("11034")), 0);
    EXPECT_TRUE(d.Get_Ref_Area_ZB(s("整装勘查区"), s("1")).startsWith(s("1,4,117.2400")));
    EXPECT_TRUE(d.Get_Ref_Area_ZB(s("国家规划矿区"), s("1")).startsWith(s("1,4,114.4200")));
    // A name containing quote characters matches no row and returns empty text.
    EXPECT_TRUE(d.Get_Ref_Area_ZB(s("国家规划矿区"), s("1' or '1'='1")).isEmpty());
    // An empty second argument also returns empty text.
    EXPECT_TRUE(d.Get_Ref_Area_ZB(s("国家规划矿区"), QString()).isEmpty());
}

// A small description table shows the text rules without the installed one.
CheckData descTable() {
    CheckData d(QString{});
    // The first column is the code, the second the field name and the fifth the description. By
    // the expected counts, 错误 counts as an error, 警告 as a warning, and 提示 as neither.
    d.Error_Desc_Table = {{"1001", "F1", "附表1", "错误", "名称为空"},
                          {"1002", "F2", "附表1", "警告", "类别为空"},
                          {"1003", "F2", "附表1", "错误", "类别不对"},
                          {"1009", "区域坐标", "附表1", "错误", "东经起不符"},
                          {"1010", "F1", "附表1", "提示", "另一条"},
                          {"1011", "", "附表1", "错误", "无字段"}};
    return d;
}

TEST(RecordText, RunsOfFieldNamesPerGroup) {
    struct Case {
        QStringList codes;
        int errors, warnings;
        const char* fieldCodes;
        const char* spatialCodes;
        const char* fieldDescs;
    };
    // Adjacent codes of the same field share one run, F2[1002][1003], and a field that returns
    // after another starts a new run. 1009 lands in the second group and does not break F2's run.
    // 4999, absent from the table, is neither counted nor printed, and an empty field name leaves
    // just the bracket.
    const Case cases[] = {
        {{}, 0, 0, "", "", ""},
        {{"1001", "1002", "1003"},
         2,
         1,
         "F1[1001]、F2[1002][1003]",
         "",
         "F1[名称为空]、F2[类别为空][类别不对]"},
        {{"1002", "1009", "1003"},
         2,
         1,
         "F2[1002][1003]",
         "区域坐标[1009]",
         "F2[类别为空][类别不对]"},
        {{"1001", "1002", "1001"},
         2,
         1,
         "F1[1001]、F2[1002]、F1[1001]",
         "",
         "F1[名称为空]、F2[类别为空]、F1[名称为空]"},
        {{"1010", "4999"}, 0, 0, "F1[1010]", "", "F1[另一条]"},
        {{"1011"}, 1, 0, "[1011]", "", "[无字段]"},
    };
    const CheckData d = descTable();
    for (const Case& c : cases) {
        ErrList e;
        e.codes = c.codes;
        const RecordText t = buildRecordText(d, e);
        EXPECT_EQ(t.errors, c.errors) << c.codes.join(',').toStdString();
        EXPECT_EQ(t.warnings, c.warnings);
        EXPECT_EQ(t.codes[0], s(c.fieldCodes));
        EXPECT_EQ(t.codes[1], s(c.spatialCodes));
        EXPECT_EQ(t.descs[0], s(c.fieldDescs));
    }
}

TEST(RecordText, CountsGoBeyondSixteenBits) {
    const CheckData d = descTable();
    ErrList e;
    // 40000 exceeds 32767, the largest signed 16-bit value, both in the tally and in the ColErrors
    // cell.
    for (int i = 0; i < 40000; ++i)
        e.add(1001);
    const RecordText t = buildRecordText(d, e);
    EXPECT_EQ(t.errors, 40000);
    ResultTable table;
    table.appendRow();
    putRecordText(table, 1, t);
    EXPECT_EQ(table.cell(1, ColErrors), QStringLiteral("40000"));
}

TEST(Lookups, FirstDescriptionOfACodeWins) {
    checktest::CheckFixture fx;
    ASSERT_TRUE(fx.ok());
    const CheckData& d = fx.data();
    // Find_Err_Desc returns an index into Error_Desc_Table, or -1 for no match, so 4025 must be
    // listed.
    ASSERT_GE(d.Find_Err_Desc(QStringLiteral("4025")), 0);
    EXPECT_TRUE(d.Error_Desc_Table[d.Find_Err_Desc(QStringLiteral("4025"))].desc.contains(
        s("与其他区域重叠")));
    EXPECT_EQ(d.Find_Err_Desc(QStringLiteral("1008")), -1);
    // Code lookup compares the whole text, so a short code such as 100 finds nothing.
    EXPECT_EQ(d.Find_Err_Desc(QStringLiteral("100")), -1);
}

} // namespace
