/*
 * Fills the division trees from the 行政区代码 table and turns a clicked node back into a six-digit
 * code. A node key is a letter followed by the code's leading digits. Each prefecture node gets
 * one child whose text is NULL, keyed by a running number. codeOfNode drops the letter and pads
 * the digits with zeros to six.
 */
#include "records/areas/XzqTree.h"

namespace records::areas {

void XzqTree::fill(platform::db::Connection& dict, const QString& govCode) {
    if (filled())
        return;
    const QString root = QStringLiteral("root");
    try {
        platform::db::Recordset rs;
        // Codes starting with 10 belong to the national level. A compiling tree for such an
        // authority takes the same all-provinces branch as the approving tree.
        const bool national = govCode.left(2) == QLatin1String("10");
        if (m_kind == Kind::Compiling && !national) {
            // A provincial compiling authority reads only its own province. Example: govCode
            // 430000 reads every code starting with 43.
            rs.open(QStringLiteral("select * from 行政区代码 where left(代码,2)=? ORDER BY 代码;"),
                    dict, platform::db::CursorType::ForwardOnly, platform::db::LockType::ReadOnly,
                    {govCode.left(2)});
        } else {
            rs.open(
                QStringLiteral("select * from 行政区代码 WHERE RIGHT(代码,2)='00' ORDER BY 代码;"),
                dict, platform::db::CursorType::ForwardOnly, platform::db::LockType::ReadOnly);
        }
        // n numbers the NULL children, so each child gets a distinct key.
        int n = 0;
        for (; !rs.eof(); rs.moveNext()) {
            const QString code = rs.text(QStringLiteral("代码"));
            const QString name = rs.text(QStringLiteral("名称"));
            if (m_kind == Kind::Compiling && !national) {
                // In the provincial tree the province (xx0000) becomes the root. Each prefecture
                // (xxyy00) hangs under it as A plus four digits, and county codes are passed over.
                if (code.endsWith(QLatin1String("0000"))) {
                    add(root, {}, name);
                } else if (code.endsWith(QLatin1String("00"))) {
                    const QString key = QStringLiteral("A") + code.left(4);
                    add(key, root, name);
                    add(QStringLiteral("B") + QString::number(n), key, QStringLiteral("NULL"));
                    ++n;
                }
                continue;
            }
            // In the national and approving trees, codes starting with 20 or 30 are skipped.
            if (code.startsWith(QLatin1String("20")) || code.startsWith(QLatin1String("30")))
                continue;
            if (code.endsWith(QLatin1String("0000"))) {
                // The 10…0000 row becomes the root under nationName(), and every other province
                // becomes A plus its two digits.
                if (code.startsWith(QLatin1String("10")))
                    add(root, {}, nationName());
                else
                    add(QStringLiteral("A") + code.left(2), root, name);
            } else if (m_kind == Kind::Compiling && code.endsWith(QLatin1String("00"))) {
                const QString key = QStringLiteral("B") + code.left(4);
                add(key, QStringLiteral("A") + code.left(2), name);
                add(QStringLiteral("C") + QString::number(n), key, QStringLiteral("NULL"));
                ++n;
            }
        }
    } catch (const platform::db::DbError&) {
        // The tree keeps what it has.
    }
}

// Examples: A43 gives 430000, A4301 and B4301 give 430100, and a key of any other length loses
// only its first letter. The root gives govCode in the compiling tree and 100000 otherwise.
QString XzqTree::codeOfNode(Kind kind, const QString& key, const QString& govCode) {
    if (key == QLatin1String("root"))
        return kind == Kind::Compiling ? govCode : QStringLiteral("100000");
    const QString k = key.mid(1);
    if (k.size() == 2)
        return k + QStringLiteral("0000");
    if (k.size() == 4)
        return k + QStringLiteral("00");
    return k;
}

} // namespace records::areas
