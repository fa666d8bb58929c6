/*
 * Handles the database chores that the record windows repeat: it makes record keys, reads a
 * table's largest QT_SEQUENCE, writes numeric fields from loosely typed values, reads fields as
 * text, counts rows by walking a recordset, builds the connection text of a database file and
 * checks the schema. The functions do not depend on one another, except that Get_GUID formats
 * through guidText and the numeric paths use ToNumber, IsNumeric and CInt from the runtime
 * helpers. Form_Open is the only shared state, and Get_OpenFormNum reads it.
 */
#include "common/RecordHelpers.h"

#include "common/AppState.h"
#include "common/Runtime.h"
#include "common/TextUtil.h"
#include "platform/core/Notify.h"

#include <QCoreApplication>

#include <cmath>

namespace common {

using platform::db::CursorType;
using platform::db::DataType;
using platform::db::DbError;
using platform::db::Field;
using platform::db::LockType;
using platform::db::Recordset;

// There are eight slots so that window kinds can index 1 to 7 directly; Get_OpenFormNum never
// reads slot 0.
std::array<bool, 8> Form_Open{};

QString guidText(const QUuid& id) {
    // Each part is written as zero-padded hexadecimal: data1 as 8 digits, data2 and data3 as 4
    // each, then the eight data4 bytes as 2 each. That makes 32 digits in all, upper-cased at the
    // end.
    QString s = QStringLiteral("%1%2%3")
                    .arg(id.data1, 8, 16, QLatin1Char('0'))
                    .arg(id.data2, 4, 16, QLatin1Char('0'))
                    .arg(id.data3, 4, 16, QLatin1Char('0'));
    for (unsigned char b : id.data4)
        s += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0'));
    return s.toUpper();
}

QString Get_GUID() {
    const QUuid id = QUuid::createUuid();
    // A null UUID gives an empty text instead of a key.
    if (id.isNull())
        return QString();
    return guidText(id);
}

std::int32_t Get_MaxSeq(platform::db::Connection& conn, const QString& table) {
    // The largest value alone: an index on QT_SEQUENCE answers it at once.
    const QVariant v = conn.scalar(QStringLiteral("select max(QT_SEQUENCE) from ") +
                                   platform::db::quoteIdentifier(table));
    // An empty table gives Null and so 0. A non-numeric result also reads as 0. CInt rounds a
    // fractional result half to even, so 7.5 gives 8 and 6.5 gives 6.
    return v.isNull() ? 0 : CInt(ToNumber(v).value_or(0.0));
}

std::int32_t Get_MaxSeq(const QString& table) {
    std::int32_t result = 0;
    // Every DbError, including the one thrown here for a missing main connection, is shown and
    // then turned into 0, the same result as an empty table.
    try {
        if (!App().Main_Conn)
            throw DbError({platform::db::ErrClosed, QStringLiteral("Zenvora"),
                           QStringLiteral("数据库未打开。")});
        result = Get_MaxSeq(*App().Main_Conn, table);
    } catch (const DbError& e) {
        platform::core::notify(QStringLiteral("存记录时发现有非法数据。代码: ") + Str(e.number()) +
                                   QStringLiteral("\n\r") + e.description(),
                               platform::core::Icon::None, QCoreApplication::applicationName());
    }
    return result;
}

// Strings are parsed by ToNumber, so '1,234.5' stores 1234.5 and ' 12 ' stores the integer 12. A
// text that is not a number leaves the field alone and returns false.
bool Set_FieldNum(Field field, const QVariant& value) {
    if (value.isValid() && !value.isNull()) {
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString();
            if (s.isEmpty()) {
                field.setValue(QVariant());
                return true;
            }
            if (auto n = ToNumber(QStringView(s))) {
                // Store the number the text denotes, whole numbers as such.
                const double d = *n;
                // Whole values below 9e15 in magnitude are stored as 64-bit integers, so '3.0'
                // becomes 3. Fractional or larger ones stay doubles.
                if (d == std::trunc(d) && std::fabs(d) < 9.0e15)
                    field.setValue(static_cast<qlonglong>(d));
                else
                    field.setValue(d);
                return true;
            }
            return false;
        }
        // Other variants count as numeric by ToNumber's rules: numeric types, bools, and byte
        // arrays holding number text. They are stored unchanged, not converted.
        if (IsNumeric(value)) {
            field.setValue(value);
            return true;
        }
        return false;
    }
    field.setValue(QVariant());
    return true;
}

QString Get_FieldStr(const Field& field) {
    const DataType t = field.type();
    // Long text and binary columns are also tested for an actual size of zero, so an empty long
    // value gives the same empty text as Null.
    if (t == DataType::LongVarChar || t == DataType::LongVarWChar || t == DataType::LongVarBinary) {
        if (field.isNull() || field.actualSize() == 0)
            return QString();
        return CStr(field.value());
    }
    if (field.isNull())
        return QString();
    return CStr(field.value());
}

std::int32_t Get_RecCount(Recordset& rs) {
    // The count walks every row, so its cost grows with the row count. The final moveFirst puts
    // the position back on the first row.
    if (rs.eof())
        return 0;
    rs.moveFirst();
    std::int32_t n = 0;
    while (!rs.eof()) {
        ++n;
        rs.moveNext();
    }
    rs.moveFirst();
    return n;
}

QString Access_Conn_String(const QString& path, const QString& password) {
    // For example, a directory 'C:\' is chopped to 'C:' and then gets its backslash back. A
    // directory '/' would be empty after the chop, so it is restored from root.
    const QString file = Get_FileName(path);
    QString dir = Get_FileDir(path);
    const bool root = dir == QLatin1String("/");
    if (dir.endsWith(u'\\') || dir.endsWith(u'/'))
        dir.chop(1);
    if (dir.endsWith(u':'))
        dir += u'\\';
    else if (root)
        dir = QStringLiteral("/");
    return QStringLiteral("Driver={Microsoft Access Driver (*.mdb)};Dbq=") + file +
           QStringLiteral(";DefaultDir=") + dir + QStringLiteral(";Uid=Admin;Pwd=") + password +
           QStringLiteral(";");
}

int Get_OpenFormNum() {
    int n = 0;
    // Only slots 1 to 7 are counted; with none set, the result is -1.
    for (size_t i = 1; i <= 7; ++i)
        if (Form_Open[i])
            ++n;
    return n - 1;
}

bool Table_Exists(const QString& name, platform::db::Connection& conn) {
    // Each schema row is tested by exact, case-sensitive text comparison. The recordset is closed
    // whether or not the table was found.
    Recordset rs = conn.openSchemaTables();
    bool found = false;
    while (!rs.eof()) {
        // A view is no table: one in a table's place may be anything, also
        // a query that never ends.
        if (rs.text(QStringLiteral("TABLE_TYPE")) == QLatin1String("TABLE") &&
            rs.text(QStringLiteral("TABLE_NAME")) == name) {
            found = true;
            break;
        }
        rs.moveNext();
    }
    rs.close();
    return found;
}

bool Field_Exists(const QString& name, Recordset& rs) {
    // Both sides are upper-cased, so 'na_mine_name' matches a column NA_MINE_NAME. Only column
    // names are read; the row position is not touched.
    const QString want = name.toUpper();
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (rs.column(i).name.toUpper() == want)
            return true;
    return false;
}

} // namespace common
