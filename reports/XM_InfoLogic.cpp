/*
 * Reads one zoning's row and turns it into what the view shows: box texts, an area-type index,
 * mineral names, four bounds and a coordinate grid. Form_Load stores the connection and key, then
 * calls Show_Area_Info. Show_Area_Info resets every value, queries the zoning table by its key
 * field, fills the boxes from kFields, builds the grid from the coordinate text and writes the
 * bounds into App().Cur_Range. CheckNote_Click keeps the point-number flag in step with the shared
 * application state. Get_XY_Area and Init_para forward to the gridgraph area helpers, and
 * Command2_Click_Map forwards to the program's map window.
 */
#include "reports/XM_InfoLogic.h"

#include "common/AppState.h"
#include "common/AreaTypes.h"
#include "common/Coordinates.h"
#include "common/Dict.h"
#include "common/ProgramWindows.h"
#include "common/RecordHelpers.h"
#include "common/RightTables.h"
#include "common/Runtime.h"
#include "common/SqlDialect.h"
#include "common/TextUtil.h"
#include "gridgraph/AreaCoordText.h"
#include "platform/core/Notify.h"

namespace reports {

namespace {

using records::frame::FieldKind;
using records::frame::kColumnSize;
using records::frame::Lines;
using records::frame::ReadOnly;
using records::frame::Hidden;

// Every box only shows; the mineral codes are kept hidden behind their names.
constexpr records::frame::FormField kFields[] = {
    {0, "NA_AREA_NAME", "区域名称（编制单元）", FieldKind::Text, 0, ReadOnly},
    {1, "QT_TOTAL_AREA", "区域面积", FieldKind::Number, 0, ReadOnly},
    {2, "QT_LONGEAST_START", "四至坐标", FieldKind::Number, 0, ReadOnly},
    {3, "QT_LONGEAST_END", "四至坐标", FieldKind::Number, 0, ReadOnly},
    {4, "QT_LATNORTH_START", "四至坐标", FieldKind::Number, 0, ReadOnly},
    {5, "QT_LATNORTH_END", "四至坐标", FieldKind::Number, 0, ReadOnly},
    {6, "DT_APPROVE_DATE", "批准时间", FieldKind::Date, 0, ReadOnly},
    {7, "DQ_NAME", "国家规划矿区、整装勘查区等区域名称", FieldKind::Text, 0, ReadOnly},
    {8, "NA_MAIN_MINE", "主要矿种", FieldKind::Text, 0, Hidden},
    {9, "NA_OTHER_MINE", "共伴生矿种", FieldKind::Text, 0, Hidden},
    {10, "NA_CONTROL_MINE", "涉及开采总量控制矿种", FieldKind::Text, 0, ReadOnly},
    {11, "NA_CP_GOV_CODE", "编制机关", FieldKind::Text, 0, ReadOnly},
    {12, "NA_CP_GOV_NAME", "编制机关", FieldKind::Text, 0, ReadOnly},
    {13, "NA_AP_GOV_CODE", "批准机关", FieldKind::Text, 0, ReadOnly},
    {14, "NA_AP_GOV_NAME", "批准机关", FieldKind::Text, 0, ReadOnly},
    {15, "NA_APPENDIX", "备注", FieldKind::Text, 0, Lines | ReadOnly},
    {17, "NA_APPROVE_NUMBER", "批准文号", FieldKind::Text, 0, ReadOnly},
};

} // namespace

// Box numbers in kFields match the Box enum, so a field's box value indexes m_p1 directly.
records::frame::FormFields XM_InfoLogic::fields() {
    return kFields;
}

void XM_InfoLogic::Form_Load(platform::db::ConnectionPtr conn, const QString& zoningUid) {
    m_conn = std::move(conn);
    m_uid = zoningUid;
    Show_Area_Info();
}

void XM_InfoLogic::Show_Area_Info() {
    auto& app = common::App();
    // Every shown value is reset first, so a missing row or a database error leaves empty boxes,
    // type -1 and zero bounds rather than the previous zoning's values.
    m_found = false;
    m_p1 = {};
    m_chTxt = {};
    m_chCbo = -1;
    m_range = {};
    Coord_Row_Text.clear();
    // The tick starts from the shared App().Show_PointNo, so it follows whatever another window
    // last set.
    CheckNote = app.Show_PointNo;
    platform::db::Recordset rs;
    try {
        // Without a connection or a key no query runs and m_found stays false, yet Init_para and
        // the bounds below still run, on empty values.
        if (m_conn && !m_uid.isEmpty()) {
            // The cursor is forward-only and read-only, and only the first row of the key is read.
            rs.open(common::Trans_SQL(QStringLiteral("select * from %1 where %2 = ?")
                                          .arg(QLatin1String(common::kZoningTable),
                                               QLatin1String(common::kZoningField))),
                    *m_conn, platform::db::CursorType::ForwardOnly,
                    platform::db::LockType::ReadOnly, {m_uid});
            m_found = !rs.eof();
        }
        if (m_found) {
            // Only non-Number fields are copied as raw text here. The area box and the four bound
            // boxes are Number fields and are filled separately: the area with the pattern 0.000,
            // the bounds as degree text from m_range at the end.
            for (const auto& f : kFields)
                if (f.kind != FieldKind::Number)
                    m_p1[static_cast<size_t>(f.box)] =
                        common::Get_FieldStr(rs.field(QString::fromLatin1(f.column)));
            m_p1[Area] = common::Format(rs.value(QStringLiteral("QT_TOTAL_AREA")),
                                        QStringLiteral("0.000"));
            // The stored type text becomes the combo index; areaTypeIndex decides what an unknown
            // text yields.
            m_chCbo = common::areaTypeIndex(common::Get_FieldStr(rs.field(QStringLiteral("NA_AREA_TYPE"))));
            // The hidden boxes 8 and 9 keep the raw codes, and the two visible mineral boxes get
            // their names.
            m_chTxt[0] = common::Codes_To_Names(m_p1[MainCodes]);
            m_chTxt[1] = common::Codes_To_Names(m_p1[OtherCodes]);
            const QVariant coord = rs.value(QString::fromLatin1(common::kCoordinateField));
            // A Null coordinate leaves Coord_Row_Text empty, so the grid is built from empty text.
            if (!coord.isNull()) {
                QString text = coord.toString();
                // Get_XY_Area takes a non-const reference, so a local copy of the value is passed
                // to it.
                Coord_Row_Text = Get_XY_Area(text);
            }
            // boxFields must list at least four column names, in m_range order; a Null column
            // keeps its bound at 0.
            const QStringList box = common::boxFields();
            for (size_t i = 0; i < m_range.size(); ++i) {
                const QVariant v = rs.value(box[static_cast<qsizetype>(i)]);
                if (!v.isNull())
                    m_range[i] = v.toDouble();
            }
        }
    } catch (const platform::db::DbError& e) {
        // A database error shows a critical message and counts as no row. Boxes filled before the
        // throw keep their texts.
        m_found = false;
        platform::core::notify(e.error().boxText(), platform::core::Icon::Critical,
                               QStringLiteral("Error"));
    }
    // Init_para runs on every path, even without a row, so the grid always matches the current
    // Coord_Row_Text.
    Init_para();
    // The shared range is overwritten even when nothing was found, and then it is all zeros.
    app.Cur_Range = {m_range[0], m_range[1], m_range[2], m_range[3]};
    // Boxes EastFrom to NorthTo take m_range in order; a missing bound shows as the text of 0.
    for (size_t i = 0; i < m_range.size(); ++i)
        m_p1[EastFrom + i] = common::Degree_To_DMSText(m_range[i]);
}

void XM_InfoLogic::CheckNote_Click(bool ticked) {
    // Both the local flag and the shared flag change, so the record windows' sketches see the new
    // setting.
    CheckNote = ticked;
    common::App().Show_PointNo = ticked;
}

QString XM_InfoLogic::Get_XY_Area(QString& text) {
    return gridgraph::area::Get_XY_Area(text);
}

void XM_InfoLogic::Init_para() {
    gridgraph::area::Init_para(m_grid, Coord_Row_Text);
}

QString XM_InfoLogic::proposedFileName() const {
    // The name goes through common::Clean_CellText before ".xls" is appended.
    return common::Clean_CellText(common::Clean_CellText(m_p1[Name])) + QStringLiteral(".xls");
}

void XM_InfoLogic::Command2_Click_Map() const {
    // Without the program windows the user is told that 图形浏览 is missing. Otherwise the map opens
    // for SettedExploration with an empty selection.
    if (common::ProgramWindows* w = common::programWindows())
        w->showMap(common::RightKind::SettedExploration, {});
    else
        common::windowMissing(QStringLiteral("图形浏览"));
}

} // namespace reports
