// The completeness check: its findings on a zoning with each kind of gap,
// the date bounds, the release-plan fields, the warnings that never block
// the export and the reserve tests by the units of the mineral; the report
// file and the export button of the dialog's logic.
#include "reports/submit/DbExportLogic.h"
#include "reports/submit/SubmitCheckLogic.h"

#include "common/AppState.h"
#include "common/TextUtil.h"
#include "tests/reports_submit/SubmitSupport.h"
#include "tests/support/BoxScript.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace submittest;
using reports::CheckOutcome;
using reports::SubmitCheck;

namespace {

const QString kZone = QStringLiteral("ZONE0000000000000000000000000001");

QString s(const char* t) {
    return QString::fromUtf8(t);
}

struct Check : ::testing::Test {
    QTemporaryDir dir;
    platform::db::ConnectionPtr work, dict;
    QString areaType = s("整装勘查区");
    testsupport::BoxScript script;
    int seq = 0;

    void SetUp() override {
        const QString path = dir.filePath(QStringLiteral("work.mdb"));
        ASSERT_TRUE(copyFile(programFile(QStringLiteral("data.sys")), path));
        work = openDb(path);
        dict = platform::db::Connection::create();
        dict->openFile(programFile(QStringLiteral("dict.sys")), QString(), true);
    }
    void TearDown() override { script.verify(); }

    // The zoning row, complete unless a field is given.
    void zoning(const QVariantMap& change = {}) {
        QVariantMap v{{"FAQ_UID", kZone},
                      {"QT_SEQUENCE", 1},
                      {"NA_AREA_NAME", s("测试区划")},
                      {"NA_MAIN_MINE", s("32014")},
                      {"NA_AREA_COORDINATE", s("1,4,")},
                      {"QT_TOTAL_AREA", 12.5},
                      {"NA_AREA_TYPE", areaType},
                      {"DQ_UID", s("12")},
                      {"NA_CP_GOV_CODE", s("360000")},
                      {"DT_APPROVE_DATE", QDate(2015, 3, 1)}};
        insert(QStringLiteral("DB_FORMULA_AREA_MESS"), v, change);
    }
    void insert(const QString& table, QVariantMap v, const QVariantMap& change) {
        for (auto it = change.begin(); it != change.end(); ++it)
            v[it.key()] = it.value();
        QStringList cols, marks;
        QVariantList values;
        for (auto it = v.begin(); it != v.end(); ++it) {
            cols << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        work->execute(QStringLiteral("insert into %1 (%2) values (%3)")
                          .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                      values);
    }
    // A complete right of the table (main row), changed where given.
    void right(const QString& table, const QString& key, const QVariantMap& change = {}) {
        QVariantMap v{{"ITEM_UID", key},
                      {"FAQ_UID", kZone},
                      {"QT_SEQUENCE", ++seq},
                      {"ID_MINE_NO", 1},
                      {"NA_MAP_NO", s("J50E001001")},
                      {"NA_AREA_COORDINATE", s("1,4,")}};
        const bool mining = table.endsWith(QLatin1String("MINING"));
        const bool setted = table.contains(QLatin1String("SETTED"));
        v[mining ? "NA_MINE_NAME" : "NA_ITEM_NAME"] = key;
        v[mining ? "QT_MAIN_MINE" : "QT_PERAMBULATE_MINE"] = 99999; // no reserve units
        v[mining ? "QT_DIGINGS_AREA" : "QT_TOTAL_AREA"] = 1.5;
        if (setted) {
            v["ID_LICENCEID"] = s("C3600002010011120001234");
            v["NA_APPLY_PERSON"] = s("某公司");
            v["NA_GOV_CODE"] = s("360000");
            v["DT_USEFULLIFE_START"] = QDate(2012, 1, 1);
            v["DT_USEFULLIFE_END"] = QDate(2020, 1, 1);
        }
        if (!mining)
            v["NA_PERAMBULATE_PHASE"] = s("普查");
        if (table == QLatin1String("DB_SETTED_MINING")) {
            v["QT_SERVICE_YEAR"] = 10;
            v["QT_DESIGN_SCOPE"] = 5;
            v["NA_SCOPE_UNIT"] = s("万吨/年");
            v["QT_FACT_SCOPE"] = 4;
        }
        if (table == QLatin1String("DB_PLAN_PERAMBULATE")) {
            v["NA_PERAMBULATE_GRADE"] = s("普查");
            v["NA_HAZARD_TYPE"] = s("低风险");
            v["NA_SETTING_TYPE"] = s("已设探矿权保留");
        }
        if (table == QLatin1String("DB_PLAN_MINING"))
            v["NA_SETTING_TYPE"] = s("已设采矿权保留");
        insert(table, v, change);
    }
    CheckOutcome run() {
        SubmitCheck check(*work, dict.get(), kZone, areaType,
                          QString::fromLatin1(common::kControlMineCodes));
        const auto out = check.run();
        EXPECT_TRUE(out.has_value());
        return out.value_or(CheckOutcome{});
    }
};

} // namespace

TEST_F(Check, CompleteDataFindNothingAndAllowTheExport) {
    zoning();
    for (const char* t :
         {"DB_SETTED_PERAMBULATE", "DB_SETTED_MINING", "DB_PLAN_PERAMBULATE", "DB_PLAN_MINING"})
        right(QString::fromLatin1(t), QStringLiteral("R_%1").arg(QString::fromLatin1(t)));
    const CheckOutcome out = run();
    EXPECT_TRUE(out.mainClean);
    EXPECT_EQ(out.report, QString());
}

// Each kind of gap once, in a zoning of kind 整装勘查区: the main section
// with a block per attached table, then the reserves; the warnings are left
// out while the main part has findings.
TEST_F(Check, EachKindOfGapInTheReport) {
    zoning(
        {{"DQ_UID", QVariant()}, {"DT_APPROVE_DATE", QDate(2009, 12, 31)}, {"QT_TOTAL_AREA", 0}});
    right(QStringLiteral("DB_SETTED_PERAMBULATE"), s("探一"),
          {{"NA_APPLY_PERSON", s("")}, {"DT_USEFULLIFE_END", QDate(2012, 1, 1)}});
    right(QStringLiteral("DB_SETTED_PERAMBULATE"), s(""),
          {{"NA_ITEM_NAME", s("")}, {"DT_USEFULLIFE_START", QVariant()}});
    right(QStringLiteral("DB_SETTED_MINING"), s("采一"),
          {{"QT_DESIGN_SCOPE", QVariant()},
           {"QT_FACT_SCOPE", 0},
           {"QT_MAIN_MINE", 32014},
           {"NA_RESOURCE_RESERVES1", -5},
           {"NA_RESERVES_UNIT1", s("吨(WO3)")},
           {"NA_RESOURCE_RESERVES2", 3},
           {"NA_RESERVES_UNIT2", s("万吨")}});
    insert(QStringLiteral("DB_SETTED_MINING"),
           {{"ITEM_UID", s("采一")},
            {"FAQ_UID", kZone},
            {"QT_SEQUENCE", seq},
            {"ID_MINE_NO", 2},
            {"QT_MAIN_MINE", 11001}},
           {});
    right(QStringLiteral("DB_PLAN_PERAMBULATE"), s("拟探一"),
          {{"NA_HAZARD_TYPE", QVariant()}, {"NA_SETTING_TYPE", s("空白区新设")}});
    right(QStringLiteral("DB_PLAN_MINING"), s("拟采一"),
          {{"NA_SETTING_TYPE", s("探矿权转采矿权")},
           {"QT_MAIN_MINE", 32014},
           {"NA_MAP_NO", QVariant()}});
    work->execute(QStringLiteral("update DB_SETTED_MINING set DT_USEFULLIFE_START='不是日期' "
                                 "where ITEM_UID=?"),
                  {s("采一")});

    const CheckOutcome out = run();
    EXPECT_FALSE(out.mainClean);
    const QString t20(20, QLatin1Char(' '));
    const QString want =
        t20 +
        s("----------数据检查结果----------\r\n"
          "\r\n【附表1 区划基本情况表】检查...\r\n"
          "测试区划\r\n    重要数据未填写：[总面积]、[大区]\r\n"
          "测试区划\r\n    数值不合理：[批准时间]不合理\r\n"
          "\r\n【附表2 已设探矿权项目基本情况表】检查...\r\n"
          "探一\r\n    重要数据未填写：[申请人]\r\n"
          "探一\r\n    数值不合理：[有效期起、止]不合理\r\n"
          "\r\n    重要数据未填写：[项目名称]、[有效期起]\r\n"
          "\r\n【附表3 已设采矿权项目基本情况表】检查...\r\n"
          "采一\r\n    重要数据未填写：[开采设计规模]\r\n"
          "采一\r\n    数值不合理：[有效期起]非日期型\r\n"
          "\r\n【附表4 拟设探矿权项目基本情况表】检查...\r\n"
          "拟探一\r\n    重要数据未填写：[风险类别]、[计划投放年度]、[拟出让方式]、[出资类型]\r\n"
          "\r\n【附表5 拟设采矿权项目基本情况表】检查...\r\n"
          "拟采一\r\n    重要数据未填写：[图面号]\r\n") +
        s("\r\n") + t20 +
        s("----------资源储量数据检查结果----------\r\n"
          "\r\n【附表3 已设采矿权项目基本情况表】资源储量检查...\r\n"
          "采一\r\n    储量数值不合理：[金属量]\r\n"
          "\r\n    储量数据未填写：[矿石量]、[矿石量单位]\r\n"
          "\r\n【附表5 拟设采矿权项目基本情况表】资源储量检查...\r\n"
          "拟采一\r\n    储量数据未填写：[金属量]、[金属量单位]、[矿石量]、[矿石量单位]\r\n");
    EXPECT_EQ(out.report.toStdString(), want.toStdString());
}

// Warnings alone do not block: capacity and controlled minerals, with the
// planned mining right of kind 已设采矿权保留 left alone.
TEST_F(Check, WarningsAloneAllowTheExport) {
    zoning();
    right(QStringLiteral("DB_SETTED_MINING"), s("采一"), {{"QT_FACT_SCOPE", QVariant()}});
    const QVariantMap reserves{{"NA_RESOURCE_RESERVES1", 1},
                               {"NA_RESERVES_UNIT1", s("吨")},
                               {"NA_RESOURCE_RESERVES2", 2},
                               {"NA_RESERVES_UNIT2", s("万吨")}};
    QVariantMap first = reserves, second = reserves;
    first.insert({{"NA_SETTING_TYPE", s("空白区新设")}, {"QT_MAIN_MINE", 52501}});
    second.insert({{"QT_MAIN_MINE", 52501}});
    right(QStringLiteral("DB_PLAN_MINING"), s("拟采一"), first);
    right(QStringLiteral("DB_PLAN_MINING"), s("拟采二"), second);
    const CheckOutcome out = run();
    EXPECT_TRUE(out.mainClean);
    const QString t20(20, QLatin1Char(' '));
    EXPECT_EQ(
        out.report,
        t20 +
            s("----------产能、控制矿种数据检查结果----------\r\n"
              "\r\n【附表3 已设采矿权项目基本情况表】产能检查...\r\n"
              "采一\r\n    重要数据未填写（警告）：[实际产能]\r\n"
              "\r\n【附表5 拟设采矿权项目基本情况表】控制矿种检查...\r\n"
              "拟采一\r\n    数值不合理（警告）：新设采矿权开采主矿种不应为开采总量控制矿种\r\n"));
}

// The approval date's bounds, and the release-plan fields only in a
// zoning of kind 整装勘查区.
TEST_F(Check, DateBoundsAndReleasePlanFields) {
    const QDate tomorrow = QDate::currentDate().addDays(1);
    struct Case {
        QVariant date;
        const char* finding;
    } cases[] = {{QDate(2009, 12, 31), "[批准时间]不合理"},
                 {QDate(2010, 1, 1), ""},
                 {tomorrow, "[批准时间]不合理"},
                 {QVariant(), ""}};
    for (const Case& c : cases) {
        work->execute(QStringLiteral("delete from DB_FORMULA_AREA_MESS"));
        zoning({{"DT_APPROVE_DATE", c.date}});
        const QString report = run().report;
        if (*c.finding)
            EXPECT_TRUE(report.contains(s(c.finding))) << c.date.toString().toStdString();
        else
            EXPECT_EQ(report, QString()) << c.date.toString().toStdString();
    }
    work->execute(QStringLiteral("update DB_FORMULA_AREA_MESS set DT_APPROVE_DATE='某日'"));
    EXPECT_TRUE(run().report.contains(s("[批准时间]非日期型")));

    work->execute(QStringLiteral("delete from DB_FORMULA_AREA_MESS"));
    areaType = s("一般矿区（勘查区）");
    zoning({{"DQ_UID", QVariant()}});
    right(QStringLiteral("DB_PLAN_PERAMBULATE"), s("拟探一"),
          {{"NA_SETTING_TYPE", s("空白区新设")}});
    const CheckOutcome out = run();
    EXPECT_TRUE(out.mainClean) << out.report.toStdString(); // no [大区], no release fields
}

// The reserve tests follow the units the dictionary gives the mineral:
// metal units, ore units, none (only negative quantities count).
TEST_F(Check, ReserveTestsFollowTheMineralsUnits) {
    SubmitCheck check(*work, dict.get(), kZone, areaType, QString());
    EXPECT_EQ(check.Get_Reserve_Flags(QStringLiteral("32014")), QStringLiteral("11"));
    EXPECT_EQ(check.Get_Reserve_Flags(QStringLiteral("11001")), QStringLiteral("01"));
    EXPECT_EQ(check.Get_Reserve_Flags(QStringLiteral("12001")), QStringLiteral("10"));
    EXPECT_EQ(check.Get_Reserve_Flags(QStringLiteral("99999")), QString());
    EXPECT_EQ(check.Get_Reserve_Flags(QStringLiteral("1 or 1=1")), QString());

    zoning();
    right(QStringLiteral("DB_SETTED_PERAMBULATE"), s("探一"),
          {{"QT_PERAMBULATE_MINE", 12001}, {"NA_RESOURCE_RESERVES2", -1}});
    const QString report = run().report;
    EXPECT_TRUE(report.contains(s("探一\r\n    储量数据未填写：[金属量]、[金属量单位]\r\n"
                                  "探一\r\n    储量数值不合理：[矿石量]\r\n")))
        << report.toStdString();
}

// The dialog's logic: a new path needs a check; a clean check enables the
// export; the report file is written in GBK with CR LF and shown; a failing
// check keeps the button as it was.
TEST_F(Check, TheDialogsCheckWritesTheReportAndEnablesTheExport) {
    zoning({{"QT_TOTAL_AREA", 0}});
    reports::ExportInputs in;
    in.work = work.get();
    in.dict = dict.get();
    in.programDir = dir.path();
    in.faqUid = kZone;
    in.areaName = s("测试区划");
    in.areaType = areaType;
    in.controlCodes = QString::fromLatin1(common::kControlMineCodes);
    reports::DbExportLogic logic(in);
    QStringList shown;
    EXPECT_EQ(logic.hint(),
              s("请先指定数据库导出文件路径，然后将当前区划【测试区划】所属数据导出。"));
    EXPECT_FALSE(logic.checkEnabled());
    logic.pathChosen(dir.filePath(QStringLiteral("out.mdb")));
    EXPECT_TRUE(logic.checkEnabled());
    EXPECT_FALSE(logic.exportEnabled());

    shown << logic.Check_Submit_Data();
    EXPECT_FALSE(logic.exportEnabled());
    ASSERT_EQ(shown, QStringList{logic.reportPath()});
    QFile f(logic.reportPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    const QString t20(20, QLatin1Char(' '));
    EXPECT_EQ(bytes, *common::toGbk(t20 + s("----------数据检查结果----------\r\n\r\n"
                                            "【附表1 区划基本情况表】检查...\r\n"
                                            "测试区划\r\n    重要数据未填写：[总面积]\r\n\r\n")));

    // Mended: the report empties, nothing is shown, the export opens.
    work->execute(QStringLiteral("update DB_FORMULA_AREA_MESS set QT_TOTAL_AREA=3"));
    EXPECT_EQ(logic.Check_Submit_Data(), QString());
    EXPECT_TRUE(logic.exportEnabled());
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(QFileInfo(logic.reportPath()).size(), 0);

    // A new path disables the export again until the next check.
    logic.pathChosen(dir.filePath(QStringLiteral("other.mdb")));
    EXPECT_FALSE(logic.exportEnabled());
    // A check that fails shows the error box and leaves the button as it was.
    changeColumn(*work, QStringLiteral("DB_PLAN_MINING"), QStringLiteral("NA_SETTING_TYPE"));
    script.expect(QStringLiteral("Error # "));
    logic.Check_Submit_Data();
    EXPECT_FALSE(logic.exportEnabled());
}

// The five validity tests of an existing right, in their order: the
// comparison only between two dates, the end's own tests after the start's.
TEST_F(Check, ValidityPeriodCases) {
    zoning();
    struct Case {
        QVariant start, end;
        const char* missing;
        const char* unreasonable;
    } cases[] = {
        {QDate(2012, 1, 1), QDate(2012, 1, 1), "", "[有效期起、止]不合理"},
        {QDate(2013, 1, 1), QDate(2012, 1, 1), "", "[有效期起、止]不合理"},
        {QVariant(), s("某日"), "[有效期起]", "[有效期止]非日期型"},
        {QDate(2012, 1, 1), s("某日"), "", "[有效期止]非日期型"},
        {s("某日"), QVariant(), "[有效期止]", "[有效期起]非日期型"},
        {QDate(2012, 1, 1), QDate(2012, 1, 2), "", ""},
    };
    for (const Case& c : cases) {
        work->execute(QStringLiteral("delete from DB_SETTED_MINING"));
        right(QStringLiteral("DB_SETTED_MINING"), s("采一"));
        // Texts that read as no date are stored as they are, as older data has them.
        work->execute(QStringLiteral("update DB_SETTED_MINING set DT_USEFULLIFE_START=?, "
                                     "DT_USEFULLIFE_END=?"),
                      {c.start, c.end});
        QString want;
        if (*c.missing)
            want += s("采一\r\n    重要数据未填写：") + s(c.missing) + s("\r\n");
        if (*c.unreasonable)
            want += s("采一\r\n    数值不合理：") + s(c.unreasonable) + s("\r\n");
        const QString report = run().report;
        if (want.isEmpty())
            EXPECT_EQ(report, QString()) << c.start.toString().toStdString();
        else
            EXPECT_TRUE(report.contains(s("检查...\r\n") + want)) << report.toStdString();
    }
}
