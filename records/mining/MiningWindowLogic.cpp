#include "records/mining/MiningWindowLogic.h"

#include "common/AppState.h"
#include "platform/ui/MessageBox.h"

namespace records::mining {

using platform::ui::Icon;

MiningWindowLogic::MiningWindowLogic(MiningRight& right, QString readCaption, QString readTip)
    : m_right(right), m_readCaption(std::move(readCaption)), m_readTip(std::move(readTip)) {}

void MiningWindowLogic::bindRight() {
    m_right.onEdited = [this]() { markEdited(); };
    // The frame's store keeps the record list in step with the table.
    m_right.storeHook = [this](QString& key, const MiningRight::RowFill& fill) {
        return storeRecord(key, fill);
    };
    m_right.onUnreadableBoundary = []() {
        platform::ui::msgBox(QStringLiteral("该项目存储的区域坐标无法读出，图中不能显示；"
                                            "未输入新坐标前，保存时保留原坐标。"),
                             Icon::Warning, QStringLiteral("提示"));
    };
}

std::vector<frame::ToolDef> MiningWindowLogic::toolbar() const {
    return frame::sevenButtonToolbar(m_readCaption, m_readTip);
}

void MiningWindowLogic::Clear_Text() {
    m_right.Clear_Text();
    m_modified = false;
    Set_ToolHot(false);
}

void MiningWindowLogic::Form_Load() {
    openRecords();
}

QString MiningWindowLogic::listFilter(QVariantList& params) const {
    params = {common::App().Cur_FAQ_UID};
    return QStringLiteral("FAQ_UID=?");
}

void MiningWindowLogic::Show_Rec() {
    m_right.Show_Record(shownRow);
    m_modified = false;
    setRecordStatus(m_right.p1DATA(0));
}

void MiningWindowLogic::recordShown() {
    m_right.fillMineralBoxes(currentKey);
}

bool MiningWindowLogic::deleteRecord(const QString& key) {
    try {
        rights::deleteRight(conn(), m_right.table(), key, common::App().Cur_FAQ_UID);
    } catch (const platform::db::DbError& e) {
        showDbError(e);
        return false;
    }
    return true;
}

void MiningWindowLogic::onTool(const QString& key) {
    if (key == QLatin1String("ReadDisk"))
        readDisk();
    else if (key == QLatin1String("Map"))
        windowMissing(QStringLiteral("图查询"),
                      onMap ? [this]() { onMap(currentKey); } : std::function<void()>());
}

void MiningWindowLogic::windowMissing(const QString& caption, const std::function<void()>& open) {
    if (open)
        open();
    else
        platform::ui::msgBox(QStringLiteral("“%1”的窗口尚未建立。").arg(caption), Icon::Information,
                             QStringLiteral("提示"));
}

void MiningWindowLogic::CommandCL_Click(int index) {
    if (index != 0)
        return;
    if (!rights::readyForMinerals(*this, m_right.p1DATA(0), nameMissingText()) || !onMineralDialog)
        return;
    const minerals::MineralHandBack back = onMineralDialog(mineralRequest());
    m_right.takeMinerals(back);
    changed();
}

// ---- existing mining rights ----

Frm_SETTED_MININGLogic::Frm_SETTED_MININGLogic()
    : MiningWindowLogic(m_setted, QStringLiteral("导入"), QStringLiteral("导入已设采矿权")),
      AuthorityChooser(static_cast<frame::RecordFrame&>(*this)) {
    bindRight();
}

std::vector<frame::DisplayField> Frm_SETTED_MININGLogic::listFields() const {
    return {{QStringLiteral("矿山名称"), QStringLiteral("NA_MINE_NAME")},
            {QStringLiteral("许可证号"), QStringLiteral("ID_LICENCEID")},
            {QStringLiteral("图面号"), QStringLiteral("NA_MAP_NO")}};
}

bool Frm_SETTED_MININGLogic::registrationLinked() const {
    if (common::App().Ext_Link[0].Conn)
        return true;
    platform::ui::msgBox(QStringLiteral("请先连接采矿权登记数据库！（系统设置-采矿权数据库）"),
                         Icon::Information, QStringLiteral("提示"));
    return false;
}

void Frm_SETTED_MININGLogic::readDisk() {
    if (registrationLinked())
        windowMissing(QStringLiteral("导入"), onImportRegistered);
}

void Frm_SETTED_MININGLogic::Command3_Click() {
    if (registrationLinked())
        windowMissing(QStringLiteral("调采矿权库"), onPickRegistered);
}

QString Frm_SETTED_MININGLogic::nameMissingText() const {
    return QStringLiteral("请先输入矿山名称并保存！");
}

MineralRequest Frm_SETTED_MININGLogic::mineralRequest() const {
    const auto& app = common::App();
    MineralRequest r;
    r.input = {currentKey, app.Cur_FAQ_UID, m_setted.shownSequence()};
    const QString names = m_setted.ChTXT(0);
    r.prefill = !names.isEmpty() && !names.contains(QStringLiteral("、"));
    r.code = m_setted.ChTXT(1);
    r.name = names;
    r.type = QStringLiteral("主要矿产");
    r.metalUnit = m_setted.ChTXT(2);
    return r;
}

void Frm_SETTED_MININGLogic::setAuthorityCode(const QString& code) {
    m_setted.setP1DATA(SettedMiningRight::GovCode, code);
}

// ---- planned mining rights ----

Frm_PLAN_MININGLogic::Frm_PLAN_MININGLogic()
    : MiningWindowLogic(m_plan, QStringLiteral("读取"), QStringLiteral("读取已设项目")) {
    bindRight();
}

std::vector<frame::DisplayField> Frm_PLAN_MININGLogic::listFields() const {
    return {{QStringLiteral("矿山名称"), QStringLiteral("NA_MINE_NAME")},
            {QStringLiteral("图面号"), QStringLiteral("NA_MAP_NO")}};
}

void Frm_PLAN_MININGLogic::readDisk() {
    auto& app = common::App();
    app.Dlg_Return = 0;
    if (onCopyDialog && onCopyDialog() && app.Dlg_Return == 1)
        INI_Combo();
}

QString Frm_PLAN_MININGLogic::nameMissingText() const {
    return QStringLiteral("请先输入矿区名称并保存！");
}

MineralRequest Frm_PLAN_MININGLogic::mineralRequest() const {
    const auto& app = common::App();
    MineralRequest r;
    r.input = {currentKey, app.Cur_FAQ_UID, m_plan.shownSequence()};
    const QString names = m_plan.ChTXT(0);
    r.prefill = !names.isEmpty() && !names.contains(QStringLiteral("、"));
    r.code = m_plan.ChTXT(1);
    r.name = names;
    return r;
}

} // namespace records::mining
