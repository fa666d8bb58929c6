/*
 * Logic behind the planned-exploration-right window, with no widgets of its own. Text boxes live
 * in m_p1, the six drop-down lists live in m_cbo as indexes into fixed item lists, and the
 * boundary lives in an area grid plus m_boundary. Show_Rec loads a record into this state, Check01
 * checks it before a save, and SAVE_Data writes it through Put_Rec and storeRight. The
 * release-plan fields (input year, sale method, funding) count only when the current zoning's type
 * is 整装勘查区 and the setting type is "1、空白区新设". m_showing keeps the loading of a record from marking
 * it edited.
 */
#include "records/exploration/PlanPerambulateLogic.h"

#include "common/AppState.h"
#include "common/CoordText.h"
#include "common/Coordinates.h"
#include "common/Dict.h"
#include "common/RecordHelpers.h"
#include "common/Runtime.h"
#include "gridgraph/AreaCoordText.h"
#include "platform/ui/MessageBox.h"
#include "records/rights/ChoiceList.h"
#include "records/rights/RightStore.h"
#include "records/rights/RightWindowLogic.h"

#include <QDate>

namespace records::exploration {

using platform::db::Recordset;
using platform::ui::Icon;
using rights::str;

namespace {

// Column of each drop-down list, indexed by list number; Show_Rec and Put_Rec both rely on this
// order.
const char* const kListFields[Frm_PLAN_PERAMBULATELogic::kLists] = {
    "NA_PERAMBULATE_PHASE", "NA_PERAMBULATE_GRADE", "NA_HAZARD_TYPE",
    "NA_SETTING_TYPE",      "NA_SELL_TREAMENT",     "IN_CONTRIBUTION_KIND"};

QString controlList() {
    const QString& c = common::App().Control_Mine_Codes;
    // Falls back to the built-in common::kControlMineCodes when the application holds no
    // controlled-mineral codes.
    return c.isEmpty() ? QString::fromLatin1(common::kControlMineCodes) : c;
}

QStringList items(std::initializer_list<const char*> texts) {
    QStringList l;
    for (const char* t : texts)
        l << QString::fromUtf8(t);
    return l;
}

} // namespace

const QStringList& Frm_PLAN_PERAMBULATELogic::choiceItems(int list) {
    static const std::array<QStringList, kLists> lists{
        items({"1、预查", "2、普查", "3、详查", "4、勘探（勘查区）"}),
        items({"1、调查评价", "2、预查", "3、普查", "4、详查", "5、勘探"}),
        items({"1、高风险", "2、低风险", "3、无风险"}),
        items({"1、空白区新设", "2、已设探矿权保留", "3、已设探矿权调整", "4、已设探矿权整合"}),
        items({"1、申请在先", "2、招标", "3、拍卖", "4、挂牌", "5、协议出让"}),
        items({"1、国家财政出资", "2、社会出资"})};
    static const QStringList none;
    // A list number out of range gets an empty list, so no index can match it.
    return list >= 0 && list < kLists ? lists[static_cast<size_t>(list)] : none;
}

const QStringList& Frm_PLAN_PERAMBULATELogic::controlledMinerals() {
    return rights::controlledMinerals();
}

const QString& Frm_PLAN_PERAMBULATELogic::integratedAreaType() {
    static const QString t = QStringLiteral("整装勘查区");
    return t;
}

Frm_PLAN_PERAMBULATELogic::Frm_PLAN_PERAMBULATELogic()
    : RightRecordLogic(common::RightKind::PlannedExploration, QStringLiteral("读取"),
                       QStringLiteral("读取已设项目")),
      m_grid(kFormKind) {
    // -1 means no choice in any list.
    m_cbo.fill(-1);
    m_grid.setCornerPrefill(true);
    gridgraph::area::AreaGridHooks h;
    // Each grid edit tells m_boundary that the grid has changed, marks the record edited and
    // redraws the sketch when a viewer is attached.
    h.changed = [this]() {
        m_boundary.edit();
        markEdited();
        if (onSketch)
            onSketch();
    };
    m_grid.setHooks(std::move(h));
}

Frm_PLAN_PERAMBULATELogic::~Frm_PLAN_PERAMBULATELogic() = default;

// ---- boxes ----

frame::FormFields Frm_PLAN_PERAMBULATELogic::fields() {
    using frame::FieldKind;
    // Each row gives the box, column, caption, kind, maximum length and flags. kColumnSize means
    // the column's own size. ZoningName has no column, so it is never read or written. The Number
    // boxes fall outside the text loops of Show_Rec and Put_Rec: Area and InputYear are handled by
    // name.
    static constexpr frame::FormField kFields[] = {
        {ItemName, "NA_ITEM_NAME", "区块名称", FieldKind::Text, frame::kColumnSize},
        {Area, "QT_TOTAL_AREA", "区域面积", FieldKind::Number},
        {EastFrom, "QT_LONGEAST_START", "东经起", FieldKind::Number, 0, frame::Derived},
        {EastTo, "QT_LONGEAST_END", "东经止", FieldKind::Number, 0, frame::Derived},
        {NorthFrom, "QT_LATNORTH_START", "北纬起", FieldKind::Number, 0, frame::Derived},
        {NorthTo, "QT_LATNORTH_END", "北纬止", FieldKind::Number, 0, frame::Derived},
        {ControlMine, "NA_CONTROL_MINE", "涉及开采总量控制矿种", FieldKind::Text,
         frame::kColumnSize, frame::ReadOnly},
        {ZoningName, nullptr, "区划名称", FieldKind::Text, 0, frame::ReadOnly},
        {MapNo, "NA_MAP_NO", "图面号", FieldKind::Text, 10},
        {Remarks, "NA_APPENDIX", "备注", FieldKind::Text, 0, frame::Lines},
        {InputYear, "QT_INPUT_YEAR", "计划投放年度", FieldKind::Number, 10},
    };
    return kFields;
}

int Frm_PLAN_PERAMBULATELogic::maxLength(int box) const {
    const frame::FormField* f = frame::fieldOfBox(fields(), box);
    if (!f)
        return 0;
    // Examples: MapNo gives 10, ItemName gives its column's size, and an unknown box gives 0.
    return f->maxLen == frame::kColumnSize ? columnSize(QString::fromLatin1(f->column)) : f->maxLen;
}

void Frm_PLAN_PERAMBULATELogic::setP1DATA(int i, const QString& text) {
    if (i < 0 || i >= kBoxes)
        return;
    // Stops when putBoxText returns false. Otherwise the record is marked edited, unless a record
    // is being shown.
    if (!rights::putBoxText(m_p1[static_cast<size_t>(i)], text, maxLength(i)))
        return;
    if (!m_showing)
        edited();
}

void Frm_PLAN_PERAMBULATELogic::edited() {
    markEdited();
}

QString Frm_PLAN_PERAMBULATELogic::ChCBOText(int list) const {
    const int i = ChCBOIndex(list);
    const QStringList& it = choiceItems(list);
    // Index -1, or any index outside the list, gives an empty text.
    return i >= 0 && i < it.size() ? it[i] : QString();
}

void Frm_PLAN_PERAMBULATELogic::ChCBO_Click(int list, int index) {
    // Index -1 clears the choice, and choosing the same index again does nothing.
    if (list < 0 || list >= kLists || index < -1 || index >= choiceItems(list).size())
        return;
    if (m_cbo[static_cast<size_t>(list)] == index)
        return;
    m_cbo[static_cast<size_t>(list)] = index;
    // A choice counts as an edit: leaving the right asks about it.
    if (!m_showing)
        markEdited();
    // Choosing a setting type checks again whether the release-plan fields apply. Without force,
    // Switch_Release_Fields does this only once the window is ready.
    if (list == Setting && index >= 0)
        Switch_Release_Fields(false);
    changed();
}

// ---- release plan ----

bool Frm_PLAN_PERAMBULATELogic::releasePlanCase() const {
    return common::App().Cur_Area_Type == integratedAreaType() &&
           ChCBOText(Setting) == QStringLiteral("1、空白区新设");
}

void Frm_PLAN_PERAMBULATELogic::Switch_Release_Fields(bool force) {
    // force lets Show_Rec and newEntryShown switch the fields whether or not the window is ready.
    if (!force && !Window_Ready)
        return;
    m_releaseShown = releasePlanCase();
    changed();
}

// ---- controlled minerals ----

std::vector<bool> Frm_PLAN_PERAMBULATELogic::controlTicks() const {
    return rights::controlTicks(p1DATA(ControlMine));
}

void Frm_PLAN_PERAMBULATELogic::List1_Click(int item, bool ticked) {
    // When tickControl gives no text, the box stays as it is.
    const auto text = rights::tickControl(p1DATA(ControlMine), item, ticked);
    if (!text)
        return;
    setP1DATA(ControlMine, *text);
    changed();
}

void Frm_PLAN_PERAMBULATELogic::List1_DblClick() {
    listShown = false;
    changed();
}

void Frm_PLAN_PERAMBULATELogic::List1_LostFocus() {
    listShown = false;
    changed();
}

// ---- boundary ----

void Frm_PLAN_PERAMBULATELogic::Init_para() {
    // Point_Text must be set before this call. m_boundary is cleared here, so any stored state has
    // to be given to it afterwards.
    m_grid.Init_para(Point_Text);
    m_boundary.clear();
    if (onSketch)
        onSketch();
}

QString Frm_PLAN_PERAMBULATELogic::Put_XY_Area() const {
    // A further block the user typed stays an outer ring, never a hole.
    return gridgraph::area::Put_XY_Area(m_grid.grid(), gridgraph::area::OpenRingClose::Outer);
}

bool Frm_PLAN_PERAMBULATELogic::showBoundary(const QVariant& stored) {
    // A null or empty stored value leaves Point_Text empty. m_boundary is told whether the stored
    // text converted to anything, and the function returns false when that text could not be read.
    QString text = stored.isNull() ? QString() : stored.toString();
    Point_Text = text.isEmpty() ? QString() : gridgraph::area::Get_XY_Area(text);
    Init_para();
    m_boundary.show(stored, !Point_Text.isEmpty());
    return !m_boundary.unreadable();
}

// ---- window procedures ----

void Frm_PLAN_PERAMBULATELogic::Form_Load() {
    // Window_Ready stays false while the records open, so choices made during loading do not
    // switch the release fields.
    Window_Ready = false;
    Point_Text.clear();
    Init_para();
    currentKey.clear();
    m_modified = false;
    openRecords();
    Window_Ready = true;
}

std::vector<frame::DisplayField> Frm_PLAN_PERAMBULATELogic::listFields() const {
    return {{QStringLiteral("项目名称"), QStringLiteral("NA_ITEM_NAME")},
            {QStringLiteral("图面号"), QStringLiteral("NA_MAP_NO")}};
}

QString Frm_PLAN_PERAMBULATELogic::fieldCaption(const QString& column) const {
    // Form fields are looked up first, then fixed captions matched on the upper-cased name. An
    // unknown column is returned as given.
    if (const frame::FormField* f = frame::fieldOfColumn(fields(), column))
        return QString::fromUtf8(f->caption);
    static const QHash<QString, QString> captions{
        {QStringLiteral("NA_PERAMBULATE_PHASE"), QStringLiteral("勘查阶段")},
        {QStringLiteral("NA_PERAMBULATE_GRADE"), QStringLiteral("勘查程度")},
        {QStringLiteral("NA_HAZARD_TYPE"), QStringLiteral("风险类别")},
        {QStringLiteral("NA_SETTING_TYPE"), QStringLiteral("设置类型")},
        {QStringLiteral("NA_SELL_TREAMENT"), QStringLiteral("拟出让方式")},
        {QStringLiteral("IN_CONTRIBUTION_KIND"), QStringLiteral("出资性质")},
        {QStringLiteral("NA_AREA_COORDINATE"), QStringLiteral("区域坐标")},
        {QStringLiteral("QT_PERAMBULATE_MINE"), QStringLiteral("勘查主矿种")}};
    return captions.value(column.toUpper(), column);
}

bool Frm_PLAN_PERAMBULATELogic::Check01() {
    // The checks run in order, and the first refusal ends the check.
    focusBox = -1;
    const QString code = common::Trim(ChTXT(1));
    if (!code.isEmpty() && minerals::isControlledMineral(code, controlList()) &&
        p1DATA(ControlMine).isEmpty())
        return refuse(ControlMine, QStringLiteral("涉及开采总量控制矿种未填写！"));
    if (releasePlanCase()) {
        const QString y = p1DATA(InputYear);
        // Example: "2024" passes, "024" fails the length test and "0099" fails the 100 test.
        bool digits = y.size() == 4;
        for (const QChar c : y)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digits || y.toInt() < 100 || !QDate(y.toInt(), 1, 1).isValid())
            return refuse(InputYear, QStringLiteral("计划投放年度填写错误！"));
    }
    // An area that is no number would be dropped without a word.
    if (rights::numberRefused(p1DATA(Area)))
        return refuse(Area, QStringLiteral("区域面积非数值型数据！"));
    if (boundaryUnread())
        return true; // the stored text stays as it is
    // A point with one coordinate or a ring under three points would be
    // stored as a broken boundary: a corner filled ahead and not used, say.
    auto& g = m_grid.grid();
    // The check reports the row and column of the fault, and the cursor moves there before the
    // refusal.
    const auto check = gridgraph::area::checkBoundaryRows(g, m_grid.Point_Rows);
    if (check.fault == gridgraph::area::BoundaryFault::BadValue) {
        g.setCurrent(check.row, check.col);
        return refuse(kGridBox, check.valueRefusal());
    }
    if (check.fault == gridgraph::area::BoundaryFault::HalfRow) {
        g.setCurrent(check.row, check.col);
        return refuse(
            kGridBox,
            QStringLiteral("区域坐标第%1行数据不完整，请补全或删除该行！").arg(check.row));
    }
    if (check.fault == gridgraph::area::BoundaryFault::ShortRing)
        return refuse(kGridBox, QStringLiteral("区域坐标中每个区域至少应有三个拐点！"));
    return true;
}

void Frm_PLAN_PERAMBULATELogic::Clear_Text() {
    for (auto& b : m_p1)
        b.clear();
    // The zoning name is not stored with the right, so it is refilled from the current area even
    // on a blank form.
    m_p1[ZoningName] = common::App().Cur_Area_Name;
    for (auto& c : m_ch)
        c.clear();
    m_cbo.fill(-1);
    Point_Text.clear();
    Init_para();
    m_seq = 0;
    m_modified = false;
    Set_ToolHot(false);
}

void Frm_PLAN_PERAMBULATELogic::Show_Rec() {
    Recordset& rs = shownRow;
    auto& app = common::App();
    // Clear_Text runs inside m_showing, so clearing does not count as an edit.
    m_showing = true;
    Clear_Text();
    m_seq = rights::sequenceOf(rs);
    for (const auto& f : fields())
        if (f.column && f.kind == frame::FieldKind::Text)
            m_p1[static_cast<size_t>(f.box)] = str(rs, f.column);
    m_p1[Area] = common::Format(rs.value(QStringLiteral("QT_TOTAL_AREA")), QStringLiteral("0.0##"));
    // Setting is read in this loop, before releasePlanCase looks at it below.
    for (int l = Phase; l <= Setting; ++l)
        m_cbo[static_cast<size_t>(l)] = rights::matchEntry(choiceItems(l), str(rs, kListFields[l]));
    if (releasePlanCase()) {
        m_p1[InputYear] = str(rs, "QT_INPUT_YEAR");
        for (int l = SellWay; l <= Funding; ++l)
            m_cbo[static_cast<size_t>(l)] =
                rights::matchEntry(choiceItems(l), str(rs, kListFields[l]));
    }
    m_p1[ZoningName] = app.Cur_Area_Name;
    // The bounds are filled after the boundary is shown, from the record's own columns.
    const bool readable = showBoundary(rs.value(QStringLiteral("NA_AREA_COORDINATE")));
    rights::showBounds(rs, &m_p1[EastFrom]);
    // m_showing ends before the fields are switched, and m_modified is reset afterwards, so
    // showing a record never leaves it edited.
    m_showing = false;
    Switch_Release_Fields(true);
    m_modified = false;
    Set_ToolHot(false);
    setRecordStatus(m_p1[ItemName]);
    // No warning appears when the record shown is the one just saved.
    if (!readable && !showingSavedAgain())
        platform::ui::msgBox(QStringLiteral("该项目存储的区域坐标无法读出，表格中不能显示；"
                                            "未输入新坐标前，保存时保留原坐标。"),
                             Icon::Warning, QStringLiteral("提示"));
}

void Frm_PLAN_PERAMBULATELogic::recordShown() {
    const int kind = static_cast<int>(rightTable().kind);
    // m_ch[0] holds the right's mineral names and m_ch[1] its mineral codes.
    m_ch[0] = common::Get_ItemMineNames(kind, currentKey);
    m_ch[1] = common::Get_ItemMineCodes(kind, currentKey);
}

void Frm_PLAN_PERAMBULATELogic::newEntryShown() {
    Switch_Release_Fields(true);
}

void Frm_PLAN_PERAMBULATELogic::reportRefusedField(const QString&,
                                                   const platform::db::DbError& e) const {
    rights::reportRefusedValue(e);
}

bool Frm_PLAN_PERAMBULATELogic::Put_Rec(Recordset& rs, bool adding) {
    // Every write is chained with &&, so the first failed write stops all later ones and the
    // result is false.
    bool ok = true;
    auto text = [&](const char* f, const QString& v) {
        ok = ok && writeField(rs, QString::fromLatin1(f), v);
    };
    auto choice = [&](int list) {
        const QString f = QString::fromLatin1(kListFields[list]);
        ok = ok && writeField(rs, f, rights::storedChoice(choiceItems(list), ChCBOIndex(list)));
    };
    // The main mineral code is stored as a whole number, and only when the code box is not blank.
    if (adding) {
        // The main mineral of a new right; a rewrite leaves it to the dialog.
        if (!common::Trim(ChTXT(1)).isEmpty())
            ok = ok && writeField(rs, QStringLiteral("QT_PERAMBULATE_MINE"),
                                  static_cast<qint64>(common::Val(ChTXT(1))));
    }
    for (const auto& f : fields())
        if (f.column && f.kind == frame::FieldKind::Text)
            text(f.column, p1DATA(f.box));
    ok = ok && writeField(QStringLiteral("QT_TOTAL_AREA"), [&]() {
             common::Set_FieldNum(rs.field(QStringLiteral("QT_TOTAL_AREA")), p1DATA(Area));
         });
    for (int l = Phase; l <= Setting; ++l)
        choice(l);
    // Outside the release-plan case, the year, sale method and funding are not written.
    if (releasePlanCase()) {
        ok = ok && writeField(QStringLiteral("QT_INPUT_YEAR"), [&]() {
                 common::Set_FieldNum(rs.field(QStringLiteral("QT_INPUT_YEAR")), p1DATA(InputYear));
             });
        choice(SellWay);
        choice(Funding);
    }
    return ok;
}

bool Frm_PLAN_PERAMBULATELogic::SAVE_Data(QString& key) {
    // An empty key means a new right. The key is passed on to storeRight by reference.
    const bool adding = key.isEmpty();
    common::RightRows rows;
    rows.main = [this, adding](Recordset& rs) { return Put_Rec(rs, adding); };
    // A stored boundary the grid could not show stays as it is.
    rows.boundary = m_boundary.toWrite(Put_XY_Area());
    const auto stored = storeRight(key, rows);
    if (!stored)
        return false;
    // The sequence and the written boundary are taken from the store only after it succeeds.
    m_seq = stored->seq;
    m_boundary.saved(rows.boundary);
    return true;
}

void Frm_PLAN_PERAMBULATELogic::readDisk() {
    copyExisting(onCopyDialog);
}

// ---- minerals ----

void Frm_PLAN_PERAMBULATELogic::CommandCL_Click(int index) {
    // Index 1 opens the controlled-mineral list. Index 0 opens the mineral dialog, once the right
    // has a name and has been saved and a dialog is attached. Other indexes are ignored.
    if (index == 1) {
        listShown = true;
        changed();
        return;
    }
    if (index != 0)
        return;
    if (!rights::readyForMinerals(*this, p1DATA(ItemName),
                                  QStringLiteral("请先输入区块名称并保存！")) ||
        !onMineralDialog)
        return;
    takeMinerals(onMineralDialog(mineralRequest()));
}

PlanMineralRequest Frm_PLAN_PERAMBULATELogic::mineralRequest() const {
    PlanMineralRequest r;
    // The right's own number, whatever other windows showed since.
    r.input = {currentKey, common::App().Cur_FAQ_UID, m_seq};
    // prefill is set only when the mineral names contain no 、.
    r.prefill = !ChTXT(0).contains(QStringLiteral("、"));
    r.code = ChTXT(1);
    r.name = ChTXT(0);
    return r;
}

void Frm_PLAN_PERAMBULATELogic::takeMinerals(const minerals::MineralHandBack& back) {
    // Only a saved hand-back replaces the names and codes, but the window is refreshed either way.
    if (back.saved) {
        m_ch[0] = back.names;
        m_ch[1] = back.codes;
    }
    changed();
}

} // namespace records::exploration
