/*
 * Sets up the shared copy-dialog logic to copy existing exploration rights into planned
 * exploration rights. The source and target tables and their name, mineral and area columns come
 * from the right-table descriptions. The setup also lists the main columns to copy and the column
 * each one goes to.
 */
#include "records/exploration/PlanCopyLogic.h"

#include "common/RightTables.h"

namespace records::exploration {

const QStringList& ID_SELECT_TK_SETTEDLogic::headers() {
    // Built once, on first use: 13 headers, the last being UID.
    static const QStringList h{
        QStringLiteral("序号"),     QStringLiteral("选择"),     QStringLiteral("是否读入"),
        QStringLiteral("图面号"),   QStringLiteral("许可证号"), QStringLiteral("项目名称"),
        QStringLiteral("勘查矿种"), QStringLiteral("总面积"),   QStringLiteral("申请人"),
        QStringLiteral("勘查阶段"), QStringLiteral("有效期起"), QStringLiteral("有效期止"),
        QStringLiteral("UID")};
    return h;
}

rights::CopySettedSetup ID_SELECT_TK_SETTEDLogic::setup() {
    const common::RightTableInfo& from = common::rightTable(common::RightKind::SettedExploration);
    const common::RightTableInfo& to = common::rightTable(common::RightKind::PlannedExploration);
    rights::CopySettedSetup s;
    s.sourceTable = from.table;
    s.targetTable = to.table;
    s.nameColumn = from.nameField;
    s.mineralColumn = from.mineralField;
    s.mineralLabel = QStringLiteral("勘查矿种");
    s.areaColumn = from.areaField;
    s.areaFormat = QStringLiteral("#.00##");
    s.extraColumns = {QStringLiteral("NA_PERAMBULATE_PHASE")};
    s.headers = headers();
    s.settingType = QStringLiteral("已设探矿权保留");
    // These eight columns each copy to the column of the same name on the planned right.
    for (const char* f :
         {"NA_MAP_NO", "NA_ITEM_NAME", "QT_TOTAL_AREA", "QT_LONGEAST_START", "QT_LONGEAST_END",
          "QT_LATNORTH_START", "QT_LATNORTH_END", "NA_AREA_COORDINATE"})
        s.mainFields.emplace_back(QString::fromLatin1(f), QString::fromLatin1(f));
    // The planned right's exploration degree (GRADE) takes the source right's phase (PHASE).
    s.mainFields.emplace_back(QStringLiteral("NA_PERAMBULATE_GRADE"),
                              QStringLiteral("NA_PERAMBULATE_PHASE"));
    // The mineral columns written on each row come from the target table.
    s.rowFields = to.mineralColumns();
    return s;
}

// setup() is static, so it can build the base's settings before the base is constructed.
ID_SELECT_TK_SETTEDLogic::ID_SELECT_TK_SETTEDLogic(platform::db::Connection& conn, QString faqUid)
    : CopySettedLogic(conn, std::move(faqUid), setup()) {}

} // namespace records::exploration
