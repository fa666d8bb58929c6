// Data services of the check tool: the start words, the settings file that
// names the plan database, the plan, parameter and dictionary connections,
// the tables held in memory and the lookups the field checks use.
#pragma once

#include "platform/db/Database.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace checktool {

// The three start words of the tool. Only the first blank and the one after
// it separate; the third word keeps any blanks of its own.
struct StartWords {
    QString access;  // compared with the installation's access word
    QString version; // shown in the window caption only
    QString zoning;  // FAQ_UID of the zoning to check
};
// Nothing when the trimmed line has fewer than two blanks.
std::optional<StartWords> splitStartWords(const QString& line);

// The fixed list of controlled mineral codes (planned mining checks).
QString controlMineCodes();
// True when code is one whole entry of the comma-separated list (not a part of one).
bool isControlledMineral(const QString& code, const QString& list = controlMineCodes());

struct ErrorDesc {
    QString code;  // 错误编码, four digits
    QString field; // 字段名称; "区域坐标" marks a spatial finding
    QString table; // 检查表名
    QString type;  // 错误类型: "错误" or "警告"
    QString desc;  // 错误描述
};

struct GeneralCode {
    std::int32_t category = 0;
    std::int32_t code = 0; // 0: the row that heads a list, never a valid value
    QString name;
};

struct MineralUnit {
    std::int32_t kind = 0;
    std::int32_t code = 0;
    QString name;
    QString metalUnit;
    QString oreUnit;
};

// Reports a database error the way the tool's "Error" box shows it.
using DbErrorSink = std::function<void(const platform::db::Error&)>;

// True when the path names a readable file.
bool Is_File_Exist(const QString& path);

// The DSN value of the settings file, or nothing (missing file, stray line
// before the section line, no or empty DSN).
std::optional<QString> readIniDsn(const QString& iniPath);

class CheckData {
public:
    explicit CheckData(QString programDir);

    QString programDir() const { return m_programDir; }
    QString paraPath() const;

    // State of the tool, alive for the whole process.
    QString DB_Path;
    int Printer_Count = 0; // installed printers and the PDF printer, counted at start
    QString Gov_Code;
    QString Gov_Name;
    platform::db::ConnectionPtr Main_Conn;
    platform::db::ConnectionPtr Dict_Conn;
    std::vector<ErrorDesc> Error_Desc_Table;
    std::vector<GeneralCode> General_Code_Dict;
    std::vector<MineralUnit> Mineral_Dict;
    std::vector<MineralUnit> Reserve_Unit_Dict;

    bool Read_Ini_DSN(const QString& iniPath);
    // Opens the plan database read-only with the password, reads DB_SYSTEM
    // and the parameter tables. A failed open goes to the sink once and
    // ends the routine (false); later failing steps go to the sink and the
    // routine goes on; false when DB_SYSTEM could not be read or has no row.
    bool Connect_Plan_DB(const QString& password, const DbErrorSink& sink);
    bool Read_DB_System();
    void Load_Check_Para(); // throws DbError
    void Load_Check_Dict(); // throws DbError

    // True when the plan database holds a real table of that name (a view
    // of the same name is not read: it may never end).
    bool hasPlanTable(const QString& name) const;
    // "数据库中没有数据表“name”..." for a table that is missing or no table.
    static QString missingTableMessage(const QString& name);

    int Find_Err_Desc(const QString& code) const;
    bool Check_Code_Valid(int kind, int category, const QString& value) const;
    int Check_Dict_Code(const QString& code) const;
    QString Get_Ref_Area_ZB(const QString& areaType, const QString& seq) const;
    QString Get_MineName(const QString& code) const;

    static constexpr int kMaxDictRows = 500;

private:
    QString m_programDir;
    mutable QHash<QString, bool> m_regionCache;
};

// The codes of the record being checked and its counters.
class ErrList {
public:
    void clear() {
        codes.clear();
        errCount = 0;
        warnCount = 0;
    }
    void add(const QString& code) { codes.append(code); }
    void add(int code) { codes.append(QString::number(code)); }
    int count() const { return int(codes.size()); }
    bool contains(const QString& code) const { return codes.contains(code); }

    QStringList codes;
    int errCount = 0;
    int warnCount = 0;
};

} // namespace checktool
