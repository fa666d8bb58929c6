// The check tool's parameter database against the codes its checks raise,
// and the shape of the demo plan database beyond the check tool's own rules
// (those run on the demo in tests/checktool/DemoCheckTest): names that agree
// with their codes, what the windows and the export would write, stored
// boxes that match their texts, both kinds of coordinates present.
#include "RawDb.h"

#include "common/CoordText.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {
using namespace datatest;

std::string text(const std::optional<std::string>& v) {
    return v.value_or(std::string());
}

// ---- 数据错误描述 -----------------------------------------------------------

// Every code the field and spatial checks can add: per table a range with the
// one number no check uses.
std::set<int> checkCodes() {
    struct Range {
        int first, last, unused;
    };
    const Range ranges[] = {{1001, 1031, 1008},
                            {2001, 2034, 2013},
                            {3001, 3036, 3015},
                            {4001, 4038, 4006},
                            {5001, 5032, 5012}};
    std::set<int> codes;
    for (const auto& r : ranges)
        for (int c = r.first; c <= r.last; ++c)
            if (c != r.unused)
                codes.insert(c);
    return codes;
}

// Codes of the spatial check: the box fields, the coordinate findings and
// the reasons why a planned right's overlap went untested.
bool isSpatialCode(int code) {
    const std::pair<int, int> ranges[] = {{1009, 1012}, {1021, 1027}, {2022, 2033}, {3026, 3035},
                                          {4015, 4027}, {4034, 4038}, {5015, 5025}, {5028, 5032}};
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [&](const auto& r) { return code >= r.first && code <= r.second; });
}

TEST(CheckParameters, EveryCheckCodeHasOneDescription) {
    RawDb db(programFile(QStringLiteral("数据检查参数.sys")));
    ASSERT_TRUE(db.ok());
    // The tool's own reading order; the first row of a code wins.
    const Rows rows = db.rows("SELECT 错误编码, 字段名称, 检查表名, 错误类型, 错误描述 FROM "
                              "数据错误描述 ORDER BY 错误编码, 字段名称");
    std::set<int> found;
    for (const auto& r : rows) {
        // A Null stops the tool's loading at that row; an empty text would
        // show a finding without a name.
        for (const auto& v : r)
            ASSERT_TRUE(v.has_value() && !v->empty()) << text(r[0]);
        const std::string& code = *r[0];
        ASSERT_EQ(code.size(), 4u) << code;
        const int n = std::stoi(code);
        EXPECT_TRUE(found.insert(n).second) << "code listed twice: " << code;
        EXPECT_TRUE(*r[3] == "错误" || *r[3] == "警告") << code << " " << *r[3];
        EXPECT_EQ(*r[2], "附表" + code.substr(0, 1)) << code;
        // "区域坐标" is what puts a finding into the spatial column.
        EXPECT_EQ(*r[1] == "区域坐标", isSpatialCode(n)) << code << " " << *r[1];
        // The check window finds overlap findings by this text alone.
        EXPECT_EQ(r[4]->find("与其他区域重叠") != std::string::npos, n == 4025 || n == 5025)
            << code;
    }
    EXPECT_EQ(found, checkCodes());
}

TEST(CheckParameters, ChoiceCategoriesHoldTheFixedLists) {
    // The entries of the choice lists without their "n、" prefix, in list order.
    const std::map<int, std::pair<std::string, std::vector<std::string>>> lists = {
        {1,
         {"NA_AREA_TYPE",
          {"国家规划矿区", "对国民经济具有重要价值的矿区", "整装勘查区", "省级重点矿区（勘查区）",
           "一般矿区（勘查区）"}}},
        {2, {"NA_PERAMBULATE_PHASE", {"预查", "普查", "详查", "勘探（勘查区）"}}},
        {3, {"NA_MINE_TYPE", {"主要矿产", "共生矿产", "伴生矿产"}}},
        {4, {"NA_PERAMBULATE_GRADE", {"调查评价", "预查", "普查", "详查", "勘探"}}},
        {5, {"NA_HAZARD_TYPE", {"高风险", "低风险", "无风险"}}},
        {6,
         {"NA_SETTING_TYPE", {"空白区新设", "已设探矿权保留", "已设探矿权调整", "已设探矿权整合"}}},
        {7,
         {"NA_SETTING_TYPE",
          {"空白区新设", "探矿权转采矿权", "已设采矿权保留", "已设采矿权调整", "已设采矿权整合"}}},
        {8, {"NA_SELL_TREAMENT", {"申请在先", "招标", "拍卖", "挂牌", "协议出让"}}},
        {9, {"IN_CONTRIBUTION_KIND", {"国家财政出资", "社会出资"}}},
    };
    Rows expected;
    for (const auto& [category, list] : lists) {
        expected.push_back({std::to_string(category), "0", list.first});
        for (size_t i = 0; i < list.second.size(); ++i)
            expected.push_back({std::to_string(category), std::to_string(i + 1), list.second[i]});
    }
    RawDb db(programFile(QStringLiteral("数据检查参数.sys")));
    EXPECT_EQ(db.rows("SELECT 类别, 代码, 名称 FROM 综合词表 ORDER BY 类别, 代码"), expected);
}

// ---- the demo's fields ----------------------------------------------------

// The check tool's view of the dictionaries and parameters.
class CheckLists {
public:
    CheckLists() : m_dict(programFile(QStringLiteral("dict.sys"))) {
        RawDb para(programFile(QStringLiteral("数据检查参数.sys")));
        for (const auto& r : para.rows("SELECT 类别, 名称 FROM 综合词表 WHERE 代码<>0"))
            m_categories[std::stoi(*r[0])].insert(*r[1]);
        for (const auto& r : m_dict.rows("SELECT 矿产代码 FROM 矿产代码词表"))
            m_minerals.insert(std::stol(*r[0]));
        // The first row of a code decides its unit kind.
        for (const auto& r :
             m_dict.rows("SELECT 矿产代码, 金属量单位, 矿石量单位 FROM 储量单位词表 "
                         "ORDER BY 矿类, 矿产代码, 矿产名称")) {
            const long code = std::stol(*r[0]);
            if (!m_unitKind.count(code))
                m_unitKind[code] = (text(r[1]).empty() ? 0 : 1) + (text(r[2]).empty() ? 0 : 2);
        }
    }

    bool inCategory(int category, const std::string& value) const {
        const auto it = m_categories.find(category);
        return it != m_categories.end() && it->second.count(value);
    }
    bool isMineral(const std::string& code) const {
        return !code.empty() && m_minerals.count(std::stol(code));
    }
    int unitKind(long code) const {
        const auto it = m_unitKind.find(code);
        return it == m_unitKind.end() ? 0 : it->second;
    }
    // Province, prefecture and county names run together, as the authority
    // pickers write them.
    std::string fullName(const std::string& code) {
        const auto name = [&](const std::string& c) {
            const Rows r = m_dict.rows("SELECT 名称 FROM 行政区代码 WHERE 代码='" + c + "'");
            return r.empty() ? std::string() : text(r[0][0]);
        };
        if (code.size() != 6 || name(code).empty())
            return {};
        if (code.substr(2) == "0000")
            return name(code);
        std::string full = name(code.substr(0, 2) + "0000");
        if (code.substr(4) != "00")
            full += name(code.substr(0, 4) + "00");
        return full + name(code);
    }

private:
    RawDb m_dict;
    std::map<int, std::set<std::string>> m_categories;
    std::set<long> m_minerals;
    std::map<long, int> m_unitKind;
};

bool isZero(const std::string& v) {
    return v.empty() || std::stod(v) == 0;
}

// NA_CONTROL_MINE as the windows' check list writes it for a set of mineral
// codes: the controlled minerals among them, in list order.
std::string controlledNames(const std::set<long>& codes) {
    const auto has = [&](auto pred) { return std::any_of(codes.begin(), codes.end(), pred); };
    QStringList names;
    if (has([](long c) { return c == 32014; }))
        names << QStringLiteral("钨矿");
    if (has([](long c) { return c == 32019; }))
        names << QStringLiteral("锑矿");
    if (has([](long c) { return (c >= 52500 && c <= 52509) || (c >= 52600 && c <= 52606); }))
        names << QStringLiteral("稀土矿");
    return names.join(QStringLiteral("、")).toStdString();
}

QDate dateOf(const std::string& v) {
    return QDate::fromString(QString::fromStdString(v.substr(0, 10)), Qt::ISODate);
}

// A row read by column name.
using Record = std::map<std::string, std::string>;

// All columns of a table's rows; `where` is appended to the statement.
std::vector<Record> records(RawDb& db, const std::string& table, const std::string& where = {}) {
    std::vector<std::string> names;
    for (const auto& c : db.columns(table))
        names.push_back(c.first);
    std::vector<Record> out;
    for (const auto& r : db.rows("SELECT * FROM " + table + where)) {
        Record rec;
        for (size_t i = 0; i < names.size() && i < r.size(); ++i)
            rec[names[i]] = text(r[i]);
        out.push_back(std::move(rec));
    }
    return out;
}

TEST(DemoPlanShape, ZoningsAgreeWithTheirCodesAndReferenceAreas) {
    RawDb db(programFile(kDemo), kDemoPassword);
    ASSERT_TRUE(db.ok());
    CheckLists lists;
    RawDb dict(programFile(QStringLiteral("dict.sys")));
    const auto zonings = records(db, "DB_FORMULA_AREA_MESS");
    ASSERT_FALSE(zonings.empty());
    for (const auto& z : zonings) {
        const std::string& name = z.at("NA_AREA_NAME");
        for (const char* f : {"NA_MAIN_MINE", "NA_OTHER_MINE"}) {
            if (z.at(f).empty())
                continue;
            for (const QString& part : QString::fromStdString(z.at(f)).split(QStringLiteral("、")))
                EXPECT_TRUE(lists.isMineral(part.toStdString())) << name << " " << f;
        }
        std::set<long> zoningCodes;
        for (const char* f : {"NA_MAIN_MINE", "NA_OTHER_MINE"})
            for (const QString& part :
                 QString::fromStdString(z.at(f)).split(QStringLiteral("、"), Qt::SkipEmptyParts))
                zoningCodes.insert(part.toLong());
        EXPECT_EQ(z.at("NA_CONTROL_MINE"), controlledNames(zoningCodes)) << name;
        EXPECT_EQ(z.at("NA_CP_GOV_NAME"), lists.fullName(z.at("NA_CP_GOV_CODE"))) << name;
        EXPECT_EQ(z.at("NA_AP_GOV_NAME"), lists.fullName(z.at("NA_AP_GOV_CODE"))) << name;

        // Approved after the start of the export's window.
        const QDate approved = dateOf(z.at("DT_APPROVE_DATE"));
        ASSERT_TRUE(approved.isValid()) << name;
        EXPECT_GE(approved, QDate(2010, 1, 1)) << name;

        // A zoning of a reference-area type keeps the reference area's boundary.
        const std::string& type = z.at("NA_AREA_TYPE");
        if (type == "整装勘查区" || type == "国家规划矿区") {
            const std::string table = type == "整装勘查区" ? "整装勘查区" : "国家规划区域";
            const Rows ref =
                dict.rows("SELECT 区域坐标 FROM " + table + " WHERE 序号='" + z.at("DQ_UID") + "'");
            ASSERT_EQ(ref.size(), 1u) << name;
            EXPECT_EQ(text(ref[0][0]), z.at("NA_AREA_COORDINATE")) << name;
        } else {
            EXPECT_EQ(db.count("SELECT COUNT(*) FROM DB_MAIN_AREA_MESS WHERE DQ_UID='" +
                               z.at("DQ_UID") + "' AND NA_AREA_NAME='" + z.at("DQ_NAME") +
                               "' AND NA_AREA_TYPE='" + type + "'"),
                      1)
                << name;
        }
    }
}

// The right tables: their mineral column, whether their mineral rows carry
// reserves, whether a right holds a licence.
struct RightTable {
    const char* name;
    const char* mineralField;
    bool reserves;
    bool licensed;
};

const RightTable kRightTables[] = {
    {"DB_SETTED_PERAMBULATE", "QT_PERAMBULATE_MINE", true, true},
    {"DB_SETTED_MINING", "QT_MAIN_MINE", true, true},
    {"DB_PLAN_PERAMBULATE", "QT_PERAMBULATE_MINE", false, false},
    {"DB_PLAN_MINING", "QT_MAIN_MINE", true, false},
};

TEST(DemoPlanShape, RightsHoldWhatTheWindowsWrite) {
    RawDb db(programFile(kDemo), kDemoPassword);
    ASSERT_TRUE(db.ok());
    CheckLists lists;
    std::map<std::string, std::string> zoningType;
    for (const auto& z : records(db, "DB_FORMULA_AREA_MESS"))
        zoningType[z.at("FAQ_UID")] = z.at("NA_AREA_TYPE");

    for (const auto& t : kRightTables) {
        const std::string table = t.name;
        const auto all = records(db, table, " ORDER BY ID_MINE_NO");
        int mains = 0;
        for (const auto& r : all) {
            if (r.at("ID_MINE_NO") != "1")
                continue;
            ++mains;
            // A few rights carry a deliberate field error for the check
            // tool's demonstration; their remark says so.
            if (r.at("NA_APPENDIX").rfind("示范错误", 0) == 0)
                continue;
            const std::string id = table + " " + r.at("QT_SEQUENCE");
            // What the windows let a user type.
            EXPECT_LE(QString::fromStdString(r.at("NA_MAP_NO")).size(), 10) << id;

            if (t.licensed) {
                const std::string& lic = r.at("ID_LICENCEID");
                const size_t len = QString::fromStdString(lic).size();
                EXPECT_EQ(r.at("NA_GOV_NAME"), lists.fullName(r.at("NA_GOV_CODE"))) << id;
                // The issuing authority is the one the licence number encodes.
                std::string fromLicence;
                if (table == "DB_SETTED_MINING") {
                    fromLicence = len == 13 ? lic.substr(0, 6) : lic.substr(1, 6);
                } else {
                    const std::string p = len == 13 ? lic.substr(0, 2) : lic.substr(1, 2);
                    fromLicence = (p == "01" ? "10" : p) + "0000";
                }
                EXPECT_EQ(r.at("NA_GOV_CODE"), fromLicence) << id;
            }

            if (table == "DB_PLAN_PERAMBULATE") {
                const bool blank = r.at("NA_SETTING_TYPE") == "空白区新设";
                if (!blank || !r.at("NA_PERAMBULATE_GRADE").empty()) {
                    EXPECT_TRUE(lists.inCategory(4, r.at("NA_PERAMBULATE_GRADE"))) << id;
                }
                if (blank && zoningType[r.at("FAQ_UID")] == "整装勘查区") {
                    // The release plan: a year valid as 1 January of it, a way of
                    // sale and a kind of funding.
                    EXPECT_TRUE(QDate(std::stoi(r.at("QT_INPUT_YEAR")), 1, 1).isValid()) << id;
                    EXPECT_EQ(r.at("QT_INPUT_YEAR").size(), 4u) << id;
                    EXPECT_TRUE(lists.inCategory(8, r.at("NA_SELL_TREAMENT"))) << id;
                    EXPECT_TRUE(lists.inCategory(9, r.at("IN_CONTRIBUTION_KIND"))) << id;
                }
            }

            // Mineral rows: valid codes, types that never rise in rank from row
            // to row (the dialog offers a row its predecessor's type or lower),
            // and the reserves their unit kind asks for.
            std::set<long> codes;
            int lastRank = 0;
            for (const auto& m : all) {
                if (m.at("ITEM_UID") != r.at("ITEM_UID"))
                    continue;
                const std::string& code = m.at(t.mineralField);
                ASSERT_TRUE(lists.isMineral(code)) << id << " mineral " << code;
                codes.insert(std::stol(code));
                if (table == "DB_SETTED_MINING" || table == "DB_PLAN_MINING") {
                    static const std::map<std::string, int> rank = {
                        {"主要矿产", 1}, {"共生矿产", 2}, {"伴生矿产", 3}};
                    EXPECT_TRUE(lists.inCategory(3, m.at("NA_MINE_TYPE"))) << id << " " << code;
                    const auto it = rank.find(m.at("NA_MINE_TYPE"));
                    const int rk = it == rank.end() ? 0 : it->second;
                    EXPECT_GE(rk, lastRank) << id << " " << code;
                    lastRank = rk;
                }
                if (!t.reserves)
                    continue;
                // The completeness report asks for every quantity the units
                // call for (the check tool is content with one of two).
                const int kind = lists.unitKind(std::stol(code));
                if (kind & 1) {
                    EXPECT_FALSE(isZero(m.at("NA_RESOURCE_RESERVES1"))) << id << " " << code;
                    EXPECT_FALSE(m.at("NA_RESERVES_UNIT1").empty()) << id << " " << code;
                }
                if (kind & 2) {
                    EXPECT_FALSE(isZero(m.at("NA_RESOURCE_RESERVES2"))) << id << " " << code;
                    EXPECT_FALSE(m.at("NA_RESERVES_UNIT2").empty()) << id << " " << code;
                }
            }
            if (table == "DB_PLAN_MINING" || table == "DB_PLAN_PERAMBULATE") {
                EXPECT_EQ(r.at("NA_CONTROL_MINE"), controlledNames(codes)) << id;
            }
        }
        EXPECT_GE(mains, 1) << table;
    }
}

// ---- the demo's boundaries ------------------------------------------------

// Point values of a coordinate text (X, Y per point, trailers left out).
std::vector<std::pair<QString, QString>> pointValues(const std::string& text, bool mining) {
    const QStringList v = QString::fromStdString(text).split(u',');
    std::vector<std::pair<QString, QString>> pts;
    int i = 1;
    const int rings = v.value(0).toInt();
    for (int ring = 0; ring < rings; ++ring) {
        const int n = v.value(i++).toInt();
        for (int p = 0; p < n; ++p) {
            if (mining)
                ++i; // point number
            pts.emplace_back(v.value(i), v.value(i + 1));
            i += 2;
        }
        i += mining ? 4 : 3;
    }
    return pts;
}

TEST(DemoPlanShape, BoundariesMatchTheirBoxesInBothKinds) {
    RawDb db(programFile(kDemo), kDemoPassword);
    ASSERT_TRUE(db.ok());
    struct Table {
        const char* name;
        bool mining;
        bool needsBothKinds;
    };
    const Table tables[] = {
        {"DB_MAIN_AREA_MESS", false, false},    {"DB_FORMULA_AREA_MESS", false, false},
        {"DB_SETTED_PERAMBULATE", false, true}, {"DB_SETTED_MINING", true, true},
        {"DB_PLAN_PERAMBULATE", false, true},   {"DB_PLAN_MINING", true, true}};
    for (const auto& t : tables) {
        const std::string table = t.name;
        const bool right = table.rfind("DB_SETTED", 0) == 0 || table.rfind("DB_PLAN", 0) == 0;
        const Rows rows = db.rows("SELECT NA_AREA_COORDINATE, QT_LONGEAST_START, QT_LONGEAST_END, "
                                  "QT_LATNORTH_START, QT_LATNORTH_END, QT_SEQUENCE FROM " +
                                  table + (right ? " WHERE ID_MINE_NO=1" : ""));
        int geographic = 0, plane = 0;
        for (const auto& r : rows) {
            const std::string id = table + " " + text(r[5]);
            const std::string coords = text(r[0]);
            common::ZB_Box box{};
            ASSERT_TRUE(common::Get_ZB_Range(QString::fromStdString(coords), t.mining, box)) << id;
            // The stored box is what a save computes from the text.
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(std::stod(text(r[1 + i])), box[i], 1e-6) << id << " box " << i;
            // Inside the country's extent.
            EXPECT_TRUE(box[0] >= 73 && box[1] <= 136 && box[2] > 3 && box[3] <= 54) << id;
            const double w = box[1] - box[0], h = box[3] - box[2];
            if (t.mining) {
                EXPECT_TRUE(w <= 0.8 && h <= 0.5) << id;
            } else {
                ASSERT_TRUE(w > 0 && h > 0) << id;
                EXPECT_LE(std::max(w, h) / std::min(w, h), 50) << id;
            }

            const auto pts = pointValues(coords, t.mining);
            ASSERT_FALSE(pts.empty()) << id;
            (pts[0].first.toDouble() >= 1000 ? plane : geographic)++;
            if (t.mining) {
                // Ring trailer of a mining text: elevations, ore-body mark, kind.
                const QStringList v = QString::fromStdString(coords).split(u',');
                ASSERT_GE(v.size(), 6);
                const QString kind = v[v.size() - 2];
                EXPECT_TRUE(kind == u"1" || kind == u"0" || kind == u"-1") << id;
            }
        }
        if (t.needsBothKinds) {
            EXPECT_GE(geographic, 1) << table << ": a right in geographic coordinates";
            EXPECT_GE(plane, 1) << table << ": a right in plane coordinates";
        }
    }
}

} // namespace
