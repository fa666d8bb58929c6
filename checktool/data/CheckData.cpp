/*
 * Loads and serves the data that the field checks look up: the start words, the settings file that
 * names the plan database, and the read-only connections with the tables held in memory.
 * Read_Ini_DSN sets DB_Path. Connect_Plan_DB opens Main_Conn on that path, reads DB_SYSTEM, then
 * has Load_Check_Para fill the error descriptions and general codes from the parameter file in the
 * program folder. Load_Check_Dict opens Dict_Conn and fills the mineral and reserve-unit lists.
 * Code lookups search these vectors in their loaded order, and region and reference-area lookups
 * query Dict_Conn, so they answer false or empty until Load_Check_Dict has opened it.
 */
#include "checktool/data/CheckData.h"

#include "common/RecordHelpers.h"
#include "common/Runtime.h"
#include "common/TextUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace checktool {

using platform::db::CursorType;
using platform::db::DbError;
using platform::db::LockType;
using platform::db::Recordset;

// Trims the line, then splits at its first blank and at the first blank after that. Example: "
// abc 1.0 my zone " gives "abc", "1.0" and "my zone". A doubled blank, as in "abc  1.0 z", gives
// an empty version and the zoning "1.0 z", because the second search starts right after the first
// blank.
std::optional<StartWords> splitStartWords(const QString& line) {
    const QString text = common::Trim(line);
    const int first = text.indexOf(QLatin1Char(' '));
    if (first < 0)
        return std::nullopt;
    const QString rest = text.mid(first + 1);
    const int second = rest.indexOf(QLatin1Char(' '));
    if (second < 0)
        return std::nullopt;
    return StartWords{text.left(first), rest.left(second), rest.mid(second + 1)};
}

QString controlMineCodes() {
    return QStringLiteral("32014,32019,52500,52501,52502,52503,52504,52505,52506,52507,52508,"
                          "52509,52600,52601,52602,52603,52604,52605,52606");
}

bool isControlledMineral(const QString& code, const QString& list) {
    // A whole entry only: a plain substring test would take "5250" or "2014"
    // for controlled codes.
    if (code.isEmpty())
        return false;
    // The empty code is refused above because a list with a doubled or trailing comma yields empty
    // entries, and contains would match one of them.
    const QStringList entries = list.split(QLatin1Char(','));
    return entries.contains(code);
}

// Both tests are needed: isFile rejects directories and missing paths, and the read-only open
// confirms the file can be read. The QFile closes when it leaves scope.
bool Is_File_Exist(const QString& path) {
    if (path.isEmpty())
        return false;
    QFileInfo info(path);
    if (!info.isFile())
        return false;
    QFile f(path);
    return f.open(QIODevice::ReadOnly);
}

namespace {

// A whole number that fits; nothing for a value no code can be (1e999x,
// a fraction beyond the range), where a plain cast is undefined.
std::optional<std::int64_t> wholeCode(const QString& text) {
    // The negated range test also rejects NaN, for which both comparisons are false. A value
    // inside the range is truncated toward zero by the cast, so 12.7 becomes 12 and -3.9 becomes
    // -3.
    const double v = common::Val(text);
    if (!(v > -2147483648.0 && v < 2147483648.0))
        return std::nullopt;
    return std::int64_t(v);
}

// Null, invalid and out-of-range values all read as 0, the same value that GeneralCode uses for a
// list's heading row.
std::int32_t longValue(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return 0;
    return std::int32_t(wholeCode(v.toString()).value_or(0));
}

} // namespace

// Steps run in this order: decode the text, drop a leading byte-order mark, turn CRLF into LF,
// then split into lines. A line that starts with an apostrophe is a comment and is skipped.
std::optional<QString> readIniDsn(const QString& iniPath) {
    QFile f(iniPath);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = common::decodeSettingsText(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // After this, splitting on LF alone yields the same lines whether the file uses LF or CRLF
    // endings.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // the end of the last line is not a line of its own
    bool inSection = false;
    QString dsn;
    for (const QString& raw : lines) {
        const QString line = common::Trim(raw);
        if (line.startsWith(QLatin1Char('\'')))
            continue;
        // Either section line turns reading on; a later section line leaves it on.
        if (line == QLatin1String("[Sorvane]") || line == QLatin1String("[Zenvora]")) {
            inSection = true;
            continue;
        }
        // Any other line met before the first section line ends the read with nothing, and that
        // includes a blank line.
        if (!inSection)
            return std::nullopt;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // The key is compared in upper case, so "dsn=" counts too. The value is kept as written
        // after the '='. When DSN appears more than once, the last one wins.
        if (line.left(eq).toUpper() == QLatin1String("DSN"))
            dsn = line.mid(eq + 1);
    }
    // An empty value, as in "DSN=", counts as no DSN.
    if (dsn.isEmpty())
        return std::nullopt;
    return dsn;
}

CheckData::CheckData(QString programDir) : m_programDir(std::move(programDir)) {}

QString CheckData::paraPath() const {
    // Load_Check_Para opens this file read-only and without a password.
    return QDir(m_programDir).filePath(QStringLiteral("数据检查参数.sys"));
}

// DB_Path is cleared first, so a failed read leaves it empty and the result false. Example:
// settings at /app/tool.ini with DSN=data/plan.db give /app/data/plan.db; an absolute DSN is kept
// as it is.
bool CheckData::Read_Ini_DSN(const QString& iniPath) {
    DB_Path.clear();
    if (auto dsn = readIniDsn(iniPath)) {
        // A relative path names a database beside the settings file, so that
        // a copied program folder uses its own.
        DB_Path = QDir::isRelativePath(*dsn) ? QFileInfo(iniPath).dir().filePath(*dsn) : *dsn;
    }
    return !DB_Path.isEmpty();
}

// Runs open, Read_DB_System and Load_Check_Para in that order, and report passes each DbError to
// the sink only when one is set. A failing parameter load still returns true, so the caller goes
// on with whatever Error_Desc_Table and General_Code_Dict held when that load stopped.
bool CheckData::Connect_Plan_DB(const QString& password, const DbErrorSink& sink) {
    auto report = [&](const DbError& e) {
        if (sink)
            sink(e.error());
    };
    Main_Conn = platform::db::Connection::create();
    try {
        // Only read: a file handed in by others stays as it came, and a hot
        // journal beside it is not rolled back into it by the first read.
        Main_Conn->openFile(DB_Path, password, true);
    } catch (const DbError& e) {
        // The layer names a hot journal itself.
        report(e);
        // The open failed: nothing after it can read, and one box says why.
        Main_Conn.reset();
        return false;
    }
    bool found = false;
    try {
        found = Read_DB_System();
    } catch (const DbError& e) {
        report(e);
        return false;
    }
    if (!found)
        return false;
    try {
        Load_Check_Para();
    } catch (const DbError& e) {
        report(e);
    }
    return true;
}

// Throws rather than returning false when the connection is closed or DB_SYSTEM is missing, so
// Connect_Plan_DB reports those to the sink. An empty table returns false with no report. Only the
// first row is read.
bool CheckData::Read_DB_System() {
    if (!Main_Conn || !Main_Conn->isOpen())
        throw DbError({platform::db::ErrClosed, QStringLiteral("ADODB.Recordset"),
                       QStringLiteral("对象关闭时，不允许操作。")});
    // hasPlanTable matches case-insensitively, so a table named db_system also passes.
    if (!hasPlanTable(QStringLiteral("DB_SYSTEM")))
        throw DbError({platform::db::ErrFileNotFound, QStringLiteral("Tralvik"),
                       missingTableMessage(QStringLiteral("DB_SYSTEM"))});
    Recordset rs;
    rs.open(QStringLiteral("select * from DB_SYSTEM;"), Main_Conn);
    if (rs.eof())
        return false;
    Gov_Code = rs.text(QStringLiteral("NA_GOV_CODE"));
    Gov_Name = rs.text(QStringLiteral("NA_GOV_NAME"));
    return true;
}

// Both lists are cleared first, so a DbError from opening or querying leaves them empty or partly
// filled. The parameter file is read through a local connection that is not kept in a member.
void CheckData::Load_Check_Para() {
    Error_Desc_Table.clear();
    General_Code_Dict.clear();
    auto conn = platform::db::Connection::create();
    conn->openFile(paraPath(), QString(), true);
    {
        Recordset rs;
        rs.open(QStringLiteral("select * from 数据错误描述 order by 错误编码,字段名称"), conn);
        const QString names[] = {QStringLiteral("错误编码"), QStringLiteral("字段名称"),
                                 QStringLiteral("检查表名"), QStringLiteral("错误类型"),
                                 QStringLiteral("错误描述")};
        // A null in any of the five columns throws error 94 at that row. Rows before it stay
        // loaded, and the rest are dropped.
        for (; !rs.eof(); rs.moveNext()) {
            QString v[5];
            for (int i = 0; i < 5; ++i) {
                const QVariant value = rs.value(names[i]);
                if (!value.isValid() || value.isNull())
                    throw DbError({94, QStringLiteral("Tralvik"), QStringLiteral("无效使用 Null")});
                v[i] = value.toString();
            }
            Error_Desc_Table.push_back({v[0], v[1], v[2], v[3], v[4]});
        }
    }
    Recordset rs;
    // The ordering keeps each category's rows together in code order, and Check_Code_Valid's scan
    // relies on that. Rows beyond kMaxDictRows (500) are not read, so a category sorted past them
    // is never found.
    rs.open(QStringLiteral("select 类别,代码,名称 from 综合词表 ORDER BY 类别,代码"), conn);
    for (; !rs.eof() && int(General_Code_Dict.size()) < kMaxDictRows; rs.moveNext())
        General_Code_Dict.push_back({longValue(rs.value(0)), longValue(rs.value(1)),
                                     common::Trim(rs.text(QStringLiteral("名称")))});
}

// Dict_Conn is kept in the member because the region and reference-area lookups query it later.
// Each list is capped at kMaxDictRows in the order of its query, and Mineral_Dict rows leave both
// unit fields empty.
void CheckData::Load_Check_Dict() {
    Mineral_Dict.clear();
    Reserve_Unit_Dict.clear();
    Dict_Conn = platform::db::Connection::create();
    Dict_Conn->openFile(QDir(m_programDir).filePath(QStringLiteral("dict.sys")), QString(), true);
    {
        Recordset rs;
        rs.open(QStringLiteral("select 矿类,矿产代码,矿产名称 from 矿产代码词表 order by "
                               "矿类,矿产代码,矿产名称"),
                Dict_Conn);
        for (; !rs.eof() && int(Mineral_Dict.size()) < kMaxDictRows; rs.moveNext())
            Mineral_Dict.push_back({longValue(rs.value(0)),
                                    longValue(rs.value(1)),
                                    rs.text(QStringLiteral("矿产名称")),
                                    {},
                                    {}});
    }
    Recordset rs;
    rs.open(QStringLiteral("select 矿类,矿产代码,矿产名称,金属量单位,矿石量单位 from 储量单位词表 "
                           "order by 矿类,矿产代码,矿产名称"),
            Dict_Conn);
    for (; !rs.eof() && int(Reserve_Unit_Dict.size()) < kMaxDictRows; rs.moveNext())
        Reserve_Unit_Dict.push_back(
            {longValue(rs.value(0)), longValue(rs.value(1)), rs.text(QStringLiteral("矿产名称")),
             rs.text(QStringLiteral("金属量单位")), rs.text(QStringLiteral("矿石量单位"))});
}

// Returns false instead of throwing when the connection is closed.
bool CheckData::hasPlanTable(const QString& name) const {
    if (!Main_Conn || !Main_Conn->isOpen())
        return false;
    const QStringList tables = Main_Conn->tableNames();
    return tables.contains(name, Qt::CaseInsensitive);
}

QString CheckData::missingTableMessage(const QString& name) {
    return QStringLiteral("规划数据库中没有数据表“%1”(或同名的不是数据表)，该表的记录没有列出，"
                          "也没有检查。")
        .arg(name);
}

// Linear search that returns the index of the first row with that code, or -1 when there is none.
// Several rows can share a code, since the table is sorted by code and then by field.
int CheckData::Find_Err_Desc(const QString& code) const {
    for (int i = 0; i < int(Error_Desc_Table.size()); ++i)
        if (Error_Desc_Table[i].code == code)
            return i;
    return -1;
}

// kind picks the source: 1 matches general codes by name within a category, 2 matches mineral
// codes by number, 3 looks up region codes in Dict_Conn. Any other kind gives false.
bool CheckData::Check_Code_Valid(int kind, int category, const QString& value) const {
    switch (kind) {
    case 1: {
        bool started = false;
        // The scan starts at the category's first row with a nonzero code and stops at the next
        // row of another category. Example: with rows (1,0,"X"), (1,1,"A"), (1,2,"B"), (2,0,"Y"),
        // category 1 finds "B". "X" is false, because the code 0 row is skipped and the row of
        // category 2 ends the scan.
        for (const GeneralCode& g : General_Code_Dict) {
            if (!started) {
                if (g.category == category && g.code != 0)
                    started = true;
                else
                    continue;
            }
            if (g.category != category)
                return false;
            if (g.name == value)
                return true;
        }
        return false;
    }
    case 2: {
        // Text that is no whole number gives false. A value that Val reads as 12.7 is compared as
        // 12.
        const auto code = wholeCode(value);
        if (!code)
            return false;
        for (const MineralUnit& m : Mineral_Dict)
            if (m.code == *code)
                return true;
        return false;
    }
    case 3: {
        if (!Dict_Conn || !Dict_Conn->isOpen())
            return false;
        // The cache key is the number as CStr writes it after Val, so texts that Val reads as one
        // number share one entry and one query. Hits and misses both stay cached for the object's
        // life. A closed connection returns false before the cache is consulted and caches
        // nothing.
        const QString number = common::CStr(common::Val(value));
        auto it = m_regionCache.constFind(number);
        if (it != m_regionCache.constEnd())
            return *it;
        const QVariant hit = Dict_Conn->scalar(
            QStringLiteral("select 代码 from 行政区代码 where 代码 = ?"), {number});
        const bool ok = hit.isValid() && !hit.isNull();
        m_regionCache.insert(number, ok);
        return ok;
    }
    default:
        return false;
    }
}

// The first Reserve_Unit_Dict row with that code decides the result: 3 when both unit columns hold
// text, 2 for an ore unit only, 1 for a metal unit only. It gives 0 when neither unit is set, when
// no row matches, or when the text is no whole number. mineralFlags picks its quantity and unit
// tests by this value.
int CheckData::Check_Dict_Code(const QString& code) const {
    const auto number = wholeCode(code);
    if (!number)
        return 0;
    for (const MineralUnit& m : Reserve_Unit_Dict) {
        if (m.code != *number)
            continue;
        const bool metal = !m.metalUnit.isEmpty();
        const bool ore = !m.oreUnit.isEmpty();
        if (metal && ore)
            return 3;
        if (ore)
            return 2;
        if (metal)
            return 1;
        return 0;
    }
    return 0;
}

// Any area type other than "整装勘查区" reads from 国家规划区域, so the table name put into the query is one
// of two literals, and seq is bound as a parameter. An empty seq, a closed Dict_Conn or a missing
// row gives an empty string.
QString CheckData::Get_Ref_Area_ZB(const QString& areaType, const QString& seq) const {
    if (seq.isEmpty() || !Dict_Conn || !Dict_Conn->isOpen())
        return {};
    const QString table = areaType == QStringLiteral("整装勘查区") ? QStringLiteral("整装勘查区")
                                                                   : QStringLiteral("国家规划区域");
    Recordset rs;
    rs.open(QStringLiteral("select 区域坐标 from %1 where 序号 = ?").arg(table), Dict_Conn,
            CursorType::ForwardOnly, LockType::ReadOnly, {seq});
    if (rs.eof())
        return {};
    return rs.text(QStringLiteral("区域坐标"));
}

// Returns the trimmed name of the first Mineral_Dict row with that number. It returns "未知" when
// the text is no whole number or when no row matches.
QString CheckData::Get_MineName(const QString& code) const {
    const auto number = wholeCode(code);
    if (!number)
        return QStringLiteral("未知");
    for (const MineralUnit& m : Mineral_Dict)
        if (m.code == *number)
            return common::Trim(m.name);
    return QStringLiteral("未知");
}

} // namespace checktool
