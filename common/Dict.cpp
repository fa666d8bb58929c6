/*
 * Loads the dictionary tables of dict.sys into process-wide vectors and offers lookups that turn
 * mineral codes, administrative area codes, unit lists and coded field values into names, and
 * back. Load_Dict must have succeeded before the vector-based lookups find anything. The lookups
 * that query App().Dict_Conn return empty when that connection is absent. Right-table queries go
 * through App().Main_Conn and let DbError pass to the caller. Only unitRows and scaleUnits catch
 * database errors.
 */
#include "common/Dict.h"

#include "common/AppState.h"
#include "common/RecordHelpers.h"
#include "common/RightTables.h"
#include "common/Runtime.h"
#include "common/SqlDialect.h"

#include <QCoreApplication>
#include <QDir>

namespace common {

using platform::db::Connection;
using platform::db::CursorType;
using platform::db::DbError;
using platform::db::LockType;
using platform::db::Recordset;

// Replaced whole only by a successful Load_Dict. Pointers into these vectors (mineralByCode) stop
// being valid at that point.
std::vector<Mineral_Rec> Mineral_Dict;
std::vector<Mineral_Class_Rec> Mineral_Class_Dict;
std::vector<General_Code_Rec> General_Code_Dict;

namespace {

const QString kSep = QStringLiteral("、");

// A value that is not a number counts as 0 before CInt.
std::int32_t toLong(const QVariant& v) {
    return CInt(ToNumber(v).value_or(0.0));
}

// Pieces of a "、" list: a separator at the very end adds no piece.
QStringList splitList(const QString& list) {
    // "a、b、" gives ["a","b"], and "a、、b" keeps an empty middle piece. Callers reject blank lists
    // before splitting.
    QStringList parts = list.split(kSep);
    if (list.endsWith(kSep))
        parts.removeLast();
    return parts;
}

// The right table of a dictionary kind number 0–3, or null.
const RightTableInfo* rightTableOfKind(int kind) {
    // Kinds 0–3 are cast straight to RightKind; any other kind gives null, and the callers then
    // return "".
    if (kind < 0 || kind > 3)
        return nullptr;
    return &rightTable(static_cast<RightKind>(kind));
}

// Gives "" when there is no dictionary connection or no row. Database errors are not caught here.
QString nameByCode(const QString& code) {
    const auto& conn = App().Dict_Conn;
    if (!conn)
        return QString();
    Recordset rs;
    rs.open(QStringLiteral("select 名称 from 行政区代码 where 代码=?"), conn,
            CursorType::ForwardOnly, LockType::ReadOnly, {code});
    QString name;
    if (!rs.eof())
        name = Get_FieldStr(rs.field(0));
    rs.close();
    return name;
}

// Appends the first column of every row of a query, as texts; what was read
// before a failure stays.
void readFirstColumn(QStringList& texts, const QString& sql, const ConnectionPtr& conn,
                     const QVariantList& params) {
    // Rows are appended to the caller's list. If a DbError is thrown midway, it propagates and the
    // rows read so far stay in texts.
    Recordset rs;
    rs.open(sql, conn, CursorType::ForwardOnly, LockType::ReadOnly, params);
    while (!rs.eof()) {
        texts << Get_FieldStr(rs.field(0));
        rs.moveNext();
    }
    rs.close();
}

QStringList firstColumn(const QString& sql, const ConnectionPtr& conn, const QVariantList& params) {
    QStringList texts;
    readFirstColumn(texts, sql, conn, params);
    return texts;
}

// Compares the numeric value of code with Mine_Code and returns the first record that matches.
const Mineral_Rec* mineralByCode(const QString& code) {
    const double v = Val(code);
    for (const Mineral_Rec& m : Mineral_Dict)
        if (m.Mine_Code == v)
            return &m;
    return nullptr;
}

// The column name is placed in the SQL text, while the code is bound as a parameter. A blank code
// or a missing connection gives an empty list.
QStringList unitRows(const QString& code, const char* column) {
    QStringList items;
    const QString c = Trim(code);
    if (c.isEmpty() || !App().Dict_Conn)
        return items;
    try {
        readFirstColumn(items,
                        QStringLiteral("select %1 from 储量单位词表 where 矿产代码=?")
                            .arg(QString::fromUtf8(column)),
                        App().Dict_Conn, {c});
    } catch (const DbError&) {
        // Units already read stay; nothing is reported.
    }
    return items;
}

} // namespace

QString programDir() {
    if (!App().Program_Dir.isEmpty())
        return App().Program_Dir;
    return QCoreApplication::applicationDirPath();
}

// Five class codes get a fixed group name; every other code keeps its own class name.
QString mineralGroupName(std::int32_t classCode, const QString& className) {
    switch (classCode) {
    case 70060:
        return QStringLiteral("稀有、稀散稀土矿产");
    case 70070:
        return QStringLiteral("冶金原料非金属矿产");
    case 70080:
        return QStringLiteral("化工原料非金属矿产");
    case 70090:
        return QStringLiteral("特种非金属");
    case 70100:
        return QStringLiteral("建材及其它非金属");
    default:
        return className;
    }
}

bool Load_Dict() {
    try {
        auto conn = Connection::create();
        conn->open(
            Access_Conn_String(QDir(programDir()).filePath(QStringLiteral("dict.sys")), QString()),
            true);

        // Everything is read into local vectors first. A null class or code, or a DbError, returns
        // false before the globals or Dict_Conn are touched, so the previous dictionaries stay in
        // use.
        std::vector<Mineral_Rec> minerals;
        Recordset rs;
        rs.open(
            QStringLiteral(
                "select 矿类,矿产代码,矿产名称 from 矿产代码词表 GROUP BY 矿类,矿产代码,矿产名称"),
            conn, CursorType::ForwardOnly, LockType::ReadOnly);
        while (!rs.eof()) {
            const QVariant cls = rs.value(0);
            const QVariant code = rs.value(1);
            if (cls.isNull() || code.isNull())
                return false;
            minerals.push_back({toLong(cls), toLong(code), Trim(Get_FieldStr(rs.field(2)))});
            rs.moveNext();
        }
        rs.close();

        std::vector<General_Code_Rec> general;
        // The ordering by category then code matters. Trans_FieldText expects each field's Code 0
        // heading row to be followed by that category's codes, up to the next Code 0 row. A null
        // category or code leaves that member as General_Code_Rec starts it.
        rs.open(QStringLiteral("select 类别,代码,名称 from 综合词表 ORDER BY 类别,代码"), conn,
                CursorType::ForwardOnly, LockType::ReadOnly);
        while (!rs.eof()) {
            General_Code_Rec r;
            if (!rs.value(0).isNull())
                r.Category = toLong(rs.value(0));
            if (!rs.value(1).isNull())
                r.Code = toLong(rs.value(1));
            r.Name = Trim(Get_FieldStr(rs.field(2)));
            general.push_back(r);
            rs.moveNext();
        }
        rs.close();

        std::vector<Mineral_Class_Rec> classes;
        rs.open(
            QStringLiteral(
                "select 代码,矿类名称 from 矿类词表 group by 代码,矿类名称 order by 代码,矿类名称"),
            conn, CursorType::ForwardOnly, LockType::ReadOnly);
        while (!rs.eof()) {
            const QVariant code = rs.value(0);
            const QVariant name = rs.value(1);
            if (code.isNull() || name.isNull())
                return false;
            const std::int32_t c = toLong(code);
            const QString n = Get_FieldStr(rs.field(1));
            classes.push_back({c, n, mineralGroupName(c, n)});
            rs.moveNext();
        }
        rs.close();

        // Committed only after all three tables have been read without a failure.
        App().Dict_Conn = conn;
        Mineral_Dict = std::move(minerals);
        General_Code_Dict = std::move(general);
        Mineral_Class_Dict = std::move(classes);
        return true;
    } catch (const DbError&) {
        return false;
    }
}

bool Open_ParaDB() {
    try {
        auto conn = Connection::create();
        conn->open(
            Access_Conn_String(QDir(programDir()).filePath(QStringLiteral("para.sys")), QString()));
        App().Para_Conn = conn;
        return true;
    } catch (const DbError&) {
        return false;
    }
}

QString Find_MineName(const QString& code) {
    const Mineral_Rec* m = mineralByCode(code);
    return m ? m->Mine_Name : QString();
}

// Same lookup as Find_MineName, but an unknown code gives "未知" instead of "".
QString Get_MineName(const QString& code) {
    const Mineral_Rec* m = mineralByCode(code);
    return m ? m->Mine_Name : QStringLiteral("未知");
}

// Returns the first exact name match, or 0. Names_To_Codes therefore writes "0" for any unknown
// name.
std::int32_t Get_MineCode(const QString& name) {
    for (const Mineral_Rec& m : Mineral_Dict)
        if (m.Mine_Name == name)
            return m.Mine_Code;
    return 0;
}

// Example: "11034、" gives one name with no trailing separator. Unknown codes come out as "未知".
QString Codes_To_Names(const QString& codes) {
    if (Trim(codes).isEmpty())
        return QString();
    QStringList out;
    for (const QString& c : splitList(codes))
        out << Get_MineName(c);
    return out.join(kSep);
}

QString Names_To_Codes(const QString& names) {
    if (Trim(names).isEmpty())
        return QString();
    QStringList out;
    for (const QString& n : splitList(names))
        out << QString::number(Get_MineCode(n));
    return out.join(kSep);
}

QString Get_ItemMineNames(int kind, const QString& itemUid) {
    const RightTableInfo* t = rightTableOfKind(kind);
    if (!t)
        return QString();
    // The query selects ID_MINE_NO only to order by it. Because distinct applies to the pair, a
    // code held under two ID_MINE_NO values is named twice.
    const QString sql =
        Trans_SQL(QStringLiteral("select distinct %1,ID_MINE_NO from %2 where ITEM_UID=? and %1>0 "
                                 "order by ID_MINE_NO")
                      .arg(t->mineralField, t->table));
    QStringList names;
    for (const QString& code : firstColumn(sql, App().Main_Conn, {itemUid}))
        names << Get_MineName(code);
    return names.join(kSep);
}

QString Get_ItemMineCodes(int kind, const QString& itemUid) {
    const RightTableInfo* t = rightTableOfKind(kind);
    if (!t)
        return QString();
    const QString sql =
        Trans_SQL(QStringLiteral("select distinct %1 from %2 where ITEM_UID=? and %1>0")
                      .arg(t->mineralField, t->table));
    return firstColumn(sql, App().Main_Conn, {itemUid}).join(kSep);
}

QString Get_XZQName(const QString& code) {
    return nameByCode(code);
}

// A code ending in "0000" is returned as its own name. Otherwise the name of the code's first two
// digits plus "0000" comes first. When the code does not end in "00", the name of its first four
// digits plus "00" follows, and the code's own name comes last. An unknown parent code adds
// nothing.
QString Get_XZQFullName(const QString& code) {
    const QString name = Get_XZQName(code);
    if (name.isEmpty())
        return QString();
    if (code.endsWith(QLatin1String("0000")))
        return name;
    QString full = Get_XZQName(code.left(2) + QStringLiteral("0000"));
    if (!code.endsWith(QLatin1String("00")))
        full += Get_XZQName(code.left(4) + QStringLiteral("00"));
    return full + name;
}

QStringList metalUnits(const QString& code) {
    return unitRows(code, "金属量单位");
}

QStringList oreUnits(const QString& code) {
    return unitRows(code, "矿石量单位");
}

QStringList scaleUnits(const QString& code) {
    QStringList items;
    const QString c = Trim(code);
    if (c.isEmpty() || !App().Dict_Conn)
        return items;
    try {
        Recordset rs;
        rs.open(QStringLiteral("select 设计规模,设计规模2 from 矿产代码词表 where 矿产代码=?"),
                App().Dict_Conn, CursorType::ForwardOnly, LockType::ReadOnly, {c});
        if (!rs.eof()) {
            items << Get_FieldStr(rs.field(0));
            const QString second = Get_FieldStr(rs.field(1));
            if (!second.isEmpty())
                items << second;
        }
        rs.close();
    } catch (const DbError&) {
    }
    return items;
}

// Returns true when no row holds the licence, that is, when the licence is not yet used. Kind 0
// checks the mining table and any other kind the exploration table.
bool Exist_Licence(int kind, const QString& licence) {
    const QString table =
        rightTable(kind == 0 ? RightKind::SettedMining : RightKind::SettedExploration).table;
    Recordset rs;
    rs.open(QStringLiteral("select ID_LICENCEID from %1 where ID_LICENCEID=?").arg(table),
            App().Main_Conn, CursorType::ForwardOnly, LockType::ReadOnly, {licence});
    const bool free = rs.eof();
    rs.close();
    return free;
}

QString Trans_FieldText(const QString& fieldName, const QString& value) {
    static const QStringList mineralFields = {
        QStringLiteral("矿种代码"), QStringLiteral("矿种"), QStringLiteral("勘查矿种"),
        QStringLiteral("开采主矿种"), QStringLiteral("开采矿种")};
    // Mineral fields bypass the general dictionary. "11034" has a fixed name here, and any other
    // code goes through Get_MineName.
    if (mineralFields.contains(fieldName)) {
        if (value == QLatin1String("11034"))
            return QStringLiteral("石油天然气");
        return Get_MineName(value);
    }
    size_t i = 0;
    const size_t n = General_Code_Dict.size();
    // First finds the Code 0 row named like the field, then scans that category's rows only. It
    // gives "" when the field is absent or when the next Code 0 row is reached without a match.
    while (i < n && !(General_Code_Dict[i].Code == 0 && General_Code_Dict[i].Name == fieldName))
        ++i;
    if (i >= n)
        return QString();
    for (++i; i < n; ++i) {
        const General_Code_Rec& r = General_Code_Dict[i];
        if (r.Code == 0)
            return QString();
        if (QString::number(r.Code) == value)
            return r.Name;
    }
    return QString();
}

} // namespace common
