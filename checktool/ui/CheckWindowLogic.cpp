/*
 * CheckWindowLogic holds the listed plan tables, the view options and the context for the check
 * window, with no widgets. load fills the lists, runAllChecks writes results into them, and
 * refreshResultView rewrites each row's shown texts, sequence number and height from the options.
 * The window reloads its models after it. The popup indices 0-8 map onto three settings: code or
 * description text, the row filter, and the context's Overlap_Mode. The find, panel and diagram
 * methods all read the current tab's table.
 */
#include "checktool/ui/CheckWindowLogic.h"

#include "checktool/rules/FieldChecks.h"
#include "common/Runtime.h"
#include "common/TextUtil.h"
#include "platform/ui/Twips.h"

namespace checktool {

using platform::db::CursorType;
using platform::db::LockType;
using platform::db::Recordset;

CheckWindowLogic::CheckWindowLogic(CheckData& data, CheckContext ctx, SpatialChecker* spatial)
    : m_data(data), m_ctx(std::move(ctx)), m_spatial(spatial) {}

void CheckWindowLogic::load(ProgressSink* progress) {
    // Each load resets the overlap mode to 1, so popup item 7 starts ticked.
    m_ctx.Overlap_Mode = 1;
    loadPlanList(m_data, m_ctx, m_lists, progress);
}

bool CheckWindowLogic::runAllChecks(ProgressSink* progress) {
    FieldChecks checks(m_data, m_ctx, m_spatial);
    bool done = false;
    try {
        done = checks.runAll(m_lists.results, progress);
    } catch (...) {
        // The results of the records checked before the failure are made visible, then the error
        // goes on to the window.
        refreshResultView();
        throw;
    }
    // Once one run has finished, checked() stays true even if a later run is stopped.
    m_checked = m_checked || done;
    refreshResultView();
    return done;
}

bool CheckWindowLogic::popupTicked(int index) const {
    switch (index) {
    case 0:
        return m_showCodes;
    case 1:
        return !m_showCodes;
    case 3:
    case 4:
    case 5:
        // RowFilter's values are the popup indices 3-5, so the cast compares directly.
        return int(m_filter) == index;
    case 7:
        return m_ctx.Overlap_Mode == 1;
    case 8:
        return m_ctx.Overlap_Mode == 2;
    default:
        return false;
    }
}

bool CheckWindowLogic::choosePopupItem(int index) {
    const bool wasTicked = popupTicked(index);
    if (index == 0 || index == 1)
        m_showCodes = index == 0;
    else if (index >= 3 && index <= 5)
        m_filter = RowFilter(index);
    else if (index == 7 || index == 8)
        m_ctx.Overlap_Mode = index - 6; // used by the next run, nothing refreshed
    // Only items 0-5 that were not ticked refresh the view. Picking an already ticked item, or an
    // overlap item, changes nothing visible.
    if (index <= 5 && !wasTicked) {
        refreshResultView();
        return true;
    }
    return false;
}

void CheckWindowLogic::refreshResultView() {
    for (int k = 0; k < kTableCount; ++k) {
        ResultTable& t = m_lists.results[k];
        // n numbers the shown rows from 1; hidden rows keep their old sequence text.
        int n = 1;
        for (int r = 1; r < t.rowCount(); ++r) {
            auto& c = t.rows[r].cells;
            c[ColFieldShown] = m_showCodes ? c[ColFieldCodes] : c[ColFieldDescs];
            c[ColSpatialShown] = m_showCodes ? c[ColSpatialCodes] : c[ColSpatialDescs];
            bool show = true;
            // A row with no error and no warning count has not been checked yet, and every filter
            // shows it.
            const bool unchecked = c[ColErrors].isEmpty() && c[ColWarnings].isEmpty();
            if (m_filter != RowFilter::All && !unchecked) {
                const double errs = common::Val(c[ColErrors]);
                const double warns = common::Val(c[ColWarnings]);
                if (m_filter == RowFilter::ErrorsAndWarnings) {
                    show = errs != 0 || warns != 0;
                } else {
                    show = errs != 0;
                    if (show && warns != 0) {
                        // Only errors: the warnings of this table leave the field text.
                        const QChar digit = QChar(u'1' + k);
                        for (const ErrorDesc& d : m_data.Error_Desc_Table) {
                            if (d.type != QStringLiteral("警告") || !d.code.startsWith(digit))
                                continue;
                            const QString entry = d.field + QLatin1Char('[') +
                                                  (m_showCodes ? d.code : d.desc) +
                                                  QLatin1Char(']');
                            if (!c[ColFieldShown].contains(entry))
                                continue;
                            // An entry followed by "、" goes with its separator; otherwise the bare
                            // entry is removed. E.g. stripping B[y] from "B[y]、A[x]" leaves
                            // "A[x]". Only the field text is stripped; the spatial text keeps its
                            // warnings.
                            c[ColFieldShown] = common::Str_Replace(
                                c[ColFieldShown], entry + QStringLiteral("、"), QString());
                            c[ColFieldShown] =
                                common::Str_Replace(c[ColFieldShown], entry, QString());
                        }
                    }
                }
            }
            if (show) {
                t.rows[r].height = kRowHeight;
                c[ColSeq] = QString::number(n++);
            } else {
                // A height of 0 is what Refresh_View hides.
                t.rows[r].height = 0;
            }
        }
        // The count of shown rows rides in the last row's number; an empty
        // list keeps its header's "序号".
        if (t.rowCount() > 1)
            t.rows.back().cells[ColSeq] = QString::number(n - 1);
    }
}

QString CheckWindowLogic::rowPanelText() const {
    const ResultTable& t = table(m_curTab);
    if (t.dataRowCount() == 0)
        return QStringLiteral("0 / 0");
    // The shown count from the last row's sequence cell stands over all data rows, e.g. "3 / 10"
    // when 3 of 10 rows are shown.
    return t.rows.back().cells[ColSeq] + QStringLiteral(" / ") + QString::number(t.dataRowCount());
}

QString CheckWindowLogic::tablePanelText() const {
    return planTable(m_curTab).caption;
}

QString CheckWindowLogic::govPanelText() const {
    return m_data.Gov_Code + QStringLiteral("  ") + m_data.Gov_Name;
}

QString CheckWindowLogic::caption(const QString& version) const {
    return QStringLiteral("Zenvora数据检查工具 - ") + version;
}

int CheckWindowLogic::findRow(const QString& chosenText) const {
    const ResultTable& t = table(m_curTab);
    for (int r = 1; r < t.rowCount(); ++r) {
        const QString name = common::Trim(t.cell(r, ColName));
        // A row matches when the chosen text ends with its trimmed name; finder texts are "map
        // number, two spaces, name", and the first such row wins.
        if (chosenText.right(name.size()) == name)
            return r;
    }
    return -1;
}

QStringList CheckWindowLogic::findItemTexts() const {
    QStringList out;
    const ResultTable& t = table(m_curTab);
    for (int r = 1; r < t.rowCount(); ++r)
        if (t.rows[r].shown())
            out << t.cell(r, ColMapNo) + QStringLiteral("  ") + t.cell(r, ColName);
    return out;
}

bool CheckWindowLogic::hasFindings() const {
    for (const ResultTable& t : m_lists.results)
        for (int r = 1; r < t.rowCount(); ++r)
            if (common::Val(t.cell(r, ColErrors)) != 0 || common::Val(t.cell(r, ColWarnings)) != 0)
                return true;
    return false;
}

std::optional<overlap::Check_Area_Rec>
CheckWindowLogic::loadDiagramItem(int k, const QString& itemUid) const {
    // Table 0 and indices past the last table give no right.
    if (k < 1 || k >= kTableCount)
        return std::nullopt;
    const PlanTableInfo& info = planTable(k);
    Recordset rs;
    // Only records with ID_MINE_NO of 1 or less are read, and only the first record found is used;
    // the key is bound as a parameter.
    rs.open(QStringLiteral("select * from %1 where ITEM_UID = ? and ID_MINE_NO <= 1")
                .arg(info.table),
            m_data.Main_Conn, CursorType::ForwardOnly, LockType::ReadOnly, {itemUid});
    if (rs.eof())
        return std::nullopt;
    overlap::Check_Area_Rec a;
    a.Layer_Name = info.layer;
    a.Coord_Text = rs.text(QStringLiteral("NA_AREA_COORDINATE"));
    a.Item_UID = itemUid;
    a.Map_No = rs.text(QStringLiteral("NA_MAP_NO"));
    a.Area_Name = rs.text(info.nameField);
    a.Mine_Layout = info.mining;
    a.Item_Attr =
        rs.text(k <= 2 ? QStringLiteral("ID_LICENCEID") : QStringLiteral("NA_SETTING_TYPE"));
    a.Area_Color = overlap::kTestedColour;
    return a;
}

QPoint projectFinderPos(const QPoint& checkFramePos, int checkInnerWidth, int finderInnerWidth) {
    using platform::ui::px;
    // Inner widths are pixels, and the 50 and 1600 twip offsets are converted with px before being
    // added.
    return {checkFramePos.x() + checkInnerWidth - finderInnerWidth - px(50),
            checkFramePos.y() + px(1600)};
}

QString CheckWindowLogic::reportFileName() const {
    // The zoning name is passed through Clean_CellText twice, then "检查报告" is appended.
    return common::Clean_CellText(common::Clean_CellText(m_ctx.Zoning_Name)) +
           QStringLiteral("检查报告");
}

} // namespace checktool
