// The generated side files of the program folder: table layouts in their
// canonical column order, the fixed rows, the dictionary contents the
// programs rely on, and the demo plan database with its password.
#include "RawDb.h"

#include "platform/db/Database.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {
using namespace datatest;

using Columns = std::vector<std::pair<std::string, std::string>>;

const std::string T32 = "VARCHAR(32)", T6 = "VARCHAR(6)", T50 = "VARCHAR(50)",
                  T255 = "VARCHAR(255)", MEMO = "TEXT", DBL = "DOUBLE", LNG = "INTEGER",
                  INT = "SMALLINT", DATE = "DATETIME";

// The four bounding-box columns that the area tables and the right tables place just before their
// coordinate text; one shared list keeps that order identical in the six tables that use it.
const Columns kBox = {{"QT_LONGEAST_START", DBL},
                      {"QT_LONGEAST_END", DBL},
                      {"QT_LATNORTH_START", DBL},
                      {"QT_LATNORTH_END", DBL}};

// Concatenates column lists in argument order, so join({{a, b}, kBox, {c}}) yields a, b, the four
// box columns, then c; an empty part adds nothing.
Columns join(std::initializer_list<Columns> parts) {
    Columns all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The seven plan tables in their canonical order (copies between template,
// working and submission databases go by position).
const std::map<std::string, Columns>& planTables() {
    // Leading columns shared by the four right tables: the row key, the zoning key, the sequence
    // and ID_MINE_NO, whose value 1 marks a right's main row in the demo checks below.
    static const Columns keys = {
        {"ITEM_UID", T32}, {"FAQ_UID", T32}, {"QT_SEQUENCE", LNG}, {"ID_MINE_NO", INT}};
    // Reserve columns that only the two mining tables carry right after the keys; the PERAMBULATE
    // tables spell their own variant, so this list is not reused there.
    static const Columns mineReserves = {
        {"QT_MAIN_MINE", LNG},      {"NA_MINE_TYPE", T50},          {"NA_RESOURCE_RESERVES1", DBL},
        {"NA_RESERVES_UNIT1", T50}, {"NA_RESOURCE_RESERVES2", DBL}, {"NA_RESERVES_UNIT2", T50}};
    // Built once on the first call as a function-local static and handed out by reference; the
    // expected layout is the same for the template and the demo.
    static const std::map<std::string, Columns> t = {
        {"DB_SYSTEM",
         {{"NA_GOV_CODE", T6}, {"NA_GOV_NAME", T255}, {"NA_DB_Ver", T50}, {"NA_APP_Ver", T50}}},
        {"DB_MAIN_AREA_MESS", join({{{"DQ_UID", T32},
                                     {"QT_SEQUENCE", LNG},
                                     {"NA_AREA_NAME", T255},
                                     {"QT_TOTAL_AREA", DBL},
                                     {"NA_AREA_TYPE", T50},
                                     {"DT_SETTED_DATE", DATE}},
                                    kBox,
                                    {{"NA_AREA_COORDINATE", MEMO}}})},
        {"DB_FORMULA_AREA_MESS", join({{{"FAQ_UID", T32},
                                        {"QT_SEQUENCE", LNG},
                                        {"NA_AREA_NAME", T255},
                                        {"QT_TOTAL_AREA", DBL},
                                        {"NA_AREA_TYPE", T50},
                                        {"DT_APPROVE_DATE", DATE},
                                        {"NA_APPROVE_NUMBER", T255},
                                        {"DQ_NAME", T255},
                                        {"DQ_UID", T32},
                                        {"NA_MAIN_MINE", T255},
                                        {"NA_OTHER_MINE", T255},
                                        {"NA_CONTROL_MINE", T255},
                                        {"NA_CP_GOV_CODE", T6},
                                        {"NA_CP_GOV_NAME", T255},
                                        {"NA_AP_GOV_CODE", T6},
                                        {"NA_AP_GOV_NAME", T255},
                                        {"NA_APPENDIX", MEMO}},
                                       kBox,
                                       {{"NA_AREA_COORDINATE", MEMO}}})},
        {"DB_SETTED_MINING", join({keys,
                                   mineReserves,
                                   {{"NA_MINE_NAME", T255},
                                    {"QT_DIGINGS_AREA", DBL},
                                    {"ID_LICENCEID", "VARCHAR(30)"},
                                    {"DT_USEFULLIFE_START", DATE},
                                    {"DT_USEFULLIFE_END", DATE},
                                    {"NA_APPLY_PERSON", T255},
                                    {"NA_GOV_CODE", T6},
                                    {"NA_GOV_NAME", T255},
                                    {"NA_MAP_NO", "VARCHAR(20)"},
                                    {"NA_APPENDIX", MEMO},
                                    {"QT_DESIGN_SCOPE", DBL},
                                    {"NA_SCOPE_UNIT", T50},
                                    {"QT_FACT_SCOPE", DBL},
                                    {"QT_SERVICE_YEAR", DBL}},
                                   kBox,
                                   {{"NA_AREA_COORDINATE", MEMO}}})},
        {"DB_PLAN_MINING", join({keys,
                                 mineReserves,
                                 {{"NA_MINE_NAME", T255},
                                  {"QT_DIGINGS_AREA", DBL},
                                  {"NA_SETTING_TYPE", T50},
                                  {"NA_CONTROL_MINE", T255},
                                  {"NA_MAP_NO", "VARCHAR(20)"},
                                  {"NA_APPENDIX", MEMO}},
                                 kBox,
                                 {{"NA_AREA_COORDINATE", MEMO}}})},
        {"DB_SETTED_PERAMBULATE", join({keys,
                                        {{"QT_PERAMBULATE_MINE", LNG},
                                         {"NA_RESOURCE_RESERVES1", DBL},
                                         {"NA_RESERVES_UNIT1", T50},
                                         {"NA_RESOURCE_RESERVES2", DBL},
                                         {"NA_RESERVES_UNIT2", T50},
                                         {"NA_ITEM_NAME", T255},
                                         {"QT_TOTAL_AREA", DBL},
                                         {"NA_PERAMBULATE_PHASE", T50},
                                         {"ID_LICENCEID", "VARCHAR(30)"},
                                         {"DT_USEFULLIFE_START", DATE},
                                         {"DT_USEFULLIFE_END", DATE},
                                         {"NA_APPLY_PERSON", T255},
                                         {"NA_GOV_CODE", T6},
                                         {"NA_GOV_NAME", T255},
                                         {"NA_MAP_NO", "VARCHAR(20)"},
                                         {"NA_APPENDIX", MEMO}},
                                        kBox,
                                        {{"NA_AREA_COORDINATE", MEMO}}})},
        {"DB_PLAN_PERAMBULATE", join({keys,
                                      {{"QT_PERAMBULATE_MINE", LNG},
                                       {"NA_ITEM_NAME", T255},
                                       {"QT_TOTAL_AREA", DBL},
                                       {"NA_PERAMBULATE_PHASE", T50},
                                       {"NA_PERAMBULATE_GRADE", T50},
                                       {"NA_HAZARD_TYPE", T50},
                                       {"NA_SETTING_TYPE", T50},
                                       {"NA_CONTROL_MINE", T255},
                                       {"NA_MAP_NO", "VARCHAR(20)"},
                                       {"NA_APPENDIX", MEMO},
                                       {"QT_INPUT_YEAR", INT},
                                       {"NA_SELL_TREAMENT", T50},
                                       {"IN_CONTRIBUTION_KIND", T50}},
                                      kBox,
                                      {{"NA_AREA_COORDINATE", MEMO}}})},
    };
    // Callers keep references into this static map, such as planTables().at(...) in the
    // comparison-layout test; they stay valid for the whole run.
    return t;
}

// Per side file, its tables and their (name, type) columns; general and refArea stand for tables
// with the same layout, such as 综合词表, which appears in both dict.sys and 数据检查参数.sys.
const std::map<std::string, std::map<std::string, Columns>>& sideTables() {
    static const Columns general = {{"类别", INT}, {"代码", LNG}, {"名称", T50}};
    static const Columns refArea = {{"序号", LNG},      {"区域名称", T255}, {"区域面积", DBL},
                                    {"设立时间", DATE}, {"主要矿种", T255}, {"批准文号", T255},
                                    {"区域坐标", MEMO}};
    // The outer key is the file name that programFile resolves against the program folder; each
    // inner map lists every table that file must hold, no more and no fewer.
    static const std::map<std::string, std::map<std::string, Columns>> t = {
        {"dict.sys",
         {{"行政区代码", {{"代码", T6}, {"名称", T50}}},
          {"矿类词表", {{"代码", LNG}, {"矿类名称", T50}}},
          {"矿产代码词表",
           {{"矿类", LNG},
            {"矿产代码", LNG},
            {"矿产名称", T50},
            {"设计规模", T50},
            {"设计规模2", T50}}},
          {"储量单位词表",
           {{"矿类", LNG},
            {"矿产代码", LNG},
            {"矿产名称", T50},
            {"金属量单位", T50},
            {"矿石量单位", T50}}},
          {"综合词表", general},
          {"国家规划区域", refArea},
          {"整装勘查区", refArea}}},
        {"para.sys",
         {{"系统参数表",
           {{"参数1", T32},
            {"允许采矿权连接", INT},
            {"采矿权连接方式", INT},
            {"采矿权数据源名", T255},
            {"采矿权用户名", T50},
            {"采矿权密码", MEMO},
            {"允许探矿权连接", INT},
            {"探矿权连接方式", INT},
            {"探矿权数据源名", T255},
            {"探矿权用户名", T50},
            {"探矿权密码", MEMO}}}}},
        {"数据检查参数.sys",
         {{"数据错误描述",
           {{"错误编码", "VARCHAR(4)"},
            {"字段名称", T50},
            {"检查表名", T50},
            {"错误类型", "VARCHAR(10)"},
            {"错误描述", T255}}},
          {"综合词表", general}}},
        {"方案对比参数.sys",
         {{"对比参数",
           {{"序号", INT},
            {"表名称", T50},
            {"表头名称", T255},
            {"字段名称", T255},
            {"表头长度", T255},
            {"显示位置", "VARCHAR(100)"},
            {"显示列数", INT}}}}},
    };
    return t;
}

// Sorted to match RawDb::tables, which lists names with ORDER BY name; SQLite's default BINARY
// collation and std::string comparison both order bytes, so UTF-8 names such as 行政区代码 sort into
// the same position on both sides.
std::vector<std::string> names(const std::map<std::string, Columns>& tables) {
    std::vector<std::string> n;
    for (const auto& [name, cols] : tables)
        n.push_back(name);
    std::sort(n.begin(), n.end());
    return n;
}

// Compares the exact set of tables first, so a missing or extra table fails before any columns are
// compared, then each table's columns as ordered (name, declared type) pairs; swapped columns fail
// because copies between databases go by position. The file name only labels failure messages.
void expectLayout(RawDb& db, const std::map<std::string, Columns>& tables, const QString& file) {
    EXPECT_EQ(db.tables(), names(tables)) << file.toStdString();
    for (const auto& [table, cols] : tables)
        EXPECT_EQ(db.columns(table), cols) << file.toStdString() << " " << table;
}

// The template opens without a key and the demo only with its password; both must match the same
// seven-table layout.
TEST(PlanFiles, TemplateAndDemoHaveTheCanonicalLayout) {
    RawDb tmpl(programFile("data.sys"));
    ASSERT_TRUE(tmpl.ok());
    expectLayout(tmpl, planTables(), "data.sys");

    RawDb demo(programFile(kDemo), kDemoPassword);
    ASSERT_TRUE(demo.ok());
    expectLayout(demo, planTables(), kDemo);
}

// The record list of every right window reads an index alone, whichever
// field it shows, never the rows with their boundary texts.
TEST(PlanFiles, RightListsReadFromACoveringIndex) {
    // Only EXPLAIN QUERY PLAN runs, so the empty template suffices: the plan follows from the
    // schema and its indexes, not from rows, and the literal 'x' and the bound 2 merely give the
    // WHERE clause an equality and a range term.
    RawDb tmpl(programFile("data.sys"));
    ASSERT_TRUE(tmpl.ok());
    // One entry per right table with each column its list may show, 3 + 2 + 3 + 2 = 10 queries in
    // all; each selects ITEM_UID and one shown column, filters on FAQ_UID and ID_MINE_NO and sorts
    // by QT_SEQUENCE, so a covering index has to hold all five.
    const struct {
        const char* table;
        std::vector<const char*> shown;
    } lists[] = {
        {"DB_SETTED_MINING", {"NA_MINE_NAME", "ID_LICENCEID", "NA_MAP_NO"}},
        {"DB_PLAN_MINING", {"NA_MINE_NAME", "NA_MAP_NO"}},
        {"DB_SETTED_PERAMBULATE", {"NA_ITEM_NAME", "ID_LICENCEID", "NA_MAP_NO"}},
        {"DB_PLAN_PERAMBULATE", {"NA_ITEM_NAME", "NA_MAP_NO"}},
    };
    for (const auto& l : lists)
        for (const char* col : l.shown) {
            const std::string sql = std::string("EXPLAIN QUERY PLAN select ITEM_UID, ") + col +
                                    " from " + l.table +
                                    " where FAQ_UID='x' and ID_MINE_NO<2 order by QT_SEQUENCE";
            std::string plan;
            // The detail text is the last column of an EXPLAIN QUERY PLAN row; joining all details
            // with "; " lets one search cover nested plan lines, and value_or guards a NULL
            // detail.
            for (const auto& row : tmpl.rows(sql))
                plan += row.back().value_or("") + "; ";
            // "COVERING INDEX" means the table rows with their long boundary texts are not read;
            // no "TEMP B-TREE" means the ORDER BY is served by the index order instead of a
            // separate sort.
            EXPECT_NE(plan.find("COVERING INDEX"), std::string::npos) << sql << "\n" << plan;
            EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << sql << "\n" << plan;
        }
}

TEST(PlanFiles, TemplateHoldsOnlyItsSystemRow) {
    QFile f(programFile("data.sys"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An unencrypted SQLite file begins with the 16-byte header "SQLite format 3" plus its
    // terminating NUL, which the length 16 includes.
    EXPECT_EQ(f.read(16), QByteArray("SQLite format 3", 16)) << "the template is unencrypted";

    RawDb db(programFile("data.sys"));
    const auto sys =
        db.rows("SELECT NA_GOV_CODE, NA_GOV_NAME, NA_DB_Ver, NA_APP_Ver FROM DB_SYSTEM");
    ASSERT_EQ(sys.size(), 1u);
    // value_or("?") turns a NULL into "?", so these checks demand empty text and reject a NULL
    // authority code or name.
    EXPECT_EQ(sys[0][0].value_or("?"), "") << "no authority until the first use";
    EXPECT_EQ(sys[0][1].value_or("?"), "");
    // One integer structure number, so the text compare of the import and the
    // numeric compare of the login agree.
    EXPECT_TRUE(QRegularExpression("^NRVSET[1-9][0-9]*$")
                    .match(QString::fromStdString(sys[0][2].value_or("")))
                    .hasMatch());
    EXPECT_EQ(sys[0][3].value_or(""), "2.0.0");
    // Each of the six other plan tables must be empty; count yields -1 when no row or a NULL comes
    // back, so a missing table fails as well as a filled one.
    for (const auto& [table, cols] : planTables()) {
        if (table != "DB_SYSTEM") {
            EXPECT_EQ(db.count("SELECT COUNT(*) FROM " + table), 0) << table;
        }
    }
}

// The demo's structure mark must equal the template's text for text, and the demo's authority code
// must name exactly one entry of 行政区代码 in dict.sys.
TEST(PlanFiles, DemoCarriesTheTemplatesStructureMark) {
    RawDb tmpl(programFile("data.sys"));
    RawDb demo(programFile(kDemo), kDemoPassword);
    const auto a = tmpl.rows("SELECT NA_DB_Ver FROM DB_SYSTEM");
    const auto b = demo.rows("SELECT NA_DB_Ver, NA_GOV_CODE, NA_GOV_NAME FROM DB_SYSTEM");
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0][0], b[0][0]);
    // The managing authority is a division of the dictionary.
    RawDb dict(programFile("dict.sys"));
    EXPECT_EQ(
        dict.count("SELECT COUNT(*) FROM 行政区代码 WHERE 代码='" + b[0][1].value_or("") + "'"), 1);
}

TEST(PlanFiles, DemoOpensOnlyWithItsPassword) {
    const QString path = programFile(kDemo);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The demo must not begin with the plain header, so it is not stored as an ordinary SQLite
    // file.
    EXPECT_NE(f.read(16), QByteArray("SQLite format 3", 16)) << "the demo is encrypted";

    // Three wrong choices: no key, a different password and an empty key. Opening is lazy and the
    // key is only tried on the first read, so the constructor can succeed and the failure surfaces
    // at the first query as SQLITE_NOTADB.
    const std::vector<std::optional<std::string>> wrongKeys = {
        std::nullopt, std::string("demo2025"), std::string("")};
    for (const auto& key : wrongKeys) {
        RawDb db(path, key);
        std::vector<std::vector<std::optional<std::string>>> rows;
        // Preparing this statement needs the schema, so the error already arrives from prepare and
        // query returns that code unchanged.
        EXPECT_EQ(db.query("SELECT COUNT(*) FROM sqlite_master", rows), SQLITE_NOTADB)
            << (key ? *key : std::string("<no key>"));
    }
    // Only the real password reads the single system row.
    RawDb good(path, kDemoPassword);
    EXPECT_EQ(good.count("SELECT COUNT(*) FROM DB_SYSTEM"), 1);

    // The database layer refuses it the same way.
    platform::db::Connection conn;
    // The layer may fail either when opening or at its first statement, so both sit in the try;
    // reaching ADD_FAILURE means the wrong password was accepted, and a DbError must carry
    // ErrNotADatabase.
    try {
        conn.openFile(path, QStringLiteral("wrong"), true);
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM DB_SYSTEM"));
        ADD_FAILURE() << "opened with a wrong password";
    } catch (const platform::db::DbError& e) {
        EXPECT_EQ(e.number(), platform::db::ErrNotADatabase);
    }
}

TEST(PlanFiles, LayerReportsTheAccessTypes) {
    using platform::db::DataType;
    platform::db::Connection conn;
    conn.openFile(programFile("data.sys"), QString(), true);
    struct Case {
        const char* table;
        const char* field;
        DataType type;
        int size;
    };
    // Each case names a column and the type the layer must derive from its declaration: VARCHAR(n)
    // gives VarWChar with definedSize n, TEXT LongVarWChar, INTEGER Integer, SMALLINT SmallInt,
    // DOUBLE Double and DATETIME Date; a size of -1 leaves definedSize unchecked.
    const Case cases[] = {
        {"DB_SETTED_MINING", "ITEM_UID", DataType::VarWChar, 32},
        {"DB_SETTED_MINING", "ID_LICENCEID", DataType::VarWChar, 30},
        {"DB_SETTED_MINING", "NA_AREA_COORDINATE", DataType::LongVarWChar, -1},
        {"DB_SETTED_MINING", "QT_SEQUENCE", DataType::Integer, -1},
        {"DB_SETTED_MINING", "ID_MINE_NO", DataType::SmallInt, -1},
        {"DB_SETTED_MINING", "QT_DIGINGS_AREA", DataType::Double, -1},
        {"DB_SETTED_MINING", "DT_USEFULLIFE_END", DataType::Date, -1},
        {"DB_PLAN_PERAMBULATE", "QT_INPUT_YEAR", DataType::SmallInt, -1},
        {"DB_FORMULA_AREA_MESS", "NA_CP_GOV_CODE", DataType::VarWChar, 6},
    };
    // found catches a column the layer does not list at all; if a name were listed twice, every
    // listing would be checked.
    for (const auto& c : cases) {
        bool found = false;
        for (const auto& col : conn.columns(QString::fromUtf8(c.table))) {
            if (col.name != QString::fromUtf8(c.field))
                continue;
            found = true;
            EXPECT_EQ(col.type, c.type) << c.table << "." << c.field;
            if (c.size > 0) {
                EXPECT_EQ(col.definedSize, c.size) << c.table << "." << c.field;
            }
        }
        EXPECT_TRUE(found) << c.table << "." << c.field;
    }
}

// Every side file must be plain SQLite with exactly the tables and column order of sideTables; the
// header is read raw first because opening is lazy, so RawDb::ok() alone would not reveal a file
// that is not a plain database.
TEST(SideFiles, EveryTableInCanonicalOrder) {
    for (const auto& [file, tables] : sideTables()) {
        const QString f = QString::fromStdString(file);
        QFile raw(programFile(f));
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly)) << file;
        EXPECT_EQ(raw.read(16), QByteArray("SQLite format 3", 16)) << file << " is unencrypted";
        RawDb db(programFile(f));
        ASSERT_TRUE(db.ok()) << file;
        expectLayout(db, tables, f);
    }
}

// SELECT * returns the eleven columns in table order, each read as text, so an integer 0 compares
// as "0"; the reset row has "0" in the second and seventh columns, "1" in the third and eighth,
// and empty text, not NULL, in all others.
TEST(SideFiles, ParameterRowHoldsTheResetValues) {
    RawDb db(programFile("para.sys"));
    const auto r = db.rows("SELECT * FROM 系统参数表");
    ASSERT_EQ(r.size(), 1u);
    const std::vector<std::optional<std::string>> reset = {"",  "0", "1", "", "", "",
                                                           "0", "1", "",  "", ""};
    EXPECT_EQ(r[0], reset);
}

// In the check tool's 综合词表 a row with 代码 0 heads its 类别, and nine distinct categories must each
// have one; category 7 then holds five entries after its header, and category 6 exactly one entry
// with the given name.
TEST(SideFiles, CheckToolChoiceListsHaveAHeaderPerCategory) {
    RawDb db(programFile("数据检查参数.sys"));
    EXPECT_EQ(db.count("SELECT COUNT(DISTINCT 类别) FROM 综合词表 WHERE 代码=0"), 9);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM 综合词表 WHERE 类别=7 AND 代码>0"), 5);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM 综合词表 WHERE 类别=6 AND 名称='已设探矿权保留'"), 1);
}

TEST(SideFiles, ComparisonLayoutFitsThePlanTables) {
    RawDb db(programFile("方案对比参数.sys"));
    const auto rows =
        db.rows("SELECT 序号, 表名称, 表头名称, 字段名称, 表头长度, 显示位置, 显示列数 "
                "FROM 对比参数 ORDER BY 序号");
    // Six rows numbered 1 to 6, each bound to the plan table at the same position in the list
    // below; DB_PLAN_PERAMBULATE appears twice.
    ASSERT_EQ(rows.size(), 6u);
    const char* tables[] = {"DB_FORMULA_AREA_MESS", "DB_SETTED_PERAMBULATE", "DB_SETTED_MINING",
                            "DB_PLAN_PERAMBULATE",  "DB_PLAN_MINING",        "DB_PLAN_PERAMBULATE"};
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        // All seven values must be present because the checks below dereference each of them.
        for (const auto& v : r)
            ASSERT_TRUE(v.has_value()) << "row " << i + 1;
        EXPECT_EQ(*r[0], std::to_string(i + 1));
        EXPECT_EQ(*r[1], tables[i]);
        // 字段名称 is a comma list without a trailing comma: "A,B,C" splits into three names, whereas
        // "A,B,C," would add an empty name that fails the known-column check.
        const QStringList fields = QString::fromStdString(*r[3]).split(',');
        // 显示列数 lies between 3 and the field count, a list holds at most 16 fields, and the third
        // field must be the coordinate column.
        const int shown = std::stoi(*r[6]);
        EXPECT_GE(shown, 3);
        EXPECT_LE(fields.size(), 16);
        EXPECT_LE(shown, fields.size());
        ASSERT_GE(fields.size(), 3);
        EXPECT_EQ(fields[2], QStringLiteral("NA_AREA_COORDINATE"));
        // The other three lists give one item per column, each ended by ",".
        for (int c : {2, 4, 5}) {
            const QString list = QString::fromStdString(*r[c]);
            EXPECT_TRUE(list.endsWith(',')) << *r[c];
            EXPECT_GE(list.count(','), shown) << *r[c];
        }
        // at() finds each of the six names, all of them keys of planTables; every listed field
        // must be a column of that table, and neither key column may appear.
        const Columns& cols = planTables().at(tables[i]);
        for (const QString& f : fields) {
            const bool known = std::any_of(cols.begin(), cols.end(), [&](const auto& c) {
                return c.first == f.toStdString();
            });
            EXPECT_TRUE(known) << tables[i] << "." << f.toStdString();
            EXPECT_NE(f, QStringLiteral("FAQ_UID")) << "the key column is added by the tool";
            EXPECT_NE(f, QStringLiteral("ITEM_UID")) << "the key column is added by the tool";
        }
    }
}

TEST(Dictionary, AdministrativeDivisions) {
    RawDb db(programFile("dict.sys"));
    // Codes matching '__0000' (each _ is one character) are the province level used by the parent
    // checks below; 100000 is kept out of this count and checked on its own.
    EXPECT_EQ(
        db.count("SELECT COUNT(*) FROM 行政区代码 WHERE 代码 LIKE '__0000' AND 代码<>'100000'"),
        34);
    // Codes ending in "00" but not "0000" are the prefecture level and the rest the county level;
    // both counts are lower bounds, so further divisions may be added.
    EXPECT_GE(db.count("SELECT COUNT(*) FROM 行政区代码 WHERE 代码 LIKE '____00' AND 代码 NOT LIKE "
                       "'__0000'"),
              300);
    EXPECT_GE(db.count("SELECT COUNT(*) FROM 行政区代码 WHERE 代码 NOT LIKE '____00'"), 2800);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM 行政区代码 WHERE 代码='100000'"), 1);
    // Every code must be six characters with none outside 0-9 by GLOB, and every name must be
    // non-empty.
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM 行政区代码 WHERE length(代码)<>6 OR 代码 GLOB "
                       "'*[^0-9]*' OR 名称 IS NULL OR 名称=''"),
              0);
    // COUNT(*) minus COUNT(DISTINCT) is the number of repeated codes, e.g. A, A, B gives 3 − 2 =
    // 1; zero means each code is unique.
    EXPECT_EQ(db.count("SELECT COUNT(*) - COUNT(DISTINCT 代码) FROM 行政区代码"), 0);
    // Every county hangs under a prefecture and every prefecture under a
    // province, or the authority trees lose it.
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM 行政区代码 c WHERE 代码 NOT LIKE '____00' AND NOT "
                       "EXISTS (SELECT 1 FROM 行政区代码 p WHERE p.代码=substr(c.代码,1,4)||'00')"),
              0);
    // Prefecture 360700 needs province 360000, as county 360731 needs 360700 in the query above;
    // 100000 is its own parent here, since substr gives '10' || '0000', so it passes.
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM 行政区代码 c WHERE 代码 LIKE '____00' AND NOT EXISTS "
                       "(SELECT 1 FROM 行政区代码 p WHERE p.代码=substr(c.代码,1,2)||'0000')"),
              0);
    // The lookups quote codes as text, but some statements compare unquoted.
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM 行政区代码 WHERE 代码=360700"), 1);
    // Because 代码 is declared VARCHAR(6), SQLite applies text affinity to the unquoted 360700
    // above, which is why that numeric compare still finds the row; here one county name is read
    // by quoted code.
    const auto r = db.rows("SELECT 名称 FROM 行政区代码 WHERE 代码='360731'");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].value_or(""), "于都县");
}

TEST(Dictionary, MineralsTheProgramsRelyOn) {
    RawDb db(programFile("dict.sys"));
    // Each of these 21 codes must occur exactly once; the number is spliced unquoted into the SQL
    // and 矿产代码 is declared INTEGER.
    const std::vector<int> codes = {32014, 32019, 52500, 52501, 52502, 52503, 52504,
                                    52505, 52506, 52507, 52508, 52509, 52600, 52601,
                                    52602, 52603, 52604, 52605, 52606, 11001, 11034};
    for (int c : codes)
        EXPECT_EQ(db.count("SELECT COUNT(*) FROM 矿产代码词表 WHERE 矿产代码=" + std::to_string(c)),
                  1)
            << c;
    // The GIS export's list of main minerals names sixty codes.
    const std::string sixty =
        "11001,11003,11002,11004,97070,11005,17050,12712,12713,22001,22002,22003,32013,32006,"
        "32009,32007,32008,42201,42200,42202,42101,42102,42103,42104,42105,42106,32012,32014,"
        "32015,32019,32017,52500,52600,52501,52502,52503,52504,52505,52506,52507,52508,52509,"
        "52601,52602,52603,52604,52605,52606,75690,75550,73030,73070,52404,83010,52301,52300,"
        "52302,83260,83270,97010";
    // COUNT(DISTINCT) over the IN list reaches 60 only if all sixty listed codes exist; a single
    // missing code lowers the count.
    EXPECT_EQ(db.count("SELECT COUNT(DISTINCT 矿产代码) FROM 矿产代码词表 WHERE 矿产代码 IN (" +
                       sixty + ")"),
              60);
    // Upper bounds on distinct (class, code, name) triples and, below, on the classes.
    EXPECT_LE(
        db.count("SELECT COUNT(*) FROM (SELECT DISTINCT 矿类,矿产代码,矿产名称 FROM 矿产代码词表)"),
        500);
    EXPECT_LE(db.count("SELECT COUNT(*) FROM 矿类词表"), 100);
    // Codes must have five digits, names must be present without surrounding blanks (trim leaves
    // them unchanged), and 设计规模 may not be NULL.
    EXPECT_EQ(
        db.count("SELECT COUNT(*) FROM 矿产代码词表 WHERE 矿产代码 NOT BETWEEN 10000 AND 99999 "
                 "OR 矿产名称 IS NULL OR 矿产名称<>trim(矿产名称) OR 设计规模 IS NULL"),
        0);
    // Codes are unique by the same count-minus-distinct rule used for the divisions.
    EXPECT_EQ(db.count("SELECT COUNT(*) - COUNT(DISTINCT 矿产代码) FROM 矿产代码词表"), 0);
    // Each mineral's 矿类 must exist as a 代码 of 矿类词表.
    EXPECT_EQ(
        db.count("SELECT COUNT(*) FROM 矿产代码词表 m WHERE NOT EXISTS (SELECT 1 FROM 矿类词表 "
                 "k WHERE k.代码=m.矿类)"),
        0);
    // The five classes that the programs show under a wider group name.
    EXPECT_EQ(
        db.count("SELECT COUNT(*) FROM 矿类词表 WHERE 代码 IN (70060,70070,70080,70090,70100)"), 5);
    // Reserve units repeat the mineral's class and name for the check tool.
    EXPECT_EQ(
        db.count("SELECT COUNT(*) FROM 储量单位词表 u WHERE NOT EXISTS (SELECT 1 FROM 矿产代码词表 "
                 "m WHERE m.矿产代码=u.矿产代码 AND m.矿类=u.矿类 AND m.矿产名称=u.矿产名称)"),
        0);
    // Beyond matching a mineral's code, class and name together (checked above), neither unit
    // column may hold a ';'.
    EXPECT_EQ(
        db.count("SELECT COUNT(*) FROM 储量单位词表 WHERE 金属量单位 LIKE '%;%' OR 矿石量单位 "
                 "LIKE '%;%'"),
        0)
        << "one unit per column keeps both readings of the table valid";
}

TEST(Dictionary, ExplorationPhaseGroup) {
    RawDb db(programFile("dict.sys"));
    // ORDER BY fixes the row order so the comparison does not depend on storage; the whole 综合词表 of
    // dict.sys must be exactly these five rows, header with code 0 included, all values read as
    // text.
    const auto r = db.rows("SELECT 类别, 代码, 名称 FROM 综合词表 ORDER BY 类别, 代码");
    using Row = std::vector<std::optional<std::string>>;
    const std::vector<Row> expected = {{"1", "0", "勘查阶段"},
                                       {"1", "1", "普查"},
                                       {"1", "2", "详查"},
                                       {"1", "3", "勘探（勘查区）"},
                                       {"1", "4", "预查"}};
    EXPECT_EQ(r, expected);
}

// ---- demo contents -------------------------------------------------------

double dmsToDegree(const std::string& text) {
    // Degrees come before the point; after it, two digits of minutes, two of seconds and four of
    // fractional seconds, e.g. "115.3025" gives 115 + 30/60 + 25/3600 ≈ 115.506944.
    const auto dot = text.find('.');
    const double d = std::stod(text.substr(0, dot));
    // Without a point, find returns npos, substr(0, npos) takes the whole text as degrees and the
    // fraction stays empty.
    std::string f = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    // Padding with eight zeros lets the three substr calls read their 2 + 2 + 4 digits even when
    // the fraction is short or missing; digits past the eighth are ignored.
    f += "00000000";
    // 36000000 is 3600 × 10000, turning four digits of ten-thousandths of a second into degrees.
    return d + std::stoi(f.substr(0, 2)) / 60.0 + std::stoi(f.substr(2, 2)) / 3600.0 +
           std::stoi(f.substr(4, 4)) / 36000000.0;
}

// West, east, south and north bounds in degrees; brace initialization follows the SELECT order
// LONGEAST_START, LONGEAST_END, LATNORTH_START, LATNORTH_END.
struct Box {
    double w, e, s, n;
};

// Points of a one-ring coordinate text (area layout: 2 values per point,
// mining layout: 3); empty when the text is not a well-formed single ring.
std::vector<std::pair<std::string, std::string>> ringPoints(const std::string& text, bool mining) {
    // v collects each value once its comma is seen, so a well-formed text ends with ','; text left
    // in cur after the loop means it did not.
    std::vector<std::string> v;
    std::string cur;
    for (char c : text) {
        if (c == ',') {
            v.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The first value must be the ring count 1 and the second the point count n.
    if (!cur.empty() || v.size() < 2 || v[0] != "1")
        return {};
    const size_t n = std::stoul(v[1]);
    const size_t per = mining ? 3 : 2;
    const size_t trailer = mining ? 4 : 3;
    // Points plus trailer must fill the text exactly: with n = 4 an area text has 2 + 4×2 + 3 = 13
    // values and a mining text 2 + 4×3 + 4 = 18; any other count gives an empty result. Trailer
    // values are counted but not read.
    if (v.size() != 2 + n * per + trailer)
        return {};
    std::vector<std::pair<std::string, std::string>> pts;
    // The last two values of each point become (x, y), so in the mining layout the first of its
    // three values is skipped.
    for (size_t i = 0; i < n; ++i)
        pts.emplace_back(v[2 + i * per + per - 2], v[2 + i * per + per - 1]);
    return pts;
}

TEST(DemoPlan, RightsAreWellFormedAndInsideTheirZoning) {
    RawDb db(programFile(kDemo), kDemoPassword);
    ASSERT_TRUE(db.ok());
    // Keys must be exactly 32 upper-case hexadecimal digits.
    const QRegularExpression hexKey("^[0-9A-F]{32}$");

    // Zoning boxes keyed by FAQ_UID, so each right's box can be tested against its own zoning
    // below.
    std::map<std::string, Box> zonings;
    for (const auto& z : db.rows("SELECT FAQ_UID, QT_LONGEAST_START, QT_LONGEAST_END, "
                                 "QT_LATNORTH_START, QT_LATNORTH_END, NA_AREA_TYPE, DQ_UID "
                                 "FROM DB_FORMULA_AREA_MESS")) {
        EXPECT_TRUE(hexKey.match(QString::fromStdString(*z[0])).hasMatch());
        zonings[*z[0]] = {std::stod(*z[1]), std::stod(*z[2]), std::stod(*z[3]), std::stod(*z[4])};
    }
    // Exactly two zonings; the one of type 整装勘查区 must match one 序号 and 区域名称 pair of the same-named
    // table in dict.sys through its DQ_UID and DQ_NAME.
    ASSERT_EQ(zonings.size(), 2u);
    EXPECT_EQ(db.count("SELECT COUNT(*) FROM DB_FORMULA_AREA_MESS WHERE NA_AREA_TYPE='整装勘查区'"),
              1);
    RawDb dict(programFile("dict.sys"));
    const auto kc = db.rows("SELECT DQ_UID, DQ_NAME FROM DB_FORMULA_AREA_MESS WHERE "
                            "NA_AREA_TYPE='整装勘查区'");
    EXPECT_EQ(dict.count("SELECT COUNT(*) FROM 整装勘查区 WHERE 序号='" + *kc[0][0] +
                         "' AND 区域名称='" + *kc[0][1] + "'"),
              1);
    // The main areas must cover three distinct area types.
    EXPECT_EQ(db.count("SELECT COUNT(DISTINCT NA_AREA_TYPE) FROM DB_MAIN_AREA_MESS"), 3);

    struct Table {
        const char* name;
        bool mining;
        const char* mineral;
    };
    // The mineral column is QT_MAIN_MINE in the mining tables and QT_PERAMBULATE_MINE in the
    // others; mining also selects the three-value point layout.
    const Table tables[] = {{"DB_SETTED_MINING", true, "QT_MAIN_MINE"},
                            {"DB_PLAN_MINING", true, "QT_MAIN_MINE"},
                            {"DB_SETTED_PERAMBULATE", false, "QT_PERAMBULATE_MINE"},
                            {"DB_PLAN_PERAMBULATE", false, "QT_PERAMBULATE_MINE"}};
    // Main-row boxes of all four tables, labelled by table and key, for the overlap count at the
    // end.
    std::vector<std::pair<std::string, Box>> boxes;
    for (const auto& t : tables) {
        const std::string table = t.name;
        // ID_MINE_NO=1 picks each right's main row; a table must hold four to six of them.
        const auto mains = db.rows("SELECT ITEM_UID, FAQ_UID, QT_LONGEAST_START, QT_LONGEAST_END, "
                                   "QT_LATNORTH_START, QT_LATNORTH_END, NA_AREA_COORDINATE, "
                                   "QT_SEQUENCE FROM " +
                                   table + " WHERE ID_MINE_NO=1");
        EXPECT_GE(mains.size(), 4u) << table;
        EXPECT_LE(mains.size(), 6u) << table;
        for (const auto& m : mains) {
            const std::string uid = *m[0];
            EXPECT_TRUE(hexKey.match(QString::fromStdString(uid)).hasMatch()) << table;
            // ASSERT ends the test on an unknown zoning key, since zonings[...] below would
            // otherwise insert a zero box and compare against it.
            ASSERT_TRUE(zonings.count(*m[1])) << table << " " << uid;
            const Box b{std::stod(*m[2]), std::stod(*m[3]), std::stod(*m[4]), std::stod(*m[5])};
            const Box& z = zonings[*m[1]];
            // Strict comparisons: a right whose box touches its zoning's edge fails.
            EXPECT_TRUE(b.w > z.w && b.e < z.e && b.s > z.s && b.n < z.n) << table << " " << uid;
            boxes.emplace_back(table + " " + uid, b);

            const auto pts = ringPoints(*m[6], t.mining);
            ASSERT_FALSE(pts.empty()) << table << " " << *m[6];
            // An x of 1000 or more is read as a plane coordinate; smaller values are degree texts
            // converted by dmsToDegree.
            const bool plane = std::stod(pts[0].first) >= 1000;
            if (!plane) {
                // g starts inverted, west and south huge and east and north tiny, so the first
                // point sets all four bounds.
                Box g{1e9, -1e9, 1e9, -1e9};
                for (const auto& [lon, lat] : pts) {
                    g.w = std::min(g.w, dmsToDegree(lon));
                    g.e = std::max(g.e, dmsToDegree(lon));
                    g.s = std::min(g.s, dmsToDegree(lat));
                    g.n = std::max(g.n, dmsToDegree(lat));
                }
                // The stored box must equal the ring's extremes within 1e-9 degrees.
                EXPECT_NEAR(g.w, b.w, 1e-9) << uid;
                EXPECT_NEAR(g.e, b.e, 1e-9) << uid;
                EXPECT_NEAR(g.s, b.s, 1e-9) << uid;
                EXPECT_NEAR(g.n, b.n, 1e-9) << uid;
            } else {
                for (const auto& [x, y] : pts) {
                    // Northing, then easting with the 3-degree zone 38 in front.
                    EXPECT_GT(std::stod(x), 2.8e6) << uid;
                    EXPECT_LT(std::stod(x), 2.9e6) << uid;
                    EXPECT_EQ(y.substr(0, 2), "38") << uid;
                    EXPECT_EQ(y.size(), 11u) << uid; // 8 digits, point, 2 decimals
                }
            }

            // Minerals: rows 1..n without gaps, all sharing the main row's keys;
            // the further rows carry no attributes of their own.
            const auto minerals =
                db.rows("SELECT ID_MINE_NO, FAQ_UID, QT_SEQUENCE, " + std::string(t.mineral) +
                        ", NA_AREA_COORDINATE FROM " + table + " WHERE ITEM_UID='" + uid +
                        "' ORDER BY ID_MINE_NO");
            // Row i must have ID_MINE_NO i + 1, so 1, 2, 3 passes while 1, 3 fails at the second
            // row; an optional compares equal to a string only when it holds that exact text.
            for (size_t i = 0; i < minerals.size(); ++i) {
                EXPECT_EQ(minerals[i][0], std::to_string(i + 1)) << uid;
                EXPECT_EQ(minerals[i][1], m[1]) << uid;
                EXPECT_EQ(minerals[i][2], m[7]) << uid;
                // A NULL mineral code becomes 0, which matches no dictionary row, so it fails.
                EXPECT_EQ(dict.count("SELECT COUNT(*) FROM 矿产代码词表 WHERE 矿产代码=" +
                                     minerals[i][3].value_or("0")),
                          1)
                    << uid;
                // Further mineral rows must have a NULL coordinate text; only the first row's text
                // is parsed above.
                if (i > 0) {
                    EXPECT_FALSE(minerals[i][4].has_value()) << uid;
                }
            }
        }
        // Main-row keys must be unique within each table.
        EXPECT_EQ(db.count("SELECT COUNT(*) - COUNT(DISTINCT ITEM_UID) FROM " + table +
                           " WHERE ID_MINE_NO=1"),
                  0);
    }

    // Exactly one pair of rights overlaps (the demo's case for the overlap check).
    int overlaps = 0;
    // Each unordered pair is tested once (j > i), pairs from different tables included; with open
    // intervals, boxes that only share an edge, such as a.e == b.w, do not count.
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i].second;
            const Box& b = boxes[j].second;
            if (a.w < b.e && b.w < a.e && a.s < b.n && b.s < a.n)
                ++overlaps;
        }
    EXPECT_EQ(overlaps, 1);
}

TEST(DemoPlan, ReserveUnitsComeFromTheDictionary) {
    RawDb db(programFile(kDemo), kDemoPassword);
    RawDb dict(programFile("dict.sys"));
    // DB_PLAN_PERAMBULATE is left out: in planTables it has no reserve unit columns.
    for (const char* table : {"DB_SETTED_MINING", "DB_PLAN_MINING", "DB_SETTED_PERAMBULATE"}) {
        const std::string mineral =
            std::string(table) == "DB_SETTED_PERAMBULATE" ? "QT_PERAMBULATE_MINE" : "QT_MAIN_MINE";
        for (const auto& r : db.rows("SELECT " + mineral +
                                     ", NA_RESERVES_UNIT1, NA_RESERVES_UNIT2 FROM " + table)) {
            // A NULL mineral code becomes 0 and matches no unit row, so a unit without its mineral
            // fails; NULL units are skipped.
            const std::string code = r[0].value_or("0");
            if (r[1]) {
                EXPECT_EQ(dict.count("SELECT COUNT(*) FROM 储量单位词表 WHERE 矿产代码=" + code +
                                     " AND 金属量单位='" + *r[1] + "'"),
                          1)
                    << table << " " << code;
            }
            if (r[2]) {
                EXPECT_EQ(dict.count("SELECT COUNT(*) FROM 储量单位词表 WHERE 矿产代码=" + code +
                                     " AND 矿石量单位='" + *r[2] + "'"),
                          1)
                    << table << " " << code;
            }
        }
    }
}

// ---- generator -----------------------------------------------------------

TEST(Generator, LoadsNullsEmptyTextsAndEscapes) {
    // QTemporaryDir removes the folder with all generated files when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The QFile closes, and so flushes, when the lambda returns, so the path it hands back names a
    // complete file before the generator reads it.
    auto write = [&](const QString& name, const QByteArray& text) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    };
    const QString sql = write("t.sql", "CREATE TABLE 表 (a VARCHAR(3), b INTEGER, c TEXT);");
    const QString tsv = write("表.tsv", "a\tb\tc\n\t1\t\"\"\n\"\"\t\tx\\ty\\nz\\\\\n");
    const QString out = dir.filePath("out.sys");
    ASSERT_EQ(
        QProcess::execute(QStringLiteral(ZEN_DATAGEN), {"--out", out, "--sql", sql, "--tsv", tsv}),
        0);
    RawDb db(out);
    const auto r = db.rows("SELECT a, typeof(b), b, c FROM 表 ORDER BY rowid");
    using Row = std::vector<std::optional<std::string>>;
    // An empty field must load as NULL and "" as empty text, b as an integer by typeof, and the
    // escapes as a tab, a newline and one backslash; rows are expected in file order by rowid.
    const std::vector<Row> expected = {{std::nullopt, "integer", "1", ""},
                                       {"", "null", std::nullopt, "x\ty\nz\\"}};
    EXPECT_EQ(r, expected);
}

TEST(Generator, RefusesBadInputWithoutLeavingAFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const QString& name, const QByteArray& text) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    };
    // One script for all cases; each case overwrites t.tsv and aims the generator at the same
    // output path.
    const QString sql = write("t.sql", "CREATE TABLE t (a VARCHAR(3), b INTEGER);");
    struct Case {
        const char* what;
        QByteArray tsv;
    };
    // Each case breaks one rule: 收费站点 has four characters for a VARCHAR(3), z is no column, a row
    // lacks a field, \q is no known escape, and the last fails only on its second row after a good
    // first one.
    const Case cases[] = {
        {"text longer than its column", "a\tb\n收费站点\t1\n"},
        {"unknown column", "a\tz\nx\t1\n"},
        {"short row", "a\tb\nx\n"},
        {"unknown escape", "a\tb\nx\\q\t1\n"},
        {"second row short", "a\tb\nx\t1\ny\n"},
    };
    for (const auto& c : cases) {
        const QString tsv = write("t.tsv", c.tsv);
        const QString out = dir.filePath("out.sys");
        // Exactly the refusal's exit code: a sanitized build turns a leak
        // at exit into another one.
        EXPECT_EQ(QProcess::execute(QStringLiteral(ZEN_DATAGEN),
                                    {"--out", out, "--sql", sql, "--tsv", tsv}),
                  1)
            << c.what;
        // Neither the output nor any companion file whose name starts with out.sys, such as
        // SQLite's -journal file, may remain, even when rows were already loaded.
        EXPECT_FALSE(QFile::exists(out)) << c.what;
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("out.sys*")}, QDir::Files),
                  QStringList())
            << c.what;
    }
    // A script the engine refuses leaves nothing either.
    const QString bad = write("bad.sql", "CREATE TABLE t (a;");
    // A script without any TSV must also fail with exit code 1.
    const QString out = dir.filePath("out.sys");
    EXPECT_EQ(QProcess::execute(QStringLiteral(ZEN_DATAGEN), {"--out", out, "--sql", bad}), 1);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("out.sys*")}, QDir::Files), QStringList());
}

TEST(Generator, KeyedOutputIsEncrypted) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath("t.sql"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The explicit close writes the script to disk before the generator runs.
    f.write("CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (7);");
    f.close();
    const QString out = dir.filePath("out.mdb");
    ASSERT_EQ(QProcess::execute(QStringLiteral(ZEN_DATAGEN),
                                {"--out", out, "--key", "k1", "--sql", f.fileName()}),
              0);
    // With the key the row reads back as 7; without it the engine reports the same file as not a
    // database.
    RawDb keyed(out, std::string("k1"));
    EXPECT_EQ(keyed.count("SELECT a FROM t"), 7);
    RawDb plain(out);
    std::vector<std::vector<std::optional<std::string>>> rows;
    EXPECT_EQ(plain.query("SELECT a FROM t", rows), SQLITE_NOTADB);
}

// ---- settings file -------------------------------------------------------

TEST(SettingsFile, WrittenOnlyWhenMissing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("nrqszfa.ini"));
    const QString script =
        QStringLiteral(ZEN_SOURCE_DIR) + QStringLiteral("/data/plan/write_ini.cmake");
    // The DSN path is never created; only its text has to appear in the written file.
    const QString dsn = dir.filePath(QStringLiteral("demo/示范规划.mdb"));
    auto run = [&] {
        return QProcess::execute(QStringLiteral(ZEN_CMAKE_COMMAND),
                                 {QStringLiteral("-DINI=") + ini, QStringLiteral("-DDSN=") + dsn,
                                  QStringLiteral("-P"), script});
    };

    // The first run must create the file with exactly the [Zenvora] section and one DSN line, CRLF
    // line ends included.
    ASSERT_EQ(run(), 0);
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              QStringLiteral("[Zenvora]\r\nDSN=") + dsn + QStringLiteral("\r\n"));
    f.close();

    // Replacing the DSN with another text and running again must leave the file byte for byte, so
    // an existing file is kept rather than rewritten.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[Zenvora]\r\nDSN=/home/user/plan.mdb\r\n");
    f.close();
    ASSERT_EQ(run(), 0);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[Zenvora]\r\nDSN=/home/user/plan.mdb\r\n"));
}

TEST(SettingsFile, ProgramFolderNamesAWorkingDatabase) {
    QFile f(programFile("nrqszfa.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting on CRLF leaves an empty item after the final line break, and at least two items
    // are needed before the DSN line can be checked.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("[Zenvora]"));
    ASSERT_TRUE(lines[1].startsWith(QStringLiteral("DSN=")));
    // Relative to the program folder, so that a copied folder uses its own demo.
    const QString dsn = lines[1].mid(4);
    EXPECT_FALSE(QDir::isAbsolutePath(dsn)) << dsn.toStdString();
    // programFile resolves the relative DSN against the program folder, where the named database
    // must exist.
    EXPECT_TRUE(QFileInfo::exists(programFile(dsn))) << dsn.toStdString();
}

} // namespace
