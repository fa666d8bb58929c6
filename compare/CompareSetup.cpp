/*
 * Prepares everything CompareEngine reads. Load_Comp_Para reads the mineral dictionary and the six
 * layout rows from files in the program folder. Open_Comp_DB then opens the latest (slot 0) and
 * earlier (slot 1) submission databases read-only and checks that both look like submissions of
 * one plan. It also records the plan key and which sides have QT_INPUT_YEAR. Load_Comp_Para should
 * run first, since the view check in Open_Comp_DB also covers the loaded layout table names. Any
 * refusal closes both databases and notifies the user; on success both connections stay open until
 * closeDatabases or destruction.
 */
#include "compare/CompareSetup.h"

#include "checktool/data/CheckData.h"
#include "common/RecordHelpers.h"
#include "common/RightTables.h"
#include "common/Runtime.h"
#include "platform/core/Notify.h"
#include "platform/db/HotJournal.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace compare {

using platform::core::Icon;
using platform::db::Connection;
using platform::db::CursorType;
using platform::db::DbError;
using platform::db::LockType;
using platform::db::Recordset;

// Index 0 is the zoning table and 1 to 5 are right tables; index 5 uses the same right kind as
// index 3. Other indexes give an empty name.
QString fixedCompTable(int k) {
    using common::RightKind;
    static const RightKind rights[kCompTables - 1] = {
        RightKind::SettedExploration, RightKind::SettedMining, RightKind::PlannedExploration,
        RightKind::PlannedMining, RightKind::PlannedExploration};
    if (k == 0)
        return QString::fromLatin1(common::kZoningTable);
    return k > 0 && k < kCompTables ? common::rightTable(rights[k - 1]).table : QString();
}

QString summaryRowName(int k) {
    static const char* const names[kCompTables] = {"设置方案",   "已设探矿权", "已设采矿权",
                                                   "拟设探矿权", "拟设采矿权", "投放计划"};
    return k >= 0 && k < kCompTables ? QString::fromUtf8(names[k]) : QString();
}

QString tabCaption(int k) {
    return k == 0 ? QStringLiteral("设置区划") : summaryRowName(k);
}

CompareSetup::CompareSetup(QString programDir) : m_programDir(std::move(programDir)) {}

CompareSetup::~CompareSetup() {
    closeDatabases();
    if (Dict_Conn)
        Dict_Conn->close();
}

namespace {

// Opened with an empty password; no error is caught here.
platform::db::ConnectionPtr openSide(const QString& path, bool readOnly) {
    auto conn = Connection::create();
    conn->open(common::Access_Conn_String(path, QString()), readOnly);
    return conn;
}

// A column that must hold a value: Null ends the load.
QVariant required(Recordset& rs, const QString& name) {
    const QVariant v = rs.value(name);
    if (!v.isValid() || v.isNull())
        throw DbError({platform::db::ErrTypeMismatch, QStringLiteral("Mossgard"),
                       QStringLiteral("字段 '%1' 为空。").arg(name)});
    return v;
}

// Why a chosen file could not be opened. A submission database has no
// password: a keyed file is most likely the working plan database.
QString openRefusal(const QString& path, const DbError& e, const QString& notOurs) {
    if (platform::db::hasHotJournal(path))
        return platform::db::hotJournalMessage(path);
    const QFileInfo fi(path);
    if (e.number() == platform::db::ErrNotADatabase && fi.size() > 0 && fi.size() % 512 == 0 &&
        !platform::db::isPlainSqliteFile(path) && !platform::db::isJetFile(path))
        return QStringLiteral("指定文件") + path +
               QStringLiteral("设有密码，是规划数据库(如主系统的工作数据库)，不是上报的Zenvora"
                              "文件，无法比对。请选择上报数据库...");
    return notOurs;
}

} // namespace

bool CompareSetup::holdsViewInPlace(Connection& c) const {
    // Only tables are read: a view under a compared table's name may be
    // anything, a query without end among them.
    QStringList names;
    // Both the fixed names and the loaded layout names are checked, compared without case.
    for (int k = 0; k < kCompTables; ++k) {
        names.append(fixedCompTable(k));
        if (Comp_Para[std::size_t(k)].loaded)
            names.append(Comp_Para[std::size_t(k)].tableName);
    }
    Recordset rs = c.openSchemaTables();
    bool found = false;
    for (; !rs.eof() && !found; rs.moveNext())
        found = rs.text(QStringLiteral("TABLE_TYPE")) == QLatin1String("VIEW") &&
                names.contains(rs.text(QStringLiteral("TABLE_NAME")), Qt::CaseInsensitive);
    rs.close();
    return found;
}

bool CompareSetup::Load_Comp_Para() {
    try {
        // The dictionary connection stays open in Dict_Conn until destruction.
        Dict_Conn = openSide(QDir(m_programDir).filePath(QStringLiteral("dict.sys")), true);
        Mineral_Dict.clear();
        m_mineralByCode.clear();
        {
            Recordset rs;
            rs.open(QStringLiteral("select 矿类,矿产代码,矿产名称 from 矿产代码词表 "
                                   "order by 矿类,矿产代码,矿产名称"),
                    *Dict_Conn);
            // Rows beyond kMaxMinerals are not read.
            while (!rs.eof() && int(Mineral_Dict.size()) < kMaxMinerals) {
                MineralEntry e;
                e.kind = common::CLng(required(rs, QStringLiteral("矿类")).toDouble());
                e.code = common::CLng(required(rs, QStringLiteral("矿产代码")).toDouble());
                e.name = common::CStr(required(rs, QStringLiteral("矿产名称")));
                // With a code listed twice, the first row in the query order gives the lookup
                // name, trimmed; Mineral_Dict keeps every row as read.
                if (!m_mineralByCode.contains(e.code))
                    m_mineralByCode.insert(e.code, e.name.trimmed());
                Mineral_Dict.push_back(std::move(e));
                rs.moveNext();
            }
        }
        auto para = openSide(QDir(m_programDir).filePath(QStringLiteral("方案对比参数.sys")), true);
        Recordset rs;
        rs.open(QStringLiteral("select * from 对比参数 order by 序号"), *para);
        while (!rs.eof()) {
            const int seq = common::CInt(required(rs, QStringLiteral("序号")).toDouble());
            // Rows whose sequence is outside 1 to kCompTables are ignored; a repeated sequence
            // overwrites the earlier row's record.
            if (seq >= 1 && seq <= kCompTables) {
                Comp_Para_Rec& p = Comp_Para[seq - 1];
                p.tableName = common::CStr(required(rs, QStringLiteral("表名称")));
                p.headerNames = common::CStr(required(rs, QStringLiteral("表头名称")));
                p.fieldNames = common::CStr(required(rs, QStringLiteral("字段名称")));
                p.headerWidths = common::CStr(required(rs, QStringLiteral("表头长度")));
                p.alignments = common::CStr(required(rs, QStringLiteral("显示位置")));
                p.shownColumns =
                    std::int16_t(common::CInt(required(rs, QStringLiteral("显示列数")).toDouble()));
                p.loaded = true;
            }
            rs.moveNext();
        }
        rs.close();
        para->close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString CompareSetup::Get_MineName(const QString& code) const {
    const double v = common::Val(code);
    // Only a finite integral value within the 32-bit range is looked up: "12" finds code 12, while
    // "1.5" gives the unknown text.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 2147483648.0) {
        const auto it = m_mineralByCode.constFind(std::int32_t(v));
        if (it != m_mineralByCode.constEnd())
            return *it;
    }
    return QStringLiteral("未知");
}

void CompareSetup::closeDatabases() {
    for (auto& c : Comp_Conn) {
        if (c)
            c->close();
        c.reset();
    }
}

bool CompareSetup::Open_Comp_DB(const QString& latestPath, const QString& earlierPath) {
    // Cleared first so a failed open leaves no key from an earlier pair.
    Comp_FAQ_UID.clear();
    if (!checktool::Is_File_Exist(latestPath) || !checktool::Is_File_Exist(earlierPath)) {
        platform::core::notify(QStringLiteral("所选数据库不存在，请重新选择..."), Icon::Warning,
                               QStringLiteral("错误"));
        return false;
    }
    // Earlier connections are closed before the new pair is opened.
    closeDatabases();
    const QString paths[2] = {latestPath, earlierPath};
    for (int i = 0; i < 2; ++i) {
        const QString notOurs =
            QStringLiteral("指定文件") + paths[i] + QStringLiteral("非Zenvora文件...");
        try {
            // Compared, never written: a submission database opens read-only.
            Comp_Conn[i] = openSide(paths[i], true);
            Connection& c = *Comp_Conn[i];
            // A submission must have these three tables and no view under a compared table's name.
            if (!common::Table_Exists(QStringLiteral("DB_PLAN_PERAMBULATE"), c) ||
                !common::Table_Exists(QStringLiteral("DB_PLAN_MINING"), c) ||
                !common::Table_Exists(QStringLiteral("DB_FORMULA_AREA_MESS"), c) ||
                holdsViewInPlace(c)) {
                closeDatabases();
                platform::core::notify(notOurs, Icon::Information, QStringLiteral("提示"));
                return false;
            }
            // Set per side; Comp_Plan_Data reads table 5 only from sides where this is true.
            Has_Input_Year[i] = false;
            for (const auto& col : c.columns(QStringLiteral("DB_PLAN_PERAMBULATE")))
                if (col.name.compare(QLatin1String("QT_INPUT_YEAR"), Qt::CaseInsensitive) == 0)
                    Has_Input_Year[i] = true;
            Recordset rs;
            rs.open(QStringLiteral("select FAQ_UID from DB_FORMULA_AREA_MESS"), c);
            // Only the first row's key is read, and an empty table skips the check for that side.
            // With side 0 empty the key stays empty, and any keyed earlier database is refused as
            // a different plan.
            if (!rs.eof()) {
                const QString key = common::Get_FieldStr(rs.field(0));
                if (i == 0) {
                    Comp_FAQ_UID = key;
                } else if (key != Comp_FAQ_UID) {
                    rs.close();
                    closeDatabases();
                    platform::core::notify(
                        QStringLiteral("所选Zenvora文件非同一Zenvora文件,无需比对..."),
                        Icon::Critical, QStringLiteral("提示"));
                    return false;
                }
            }
        } catch (const DbError& e) {
            closeDatabases();
            platform::core::notify(openRefusal(paths[i], e, notOurs), Icon::Information,
                                   QStringLiteral("提示"));
            return false;
        }
    }
    return true;
}

} // namespace compare
