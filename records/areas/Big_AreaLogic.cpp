/*
 * Keeps the major-area record as seven box strings plus a type position, and maps a dictionary
 * kind to its stored type text and its position in the type box. Form_Load and Clear_Text both go
 * through showKind. For a known kind, showKind sets the caption and the type and makes the grid
 * editable. Check01 validates before a save, Put_Rec writes the columns into a recordset, and
 * Show_Rec reads the shown row back into the boxes. listFilter limits the list to the current
 * kind's type text.
 */
#include "records/areas/Big_AreaLogic.h"

#include "common/AppState.h"
#include "common/Coordinates.h"
#include "common/Runtime.h"
#include "gridgraph/AreaCoordText.h"
#include "platform/ui/MessageBox.h"
#include "records/areas/Services.h"

namespace records::areas {

using platform::ui::Icon;

// Kinds other than 2, 4 and 5 give empty text; kindPosition must keep the same three cases, since
// it returns -1 for the rest.
QString Big_AreaLogic::kindText(int dicKind) {
    switch (dicKind) {
    case 2:
        return QStringLiteral("对国民经济具有重要价值的矿区");
    case 4:
        return QStringLiteral("省级重点矿区（勘查区）");
    case 5:
        return QStringLiteral("一般矿区（勘查区）");
    default:
        return {};
    }
}

// Kind 4 maps to position 3 in the type box; an unknown kind maps to -1, which showKind treats as
// "not kept".
int Big_AreaLogic::kindPosition(int dicKind) {
    switch (dicKind) {
    case 2:
        return 1;
    case 4:
        return 3;
    case 5:
        return 4;
    default:
        return -1;
    }
}

frame::FormFields Big_AreaLogic::fields() {
    using frame::FieldKind;
    // Boxes 2 to 5 hold the bounding box and are marked Derived. Only the name box uses its
    // column's size as its limit.
    static constexpr frame::FormField kFields[] = {
        {0, "NA_AREA_NAME", "区域名称", FieldKind::Text, frame::kColumnSize},
        {1, "QT_TOTAL_AREA", "区域面积", FieldKind::Number},
        {2, "QT_LONGEAST_START", "四至坐标", FieldKind::Number, 0, frame::Derived},
        {3, "QT_LONGEAST_END", "四至坐标", FieldKind::Number, 0, frame::Derived},
        {4, "QT_LATNORTH_START", "四至坐标", FieldKind::Number, 0, frame::Derived},
        {5, "QT_LATNORTH_END", "四至坐标", FieldKind::Number, 0, frame::Derived},
        {6, "DT_SETTED_DATE", "设立时间", FieldKind::Date},
    };
    return kFields;
}

QString Big_AreaLogic::fieldCaption(const QString& column) const {
    // Form fields are searched first, then the two columns that have no box, compared
    // case-insensitively. An unknown column returns its own name.
    if (const frame::FormField* f = frame::fieldOfColumn(fields(), column))
        return QString::fromUtf8(f->caption);
    static const std::pair<const char*, const char*> captions[] = {
        {"NA_AREA_TYPE", "区域类别"},
        {"NA_AREA_COORDINATE", "区域坐标"},
    };
    for (const auto& [c, caption] : captions)
        if (column.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(caption);
    return column;
}

int Big_AreaLogic::boxSize(int i) const {
    const frame::FormField* f = frame::fieldOfBox(fields(), i);
    // Box 0 gets the size of NA_AREA_NAME. Box 1, any other field without kColumnSize, and a box
    // with no field all give 0, meaning no limit.
    return f && f->maxLen == frame::kColumnSize ? columnSize(QString::fromLatin1(f->column)) : 0;
}

Big_AreaLogic::Big_AreaLogic() : AreaRecordLogic(1) {
    // A double click on the grid is allowed only once gridEditable is set.
    m_grid.hooks().dblClickAllowed = [this]() { return gridEditable; };
}

void Big_AreaLogic::setP1DATA(int i, const QString& text) {
    // An out-of-range index or unchanged text is ignored, so setting the same text again does not
    // mark the record edited.
    if (i < 0 || i >= kBoxes || m_p1[static_cast<size_t>(i)] == text)
        return;
    m_p1[static_cast<size_t>(i)] = text;
    p1DATA_Change(i);
}

void Big_AreaLogic::p1DATA_Change(int) {
    markEdited();
}

void Big_AreaLogic::ChCBO_Click() {
    gridEditable = true;
    Set_ToolHot(true);
}

// An unknown kind leaves the caption, type and editability as they were. Kind 5, for example, sets
// the caption to its type text, the position to 4, and the grid to editable with the tool hot.
void Big_AreaLogic::showKind() {
    const int kind = common::App().DIC_Kind;
    if (kindPosition(kind) < 0)
        return;
    caption = kindText(kind);
    m_chCbo = kindPosition(kind);
    ChCBO_Click();
}

void Big_AreaLogic::Form_Load() {
    setStatusPanel(1, windowName());
    // The default caption is set first, so showKind can replace it with the kind's text.
    caption = QStringLiteral("大区基本信息");
    showKind();
    Point_Text.clear();
    Init_para();
    CheckNote = common::App().Show_PointNo;
    openRecords();
}

void Big_AreaLogic::Form_Unloaded() {
    common::App().DIC_Kind = 0;
}

bool Big_AreaLogic::Check01() {
    bool ok = true;
    auto refuse = [&](const QString& text) {
        platform::ui::msgBox(text, Icon::Warning, QStringLiteral("错误"));
        ok = false;
    };
    // More than one separator row refuses at once and skips every other check.
    if (gridgraph::area::separatorRows(m_grid.grid()) > 1) {
        refuse(QStringLiteral("请检查区域坐标是否存在分离区或其他异常！"));
        return false;
    }
    // From here on each failed check shows its own message and clears ok, so several messages may
    // appear for one save. A false result from checkLength also fails the check.
    if (p1DATA(0).trimmed().isEmpty())
        refuse(QStringLiteral("请输入区域名称！"));
    else if (!checkLength(QStringLiteral("NA_AREA_NAME"), p1DATA(0)))
        ok = false;
    // Values the row would otherwise drop without a word.
    if (!p1DATA(6).isEmpty() && !common::IsDate(p1DATA(6)))
        refuse(QStringLiteral("设立时间非日期型数据！"));
    if (!p1DATA(1).trimmed().isEmpty() && !common::IsNumeric(p1DATA(1)))
        refuse(QStringLiteral("区域面积非数值型数据！"));
    // The coordinate read-back is only checked when all the earlier checks passed.
    if (ok && gridgraph::area::readsBackEmpty(Put_XY_Area()))
        refuse(QStringLiteral("区域坐标中每个区域至少应有三个拐点！"));
    return ok;
}

void Big_AreaLogic::Clear_Text() {
    for (int i = 0; i < kBoxes; ++i)
        setP1DATA(i, QString());
    showKind();
    Point_Text.clear();
    Init_para();
    m_modified = false;
    Set_ToolHot(false);
}

bool Big_AreaLogic::Put_Rec(platform::db::Recordset& rs) {
    // Every value is tried, each refusal reported.
    bool ok = writeField(rs, QStringLiteral("NA_AREA_NAME"), p1DATA(0));
    // Results are combined with &=, so one failed column does not skip the later ones.
    ok &= writeField(QStringLiteral("QT_TOTAL_AREA"),
                     [&]() { Set_FieldNum(rs.field(QStringLiteral("QT_TOTAL_AREA")), p1DATA(1)); });
    // The type text is written only when a type position is set; otherwise the column gets a null.
    ok &= writeField(rs, QStringLiteral("NA_AREA_TYPE"),
                     m_chCbo >= 0 ? QVariant(kindText(common::App().DIC_Kind)) : QVariant());
    // An emptied date clears the stored one.
    const auto d = common::CDate(QStringView(p1DATA(6)));
    // An empty or unparsable date stores a null. A value at exactly 00:00 is stored as a date
    // only; any other time is stored as a date-time.
    ok &= writeField(rs, QStringLiteral("DT_SETTED_DATE"),
                     p1DATA(6).isEmpty() || !d  ? QVariant()
                     : d->time() == QTime(0, 0) ? QVariant(d->date())
                                                : QVariant(*d));
    ok &= putBoundary(rs);
    return ok;
}

bool Big_AreaLogic::SAVE_Data(QString& key) {
    return storeRecord(key, [this](platform::db::Recordset& rs) { return Put_Rec(rs); });
}

QString Big_AreaLogic::listFilter(QVariantList& params) const {
    // One bound parameter, the current kind's type text, fills the placeholder.
    params = {kindText(common::App().DIC_Kind)};
    return QStringLiteral("NA_AREA_TYPE=?");
}

void Big_AreaLogic::Show_Rec() {
    auto& rs = shownRow;
    setP1DATA(0, Get_FieldStr(rs.field(QStringLiteral("NA_AREA_NAME"))));
    // The area is shown with three decimals, so 12.5 shows as 12.500.
    setP1DATA(1,
              common::Format(rs.value(QStringLiteral("QT_TOTAL_AREA")), QStringLiteral("0.000")));
    showKind();
    setP1DATA(6, Get_FieldStr(rs.field(QStringLiteral("DT_SETTED_DATE"))));
    // showBoundary gives four degree values, and boxes 2 to 5 show them as degree-minute-second
    // text.
    const auto range = showBoundary();
    for (int i = 0; i < 4; ++i)
        setP1DATA(2 + i, common::Degree_To_DMSText(range[static_cast<size_t>(i)]));
    shownRecord(p1DATA(0));
}

} // namespace records::areas
