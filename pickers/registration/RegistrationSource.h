// The two registration databases (0 mining rights, 1 exploration rights) as
// a row source for the registration pickers, the import candidate lists and
// the import: which tables and columns are read, what the kinds of
// registration act mean, and the statements that select each list.
//
// Read only. Table and column names come only from the tables below; every
// value (box bounds, kinds, keys) reaches the database as a bound parameter.
// A legacy Access file (MDBTools driver) understands too little SQL for
// these conditions: its tables are read whole and filtered and ordered here,
// with the same rules, so both kinds of database list the same rows.
#pragma once

#include "common/ProgramWindows.h"
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>

namespace pickers::registration {

using common::Registration;

// Which table of a link: "登记项目" (采矿申请登记 / 勘查项目登记) or
// "历史档案项目" (项目档案).
enum class Source { Registered = 0, Archive = 1 };

// The columns read, one meaning each; columnName gives the name in each
// database (empty where that database has no such column).
enum class Column {
    Key,          // CK_GUID / 申请序号
    Licence,      // 许可证号
    Name,         // 矿山名称 / 项目名称
    Applicant,    // 申请人
    WorkUnit,     // — / 勘查单位
    Kind,         // 项目类型
    ServiceYears, // 设计年限 / —
    DesignScale,  // 设计规模 / —
    ScaleUnit,    // 规模单位 / — (some mining databases lack it)
    Phase,        // — / 勘查阶段
    ValidFrom,    // 有效期起
    ValidTo,      // 有效期止
    Accepted,     // 受理日期
    Area,         // 矿区面积 / 总面积
    Mineral,      // 开采主矿种 / 勘查矿种 (mineral code)
    ReservesUnit, // 储量单位 / —
    Coordinates,  // 区域坐标 (Mine_Coord_String / Area_Coord_String)
    GovCode,      // 发证机关编码 / — (exploration: first row of 参数表)
    GovName,      // 发证机关名称 / —
    West,         // 东经起
    East,         // 东经止
    South,        // 北纬起
    North,        // 北纬止
};
inline constexpr int kColumnCount = int(Column::North) + 1;

// 采矿申请登记, 勘查项目登记 or 项目档案.
QString tableName(Registration which, Source source);
// "登记项目" or "历史档案项目".
QString sourceCaption(Source source);
QString columnName(Registration which, Column column);
// The parameter table of the exploration database.
inline constexpr char kParameterTable[] = "参数表";

// The word of a kind of registration act (项目类型) by its tens digit:
// 新立, 变更, 延续, 保留 (exploration) / 换证 (mining), 注销; "不详" for any
// other digit or an empty value.
QString kindWord(Registration which, const QString& kindText);

// Bounding box in decimal degrees.
struct Box {
    double west = 0, east = 0, south = 0, north = 0;
};

// The box of a zoning of the plan database (QT_LONGEAST_START …); 0 on
// every side when the zoning has no row, a Null bound reads as 0.
Box zoningBox(platform::db::Connection& plan, const QString& faqUid);

// The candidates' rule on one axis: the row's range covers the zoning's
// (strictly), or starts or ends inside it (ends included).
bool axisQualifies(double rowStart, double rowEnd, double zoneStart, double zoneEnd);

// The issuing authority of every exploration right taken over: the first
// two columns of the first row of 参数表 (发证机关编码, 发证机关名称).
struct Authority {
    QString code, name;
};

// One row as read; valid only during the call it is handed to.
class Row {
public:
    // The table has the column.
    bool has(Column c) const { return m_index[size_t(c)] >= 0; }
    // Null when the value is Null or the table lacks the column.
    QVariant value(Column c) const;
    // The value as text; "" for Null or a missing column.
    QString text(Column c) const;
    // A date as "YYYY/MM/DD"; "" for Null.
    QString dateText(Column c) const;

private:
    friend class RegistrationSource;
    const QVariant* m_values = nullptr;
    std::array<int, kColumnCount> m_index{};
};

using RowFn = std::function<void(const Row&)>;

class RegistrationSource {
public:
    RegistrationSource(Registration which, platform::db::ConnectionPtr conn);

    // The source of a link of the application state, only while the user
    // allows the link and it is open; none otherwise.
    static std::optional<RegistrationSource> fromLink(Registration which);

    Registration registration() const { return m_which; }
    platform::db::Connection& connection() const { return *m_conn; }

    // True for a legacy Access file: tables are read whole and filtered
    // here. Tests and benches force either way on any database.
    bool filtersHere() const { return m_filterHere; }
    void setFiltersHere(bool on) { m_filterHere = on; }

    // Whether the table of a source has the column (规模单位 may be missing).
    bool hasColumn(Source source, Column column) const;

    // The pickers' list: every act but cancellations (the mining archive
    // also leaves out the exploration kind 70), latest start of validity
    // first, then latest acceptance; rows without a date after those with one.
    void readPickerRows(Source source, const RowFn& fn) const;

    // The import candidates near a zoning's box, in the database's order.
    // Mining: registered kinds above 1000, archived above 1000 but not 1070;
    // exploration: neither 70 nor 1070.
    long long countCandidates(Source source, const Box& zone) const;
    void readCandidates(Source source, const Box& zone, const RowFn& fn) const;

    // The rows of the source's table whose key is one of the keys, in the
    // database's order. Only that table is read.
    void readKeys(Source source, const QStringList& keys, const RowFn& fn) const;

    // First row of 参数表 (exploration database); empty when it has none.
    Authority authority() const;

private:
    struct Filter;
    void readFiltered(Source source, const Filter& filter, const RowFn& fn) const;
    long long countFiltered(Source source, const Filter& filter) const;
    // " where …" with its values appended to params; "" for no condition.
    static QString condition(Registration which, const Filter& filter, QVariantList& params);

    Registration m_which;
    platform::db::ConnectionPtr m_conn;
    bool m_filterHere = false;
};

} // namespace pickers::registration
