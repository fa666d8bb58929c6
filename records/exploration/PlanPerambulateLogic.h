// The planned exploration-right window "拟设探矿权项目" (DB_PLAN_PERAMBULATE)
// without widgets: the boxes of the basic page, the six choice lists, the
// release plan shown only for a blank-area block of an integrated
// exploration area, the check list of controlled minerals, the boundary
// grid (longitude/latitude, corner prefill on), and the window's own
// Check01, Clear_Text, Show_Record, Put_Rec and SAVE_Data on the record
// frame. Dialogs are reached through hooks the form sets, other windows
// through the program's windows.
#pragma once

#include "gridgraph/AreaGridEditor.h"
#include "records/frame/FormFields.h"
#include "records/minerals/MineralDialogLogic.h"
#include "records/rights/RightFields.h"
#include "records/rights/RightRecordLogic.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace records::exploration {

using PlanMineralRequest = rights::MineralRequest;

class Frm_PLAN_PERAMBULATELogic : public rights::RightRecordLogic {
public:
    enum Box {
        ItemName = 0,
        Area = 1,
        EastFrom = 2,
        EastTo = 3,
        NorthFrom = 4,
        NorthTo = 5,
        ControlMine = 6,
        ZoningName = 7,
        MapNo = 8,
        Remarks = 9,
        InputYear = 10,
        kBoxes = 11
    };
    enum List {
        Phase = 0,
        Grade = 1,
        Hazard = 2,
        Setting = 3,
        SellWay = 4,
        Funding = 5,
        kLists = 6
    };
    // Edit_Form_Kind of this window's grid.
    static constexpr int kFormKind = 5;

    static const QStringList& choiceItems(int list);
    static const QStringList& controlledMinerals(); // 钨矿, 锑矿, 稀土矿
    static const QString& integratedAreaType();     // 整装勘查区

    Frm_PLAN_PERAMBULATELogic();
    ~Frm_PLAN_PERAMBULATELogic() override;

    // The frame's state under the names of this window, read-only: a
    // change goes through the frame (setModified, markEdited, selectEntry).
    const QString& Rec_UID() const { return currentKey; }
    bool Rec_Changed() const { return m_modified; }
    bool Window_Ready = false;

    // ---- boxes ----
    const QString& p1DATA(int i) const { return m_p1[static_cast<size_t>(i)]; }
    // A typed change of a box (p1DATA_Change): marks the right edited.
    void setP1DATA(int i, const QString& text);
    // The boxes: column, caption, kind, length and look.
    static frame::FormFields fields();
    // Characters a box takes (0: no limit of ours).
    int maxLength(int box) const;
    const QString& ChTXT(int i) const { return m_ch[static_cast<size_t>(i)]; }
    // ChCBO(i): the chosen entry (-1: none) and its text.
    int ChCBOIndex(int list) const { return m_cbo[static_cast<size_t>(list)]; }
    QString ChCBOText(int list) const;
    // A choice (ChCBO_Click): SAVE active, and the setting type switches the
    // release-plan fields. -1 sets the list to no choice.
    void ChCBO_Click(int list, int index);

    // ---- release plan ----
    // The zoning is an integrated exploration area and the setting type is
    // "1、空白区新设".
    bool releasePlanCase() const;
    // Layout of the release-plan fields (Switch_Release_Fields).
    bool releaseFieldsShown() const { return m_releaseShown; }
    void Switch_Release_Fields(bool force);

    // ---- controlled minerals (CommandCL(1), List1) ----
    bool listShown = false;
    std::vector<bool> controlTicks() const;
    void List1_Click(int item, bool ticked);
    void List1_DblClick();
    void List1_LostFocus();

    // ---- boundary grid ----
    gridgraph::area::AreaGridEditor& grid() { return m_grid; }
    const gridgraph::area::AreaGridEditor& grid() const { return m_grid; }
    QString Point_Text;
    void Init_para();
    QString Put_XY_Area() const;
    // True while the shown right's stored boundary could not be read: the
    // grid is empty and a save keeps the stored text until a new one is
    // entered.
    bool boundaryUnread() const { return m_boundary.kept(); }

    // ---- the window's procedures ----
    void Form_Load();
    bool Check01() override;
    void Clear_Text() override;
    bool SAVE_Data(QString& key) override;
    // Copies the screen into the main row; a new row also gets its zoning,
    // ID_MINE_NO 1 and the main mineral. False (after its message) when the
    // row refused a value.
    bool Put_Rec(platform::db::Recordset& rs, bool adding);
    // QT_SEQUENCE of the right shown or last saved (0 for a new one): the
    // mineral rows get it, whatever other windows showed since.
    int sequence() const { return m_seq; }

    // CommandCL(0): saves pending edits, then opens the mineral dialog;
    // CommandCL(1): opens the check list.
    void CommandCL_Click(int index);
    PlanMineralRequest mineralRequest() const;
    // The mineral dialog's result.
    void takeMinerals(const minerals::MineralHandBack& back);

    // ---- hooks the form sets ----
    std::function<minerals::MineralHandBack(const PlanMineralRequest&)> onMineralDialog;
    // The copy dialog of existing exploration rights; true when it copied.
    std::function<bool()> onCopyDialog;
    std::function<void()> onSketch;

protected:
    // "存记录时出错！存在非法数据。代码: …", as the other right windows say it.
    void reportRefusedField(const QString& column,
                            const platform::db::DbError& e) const override;
    std::vector<frame::DisplayField> listFields() const override;
    QString fieldCaption(const QString& column) const override;
    void Show_Rec() override;
    void recordShown() override;
    void newEntryShown() override;
    // ReadDisk "读取": the copy dialog.
    void readDisk() override;

private:
    void edited();
    bool showBoundary(const QVariant& stored);

    std::array<QString, kBoxes> m_p1;
    std::array<QString, 2> m_ch;
    std::array<int, kLists> m_cbo{};
    bool m_releaseShown = false;
    gridgraph::area::AreaGridEditor m_grid;
    rights::StoredBoundary m_boundary;
    bool m_showing = false;
    int m_seq = 0;
};

} // namespace records::exploration
