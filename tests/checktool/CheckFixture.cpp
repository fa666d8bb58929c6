/*
 * Builds the test data for the check tool: a plan database from PlanFixture, a CheckData loaded
 * from the program folder, and a CheckContext set to the one zoning kZoning. cleanZoning and
 * cleanRight produce rows that tests write with insert or insertRight. codes then runs FieldChecks
 * on one stored record and returns the codes it reports. Tests must check ok() before calling
 * data(), since m_data exists only when the plan database opened.
 */
#include "CheckFixture.h"

#include "checktool/rules/FieldChecks.h"
#include "checktool/rules/ResultTable.h"
#include "tests/support/TestSupport.h"

#include <QDate>
#include <QStringList>

namespace checktest {

using namespace checktool;

Row cleanZoning() {
    return {{"FAQ_UID", kZoning},
            {"QT_SEQUENCE", 1},
            {"NA_AREA_NAME", QStringLiteral("测试区划")},
            {"QT_TOTAL_AREA", 12.5},
            {"NA_AREA_TYPE", QStringLiteral("省级重点矿区（勘查区）")},
            {"DT_APPROVE_DATE", QStringLiteral("2013-09-10")},
            {"NA_APPROVE_NUMBER", QStringLiteral("赣国土资字〔2013〕88号")},
            {"NA_MAIN_MINE", QStringLiteral("32014")},
            {"NA_OTHER_MINE", QStringLiteral("32015、12001")},
            {"NA_CP_GOV_CODE", QStringLiteral("360700")},
            {"NA_CP_GOV_NAME", QStringLiteral("江西省赣州市")},
            {"NA_AP_GOV_CODE", QStringLiteral("360000")},
            {"NA_AP_GOV_NAME", QStringLiteral("江西省")},
            {"NA_AREA_COORDINATE", QStringLiteral("1,4,115.0300,26.0000,115.1800,26.0000,"
                                                  "115.1800,25.4800,115.0300,25.4800,0,0,0,")}};
}

Row cleanRight(int table, const QString& uid) {
    Row r{{"ITEM_UID", uid},
          {"FAQ_UID", kZoning},
          {"QT_SEQUENCE", 1},
          {"ID_MINE_NO", 1},
          {"NA_MAP_NO", QStringLiteral("G50E001001")},
          {"NA_AREA_COORDINATE", QStringLiteral("1,4,115.0400,25.5900,115.0500,25.5900,"
                                                "115.0500,25.5800,115.0400,25.5800,0,0,0,")}};
    // Tables 1 and 3 take the exploration column names for the mineral and item name, and tables 2
    // and 4 the mining ones. Any other number gets the mining names and no per-table fields.
    const bool exploration = table == 1 || table == 3;
    r[exploration ? "QT_PERAMBULATE_MINE" : "QT_MAIN_MINE"] = QStringLiteral("32014");
    // The last three characters of the uid keep the names apart, so a uid ending 0001 yields the
    // name 测试项目001.
    r[exploration ? "NA_ITEM_NAME" : "NA_MINE_NAME"] = QStringLiteral("测试项目") + uid.right(3);
    // Table 3 is the only one without the two reserve and unit pairs.
    if (table != 3) {
        r["NA_RESOURCE_RESERVES1"] = QStringLiteral("100");
        r["NA_RESERVES_UNIT1"] = QStringLiteral("吨");
        r["NA_RESOURCE_RESERVES2"] = QStringLiteral("10");
        r["NA_RESERVES_UNIT2"] = QStringLiteral("万吨");
    }
    switch (table) {
    case 1:
        r["ID_LICENCEID"] = QStringLiteral("T360000000001");
        r["NA_APPLY_PERSON"] = QStringLiteral("江西省地质调查院");
        r["QT_TOTAL_AREA"] = 3.5;
        r["NA_PERAMBULATE_PHASE"] = QStringLiteral("普查");
        r["DT_USEFULLIFE_START"] = QStringLiteral("2012-01-01");
        r["DT_USEFULLIFE_END"] = QStringLiteral("2015-01-01");
        r["NA_GOV_CODE"] = QStringLiteral("360000");
        r["NA_GOV_NAME"] = QStringLiteral("江西省国土资源厅");
        break;
    case 2:
        r["ID_LICENCEID"] = QStringLiteral("C3600002011011200012345");
        r["NA_APPLY_PERSON"] = QStringLiteral("某矿业公司");
        r["NA_MINE_TYPE"] = QStringLiteral("主要矿产");
        r["QT_DIGINGS_AREA"] = 1.2;
        r["QT_SERVICE_YEAR"] = 10;
        r["QT_DESIGN_SCOPE"] = 5;
        r["NA_SCOPE_UNIT"] = QStringLiteral("万吨/年");
        r["QT_FACT_SCOPE"] = 4;
        r["DT_USEFULLIFE_START"] = QStringLiteral("2012-01-01");
        r["DT_USEFULLIFE_END"] = QStringLiteral("2022-01-01");
        r["NA_GOV_CODE"] = QStringLiteral("360000");
        r["NA_GOV_NAME"] = QStringLiteral("江西省国土资源厅");
        break;
    case 3:
        r["QT_TOTAL_AREA"] = 4.0;
        r["NA_PERAMBULATE_GRADE"] = QStringLiteral("普查");
        r["NA_HAZARD_TYPE"] = QStringLiteral("低风险");
        r["NA_SETTING_TYPE"] = QStringLiteral("已设探矿权保留");
        r["NA_PERAMBULATE_PHASE"] = QStringLiteral("普查");
        break;
    case 4:
        r["NA_MINE_TYPE"] = QStringLiteral("主要矿产");
        r["QT_DIGINGS_AREA"] = 2.0;
        r["NA_SETTING_TYPE"] = QStringLiteral("已设采矿权保留");
        break;
    }
    return r;
}

CheckFixture::CheckFixture() {
    if (!m_plan.ok())
        return;
    // m_data and m_loaded are set only when the plan database opened; otherwise ok() is false and
    // data() must not be called.
    m_data = std::make_unique<CheckData>(testsupport::programDir());
    m_data->DB_Path = m_plan.path();
    m_data->Main_Conn = m_plan.conn();
    m_data->Load_Check_Para();
    m_data->Load_Check_Dict();
    m_ctx.Cur_FAQ_UID = kZoning;
    // A fixed today keeps the date checks independent of the clock.
    m_ctx.today = QDate(2026, 12, 17);
    m_loaded = true;
}

void CheckFixture::insert(const QString& table, const Row& row) {
    QStringList cols, marks;
    QVariantList values;
    // QMap iterates in key order, so columns, placeholders and values stay aligned. For example,
    // {B:2, A:1} gives insert into T (A,B) values (?,?) with 1 and 2 bound.
    for (auto it = row.begin(); it != row.end(); ++it) {
        cols << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    // Values are bound as parameters; only the table and column names enter the statement text.
    conn()->execute(QStringLiteral("insert into %1 (%2) values (%3)")
                        .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                    values);
}

void CheckFixture::insertRight(int table, const Row& row) {
    insert(planTable(table).table, row);
}

QStringList CheckFixture::codes(int table, const QString& key, SpatialChecker* spatial) {
    // Each call uses a fresh FieldChecks and ErrList, so codes from earlier calls never mix in.
    FieldChecks checks(*m_data, m_ctx, spatial);
    ErrList e;
    checks.checkRecord(table, key, e);
    return e.codes;
}

} // namespace checktest
