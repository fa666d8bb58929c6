/*
 * Binds a MiningRight to the shared record-window logic. bindRight sends the right's edits, its
 * saves and its notice about an unreadable boundary through the window. Clear_Text, Show_Rec and
 * recordShown hand the work to the right, and the first two also reset the window's modified
 * state. The two window classes supply their list columns and their reading from disk: importing
 * registered rights for existing rights, copying an existing project for planned ones. They also
 * supply the mineral-dialog request and the message asking for a name.
 */
#include "records/mining/MiningWindowLogic.h"

#include "common/AppState.h"
#include "common/Dict.h"
#include "platform/ui/MessageBox.h"
#include "records/rights/ChoiceList.h"

namespace records::mining {

using platform::ui::Icon;

// Only a reference to the right is kept, so the right must outlive the window logic.
MiningWindowLogic::MiningWindowLogic(MiningRight& right, common::RightKind kind,
                                     QString readCaption, QString readTip)
    : RightRecordLogic(kind, std::move(readCaption), std::move(readTip)), m_right(right) {}

// Replaces any earlier onEdited, storeHook or onUnreadableBoundary set on the right. Each window
// calls this once, from its constructor body.
void MiningWindowLogic::bindRight() {
    m_right.onEdited = [this]() { markEdited(); };
    // The window's store keeps the record list in step with the table.
    m_right.storeHook = [this](QString& key, const common::RightRows& rows) {
        return storeRight(key, rows);
    };
    m_right.onUnreadableBoundary = [this]() {
        // No message is shown while showingSavedAgain() holds.
        if (showingSavedAgain())
            return;
        platform::ui::msgBox(QStringLiteral("该项目存储的区域坐标无法读出，图中不能显示；"
                                            "未输入新坐标前，保存时保留原坐标。"),
                             Icon::Warning, QStringLiteral("提示"));
    };
}

// The modified flag and the toolbar are reset after the right is cleared, because Clear_Text does
// not mark edits.
void MiningWindowLogic::Clear_Text() {
    m_right.Clear_Text();
    m_modified = false;
    Set_ToolHot(false);
}

void MiningWindowLogic::Form_Load() {
    openRecords();
}

// Box 0 is the mine name in both right kinds, and it captions the record status.
void MiningWindowLogic::Show_Rec() {
    m_right.Show_Record(shownRow);
    m_modified = false;
    setRecordStatus(m_right.p1DATA(0));
}

void MiningWindowLogic::recordShown() {
    m_right.fillMineralBoxes(currentKey);
}

// Only button 0 opens the mineral dialog, and only once readyForMinerals passes and a dialog is
// bound. changed() follows even when the dialog was not saved.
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
    : MiningWindowLogic(m_setted, common::RightKind::SettedMining, QStringLiteral("导入"),
                        QStringLiteral("导入已设采矿权")),
      AuthorityChooser(static_cast<frame::RecordFrame&>(*this)) {
    bindRight();
}

std::vector<frame::DisplayField> Frm_SETTED_MININGLogic::listFields() const {
    return {{QStringLiteral("矿山名称"), QStringLiteral("NA_MINE_NAME")},
            {QStringLiteral("许可证号"), QStringLiteral("ID_LICENCEID")},
            {QStringLiteral("图面号"), QStringLiteral("NA_MAP_NO")}};
}

void Frm_SETTED_MININGLogic::readDisk() {
    importRegistered();
}

void Frm_SETTED_MININGLogic::Command3_Click() {
    pickRegistered([this](const common::RegisteredRight& r) { applyRegistered(r); });
}

// A column missing from the registered right leaves its box unchanged. setP1DATA marks each edit
// and refills GovName from GovCode. The code goes into ChTXT(1) before NA_SCOPE_UNIT is matched,
// because setting it reloads the unit list.
void Frm_SETTED_MININGLogic::applyRegistered(const common::RegisteredRight& right) {
    using R = SettedMiningRight;
    static const std::pair<const char*, int> boxes[] = {
        {"NA_MINE_NAME", R::MineName},       {"QT_DIGINGS_AREA", R::Area},
        {"ID_LICENCEID", R::Licence},        {"DT_USEFULLIFE_START", R::ValidFrom},
        {"DT_USEFULLIFE_END", R::ValidTo},   {"NA_APPLY_PERSON", R::Holder},
        {"NA_GOV_CODE", R::GovCode},         {"NA_GOV_NAME", R::GovName},
        {"QT_DESIGN_SCOPE", R::DesignScope}, {"QT_SERVICE_YEAR", R::ServiceYear}};
    const auto& v = right.values;
    for (const auto& [column, box] : boxes) {
        const auto it = v.find(QString::fromLatin1(column));
        if (it != v.end())
            m_setted.setP1DATA(box, *it);
    }
    if (const auto it = v.find(QStringLiteral("QT_MAIN_MINE")); it != v.end()) {
        m_setted.setChTXT(0, common::Find_MineName(*it));
        m_setted.setChTXT(1, *it);
    }
    if (const auto it = v.find(QStringLiteral("NA_RESERVES_UNIT1")); it != v.end())
        m_setted.setChTXT(2, *it);
    // The unit is found as part of an entry ("1、万吨/年"), the last one
    // that holds it; with none the choice stays.
    if (const auto it = v.find(QStringLiteral("NA_SCOPE_UNIT")); it != v.end())
        if (const int entry = rights::matchEntry(m_setted.ChCBOItems(), *it); entry >= 0)
            m_setted.chooseChCBO(entry);
    // A boundary the window shows already stays; only an empty grid takes
    // the registered one.
    if (const auto it = v.find(QStringLiteral("NA_AREA_COORDINATE"));
        it != v.end() && m_setted.coords().text().isEmpty()) {
        if (m_setted.coords().load)
            m_setted.coords().load(*it);
        // setText marks the boundary edited, so a save writes the registered boundary.
        m_setted.coords().setText(*it);
    }
    markEdited();
    changed();
}

QString Frm_SETTED_MININGLogic::nameMissingText() const {
    return QStringLiteral("请先输入矿山名称并保存！");
}

// The dialog is prefilled only for a single name: "铜矿" is prefilled, but "铜矿、金矿" is not.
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

// Goes through setP1DATA, so the edit is marked and GovName follows the code.
void Frm_SETTED_MININGLogic::setAuthorityCode(const QString& code) {
    m_setted.setP1DATA(SettedMiningRight::GovCode, code);
}

// ---- planned mining rights ----

Frm_PLAN_MININGLogic::Frm_PLAN_MININGLogic()
    : MiningWindowLogic(m_plan, common::RightKind::PlannedMining, QStringLiteral("读取"),
                        QStringLiteral("读取已设项目")) {
    bindRight();
}

std::vector<frame::DisplayField> Frm_PLAN_MININGLogic::listFields() const {
    return {{QStringLiteral("矿山名称"), QStringLiteral("NA_MINE_NAME")},
            {QStringLiteral("图面号"), QStringLiteral("NA_MAP_NO")}};
}

void Frm_PLAN_MININGLogic::readDisk() {
    copyExisting(onCopyDialog);
}

QString Frm_PLAN_MININGLogic::nameMissingText() const {
    return QStringLiteral("请先输入矿区名称并保存！");
}

// Type and metal unit are not set here.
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
