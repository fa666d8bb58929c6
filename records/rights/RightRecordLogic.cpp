/*
 * Shared logic of the right record windows, bound to one right table chosen by kind. It covers the
 * list filtered by the current zoning, deletion and storage through the right-store functions, and
 * the toolbar and import actions that go to other program windows. Storing runs writeRight inside
 * storeRecord's callback. Imports and the copy dialog reload the combo through INI_Combo once they
 * finish.
 */
#include "records/rights/RightRecordLogic.h"

#include "common/AppState.h"
#include "platform/ui/MessageBox.h"
#include "records/rights/RightStore.h"

namespace records::rights {

using platform::ui::Icon;

RightRecordLogic::RightRecordLogic(common::RightKind kind, QString readCaption, QString readTip)
    : m_table(common::rightTable(kind)), m_readCaption(std::move(readCaption)),
      m_readTip(std::move(readTip)) {}

std::vector<frame::ToolDef> RightRecordLogic::toolbar() const {
    return frame::sevenButtonToolbar(m_readCaption, m_readTip);
}

QString RightRecordLogic::listFilter(QVariantList& params) const {
    // The parameters are replaced, not appended to, so the filter always has exactly one
    // placeholder.
    params = {common::App().Cur_FAQ_UID};
    return QStringLiteral("FAQ_UID=?");
}

bool RightRecordLogic::deleteRecord(const QString& key) {
    try {
        deleteRight(conn(), m_table, key, common::App().Cur_FAQ_UID);
    } catch (const platform::db::DbError& e) {
        showDbError(e);
        return false;
    }
    return true;
}

// Keys other than these two are ignored here.
void RightRecordLogic::onTool(const QString& key) {
    if (key == QLatin1String("ReadDisk")) {
        readDisk();
    } else if (key == QLatin1String("Map")) {
        if (auto* w = common::programWindows())
            w->showMap(m_table.kind,
                       currentKey.isEmpty() ? QStringList() : QStringList{currentKey});
        else
            common::windowMissing(QStringLiteral("图查询"));
    }
}

std::optional<common::StoredRight> RightRecordLogic::storeRight(QString& key,
                                                                common::RightRows rows) {
    std::optional<common::StoredRight> stored;
    // Set before storeRecord, so that each attempt writes under the current zoning.
    rows.faqUid = common::App().Cur_FAQ_UID;
    // storeRecord hands in the key to use. The callback writes the rows under it and returns the
    // stored key, or nullopt when writeRight stored nothing.
    const bool ok = storeRecord(key, [&](const QString& k) -> std::optional<QString> {
        rows.key = k;
        stored = common::writeRight(conn(), m_table, rows);
        if (!stored)
            return std::nullopt;
        return stored->key;
    });
    // stored can be set and still be dropped when storeRecord reports failure.
    return ok ? stored : std::nullopt;
}

bool RightRecordLogic::refuse(int box, const QString& text, const QString& title) {
    platform::ui::msgBox(text, Icon::Critical, title);
    // focusBox is set before changed() so that a listener already sees the box to focus.
    focusBox = box;
    changed(); // the form puts the focus on the box
    return false;
}

common::Registration RightRecordLogic::registration() const {
    return common::isMining(m_table.kind) ? common::Registration::Mining
                                          : common::Registration::Exploration;
}

bool RightRecordLogic::registrationLinked() const {
    const auto which = registration();
    // When the registration database is linked nothing is shown; otherwise the message names the
    // setting to use.
    if (common::registrationLink(int(which)))
        return true;
    platform::ui::msgBox(
        which == common::Registration::Mining
            ? QStringLiteral("请先连接采矿权登记数据库！（系统设置-采矿权数据库）")
            : QStringLiteral("请先连接探矿权登记数据库！（系统设置-探矿权数据库）"),
        Icon::Information, QStringLiteral("提示"));
    return false;
}

void RightRecordLogic::importRegistered() {
    if (!registrationLinked())
        return;
    auto* w = common::programWindows();
    if (!w) {
        common::windowMissing(QStringLiteral("导入"));
        return;
    }
    // The combo is reloaded from the import's completion callback, not right after the call.
    w->importRegistered(registration(), [this]() { INI_Combo(); });
}

void RightRecordLogic::pickRegistered(std::function<void(const common::RegisteredRight&)> apply) {
    if (!registrationLinked())
        return;
    if (auto* w = common::programWindows())
        w->pickRegistered(registration(), std::move(apply));
    else
        common::windowMissing(common::isMining(m_table.kind) ? QStringLiteral("调采矿权库")
                                                             : QStringLiteral("调探矿权库"));
}

void RightRecordLogic::copyExisting(const std::function<bool()>& dialog) {
    // An empty dialog function does nothing, and the combo is reloaded only when the dialog
    // returns true.
    if (dialog && dialog())
        INI_Combo();
}

} // namespace records::rights
