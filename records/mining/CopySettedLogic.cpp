/*
 * Builds the setup that copies existing mining rights into planned ones as "已设采矿权保留". Source and
 * target tables come from the shared right-table descriptions, and the listed main fields keep the
 * same name on both sides. The target's mineral columns are copied on every mineral row.
 */
#include "records/mining/CopySettedLogic.h"

#include "common/RightTables.h"

namespace records::mining {

const QStringList& ID_SELECT_CK_SETTEDLogic::headers() {
    // Built once and returned by reference; the last of the 14 headers is the UID column.
    static const QStringList h{
        QStringLiteral("序号"),       QStringLiteral("选择"),     QStringLiteral("是否读入"),
        QStringLiteral("图面号"),     QStringLiteral("许可证号"), QStringLiteral("矿山名称"),
        QStringLiteral("开采主矿种"), QStringLiteral("总面积"),   QStringLiteral("申请人"),
        QStringLiteral("设计规模"),   QStringLiteral("规模单位"), QStringLiteral("有效期起"),
        QStringLiteral("有效期止"),   QStringLiteral("UID")};
    return h;
}

rights::CopySettedSetup ID_SELECT_CK_SETTEDLogic::setup() {
    const common::RightTableInfo& from = common::rightTable(common::RightKind::SettedMining);
    const common::RightTableInfo& to = common::rightTable(common::RightKind::PlannedMining);
    rights::CopySettedSetup s;
    s.sourceTable = from.table;
    s.targetTable = to.table;
    s.nameColumn = from.nameField;
    s.mineralColumn = from.mineralField;
    s.mineralLabel = QStringLiteral("开采主矿种");
    s.areaColumn = from.areaField;
    s.areaFormat = QStringLiteral("0.00##");
    s.extraColumns = {QStringLiteral("QT_DESIGN_SCOPE"), QStringLiteral("NA_SCOPE_UNIT")};
    s.headers = headers();
    s.settingType = QStringLiteral("已设采矿权保留");
    // Each field is paired with itself: it is copied into the column of the same name in the
    // target's main row.
    for (const char* f :
         {"NA_MAP_NO", "NA_MINE_NAME", "QT_DIGINGS_AREA", "QT_LONGEAST_START", "QT_LONGEAST_END",
          "QT_LATNORTH_START", "QT_LATNORTH_END", "NA_AREA_COORDINATE"})
        s.mainFields.emplace_back(QString::fromLatin1(f), QString::fromLatin1(f));
    // The target's mineral columns, so the mineral type and reserves travel with each mineral row.
    s.rowFields = to.mineralColumns();
    return s;
}

ID_SELECT_CK_SETTEDLogic::ID_SELECT_CK_SETTEDLogic(platform::db::Connection& conn, QString faqUid)
    : CopySettedLogic(conn, std::move(faqUid), setup()) {}

} // namespace records::mining
