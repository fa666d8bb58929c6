/*
 * Reads a prefecture's counties on its first opening, replacing its "NULL" placeholder child by
 * one node per county row of the dictionary.
 */
#include "records/frame/DivisionTree.h"

#include "common/RecordHelpers.h"

namespace records::frame {

using platform::db::CursorType;
using platform::db::LockType;
using platform::db::Recordset;

QString DivisionTree::nationName() {
    return QStringLiteral("Varnholt");
}

bool DivisionTree::expand(platform::db::Connection& dict, const QString& key) {
    const auto kids = children(key);
    // Any other first child means the counties were read before.
    if (kids.empty() || kids.front().text != QLatin1String("NULL"))
        return false;
    remove(kids.front().key);
    try {
        Recordset rs;
        // The code is text: compared as text and bound, never pasted in.
        rs.open(QStringLiteral("select 代码, 名称 from 行政区代码 where substr(代码,5,2)<>'00' "
                               "and substr(代码,1,4)=? order by 代码"),
                dict, CursorType::ForwardOnly, LockType::ReadOnly, {key.mid(1)});
        // Key "B1234" binds "1234"; the prefecture's own "123400" is skipped and "123401" becomes
        // "C123401" under it.
        for (; !rs.eof(); rs.moveNext())
            add(QStringLiteral("C") + common::Get_FieldStr(rs.field(0)), key,
                common::Get_FieldStr(rs.field(1)));
    } catch (const platform::db::DbError&) {
        // The prefecture stays without counties.
    }
    // Also true after a failed query.
    return true;
}

} // namespace records::frame
