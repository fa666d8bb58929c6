/*
 * Holds the values and rules of the set exploration-right window apart from its widgets. kFields
 * maps each box to its column, caption, kind and length, and the display, save and length checks
 * walk that table. Show_Rec fills boxes, phase and boundary grid from shownRow with m_showing set,
 * so filling does not mark the right edited. Typed changes come through setP1DATA and
 * setChCBOText, and grid edits come through the grid's changed hook. SAVE_Data runs Check01 and
 * the column-length checks, then hands the main row, the boundary text and, for codes taken from a
 * registered right, the extra mineral rows to storeRight.
 */
#include "records/exploration/SettedLogic.h"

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

#include <QHash>

namespace records::exploration {

using platform::db::DbError;
using platform::db::Recordset;
using platform::ui::Icon;
using rights::setDate;
using rights::setText;
using rights::str;

namespace {

// Separates mineral names and codes in ChTXT, and a phase's number from its text.
const QString kSep = QStringLiteral("、");

using frame::FieldKind;
// ZoningName has no column, so it is never read or written. Number columns are skipped by the
// generic loops: the area is read and written on its own, and the four bounds come from
// showBounds. GovCode takes at most 6 characters.
constexpr frame::FormField kFields[] = {
    {Frm_SETTED_PERAMBULATELogic::ItemName, "NA_ITEM_NAME", "项目名称"},
    {Frm_SETTED_PERAMBULATELogic::Area, "QT_TOTAL_AREA", "区域面积", FieldKind::Number},
    {Frm_SETTED_PERAMBULATELogic::EastFrom, "QT_LONGEAST_START", "东经起", FieldKind::Number, 0,
     frame::Derived},
    {Frm_SETTED_PERAMBULATELogic::EastTo, "QT_LONGEAST_END", "东经止", FieldKind::Number, 0,
     frame::Derived},
    {Frm_SETTED_PERAMBULATELogic::NorthFrom, "QT_LATNORTH_START", "北纬起", FieldKind::Number, 0,
     frame::Derived},
    {Frm_SETTED_PERAMBULATELogic::NorthTo, "QT_LATNORTH_END", "北纬止", FieldKind::Number, 0,
     frame::Derived},
    {Frm_SETTED_PERAMBULATELogic::Licence, "ID_LICENCEID", "许可证号"},
    {Frm_SETTED_PERAMBULATELogic::ZoningName, nullptr, "区划名称", FieldKind::Text, 0,
     frame::ReadOnly},
    {Frm_SETTED_PERAMBULATELogic::ValidFrom, "DT_USEFULLIFE_START", "有效期起", FieldKind::Date},
    {Frm_SETTED_PERAMBULATELogic::ValidTo, "DT_USEFULLIFE_END", "有效期止", FieldKind::Date},
    {Frm_SETTED_PERAMBULATELogic::Applicant, "NA_APPLY_PERSON", "申请人"},
    {Frm_SETTED_PERAMBULATELogic::GovCode, "NA_GOV_CODE", "登记发证机关", FieldKind::Text, 6},
    {Frm_SETTED_PERAMBULATELogic::GovName, "NA_GOV_NAME", "登记发证机关"},
    {Frm_SETTED_PERAMBULATELogic::MapNo, "NA_MAP_NO", "图面号"},
    {Frm_SETTED_PERAMBULATELogic::Remarks, "NA_APPENDIX", "备注", FieldKind::Text, 0, frame::Lines},
};

// The phase has a list, not a box.
constexpr const char* kPhaseColumn = "NA_PERAMBULATE_PHASE";

} // namespace

const QStringList& Frm_SETTED_PERAMBULATELogic::phases() {
    static const QStringList p{QStringLiteral("1、预查"), QStringLiteral("2、普查"),
                               QStringLiteral("3、详查"), QStringLiteral("4、勘探（勘查区）")};
    return p;
}

// The authority chooser works on this frame, and Get_XZQFullName turns a 6-character code into its
// name. In the grid's changed hook, m_boundary.edit() makes the next save write the grid instead
// of a kept stored text.
Frm_SETTED_PERAMBULATELogic::Frm_SETTED_PERAMBULATELogic()
    : RightRecordLogic(common::RightKind::SettedExploration, QStringLiteral("导入"),
                       QStringLiteral("读报盘申请")),
      AuthorityChooser(static_cast<frame::RecordFrame&>(*this)),
      authorityName(&common::Get_XZQFullName), m_grid(kFormKind) {
    m_grid.setCornerPrefill(true);
    m_grid.hooks().changed = [this]() {
        m_boundary.edit();
        markEdited();
        sketch();
    };
}

Frm_SETTED_PERAMBULATELogic::~Frm_SETTED_PERAMBULATELogic() = default;

std::vector<frame::DisplayField> Frm_SETTED_PERAMBULATELogic::listFields() const {
    return {{QStringLiteral("项目名称"), QStringLiteral("NA_ITEM_NAME")},
            {QStringLiteral("许可证号"), QStringLiteral("ID_LICENCEID")},
            {QStringLiteral("图面号"), QStringLiteral("NA_MAP_NO")}};
}

frame::FormFields Frm_SETTED_PERAMBULATELogic::fields() {
    return kFields;
}

// Gives captions for refusal messages: a kFields column first, then the phase column, else the
// column name itself.
QString Frm_SETTED_PERAMBULATELogic::fieldCaption(const QString& column) const {
    if (const frame::FormField* f = frame::fieldOfColumn(kFields, column))
        return QString::fromUtf8(f->caption);
    if (column.compare(QLatin1String(kPhaseColumn), Qt::CaseInsensitive) == 0)
        return QStringLiteral("勘查阶段");
    return column;
}

int Frm_SETTED_PERAMBULATELogic::maxLength(int box) {
    const frame::FormField* f = frame::fieldOfBox(kFields, box);
    return f ? f->maxLen : 0;
}

void Frm_SETTED_PERAMBULATELogic::Form_Load() {
    openRecords();
}

// ---- boxes ----

void Frm_SETTED_PERAMBULATELogic::setP1DATA(int i, const QString& text) {
    // Indexes outside the boxes are ignored. When putBoxText reports false, the authority name and
    // the edited mark are left as they were.
    if (i < 0 || i >= kBoxes)
        return;
    if (!rights::putBoxText(m_p1[static_cast<size_t>(i)], text, maxLength(i)))
        return;
    const QString& t = m_p1[static_cast<size_t>(i)];
    // Any change of the code rewrites the name: a 6-character code is looked up, and any other
    // length clears the name.
    if (i == GovCode)
        m_p1[GovName] = t.size() == 6 && authorityName ? authorityName(t) : QString();
    if (!m_showing)
        markEdited();
}

void Frm_SETTED_PERAMBULATELogic::setChCBOText(const QString& text) {
    // Choosing the same phase again changes nothing and marks nothing.
    if (m_phase == text)
        return;
    m_phase = text;
    if (!m_showing)
        markEdited();
}

QVariant Frm_SETTED_PERAMBULATELogic::storedPhase(const QString& text) {
    const int entry = phases().indexOf(text);
    if (entry >= 0)
        return rights::storedChoice(phases(), entry);
    // A typed phase loses a numbering typed with it, nothing more: "普查"
    // typed alone is kept whole instead of being cut to nothing.
    QString t = text.trimmed();
    // For example, " 5、补充 " is stored as "补充". Text that is empty after trimming is stored as
    // null.
    if (t.size() >= 2 && t[0].isDigit() && t[1] == kSep[0])
        t = t.mid(2).trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

QString Frm_SETTED_PERAMBULATELogic::shownPhase(const QString& stored) {
    const int entry = rights::matchEntry(phases(), stored);
    // A phase no entry contains is shown as typed, so a save keeps it.
    return entry >= 0 ? phases()[entry] : stored;
}

QString Frm_SETTED_PERAMBULATELogic::licenceAuthority(const QString& licence) {
    // A 13-character licence gives its first two characters and an 18-character one gives
    // characters 2–3; any other length gives no code. "01" becomes "10", and "0000" is appended,
    // so an 18-character licence with "01" at that place yields "100000".
    QString code;
    if (licence.size() == 13)
        code = licence.left(2);
    else if (licence.size() == 18)
        code = licence.mid(1, 2);
    else
        return {};
    if (code == QLatin1String("01"))
        code = QStringLiteral("10");
    return code + QStringLiteral("0000");
}

// Only a double click on the authority code with a licence entered fills the code. Through
// setP1DATA the authority name follows, and the right is marked edited even while a record is
// being shown.
void Frm_SETTED_PERAMBULATELogic::p1DATA_DblClick(int i) {
    if (i != GovCode || p1DATA(Licence).isEmpty())
        return;
    const QString code = licenceAuthority(p1DATA(Licence));
    if (code.isEmpty())
        return;
    setP1DATA(GovCode, code);
    markEdited();
}

void Frm_SETTED_PERAMBULATELogic::CheckNote_Click(bool ticked) {
    common::App().Show_PointNo = ticked;
    sketch();
}

// ---- checks ----

bool Frm_SETTED_PERAMBULATELogic::Check01() {
    // The checks run in the order licence length (an empty licence passes), validity dates, area,
    // boundary. The first refusal ends the check, and its result is what refuse returns.
    focusBox = -1;
    const QString lic = p1DATA(Licence);
    if (!lic.isEmpty() && lic.size() != 13 && lic.size() != 18)
        return refuse(Licence, QStringLiteral("许可证号位数错误！"), QStringLiteral("错误"));
    if (rights::dateRefused(p1DATA(ValidFrom)))
        return refuse(ValidFrom, QStringLiteral("有效期起填写错误！"), QStringLiteral("错误"));
    if (rights::dateRefused(p1DATA(ValidTo)))
        return refuse(ValidTo, QStringLiteral("有效期止填写错误！"), QStringLiteral("错误"));
    // A number the row cannot take would be dropped without a word.
    if (rights::numberRefused(p1DATA(Area)))
        return refuse(Area, QStringLiteral("区域面积非数值型数据！"), QStringLiteral("警告"));
    if (m_boundary.kept())
        return true; // the stored text stays as it is
    // A point with one coordinate or a ring under three points would be
    // stored as a broken boundary (no box, no sketch).
    auto& g = m_grid.grid();
    // A faulty value or half-filled row also moves the grid's current cell to the faulty row and
    // column.
    const auto check = gridgraph::area::checkBoundaryRows(g, m_grid.Point_Rows);
    if (check.fault == gridgraph::area::BoundaryFault::BadValue) {
        g.setCurrent(check.row, check.col);
        return refuse(-2, check.valueRefusal(), QStringLiteral("错误"));
    }
    if (check.fault == gridgraph::area::BoundaryFault::HalfRow) {
        g.setCurrent(check.row, check.col);
        return refuse(kGridBox,
                      QStringLiteral("区域坐标第%1行数据不完整，请补全或删除该行！").arg(check.row),
                      QStringLiteral("错误"));
    }
    if (check.fault == gridgraph::area::BoundaryFault::ShortRing)
        return refuse(kGridBox, QStringLiteral("区域坐标中每个区域至少应有三个拐点！"),
                      QStringLiteral("错误"));
    return true;
}

// ---- screen ----

void Frm_SETTED_PERAMBULATELogic::Clear_Text() {
    // Clearing keeps m_showing set so the cleared values do not mark the right edited, then
    // restores whatever it was, since Show_Rec calls this while showing. The zoning box always
    // starts from the current area name.
    const bool was = m_showing;
    m_showing = true;
    for (auto& b : m_p1)
        b.clear();
    m_p1[ZoningName] = common::App().Cur_Area_Name;
    m_ch = {};
    m_phase.clear();
    m_codesHandedIn = false;
    Point_Text.clear();
    m_boundary.clear();
    Init_para();
    m_showing = was;
    m_modified = false;
    Set_ToolHot(false);
    sketch();
}

void Frm_SETTED_PERAMBULATELogic::Init_para() {
    m_grid.Init_para(Point_Text);
}

bool Frm_SETTED_PERAMBULATELogic::showBoundary(const QVariant& stored) {
    const QString text = stored.isNull() ? QString() : stored.toString();
    // Null or empty stored text gives an empty grid. Otherwise the text counts as readable only
    // when it yields rows and does not read back empty. An unreadable text leaves the grid empty,
    // and false is returned.
    Point_Text = text.isEmpty() ? QString() : gridgraph::area::rowTextOf(text);
    const bool readable = !Point_Text.isEmpty() && !gridgraph::area::readsBackEmpty(text);
    m_boundary.show(stored, readable);
    if (m_boundary.unreadable())
        Point_Text.clear();
    Init_para();
    return !m_boundary.unreadable();
}

void Frm_SETTED_PERAMBULATELogic::takeBoundary(const QString& coordText) {
    const QString rows = gridgraph::area::rowTextOf(coordText);
    // Registered coordinates that cannot be read leave the grid and the kept boundary unchanged,
    // after a warning.
    if (rows.isEmpty() || gridgraph::area::readsBackEmpty(coordText)) {
        platform::ui::msgBox(QStringLiteral("登记的区域坐标无法读出，区域坐标未改变。"),
                             Icon::Warning, QStringLiteral("提示"));
        return;
    }
    Point_Text = rows;
    Init_para();
    // Marked edited so that the save writes the new grid instead of any kept stored text.
    m_boundary.edit();
    markEdited();
    sketch();
}

QString Frm_SETTED_PERAMBULATELogic::gridText() const {
    return gridgraph::area::Put_XY_Area(m_grid.grid(), gridgraph::area::OpenRingClose::Outer);
}

QString Frm_SETTED_PERAMBULATELogic::boundaryText() const {
    // The stored text is used while it is kept (unreadable and not re-entered); otherwise the
    // grid's text is used.
    return m_boundary.kept() ? m_boundary.stored() : gridText();
}

void Frm_SETTED_PERAMBULATELogic::Show_Rec() {
    Recordset& rs = shownRow;
    m_showing = true;
    Clear_Text();
    m_showing = true;
    auto& app = common::App();
    // The sequence is kept so the mineral dialog and later saves use this right's QT_SEQUENCE.
    m_seq = rights::sequenceOf(rs);
    m_ch[1] = str(rs, "QT_PERAMBULATE_MINE");
    for (const auto& f : kFields)
        if (f.column && f.kind != FieldKind::Number)
            m_p1[static_cast<size_t>(f.box)] = str(rs, f.column);
    m_p1[Area] = common::Format(rs.value(QStringLiteral("QT_TOTAL_AREA")), QStringLiteral("0.0##"));
    m_phase = shownPhase(str(rs, kPhaseColumn));
    m_p1[ZoningName] = app.Cur_Area_Name;
    // The bounds are shown after the boundary. The warning appears only on a first showing, not
    // when a just-saved right is shown again.
    const bool readable = showBoundary(rs.value(QStringLiteral("NA_AREA_COORDINATE")));
    rights::showBounds(rs, &m_p1[EastFrom]);
    m_showing = false;
    m_modified = false;
    setRecordStatus(m_p1[ItemName]);
    if (!readable && !showingSavedAgain())
        platform::ui::msgBox(QStringLiteral("该项目存储的区域坐标无法读出，图中不能显示；"
                                            "未输入新坐标前，保存时保留原坐标。"),
                             Icon::Warning, QStringLiteral("提示"));
}

void Frm_SETTED_PERAMBULATELogic::recordShown() {
    // The main mineral names are read by right kind and record key once the record is current.
    m_ch[0] = common::Get_ItemMineNames(static_cast<int>(rightTable().kind), currentKey);
}

void Frm_SETTED_PERAMBULATELogic::listClickDone() {
    sketch();
}

// ---- saving ----

bool Frm_SETTED_PERAMBULATELogic::Put_Rec(Recordset& rs) {
    try {
        // The codes text is stored as its numeric value.
        rs.field(QStringLiteral("QT_PERAMBULATE_MINE")).setValue(common::Val(ChTXT(1)));
        for (const auto& f : kFields) {
            if (!f.column)
                continue;
            if (f.kind == FieldKind::Text)
                setText(rs, f.column, p1DATA(f.box));
            else if (f.kind == FieldKind::Date)
                setDate(rs, f.column, p1DATA(f.box));
        }
        // Number columns other than the area, and ZoningName, are not written here; a refused
        // value ends the fill with reportRefusedValue's result.
        common::Set_FieldNum(rs.field(QStringLiteral("QT_TOTAL_AREA")), p1DATA(Area).trimmed());
        rs.field(QString::fromLatin1(kPhaseColumn)).setValue(storedPhase(m_phase));
    } catch (const DbError& e) {
        return rights::reportRefusedValue(e);
    }
    return true;
}

std::vector<frame::RecordFrame::RowFill>
Frm_SETTED_PERAMBULATELogic::mineralRowsOf(const QString& key) const {
    // Only codes with a value above zero count. For example, "1、12、0、35" gives 1, 12 and 35; the
    // first stays on the main row, so extra rows are written for 12 and 35.
    QStringList codes;
    for (const QString& c : ChTXT(1).split(kSep))
        if (common::Val(c.trimmed()) > 0)
            codes << c.trimmed();
    // Reserves already entered for a code stay with it.
    struct Reserves {
        QVariant r1, u1, r2, u2;
    };
    QHash<QString, Reserves> known;
    if (!key.isEmpty()) {
        Recordset rs;
        rs.open(
            QStringLiteral("select QT_PERAMBULATE_MINE, NA_RESOURCE_RESERVES1, "
                           "NA_RESERVES_UNIT1, NA_RESOURCE_RESERVES2, NA_RESERVES_UNIT2 from %1 "
                           "where ITEM_UID=? and ID_MINE_NO>=2")
                .arg(rightTable().table),
            conn(), platform::db::CursorType::ForwardOnly, platform::db::LockType::ReadOnly, {key});
        // Keys are normalised through Val, so a stored "012" and a typed "12" find the same
        // reserves.
        for (; !rs.eof(); rs.moveNext())
            known.insert(QString::number(common::Val(common::Get_FieldStr(rs.field(0)))),
                         {rs.value(1), rs.value(2), rs.value(3), rs.value(4)});
    }
    std::vector<RowFill> rows;
    // At most nine extra rows are built: codes 1 to 9 after the main one.
    for (qsizetype i = 1; i < codes.size() && i < 10; ++i) {
        const double code = common::Val(codes[i]);
        const Reserves r = known.value(QString::number(code));
        rows.push_back([code, r](Recordset& rs) {
            rs.field(QStringLiteral("QT_PERAMBULATE_MINE")).setValue(code);
            // The reserve columns are written only when some reserve was known for the code.
            if (!r.r1.isNull() || !r.u1.isNull() || !r.r2.isNull() || !r.u2.isNull()) {
                rs.field(QStringLiteral("NA_RESOURCE_RESERVES1")).setValue(r.r1);
                rs.field(QStringLiteral("NA_RESERVES_UNIT1")).setValue(r.u1);
                rs.field(QStringLiteral("NA_RESOURCE_RESERVES2")).setValue(r.r2);
                rs.field(QStringLiteral("NA_RESERVES_UNIT2")).setValue(r.u2);
            }
            return true;
        });
    }
    return rows;
}

bool Frm_SETTED_PERAMBULATELogic::SAVE_Data(QString& key) {
    if (!Check01())
        return false;
    // An overlong text sets focusBox to its box and refreshes, so the window can focus it; the
    // phase has no box and passes -1.
    auto tooLong = [this](const char* column, const QString& text, int box) {
        if (checkLength(QString::fromLatin1(column), text))
            return false;
        focusBox = box;
        changed();
        return true;
    };
    for (const auto& f : kFields)
        if (f.column && f.kind == FieldKind::Text && tooLong(f.column, p1DATA(f.box), f.box))
            return false;
    if (tooLong(kPhaseColumn, storedPhase(m_phase).toString(), -1))
        return false;
    common::RightRows rows;
    rows.main = [this](Recordset& rs) { return Put_Rec(rs); };
    // A stored boundary the grid could not show stays as stored until the
    // user enters a new one.
    rows.boundary = m_boundary.toWrite(gridText());
    // Mineral rows are written only for codes taken from a registered right. A database error
    // while reading their reserves is shown and stops the save.
    if (m_codesHandedIn) {
        try {
            rows.mineralRows = mineralRowsOf(key);
        } catch (const DbError& e) {
            showDbError(e);
            return false;
        }
    }
    const auto stored = storeRight(key, rows);
    if (!stored)
        return false;
    // After a save the sequence comes from the stored right, and the written boundary becomes the
    // stored one. Codes are not handed in again.
    m_seq = stored->seq;
    // What is stored is the right's boundary now.
    m_boundary.saved(rows.boundary);
    m_codesHandedIn = false;
    return true;
}

void Frm_SETTED_PERAMBULATELogic::readDisk() {
    importRegistered();
}

void Frm_SETTED_PERAMBULATELogic::Command3_Click() {
    pickRegistered([this](const common::RegisteredRight& r) { applyRegistered(r); });
}

void Frm_SETTED_PERAMBULATELogic::applyRegistered(const common::RegisteredRight& right) {
    // The order matters: NA_GOV_NAME comes after NA_GOV_CODE, so a registered name replaces the
    // one looked up from the code. Only columns present in the right are copied.
    static const std::pair<const char*, int> boxes[] = {
        {"NA_ITEM_NAME", ItemName},     {"QT_TOTAL_AREA", Area},
        {"ID_LICENCEID", Licence},      {"DT_USEFULLIFE_START", ValidFrom},
        {"DT_USEFULLIFE_END", ValidTo}, {"NA_APPLY_PERSON", Applicant},
        {"NA_GOV_CODE", GovCode},       {"NA_GOV_NAME", GovName}};
    const auto& v = right.values;
    for (const auto& [column, box] : boxes) {
        const auto it = v.find(QString::fromLatin1(column));
        if (it != v.end())
            setP1DATA(box, *it);
    }
    // The entry that holds the phase ("2、普查"), the last of several; a
    // phase no entry holds leaves the choice as it was.
    if (const auto it = v.find(QStringLiteral("NA_PERAMBULATE_PHASE")); it != v.end())
        if (const int entry = rights::matchEntry(phases(), *it); entry >= 0)
            setChCBOText(phases()[entry]);
    // Codes go in together with their names, and the handed-in flag makes the next save write
    // their mineral rows.
    if (const auto it = v.find(QStringLiteral("QT_PERAMBULATE_MINE")); it != v.end())
        takeRegisteredMinerals(common::Codes_To_Names(*it), *it);
    if (const auto it = v.find(QStringLiteral("NA_AREA_COORDINATE")); it != v.end())
        takeBoundary(*it);
    markEdited();
    changed();
}

void Frm_SETTED_PERAMBULATELogic::CommandCL_Click(int index) {
    if (index != 0)
        return;
    // Only button 0 acts here. The right needs a name and a saved record, and nothing opens
    // without the dialog hook.
    if (!rights::readyForMinerals(*this, p1DATA(ItemName),
                                  QStringLiteral("请先输入项目名称并保存！")) ||
        !onMineralDialog)
        return;
    SettedMineralRequest r;
    r.input = {currentKey, common::App().Cur_FAQ_UID, m_seq};
    // The dialog prefills its first row only when a single mineral name is shown.
    r.prefill = !ChTXT(0).isEmpty() && !ChTXT(0).contains(kSep);
    r.code = ChTXT(1);
    r.name = ChTXT(0);
    const minerals::MineralHandBack back = onMineralDialog(r);
    // When the dialog saved, its names and codes replace the shown ones, and no rows are handed in
    // for the next save; the window is refreshed either way.
    if (back.saved) {
        m_ch[0] = back.names;
        m_ch[1] = back.codes;
        m_codesHandedIn = false;
    }
    changed();
}

void Frm_SETTED_PERAMBULATELogic::takeRegisteredMinerals(const QString& names,
                                                         const QString& codes) {
    m_ch[0] = names;
    m_ch[1] = codes;
    m_codesHandedIn = true;
    markEdited();
}

// ---- the authority tree ----

void Frm_SETTED_PERAMBULATELogic::setAuthorityCode(const QString& code) {
    // Goes through setP1DATA so the authority name follows the chosen code.
    setP1DATA(GovCode, code);
}

} // namespace records::exploration
