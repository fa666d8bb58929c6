/*
 * Carries out the listing, storing and deleting of rights on a given connection. The list reads
 * only the key and one column of each right's main row, in sequence order. A store goes through
 * the shared writer and turns a database exception into a message box and an empty result. A
 * delete is one statement inside a transaction. Both failure messages use dbErrorText and are
 * titled with the application's name.
 */
#include "records/rights/RightStore.h"

#include "common/RecordHelpers.h"
#include "common/Runtime.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>

namespace records::rights {

using platform::db::CursorType;
using platform::db::DbError;
using platform::db::LockType;
using platform::db::Recordset;

std::vector<RightListEntry> listRights(platform::db::Connection& conn, const RightTable& t,
                                       const QString& faqUid, const QString& column) {
    std::vector<RightListEntry> out;
    Recordset rs;
    // The column comes in as a parameter, so it is quoted as an identifier, while the zoning key
    // is bound. ID_MINE_NO below 2 keeps only main rows, so a right with further mineral rows is
    // listed once.
    rs.open(QStringLiteral("select ITEM_UID, %1 from %2 where FAQ_UID=? and ID_MINE_NO<2 "
                           "order by QT_SEQUENCE")
                .arg(platform::db::quoteIdentifier(column), t.table),
            conn, CursorType::ForwardOnly, LockType::ReadOnly, {faqUid});
    for (; !rs.eof(); rs.moveNext())
        out.push_back({rs.text(QStringLiteral("ITEM_UID")), rs.text(column)});
    return out;
}

QString dbErrorText(const QString& prefix, const DbError& e) {
    // Example: prefix "错误代码: ", error number 3 and description D give "错误代码: 3", then the \n\r
    // pair, then D.
    return prefix + common::Str(e.number()) + QStringLiteral("\n\r") + e.description();
}

namespace {

QString appTitle() {
    const QString name = QCoreApplication::applicationName();
    // An application with no name falls back to a fixed title, so the box never has an empty
    // caption.
    return name.isEmpty() ? QStringLiteral("Zenvora") : name;
}

} // namespace

bool reportRefusedValue(const DbError& e) {
    platform::ui::msgBox(dbErrorText(QStringLiteral("存记录时出错！存在非法数据。代码: "), e),
                         platform::ui::Icon::None, appTitle());
    return false;
}

std::optional<common::StoredRight> storeRight(platform::db::Connection& conn, const RightTable& t,
                                              QString& key, const common::RightRows& rows) {
    std::optional<common::StoredRight> stored;
    try {
        // Only DbError is caught here, and any other exception reaches the caller. An empty result
        // from the writer is passed back as it is and leaves key unchanged.
        stored = common::writeRight(conn, t, rows);
    } catch (const DbError& e) {
        platform::ui::msgBox(dbErrorText(QStringLiteral("错误代码: "), e), platform::ui::Icon::None,
                             appTitle());
        return std::nullopt;
    }
    if (stored)
        key = stored->key;
    return stored;
}

void deleteRight(platform::db::Connection& conn, const RightTable& t, const QString& key,
                 const QString& faqUid) {
    // The commit runs only after the delete has run. If execute throws, the transaction is never
    // committed and the error reaches the caller.
    platform::db::Transaction tx(conn);
    // The key's index finds the rows; the zoning only confirms them.
    conn.execute(QStringLiteral("delete from %1 where ITEM_UID=? and +FAQ_UID=?").arg(t.table),
                 {key, faqUid});
    tx.commit();
}

} // namespace records::rights
