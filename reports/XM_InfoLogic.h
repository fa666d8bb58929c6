// The zoning basic-information view's logic: the current zoning's row of
// DB_FORMULA_AREA_MESS in the layout of attached table 1 — its fields as
// texts, the area type, mineral names, bounds and area, and its boundary as
// the rows of the coordinate grid. Only reads; nothing shown is stored.
#pragma once

#include "gridgraph/CellTable.h"
#include "platform/db/Database.h"
#include "records/frame/FormFields.h"

#include <QString>

#include <array>

namespace reports {

class XM_InfoLogic {
public:
    // The boxes p1DATA 0 to 17, numbered as in the zoning-area window.
    static constexpr int kBoxes = 18;
    enum Box {
        Name = 0, Area = 1, EastFrom = 2, EastTo = 3, NorthFrom = 4, NorthTo = 5,
        ApproveDate = 6, ReferenceName = 7, MainCodes = 8, OtherCodes = 9, ControlMine = 10,
        CpCode = 11, CpName = 12, ApCode = 13, ApName = 14, Remarks = 15, ApproveNumber = 17,
    };
    static records::frame::FormFields fields();

    // Loads the zoning (Show_Area_Info); the view keeps it until it closes.
    void Form_Load(platform::db::ConnectionPtr conn, const QString& zoningUid);
    // Reads the zoning's row and fills every box, the type, the mineral
    // names, the grid and App().Cur_Range. A zoning without a row leaves
    // everything empty (found() false).
    void Show_Area_Info();

    bool found() const { return m_found; }
    const QString& zoningUid() const { return m_uid; }
    const QString& p1DATA(int i) const { return m_p1[static_cast<size_t>(i)]; }
    // Mineral names of the main (0) and the other (1) minerals.
    const QString& ChTXT(int i) const { return m_chTxt[static_cast<size_t>(i)]; }
    // The selected area type (common::areaTypeEntries), -1 none.
    int ChCBO() const { return m_chCbo; }
    // West, east, south, north bound (0 where the row has none).
    const std::array<double, 4>& range() const { return m_range; }

    // 显示拐点号: shared with the sketches of the record windows.
    bool CheckNote = true;
    void CheckNote_Click(bool ticked);

    // The boundary as the grid shows it (Area_Flex): header row, one row per
    // point and per ring terminator, one empty row.
    const gridgraph::CellTable& grid() const { return m_grid; }
    QString Coord_Row_Text;
    static QString Get_XY_Area(QString& text);
    // Sets the grid up from Coord_Row_Text.
    void Init_para();

    // The file name the export proposes: the zoning's name on one line, ".xls".
    QString proposedFileName() const;

    // 图形浏览: the map of the zoning, every layer shown, nothing selected.
    void Command2_Click_Map() const;

private:
    platform::db::ConnectionPtr m_conn;
    QString m_uid;
    bool m_found = false;
    std::array<QString, kBoxes> m_p1{};
    std::array<QString, 2> m_chTxt{};
    int m_chCbo = -1;
    std::array<double, 4> m_range{};
    gridgraph::CellTable m_grid;
};

} // namespace reports
