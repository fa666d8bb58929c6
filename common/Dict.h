// Dictionaries of dict.sys held in memory (minerals, mineral classes, the
// general code table) and the code/name lookups built on them; the region
// and unit tables are queried when needed. Also opens para.sys.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace common {

struct Mineral_Rec {
    std::int32_t Class_Code = 0;
    std::int32_t Mine_Code = 0;
    QString Mine_Name;
};

struct Mineral_Class_Rec {
    std::int32_t Class_Code = 0;
    QString Class_Name;
    QString Group_Name;
};

struct General_Code_Rec {
    std::int32_t Category = 0;
    std::int32_t Code = 0;
    QString Name;
};

// Filled once by Load_Dict, read by every window, never changed afterwards.
// Every row of the tables is kept (no fixed upper bound).
extern std::vector<Mineral_Rec> Mineral_Dict;
extern std::vector<Mineral_Class_Rec> Mineral_Class_Dict;
extern std::vector<General_Code_Rec> General_Code_Dict;

// Opens dict.sys of the program folder into App().Dict_Conn and reads the
// three dictionaries. False when the file or a table cannot be read.
bool Load_Dict();
// Opens para.sys of the program folder into App().Para_Conn.
bool Open_ParaDB();
// The program folder: App().Program_Dir, else the executable's folder.
QString programDir();

// The group name of a mineral class code.
QString mineralGroupName(std::int32_t classCode, const QString& className);

QString Get_MineName(const QString& code);      // "未知" when not found
QString Find_MineName(const QString& code);     // "" when not found
std::int32_t Get_MineCode(const QString& name); // 0 when not found
QString Codes_To_Names(const QString& codes);
QString Names_To_Codes(const QString& names);

// Right-table kinds: 0 DB_SETTED_MINING, 1 DB_SETTED_PERAMBULATE,
// 2 DB_PLAN_MINING, 3 DB_PLAN_PERAMBULATE. Read through Main_Conn.
QString Get_ItemMineNames(int kind, const QString& itemUid);
QString Get_ItemMineCodes(int kind, const QString& itemUid);

QString Get_XZQName(const QString& code);
QString Get_XZQFullName(const QString& code);

// Units of one mineral as the lists show them (common/ui/UnitLists.h fills
// the lists).
QStringList metalUnits(const QString& code);
QStringList oreUnits(const QString& code);
QStringList scaleUnits(const QString& code);

// True when no existing right (kind 0 mining, other exploration) carries the
// licence number, i.e. the number is still free.
bool Exist_Licence(int kind, const QString& licence);

// Display text of a registration value by its field name.
QString Trans_FieldText(const QString& fieldName, const QString& value);

} // namespace common
