/*
 * Gives the shared copy dialog its caption, note and column widths for choosing existing mining
 * rights, and pairs it with the mining-right copy logic.
 */
#include "records/mining/ID_SELECT_CK_SETTED.h"

namespace records::mining {

namespace {

rights::CopySettedLook look() {
    rights::CopySettedLook l;
    l.objectName = QStringLiteral("ID_SELECT_CK_SETTED");
    l.caption = QStringLiteral("已设采矿权项目选择");
    l.okCaption = QStringLiteral("确 定");
    l.note = QStringLiteral("说明：1、对于已设采矿权保留、调整、整合，可以读取已设采矿权项目\n"
                            "          信息进行编辑。\n"
                            "       2、点击\"选择\"列，以选择导入对象。可选择多个项目。");
    l.widths = {600, 600, 800, 1000, 2200, 2500, 1200, 1000, 2500, 1300, 1300, 1300, 1300};
    // The columns whose texts are aligned left; every other column keeps the dialog's default.
    l.leftAlign = {4, 5, 8};
    return l;
}

} // namespace

ID_SELECT_CK_SETTED::ID_SELECT_CK_SETTED(platform::db::Connection& conn, const QString& faqUid,
                                         QWidget* parent)
    : CopySettedDialog(std::make_unique<ID_SELECT_CK_SETTEDLogic>(conn, faqUid), look(), parent) {}

} // namespace records::mining
