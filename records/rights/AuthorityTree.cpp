/*
 * Fills a division node list from 行政区代码 for the authority chooser, and maps node keys back to
 * six-digit codes. Keys are "root" for the country, "A" plus two digits for a province, "B" plus
 * four digits for a prefecture, and "C" plus a running number for the "NULL" placeholder placed
 * under each prefecture.
 */
#include "records/rights/AuthorityTree.h"

#include "common/RecordHelpers.h"

namespace records::rights {

using platform::db::CursorType;
using platform::db::LockType;
using platform::db::Recordset;

void AuthorityTree::fill(platform::db::Connection& dict, const QString& govCode) {
    // Once filled, later calls return at once, so the query runs once per tree.
    if (filled())
        return;
    const QString province = govCode.left(2);
    const bool national = province == QLatin1String("10");
    const QString root = QStringLiteral("root");
    try {
        Recordset rs;
        // The code is text: compared as text and bound, never pasted in.
        if (national)
            rs.open(QStringLiteral("select 代码, 名称 from 行政区代码 where substr(代码,5,2)='00' "
                                   "order by 代码"),
                    dict, CursorType::ForwardOnly, LockType::ReadOnly);
        else
            rs.open(QStringLiteral("select 代码, 名称 from 行政区代码 where substr(代码,1,2)=? "
                                   "or 代码='100000' order by 代码"),
                    dict, CursorType::ForwardOnly, LockType::ReadOnly, {province});
        // Rows come ordered by code, so a province row is read before its prefectures and each
        // parent node exists before its children.
        int running = 0;
        for (; !rs.eof(); rs.moveNext()) {
            const QString code = common::Get_FieldStr(rs.field(0));
            const QString name = common::Get_FieldStr(rs.field(1));
            if (national &&
                (code.startsWith(QLatin1String("20")) || code.startsWith(QLatin1String("30"))))
                continue;
            // For example, "370000" becomes node "A37" under root, and "370100" becomes "B3701"
            // under "A37" with placeholder "C0" beneath it. A code ending in neither "0000" nor
            // "00" adds nothing.
            if (code.endsWith(QLatin1String("0000"))) {
                if (code.startsWith(QLatin1String("10")))
                    add(root, {}, nationName());
                else
                    add(QStringLiteral("A") + code.left(2), root, name);
            } else if (code.endsWith(QLatin1String("00"))) {
                const QString key = QStringLiteral("B") + code.left(4);
                add(key, QStringLiteral("A") + code.left(2), name);
                add(QStringLiteral("C") + QString::number(running), key, QStringLiteral("NULL"));
                ++running;
            }
        }
    } catch (const platform::db::DbError&) {
        // The tree keeps the nodes read so far.
    }
}

// The inverse of the keys made by fill: "root" gives "100000", "A37" gives "370000", "B3701" gives
// "370100", and a longer key gives its code without the first letter.
QString AuthorityTree::codeOfNode(const QString& key) {
    if (key == QLatin1String("root"))
        return QStringLiteral("100000");
    const QString k = key.mid(1);
    if (k.size() == 2)
        return k + QStringLiteral("0000");
    if (k.size() == 4)
        return k + QStringLiteral("00");
    return k;
}

} // namespace records::rights
