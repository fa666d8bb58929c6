// Plan-database conventions and the small helpers every record window uses
// around its recordsets: new keys and sequence numbers, numeric field
// writes, field texts, row counts, the connection text of a database file
// and the schema tests.
#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QUuid>
#include <QVariant>

#include <array>
#include <cstdint>

namespace common {

// A new record key: 32 upper-case hexadecimal digits, no braces or dashes.
QString Get_GUID();
// The key text of a given GUID (the parts in their usual order, padded).
QString guidText(const QUuid& id);

// Largest QT_SEQUENCE of a plan table on Main_Conn; 0 for an empty table or
// one whose rows hold Null. A database error shows "存记录时发现有非法数据。代码: …".
std::int32_t Get_MaxSeq(const QString& table);
// The same on a given connection; throws DbError (for writers that must
// store nothing when it cannot be read).
std::int32_t Get_MaxSeq(platform::db::Connection& conn, const QString& table);

// Stores a value into a numeric field of the open row: a number or numeric
// text is stored as its number, Null or "" as Null; anything else leaves the
// field as it is (result false).
bool Set_FieldNum(platform::db::Field field, const QVariant& value);

// The field's value as text: "" for Null and for an empty long text.
QString Get_FieldStr(const platform::db::Field& field);

// Number of rows; leaves the recordset on its first row (an empty one is not moved).
std::int32_t Get_RecCount(platform::db::Recordset& rs);

// Connection text of a database file opened with a password.
QString Access_Conn_String(const QString& path, const QString& password);

// One flag per kind of record window (indexes 1 to 7), true while it is open.
extern std::array<bool, 8> Form_Open;
// Number of set flags minus one.
int Get_OpenFormNum();

// True when the connection has a user table of exactly that name (letter
// case counts; system tables never count).
bool Table_Exists(const QString& name, platform::db::Connection& conn);
inline bool Table_Exists(const QString& name, const platform::db::ConnectionPtr& conn) {
    return Table_Exists(name, *conn);
}
// True when the recordset has a field of that name, letter case ignored.
bool Field_Exists(const QString& name, platform::db::Recordset& rs);

} // namespace common
