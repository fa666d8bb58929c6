/*
 * Holds the logic of the zoning-area record window: eighteen text boxes kept in m_p1 (column,
 * caption and length from kFields), two mineral-name lines, an area-type choice and a boundary
 * grid, built on the shared record frame. Every box write goes through setP1DATA, which fires
 * p1DATA_Change and so marks the screen edited; procedures that fill the screen reset that flag
 * afterwards. Saving runs Check01, then storeRecord with Put_Rec copying the screen into the row,
 * then makes the stored row the current zoning. Area, mineral and authority pickers are reached
 * through the std::function hooks, and their results come back through loadPickedArea,
 * applyMinerals and the tree click handlers.
 */
#include "records/areas/FORMULA_AreaLogic.h"

#include "common/AppState.h"
#include "common/Coordinates.h"
#include "common/Host.h"
#include "common/RightTables.h"
#include "common/Runtime.h"
#include "gridgraph/AreaCoordText.h"
#include "platform/ui/MessageBox.h"
#include "records/areas/Services.h"

#include <QDate>

namespace records::areas {

using platform::ui::Icon;

// The three entries are kept in the same order as List1Ticks, so tick i always stands for entry i.
const QStringList& controlMineEntries() {
    static const QStringList list{QStringLiteral("钨矿"), QStringLiteral("锑矿"),
                                  QStringLiteral("稀土矿")};
    return list;
}

void setCurrentZoning(const QString& key, const QString& name, const QString& type) {
    common::Host::instance().setCurrentZoning(key, name, type);
}

namespace {

using frame::FieldKind;
// The boxes; the mineral codes and the picked area's key are kept in hidden boxes.
constexpr frame::FormField kFields[] = {
    {0, "NA_AREA_NAME", "区域名称（编制单元）", FieldKind::Text, frame::kColumnSize},
    {1, "QT_TOTAL_AREA", "区域面积", FieldKind::Number},
    {2, "QT_LONGEAST_START", "四至坐标", FieldKind::Number, 0, frame::Derived},
    {3, "QT_LONGEAST_END", "四至坐标", FieldKind::Number, 0, frame::Derived},
    {4, "QT_LATNORTH_START", "四至坐标", FieldKind::Number, 0, frame::Derived},
    {5, "QT_LATNORTH_END", "四至坐标", FieldKind::Number, 0, frame::Derived},
    {6, "DT_APPROVE_DATE", "批准时间", FieldKind::Date},
    {7, "DQ_NAME", "区域名称", FieldKind::Text, frame::kColumnSize, frame::ReadOnly},
    {8, "NA_MAIN_MINE", "主要矿种", FieldKind::Text, 0, frame::Hidden},
    {9, "NA_OTHER_MINE", "共伴生矿种", FieldKind::Text, 0, frame::Hidden},
    {10, "NA_CONTROL_MINE", "涉及开采总量控制矿种", FieldKind::Text, frame::kColumnSize,
     frame::ReadOnly},
    {11, "NA_CP_GOV_CODE", "编制机关", FieldKind::Text, frame::kColumnSize},
    {12, "NA_CP_GOV_NAME", "编制机关", FieldKind::Text, frame::kColumnSize},
    {13, "NA_AP_GOV_CODE", "批准机关", FieldKind::Text, frame::kColumnSize},
    {14, "NA_AP_GOV_NAME", "批准机关", FieldKind::Text, frame::kColumnSize},
    {15, "NA_APPENDIX", "备注", FieldKind::Text, frame::kColumnSize, frame::Lines},
    {16, "DQ_UID", "区域名称", FieldKind::Text, 0, frame::Hidden},
    {17, "NA_APPROVE_NUMBER", "批准文号", FieldKind::Text, frame::kColumnSize},
};
// Columns written from elsewhere than a box.
const std::pair<const char*, const char*> kOtherCaptions[] = {
    {"NA_AREA_TYPE", "区域类别"},
    {"NA_AREA_COORDINATE", "区域坐标"},
};

} // namespace

FORMULA_AreaLogic::FORMULA_AreaLogic() : AreaRecordLogic(2) {}

QString FORMULA_AreaLogic::fieldCaption(const QString& column) const {
    // Columns that have a box take the box caption, other written columns take it from
    // kOtherCaptions (matched case-insensitively), and an unknown column is shown under its own
    // name.
    if (const frame::FormField* f = frame::fieldOfColumn(kFields, column))
        return QString::fromUtf8(f->caption);
    for (const auto& [c, caption] : kOtherCaptions)
        if (column.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(caption);
    return column;
}

frame::FormFields FORMULA_AreaLogic::fields() {
    return kFields;
}

int FORMULA_AreaLogic::boxSize(int i) const {
    const frame::FormField* f = frame::fieldOfBox(kFields, i);
    // Only boxes marked with kColumnSize are limited, and then by the size of their column; every
    // other box, or an index with no box, gives 0 for no limit.
    return f && f->maxLen == frame::kColumnSize ? columnSize(QString::fromLatin1(f->column)) : 0;
}

// ---------------------------------------------------------------- screen

void FORMULA_AreaLogic::setP1DATA(int i, const QString& text) {
    // Out-of-range indexes and unchanged text are dropped here, so neither fires p1DATA_Change nor
    // marks the screen edited.
    if (i < 0 || i >= kBoxes || m_p1[static_cast<size_t>(i)] == text)
        return;
    m_p1[static_cast<size_t>(i)] = text;
    p1DATA_Change(i);
}

void FORMULA_AreaLogic::setBox(int i, const QString& text) {
    setP1DATA(i, text);
}

void FORMULA_AreaLogic::setChTXT(int i, const QString& text) {
    // Only the main (0) and associated (1) mineral lines exist.
    if (i < 0 || i > 1)
        return;
    m_chTxt[static_cast<size_t>(i)] = text;
    changed();
}

QString FORMULA_AreaLogic::ChCBOText() const {
    // An index outside the type list gives an empty string, which Put_Rec stores as a null type.
    return m_chCbo >= 0 && m_chCbo < areaTypeEntries().size() ? areaTypeEntries()[m_chCbo]
                                                              : QString();
}

void FORMULA_AreaLogic::ChCBO_Click(int index) {
    m_chCbo = index >= 0 && index < areaTypeEntries().size() ? index : -1;
    // A change of the type alone is an edit like any other: it must not be
    // dropped without the save question.
    markEdited();
}

// An empty name means nothing was picked, so the screen is left untouched.
void FORMULA_AreaLogic::loadPickedArea(const QString& name, const QString& key, const QString& area,
                                       const QString& coordText) {
    if (name.isEmpty())
        return;
    // Box 7 shows the picked area's name, box 16 holds its key and box 1 its area.
    setBox(7, name);
    setBox(16, key);
    setBox(1, area);
    QString text = coordText;
    const QString rows = gridgraph::area::Get_XY_Area(text);
    // An area without a boundary, or with one that cannot be read, leaves the
    // grid as it was: the zoning must not lose its own boundary on save.
    if (rows.isEmpty()) {
        if (!coordText.trimmed().isEmpty())
            reportUnreadBoundary();
    } else {
        // The new boundary replaces the grid and is flagged as edited so that the save writes it.
        m_grid.Init_para(rows);
        m_boundaryEdited = true;
    }
    markEdited();
}

// ---------------------------------------------------------------- procedures

void FORMULA_AreaLogic::Form_Load() {
    // The screen state is reset before openRecords, because that fills the list and at once
    // selects and shows the first entry into this state.
    setStatusPanel(1, windowName());
    m_chCbo = -1;
    List1Ticks = {};
    List1Visible = false;
    XZQ_Index = 0;
    Point_Text.clear();
    Init_para();
    openRecords();
}

// Every check runs and reports its own message, so one pass shows the user all problems rather
// than the first.
bool FORMULA_AreaLogic::Check01() {
    bool ok = true;
    // A nameless zoning would be a blank list entry and banner.
    if (p1DATA(0).trimmed().isEmpty()) {
        platform::ui::msgBox(QStringLiteral("请输入区域名称（编制单元）！"), Icon::Warning,
                             QStringLiteral("错误"));
        ok = false;
    }
    // Only boxes limited to their column size are checked for length.
    for (const auto& f : kFields)
        if (f.maxLen == frame::kColumnSize)
            ok &= checkLength(QString::fromLatin1(f.column), p1DATA(f.box));
    // More than one separator row in the grid is rejected as a split or broken boundary.
    if (gridgraph::area::separatorRows(m_grid.grid()) > 1) {
        platform::ui::msgBox(QStringLiteral("请检查区域坐标是否存在分离区或其他异常！"),
                             Icon::Warning, QStringLiteral("错误"));
        ok = false;
    }
    if (!p1DATA(6).isEmpty() && !common::IsDate(p1DATA(6))) {
        platform::ui::msgBox(QStringLiteral("批准时间非日期型数据！"), Icon::Warning,
                             QStringLiteral("错误"));
        ok = false;
    }
    // A number the row cannot take would be dropped without a word.
    if (!p1DATA(1).trimmed().isEmpty() && !common::IsNumeric(p1DATA(1))) {
        platform::ui::msgBox(QStringLiteral("区域面积非数值型数据！"), Icon::Warning,
                             QStringLiteral("错误"));
        ok = false;
    }
    // A boundary that would read back as an empty grid must not be stored.
    if (ok && gridgraph::area::readsBackEmpty(Put_XY_Area())) {
        platform::ui::msgBox(QStringLiteral("区域坐标中每个区域至少应有三个拐点！"), Icon::Warning,
                             QStringLiteral("错误"));
        ok = false;
    }
    return ok;
}

void FORMULA_AreaLogic::Clear_Text() {
    // Each setBox fires the change handler and marks the screen edited, which is why the flags are
    // reset at the end rather than first.
    for (int i = 0; i < kBoxes; ++i)
        setBox(i, QString());
    m_chTxt = {};
    m_chCbo = -1;
    Point_Text.clear();
    Init_para();
    m_modified = false;
    Set_ToolHot(false);
}

bool FORMULA_AreaLogic::Put_Rec(platform::db::Recordset& rs) {
    // Every value is tried, each refusal reported.
    bool ok = true;
    // Each write is reported on its own by writeField and folded into ok, so a refused value does
    // not stop the remaining ones.
    auto assign = [&](const char* name, const QVariant& v) {
        ok &= writeField(rs, QString::fromLatin1(name), v);
    };
    auto text = [](const QString& s) { return QVariant(s); };

    assign("NA_AREA_NAME", text(p1DATA(0)));
    // The area goes through Set_FieldNum rather than a plain assign, still wrapped so a refusal is
    // reported.
    ok &= writeField(QStringLiteral("QT_TOTAL_AREA"),
                     [&]() { Set_FieldNum(rs.field(QStringLiteral("QT_TOTAL_AREA")), p1DATA(1)); });
    const QString type = ChCBOText();
    // The stored type is the chosen entry without its first two characters; no choice stores null.
    assign("NA_AREA_TYPE", type.isEmpty() ? QVariant() : QVariant(type.mid(2)));
    // A date without a time of day is stored as a plain date, any other as date and time; an empty
    // or unreadable box stores null.
    if (const auto d = common::CDate(QStringView(p1DATA(6))); d && !p1DATA(6).isEmpty())
        assign("DT_APPROVE_DATE", d->time() == QTime(0, 0) ? QVariant(d->date()) : QVariant(*d));
    else
        assign("DT_APPROVE_DATE", QVariant());
    assign("NA_APPROVE_NUMBER", text(p1DATA(17)));
    assign("DQ_NAME", text(p1DATA(7)));
    // The main and associated mineral lines are stored as codes converted from the names shown,
    // not from the hidden code boxes.
    assign("NA_MAIN_MINE", text(Names_To_Codes(ChTXT(0))));
    assign("NA_OTHER_MINE", text(Names_To_Codes(ChTXT(1))));
    assign("NA_CONTROL_MINE", text(p1DATA(10)));
    assign("NA_CP_GOV_CODE", text(p1DATA(11)));
    assign("NA_CP_GOV_NAME", text(p1DATA(12)));
    assign("NA_AP_GOV_CODE", text(p1DATA(13)));
    assign("NA_AP_GOV_NAME", text(p1DATA(14)));
    assign("NA_APPENDIX", text(p1DATA(15)));
    assign("DQ_UID", text(p1DATA(16)));
    ok &= putBoundary(rs);
    return ok;
}

// The key is empty for a new record; storeRecord writes the new key back into it, so the current
// zoning gets the stored key in both cases.
bool FORMULA_AreaLogic::SAVE_Data(QString& key) {
    if (!Check01())
        return false;
    // What the stored row becomes the current zoning as.
    const QString name = p1DATA(0);
    // The type is cut the same way Put_Rec cuts it, so the current zoning carries the value the
    // row holds.
    const QString storedType = ChCBOText().mid(2);
    if (!storeRecord(key, [this](platform::db::Recordset& rs) { return Put_Rec(rs); }))
        return false;
    // Only a stored row becomes the current zoning.
    setCurrentZoning(key, name, storedType);
    return true;
}

void FORMULA_AreaLogic::Show_Rec() {
    auto& rs = shownRow;
    auto& app = common::App();
    // Each setBox below marks the screen edited; the frame resets the flag and the SAVE button
    // after Show_Rec returns.
    CheckNote = app.Show_PointNo;
    auto str = [&](const char* name) { return Get_FieldStr(rs.field(QString::fromLatin1(name))); };
    setBox(0, str("NA_AREA_NAME"));
    setBox(1, common::Format(rs.value(QStringLiteral("QT_TOTAL_AREA")), QStringLiteral("0.0##")));
    const QString type = str("NA_AREA_TYPE");
    // Only a type found in the list changes the selection.
    if (const int i = common::areaTypeIndex(type); i >= 0)
        m_chCbo = i;
    setBox(6, str("DT_APPROVE_DATE"));
    setBox(7, str("DQ_NAME"));
    setBox(8, str("NA_MAIN_MINE"));
    // The names are written straight into m_chTxt, bypassing setChTXT, and are derived from the
    // codes just placed in box 8 (box 9 likewise below).
    m_chTxt[0] = Codes_To_Names(p1DATA(8));
    setBox(9, str("NA_OTHER_MINE"));
    m_chTxt[1] = Codes_To_Names(p1DATA(9));
    setBox(10, str("NA_CONTROL_MINE"));
    setBox(11, str("NA_CP_GOV_CODE"));
    setBox(12, str("NA_CP_GOV_NAME"));
    setBox(13, str("NA_AP_GOV_CODE"));
    setBox(14, str("NA_AP_GOV_NAME"));
    setBox(15, str("NA_APPENDIX"));
    setBox(16, str("DQ_UID"));
    setBox(17, str("NA_APPROVE_NUMBER"));
    // The boundary range yields four values, shown in boxes 2 to 5 as east start, east end, north
    // start and north end in degree-minute-second text.
    const auto range = showBoundary();
    for (int i = 0; i < 4; ++i)
        setBox(2 + i, common::Degree_To_DMSText(range[static_cast<size_t>(i)]));
    shownRecord(p1DATA(0));
}

QString FORMULA_AreaLogic::deleteQuestion(const QString& entryText) const {
    // The warning line is put in front of the frame's usual question.
    return QStringLiteral("警告：该区划所属全部附表将被一并删除！") + QStringLiteral("\r\n") +
           RecordFrame::deleteQuestion(entryText);
}

bool FORMULA_AreaLogic::deleteRecord(const QString& key) {
    // The zoning row and the rows of every right table that carry its FAQ_UID are deleted
    // together.
    QStringList tables{QString::fromLatin1(common::kZoningTable)};
    for (const common::RightTableInfo* t : common::rightTablesByLayer())
        tables << t->table;
    auto& c = conn();
    try {
        // All deletes run in one transaction: a failure on any table rolls back every delete and
        // is reported, so no zoning loses only some of its rights.
        platform::db::Transaction tx(c);
        for (const QString& t : tables)
            c.execute(QStringLiteral("delete from %1 where FAQ_UID=?").arg(t), {key});
        tx.commit();
    } catch (const platform::db::DbError& e) {
        showDbError(e);
        return false;
    }
    // Only the deletion of the current zoning leaves the program without one.
    if (key == common::App().Cur_FAQ_UID)
        setCurrentZoning(QString(), QString(), QString());
    return true;
}

// ---------------------------------------------------------------- events

void FORMULA_AreaLogic::p1DATA_Change(int index) {
    // Boxes 11 and 13 hold authority codes; a code of exactly six characters fills the name box
    // after it (12 or 14), any other length clears that name.
    if (index == 11 || index == 13) {
        const QString code = p1DATA(index);
        setBox(index + 1, code.size() == 6 ? Get_XZQFullName(code) : QString());
    }
    markEdited();
}

void FORMULA_AreaLogic::p1DATA_DblClick(int index) {
    // A double-click in the approval-date box fills in today's date.
    if (index == 6)
        setP1DATA(6, common::Format(QDate::currentDate(), QStringLiteral("yyyy-mm-dd")));
}

void FORMULA_AreaLogic::Command3_Click() {
    const QString t = ChCBOText();
    const auto& e = areaTypeEntries();
    int kind = 0;
    // The kind is the 1-based position of the chosen type; with no type chosen it stays 0 and no
    // picker opens, as it does when no hook is set.
    for (int i = 0; i < e.size(); ++i)
        if (t == e[i])
            kind = i + 1;
    if (kind == 0 || !onPickArea)
        return;
    onPickArea(kind);
}

void FORMULA_AreaLogic::CommandCL_Click(int index) {
    if (index == 0 || index == 1) {
        // Buttons 0 and 1 open the mineral dialog for the main or associated list, handing it that
        // list's codes and names, whether it is the main list, and the other list's codes.
        if (onMineralDialog)
            applyMinerals(index, onMineralDialog({p1DATA(8 + index), ChTXT(index), index == 0,
                                                  p1DATA(index == 0 ? 9 : 8)}));
        return;
    }
    if (index != 2)
        return;
    if (List1Visible) {
        List1Visible = false;
    } else {
        // When the list opens, each tick is set by whether box 10 already contains that entry's
        // text.
        for (int i = 0; i < 3; ++i)
            List1Ticks[static_cast<size_t>(i)] = p1DATA(10).contains(controlMineEntries()[i]);
        List1Visible = true;
    }
    if (onPopupsChanged)
        onPopupsChanged();
    changed();
}

void FORMULA_AreaLogic::applyMinerals(int index, const records::frame::MineralResult& r) {
    // Only a result that OK changed is applied, and only to the two mineral lists.
    if ((index != 0 && index != 1) || !r.changed)
        return;
    setChTXT(index, r.names);
    setP1DATA(8 + index, r.codes);
}

void FORMULA_AreaLogic::List1_Click(const std::array<bool, 3>& ticks) {
    List1Ticks = ticks;
    QStringList picked;
    for (int i = 0; i < 3; ++i)
        if (ticks[static_cast<size_t>(i)])
            picked << controlMineEntries()[i];
    // Clearing the stored text first makes setBox see a difference, so the change handler fires
    // for any non-empty pick even when it equals the old text.
    m_p1[10].clear();
    // The ticked entries are joined with an enumeration comma in list order.
    setBox(10, picked.join(QStringLiteral("、")));
    markEdited();
}

void FORMULA_AreaLogic::List1_DblClick(const std::array<bool, 3>& ticks) {
    List1_Click(ticks);
    List1Visible = false;
    if (onPopupsChanged)
        onPopupsChanged();
    changed();
}

void FORMULA_AreaLogic::CommandXZQ_Click(int index) {
    // Index 0 opens the compiling-authority tree, index 1 the approving one; XZQ_Index remembers
    // which, and the controlled-mineral list is closed first.
    if (index != 0 && index != 1)
        return;
    XZQ_Index = index;
    List1Visible = false;
    auto& app = common::App();
    // Without a dictionary connection the trees stay as they were, though the popups are still
    // refreshed.
    if (app.Dict_Conn) {
        if (index == 0)
            TreeView1.fill(*app.Dict_Conn, app.Gov_Code);
        else
            TreeView3.fill(*app.Dict_Conn, app.Gov_Code);
    }
    if (onPopupsChanged)
        onPopupsChanged();
}

void FORMULA_AreaLogic::TreeView1_NodeClick(const QString& key) {
    // The code of the clicked node goes to box 11 or 13 depending on which button opened the tree,
    // and through setP1DATA also fills the matching name box.
    const int target = XZQ_Index == 0 ? 11 : 13;
    setP1DATA(target, XzqTree::codeOfNode(XzqTree::Kind::Compiling, key, common::App().Gov_Code));
}

void FORMULA_AreaLogic::TreeView3_NodeClick(const QString& key) {
    setP1DATA(13, XzqTree::codeOfNode(XzqTree::Kind::Approving, key, common::App().Gov_Code));
}

void FORMULA_AreaLogic::TreeView_DblClick() {
    markEdited();
}

} // namespace records::areas
