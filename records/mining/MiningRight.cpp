/*
 * Holds the data side of the two mining-right windows. The base class keeps the basic-page box
 * texts, the mineral text boxes, the ChCBO(0) choice and the boundary; each subclass supplies its
 * field table, checks and column mapping. Show_Record fills the boxes with m_showing set, so the
 * setters report no edits while a row is shown. Typed changes call onEdited. A save runs the
 * subclass checks and the boundary check, then store builds RightRows. Their main callback writes
 * the row through putMainMineral and putFields, and the rows go to storeHook or
 * rights::storeRight; on success the sequence is kept and the boundary counts as stored.
 */
#include "records/mining/MiningRight.h"

#include "records/rights/ChoiceList.h"
#include "records/rights/RightFields.h"
#include "records/rights/RightRecordLogic.h"
#include "records/rights/RightWindowLogic.h"

#include "common/AppState.h"
#include "common/Coordinates.h"
#include "common/Dict.h"
#include "common/RecordHelpers.h"
#include "common/Runtime.h"
#include "platform/ui/MessageBox.h"

namespace records::mining {

using platform::db::DbError;
using platform::db::Recordset;
using platform::ui::Icon;
using rights::fmt;
using rights::setDate;
using rights::setNum;
using rights::setText;
using rights::str;

namespace {

// The application's control mineral codes, or the built-in kControlMineCodes when that setting is
// empty.
QString controlList() {
    const QString& c = common::App().Control_Mine_Codes;
    return c.isEmpty() ? QString::fromLatin1(common::kControlMineCodes) : c;
}

} // namespace

// ---- shared ----

MiningRight::MiningRight(const rights::RightTable& table, int boxes, int chBoxes)
    : m_table(table), m_p1(static_cast<size_t>(boxes)), m_ch(static_cast<size_t>(chBoxes)) {}

// Returns 0 when fields() has no entry for the box, so putBoxText gets no limit for it.
int MiningRight::maxLength(int box) const {
    const frame::FormField* f = frame::fieldOfBox(fields(), box);
    return f ? f->maxLen : 0;
}

// An index outside the boxes is ignored. When putBoxText returns false, nothing is reported. While
// a row is being shown, the change is taken without calling boxChanged.
void MiningRight::setP1DATA(int i, const QString& text) {
    if (i < 0 || i >= p1Count())
        return;
    if (!rights::putBoxText(m_p1[static_cast<size_t>(i)], text, maxLength(i)))
        return;
    if (!m_showing)
        boxChanged(i);
}

// Every box counts as an edit here; SettedMiningRight adds its authority-name lookup before
// marking the edit.
void MiningRight::boxChanged(int) {
    edited();
}

// Out-of-range indexes are ignored, and this base version never marks an edit.
void MiningRight::setChTXT(int i, const QString& text) {
    if (i >= 0 && i < static_cast<int>(m_ch.size()))
        m_ch[static_cast<size_t>(i)] = text;
}

// Gives an empty text for index -1 or any index outside the current entries.
QString MiningRight::ChCBOText() const {
    return m_cboIndex >= 0 && m_cboIndex < m_cboItems.size() ? m_cboItems[m_cboIndex] : QString();
}

// -1 is accepted and clears the choice. Choosing the entry already chosen returns early, so it
// never marks an edit.
void MiningRight::chooseChCBO(int index) {
    if (index < -1 || index >= m_cboItems.size() || index == m_cboIndex)
        return;
    m_cboIndex = index;
    if (!m_showing)
        edited();
}

// Box 7 is ZoningName in both subclasses, so it is refilled with the current area name right after
// the boxes are emptied; every subclass needs at least eight boxes. Because setChTXT is virtual,
// clearing ChTXT(1) in SettedMiningRight also reloads the unit list for an empty code. The choice
// is reset afterwards.
void MiningRight::Clear_Text() {
    for (auto& b : m_p1)
        b.clear();
    m_p1[7] = common::App().Cur_Area_Name;
    for (int i = 0; i < static_cast<int>(m_ch.size()); ++i) {
        const bool was = m_showing;
        m_showing = true;
        setChTXT(i, QString());
        m_showing = was;
    }
    m_cboIndex = -1;
    m_coords.clear();
    m_seq = 0;
}

// Clear_Text runs first, so any box the row does not fill comes up empty rather than showing the
// previous right.
void MiningRight::Show_Record(Recordset& rs) {
    m_showing = true;
    Clear_Text();
    auto& app = common::App();
    m_seq = rights::sequenceOf(rs);
    showFields(rs);
    // ZoningName has no column, so showFields leaves it alone and it is set from the current area
    // again here.
    m_p1[7] = app.Cur_Area_Name;
    // The readable flag is kept until m_showing is back to false, so the notice for an unreadable
    // boundary is raised only after the right is fully shown.
    const bool readable = m_coords.show(rs.value(QStringLiteral("NA_AREA_COORDINATE")));
    // Fills boxes 2 to 5 (east and north, start and end), which both field tables mark Derived.
    rights::showBounds(rs, &m_p1[2]);
    m_showing = false;
    if (!readable && onUnreadableBoundary)
        onUnreadableBoundary();
}

// A DbError from putFields becomes the result of rights::reportRefusedValue, which shows the
// message.
bool MiningRight::Put_Rec(Recordset& rs) {
    try {
        putFields(rs);
    } catch (const DbError& e) {
        return rights::reportRefusedValue(e);
    }
    return true;
}

// The main mineral column is written first. A refused value there stops the write before putFields
// runs.
bool MiningRight::fillRow(Recordset& rs, bool adding) {
    try {
        putMainMineral(rs, adding);
    } catch (const DbError& e) {
        return rights::reportRefusedValue(e);
    }
    return Put_Rec(rs);
}

// An empty key means a new right. rows.boundary is nullopt for an unreadable stored text that has
// not been edited, which leaves the stored boundary as it is. When the store fails, m_seq and the
// boundary's edited state stay as they were, so a later save writes the boundary again.
bool MiningRight::store(QString& key) {
    auto& app = common::App();
    const bool adding = key.isEmpty();
    common::RightRows rows;
    rows.key = key;
    rows.faqUid = app.Cur_FAQ_UID;
    rows.main = [this, adding](Recordset& rs) { return fillRow(rs, adding); };
    rows.boundary = m_coords.toWrite(adding);
    const auto stored =
        storeHook ? storeHook(key, rows) : rights::storeRight(*app.Main_Conn, m_table, key, rows);
    if (!stored)
        return false;
    m_seq = stored->seq;
    // What is stored is now the boundary the page shows.
    m_coords.stored();
    return true;
}

// Shows the message and records the box for the form to focus. It returns false so that a check
// can end with return refuse(...).
bool MiningRight::refuse(int box, const QString& text, const QString& title, bool critical) {
    platform::ui::msgBox(text, critical ? Icon::Critical : Icon::Warning, title);
    focusBox = box;
    return false;
}

// ---- existing mining rights ----

SettedMiningRight::SettedMiningRight()
    : MiningRight(common::rightTable(common::RightKind::SettedMining), kBoxes, 3),
      scaleUnitsOf(&common::scaleUnits), authorityName(&common::Get_XZQFullName) {}

// Entries without a column (ZoningName) are neither read nor written by the table helpers. Number
// entries, including the Derived bounds, are left to showFields, putFields and showBounds.
frame::FormFields SettedMiningRight::fields() const {
    using frame::FieldKind;
    static constexpr frame::FormField kFields[] = {
        {MineName, "NA_MINE_NAME", "矿山名称", FieldKind::Text, 255},
        {Area, "QT_DIGINGS_AREA", "区域面积", FieldKind::Number},
        {EastFrom, "QT_LONGEAST_START", "东经起", FieldKind::Number, 0, frame::Derived},
        {EastTo, "QT_LONGEAST_END", "东经止", FieldKind::Number, 0, frame::Derived},
        {NorthFrom, "QT_LATNORTH_START", "北纬起", FieldKind::Number, 0, frame::Derived},
        {NorthTo, "QT_LATNORTH_END", "北纬止", FieldKind::Number, 0, frame::Derived},
        {Licence, "ID_LICENCEID", "许可证号", FieldKind::Text, 30},
        {ZoningName, nullptr, "区划名称", FieldKind::Text, 0, frame::ReadOnly},
        {ValidFrom, "DT_USEFULLIFE_START", "有效期起", FieldKind::Date},
        {ValidTo, "DT_USEFULLIFE_END", "有效期止", FieldKind::Date},
        {Holder, "NA_APPLY_PERSON", "申请人", FieldKind::Text, 255},
        {GovCode, "NA_GOV_CODE", "登记发证机关", FieldKind::Text, 6},
        {GovName, "NA_GOV_NAME", "登记发证机关", FieldKind::Text, 255},
        {MapNo, "NA_MAP_NO", "图面号", FieldKind::Text, 10},
        {Remarks, "NA_APPENDIX", "备注", FieldKind::Text, 0, frame::Lines},
        {DesignScope, "QT_DESIGN_SCOPE", "开采设计规模", FieldKind::Number},
        {FactScope, "QT_FACT_SCOPE", "实际产能", FieldKind::Number},
        {ServiceYear, "QT_SERVICE_YEAR", "服务年限", FieldKind::Number},
    };
    return kFields;
}

// GovName is looked up only for a six-character code and cleared otherwise. It is set quietly, so
// the name change does not come back into boxChanged.
void SettedMiningRight::boxChanged(int i) {
    if (i == GovCode) {
        const QString code = p1DATA(GovCode);
        setBoxQuiet(GovName, code.size() == 6 ? authorityName(code) : QString());
    }
    edited();
}

// Box 1 holds the main mineral code. Any new code reloads the scale units for that code and drops
// the chosen unit.
void SettedMiningRight::setChTXT(int i, const QString& text) {
    MiningRight::setChTXT(i, text);
    if (i == 1) {
        m_cboItems = scaleUnitsOf(text);
        m_cboIndex = -1;
    }
}

// For example, a 13-character number gives characters 1 to 6. A 23-character number skips its
// first character and gives the next six. Any other length gives an empty code.
QString SettedMiningRight::licenceAuthority(const QString& licence) {
    if (licence.size() == 13)
        return licence.left(6);
    if (licence.size() == 23)
        return licence.mid(1, 6);
    return {};
}

// Only the GovCode box reacts. A licence of another length gives an empty code, and then the box
// is left unchanged. setP1DATA also refills GovName through boxChanged.
void SettedMiningRight::p1DATA_DblClick(int i) {
    if (i != GovCode)
        return;
    const QString code = licenceAuthority(p1DATA(Licence));
    if (code.isEmpty())
        return;
    setP1DATA(GovCode, code);
    edited();
}

// focusBox is reset first, so a passing check leaves no box to focus. An empty licence is
// accepted. The checks run in order (licence, dates, numbers), and the first failure ends the
// check.
bool SettedMiningRight::Check01() {
    focusBox = -1;
    const QString lic = p1DATA(Licence);
    if (!lic.isEmpty() && lic.size() != 13 && lic.size() != 23)
        return refuse(Licence, QStringLiteral("许可证号位数错误！"), QStringLiteral("错误"), true);
    if (rights::dateRefused(p1DATA(ValidFrom)))
        return refuse(ValidFrom, QStringLiteral("有效期起填写错误！"), QStringLiteral("错误"),
                      true);
    if (rights::dateRefused(p1DATA(ValidTo)))
        return refuse(ValidTo, QStringLiteral("有效期止填写错误！"), QStringLiteral("错误"), true);
    // A number the row cannot take would be dropped without a word.
    const std::pair<int, const char*> numbers[] = {{Area, "区域面积"},
                                                   {DesignScope, "开采设计规模"},
                                                   {FactScope, "实际产能"},
                                                   {ServiceYear, "服务年限"}};
    // The numbers are checked in the listed order, and the message names the first one refused.
    for (const auto& [box, caption] : numbers)
        if (rights::numberRefused(p1DATA(box)))
            return refuse(box, QString::fromUtf8(caption) + QStringLiteral("非数值型数据！"),
                          QStringLiteral("警告"), true);
    return true;
}

// Number boxes are skipped here; each subclass formats them itself.
void MiningRight::showTableFields(Recordset& rs) {
    for (const auto& f : fields())
        if (f.column && f.kind != frame::FieldKind::Number)
            m_p1[static_cast<size_t>(f.box)] = str(rs, f.column);
}

// Only text and date boxes with a column are written. Numbers go through setNum in each subclass's
// putFields.
void MiningRight::putTableFields(Recordset& rs) const {
    for (const auto& f : fields()) {
        if (!f.column)
            continue;
        if (f.kind == frame::FieldKind::Text)
            setText(rs, f.column, p1DATA(f.box));
        else if (f.kind == frame::FieldKind::Date)
            setDate(rs, f.column, p1DATA(f.box));
    }
}

// The code goes into box 1 first because setChTXT(1) reloads m_cboItems. Matching NA_SCOPE_UNIT
// earlier would match against the old list and then be reset.
void SettedMiningRight::showFields(Recordset& rs) {
    setChTXT(1, str(rs, "QT_MAIN_MINE"));
    showTableFields(rs);
    m_p1[Area] = fmt(rs, "QT_DIGINGS_AREA", "0.0###");
    m_cboIndex = rights::matchEntry(m_cboItems, str(rs, "NA_SCOPE_UNIT"));
    m_p1[DesignScope] = fmt(rs, "QT_DESIGN_SCOPE", "0.000");
    m_p1[FactScope] = fmt(rs, "QT_FACT_SCOPE", "0.000");
    m_p1[ServiceYear] = str(rs, "QT_SERVICE_YEAR");
}

// NA_SCOPE_UNIT is the chosen entry's text, or an empty text when no unit is chosen.
void SettedMiningRight::putFields(Recordset& rs) {
    putTableFields(rs);
    setNum(rs, "QT_DIGINGS_AREA", p1DATA(Area));
    setText(rs, "NA_SCOPE_UNIT", ChCBOText());
    setNum(rs, "QT_DESIGN_SCOPE", p1DATA(DesignScope));
    setNum(rs, "QT_FACT_SCOPE", p1DATA(FactScope));
    setNum(rs, "QT_SERVICE_YEAR", p1DATA(ServiceYear));
}

// The boundary check runs only after Check01 passes; either refusal stops the save before anything
// is stored.
bool SettedMiningRight::SAVE_Data(QString& key) {
    if (!Check01() || !coords().checkForSave())
        return false;
    return store(key);
}

// The adding flag is ignored, so the main mineral code is written on every save, converted by
// common::Val.
void SettedMiningRight::putMainMineral(Recordset& rs, bool) {
    rs.field(QStringLiteral("QT_MAIN_MINE")).setValue(static_cast<qint64>(common::Val(ChTXT(1))));
}

// Only the names box is filled here. Box 1 keeps the code that showFields took from QT_MAIN_MINE,
// and setting box 0 quietly leaves the unit list alone.
void SettedMiningRight::fillMineralBoxes(const QString& key) {
    setChQuiet(0, common::Get_ItemMineNames(static_cast<int>(m_table.kind), key));
}

// An unsaved dialog changes nothing. The codes go through setChTXT, so the unit list is reloaded
// and the unit choice is dropped.
void SettedMiningRight::takeMinerals(const minerals::MineralHandBack& back) {
    if (!back.saved)
        return;
    setChQuiet(0, back.names);
    setChTXT(1, back.codes);
}

// ---- planned mining rights ----

const QStringList& PlanMiningRight::settingTypes() {
    // Check01 compares the chosen text with the first two entries, so those texts must stay
    // exactly as listed.
    static const QStringList t{QStringLiteral("1、空白区新设"), QStringLiteral("2、探矿权转采矿权"),
                               QStringLiteral("3、已设采矿权保留"),
                               QStringLiteral("4、已设采矿权调整"),
                               QStringLiteral("5、已设采矿权整合")};
    return t;
}

const QStringList& PlanMiningRight::controlledMinerals() {
    return rights::controlledMinerals();
}

// The choice list is fixed to the setting types. This class does not override setChTXT, so the
// list is never reloaded.
PlanMiningRight::PlanMiningRight()
    : MiningRight(common::rightTable(common::RightKind::PlannedMining), kBoxes, 2) {
    m_cboItems = settingTypes();
}

// ControlMine is read-only on the form and changes only through tickControl.
frame::FormFields PlanMiningRight::fields() const {
    using frame::FieldKind;
    static constexpr frame::FormField kFields[] = {
        {MineName, "NA_MINE_NAME", "矿区名称", FieldKind::Text, 255},
        {Area, "QT_DIGINGS_AREA", "区域面积", FieldKind::Number},
        {EastFrom, "QT_LONGEAST_START", "东经起", FieldKind::Number, 0, frame::Derived},
        {EastTo, "QT_LONGEAST_END", "东经止", FieldKind::Number, 0, frame::Derived},
        {NorthFrom, "QT_LATNORTH_START", "北纬起", FieldKind::Number, 0, frame::Derived},
        {NorthTo, "QT_LATNORTH_END", "北纬止", FieldKind::Number, 0, frame::Derived},
        {ControlMine, "NA_CONTROL_MINE", "涉及开采总量控制矿种", FieldKind::Text, 255,
         frame::ReadOnly},
        {ZoningName, nullptr, "区划名称", FieldKind::Text, 0, frame::ReadOnly},
        {MapNo, "NA_MAP_NO", "图面号", FieldKind::Text, 10},
        {Remarks, "NA_APPENDIX", "备注", FieldKind::Text, 0, frame::Lines},
    };
    return kFields;
}

// A new right (entry 1 or 2) with a controlled main mineral, or with ControlMine filled, only gets
// a warning and is not refused. For example, a controlled code with entry 3 and ControlMine empty
// is refused without the warning. The same code with entry 1 shows the warning and is then
// refused.
bool PlanMiningRight::Check01() {
    focusBox = -1;
    if (rights::numberRefused(p1DATA(Area)))
        return refuse(Area, QStringLiteral("矿区面积非数值型数据！"), QStringLiteral("警告"), true);
    const QString code = common::Trim(ChTXT(1));
    const bool controlled = isControlledMineral(code);
    const QString type = ChCBOText();
    const bool newRight =
        type == QStringLiteral("1、空白区新设") || type == QStringLiteral("2、探矿权转采矿权");
    if (newRight && !code.isEmpty() && (controlled || !p1DATA(ControlMine).isEmpty()))
        platform::ui::msgBox(QStringLiteral("新设采矿权开采主矿种不应为开采总量控制矿种！"),
                             Icon::Warning, QStringLiteral("错误"));
    if (code.isEmpty() || !controlled || !p1DATA(ControlMine).isEmpty())
        return true;
    return refuse(ControlMine, QStringLiteral("涉及开采总量控制矿种未填写！"),
                  QStringLiteral("错误"), false);
}

// Compares the codes against the configured control list, or against the built-in codes when none
// is set.
bool PlanMiningRight::isControlledMineral(const QString& codes) {
    return minerals::isControlledMineral(codes, controlList());
}

// The mineral boxes are not filled here; fillMineralBoxes fills both of them from the item tables.
void PlanMiningRight::showFields(Recordset& rs) {
    showTableFields(rs);
    m_p1[Area] = fmt(rs, "QT_DIGINGS_AREA", "0.0###");
    m_cboIndex = rights::matchEntry(m_cboItems, str(rs, "NA_SETTING_TYPE"));
}

void PlanMiningRight::putFields(Recordset& rs) {
    putTableFields(rs);
    setNum(rs, "QT_DIGINGS_AREA", p1DATA(Area));
    rs.field(QStringLiteral("NA_SETTING_TYPE"))
        .setValue(rights::storedChoice(m_cboItems, m_cboIndex));
}

// Only the boundary check runs before the store.
bool PlanMiningRight::SAVE_Data(QString& key) {
    if (!coords().checkForSave())
        return false;
    return store(key);
}

// A rewrite, or a new right with no code, leaves QT_MAIN_MINE untouched.
void PlanMiningRight::putMainMineral(Recordset& rs, bool adding) {
    // A rewrite leaves the main mineral to the mineral dialog.
    if (adding && !ChTXT(1).isEmpty())
        rs.field(QStringLiteral("QT_MAIN_MINE"))
            .setValue(static_cast<qint64>(common::Val(ChTXT(1))));
}

void PlanMiningRight::fillMineralBoxes(const QString& key) {
    setChQuiet(0, common::Get_ItemMineNames(static_cast<int>(m_table.kind), key));
    setChQuiet(1, common::Get_ItemMineCodes(static_cast<int>(m_table.kind), key));
}

// Both boxes are set quietly without marking an edit. The caller marks the change after the dialog
// returns.
void PlanMiningRight::takeMinerals(const minerals::MineralHandBack& back) {
    if (!back.saved)
        return;
    setChQuiet(0, back.names);
    setChQuiet(1, back.codes);
}

std::vector<bool> PlanMiningRight::controlTicks() const {
    return rights::controlTicks(p1DATA(ControlMine));
}

// When rights::tickControl gives no text, the box stays as it is. Otherwise setP1DATA rewrites it
// and marks the edit.
void PlanMiningRight::tickControl(int item, bool on) {
    if (const auto text = rights::tickControl(p1DATA(ControlMine), item, on))
        setP1DATA(ControlMine, *text);
}

} // namespace records::mining
