// The logic of the existing exploration-right window "已设探矿权项目" on the
// right-window frame: the boxes of the basic page, Check01, Clear_Text,
// Show_Rec, Put_Rec and SAVE_Data, the longitude/latitude grid with its
// boundary text, the authority tree, the mineral button and the
// registration commands. Dialogs are reached through hooks the form sets,
// other windows through the program's windows, so the logic runs without
// widgets.
#pragma once

#include "gridgraph/AreaGridEditor.h"
#include "records/frame/FormFields.h"
#include "records/minerals/MineralDialogLogic.h"
#include "records/rights/RightFields.h"
#include "records/rights/RightRecordLogic.h"
#include "records/rights/RightWindowLogic.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace records::exploration {

using SettedMineralRequest = rights::MineralRequest;

class Frm_SETTED_PERAMBULATELogic : public rights::RightRecordLogic,
                                    public rights::AuthorityChooser {
public:
    enum Box {
        ItemName = 0,
        Area = 1,
        EastFrom = 2,
        EastTo = 3,
        NorthFrom = 4,
        NorthTo = 5,
        Licence = 6,
        ZoningName = 7,
        ValidFrom = 8,
        ValidTo = 9,
        Applicant = 10,
        GovCode = 11,
        GovName = 12,
        MapNo = 13,
        Remarks = 14,
        kBoxes = 15
    };
    static constexpr int kFormKind = 3; // Edit_Form_Kind of this window's grid
    static const QStringList& phases(); // 1、预查 ... 4、勘探（勘查区）

    Frm_SETTED_PERAMBULATELogic();
    ~Frm_SETTED_PERAMBULATELogic() override;

    // The frame's state under the names of this window, read-only: a
    // change goes through the frame (setModified, markEdited, selectEntry).
    const QString& Rec_UID() const { return currentKey; }

    // ---- boxes ----
    const QString& p1DATA(int i) const { return m_p1[static_cast<size_t>(i)]; }
    // p1DATA_Change: a typed change. Box 11 looks its name up; every box
    // marks the right edited.
    void setP1DATA(int i, const QString& text);
    const QString& ChTXT(int i) const { return m_ch[static_cast<size_t>(i)]; }
    // The phase box: its text, typed or chosen.
    const QString& ChCBOText() const { return m_phase; }
    int ChCBOIndex() const { return phases().indexOf(m_phase); }
    // ChCBO_Click / ChCBO_Change. A phase changed alone counts as an edit,
    // so that leaving the right asks about it instead of dropping it.
    void setChCBOText(const QString& text);
    // The phase as NA_PERAMBULATE_PHASE stores it: without the numbering
    // of a list entry ("2、普查" gives 普查), a typed text as typed,
    // Null when empty.
    static QVariant storedPhase(const QString& text);
    // The phase box for a stored text: the last entry containing it, or
    // the text itself when no entry does (kept, never dropped).
    static QString shownPhase(const QString& stored);
    // The boxes: column, caption, kind, length and look; they drive the
    // show, the store, the length check and the captions.
    static frame::FormFields fields();
    // Maximum characters of a box (0: no limit of ours).
    static int maxLength(int box);

    // ---- record procedures ----
    bool Check01() override;
    void Clear_Text() override;
    bool SAVE_Data(QString& key) override;
    // Writes the boxes into the current row (the boundary goes with the
    // write). False (after its message) when the row refused a value: then
    // nothing is stored.
    bool Put_Rec(platform::db::Recordset& rs);

    // ---- commands of the boxes ----
    // p1DATA_DblClick(11): the authority from the licence number.
    void p1DATA_DblClick(int i);
    // The province code a licence number names ("" for none).
    static QString licenceAuthority(const QString& licence);
    void CheckNote_Click(bool ticked);
    // Command3 "调探矿权库": the registration picker, whose right fills the
    // boxes (applyRegistered).
    void Command3_Click();
    // A right of the registration database into the boxes, by the plan
    // column each box stores.
    void applyRegistered(const common::RegisteredRight& right);
    // CommandCL(0): saves pending edits, then opens the mineral dialog.
    void CommandCL_Click(int index);
    // The registration picker's minerals: names and codes joined with "、".
    // The next save writes the further codes as the right's mineral rows.
    void takeRegisteredMinerals(const QString& names, const QString& codes);

    // ---- the coordinate grid (Area_Flex) ----
    gridgraph::area::AreaGridEditor& grid() { return m_grid; }
    QString Point_Text;
    // Init_para: the grid set up again from Point_Text.
    void Init_para();
    // Get_XY_Area of a stored text into Point_Text and the grid. False
    // when the text cannot be read: the stored text is then kept for the
    // saves until the user enters a new boundary.
    bool showBoundary(const QVariant& stored);
    // The registration picker's boundary: a stored text put into the grid
    // as a new boundary of the right.
    void takeBoundary(const QString& coordText);
    // The boundary text a save writes now.
    QString boundaryText() const;
    bool boundaryUnreadable() const { return m_boundary.unreadable(); }

    // ---- window ----
    void Form_Load();
    // QT_SEQUENCE of the right shown (0 for a new one): what new mineral rows
    // of this right take.
    int shownSequence() const { return m_seq; }

    // ---- hooks the form sets ----
    std::function<minerals::MineralHandBack(const SettedMineralRequest&)> onMineralDialog;
    std::function<void()> onSketch; // the sketch needs repainting
    // Authority names; tests may replace it.
    std::function<QString(const QString&)> authorityName;

protected:
    void setAuthorityCode(const QString& code) override;
    std::vector<frame::DisplayField> listFields() const override;
    QString fieldCaption(const QString& column) const override;
    void Show_Rec() override;
    void recordShown() override;
    void listClickDone() override;
    // ReadDisk "导入": the import of registered rights.
    void readDisk() override;

private:
    void sketch() const {
        if (onSketch)
            onSketch();
    }
    // The further minerals of a code list handed in from outside (the
    // registration picker): rows 2 onward of the right.
    std::vector<RowFill> mineralRowsOf(const QString& key) const;
    // The grid's boundary text.
    QString gridText() const;

    std::array<QString, kBoxes> m_p1;
    std::array<QString, 2> m_ch;
    QString m_phase;
    bool m_showing = false;
    int m_seq = 0;
    // The code box came from the registration picker, not from the rows.
    bool m_codesHandedIn = false;

    gridgraph::area::AreaGridEditor m_grid;
    rights::StoredBoundary m_boundary;
};

} // namespace records::exploration
