// The logic of the two mining-right windows on the right-window frame: the
// right's data side (MiningRight) behind Check01, Clear_Text, Show_Rec and
// SAVE_Data, the mineral button, the registration commands of the existing
// rights and the copy of existing rights into the planned ones. Dialogs are
// reached through hooks the form sets, other windows through the program's
// windows, so the logic runs without widgets.
#pragma once

#include "records/minerals/MineralDialogLogic.h"
#include "records/mining/MiningRight.h"
#include "records/rights/RightRecordLogic.h"
#include "records/rights/RightWindowLogic.h"

#include <functional>

namespace records::mining {

using MineralRequest = rights::MineralRequest;

class MiningWindowLogic : public rights::RightRecordLogic {
public:
    // The frame's state under the names of these windows, read-only: a
    // change goes through the frame (setModified, markEdited, selectEntry).
    const QString& Rec_UID() const { return currentKey; }
    bool Rec_Changed() const { return m_modified; }

    MiningRight& right() { return m_right; }

    bool Check01() override { return m_right.Check01(); }
    void Clear_Text() override;
    bool SAVE_Data(QString& key) override { return m_right.SAVE_Data(key); }

    void Form_Load();
    // CommandCL(0): saves pending edits, then opens the mineral dialog.
    void CommandCL_Click(int index);

    // ---- hooks the form sets ----
    // The modal mineral dialog; returns what it saved.
    std::function<minerals::MineralHandBack(const MineralRequest&)> onMineralDialog;

protected:
    // right: the derived window's member, bound by bindRight() once it exists.
    MiningWindowLogic(MiningRight& right, common::RightKind kind, QString readCaption,
                      QString readTip);
    void bindRight();

    void Show_Rec() override;
    void recordShown() override;
    virtual QString nameMissingText() const = 0;
    virtual MineralRequest mineralRequest() const = 0;

private:
    MiningRight& m_right;
};

class Frm_SETTED_MININGLogic : public MiningWindowLogic, public rights::AuthorityChooser {
public:
    Frm_SETTED_MININGLogic();
    SettedMiningRight& setted() { return m_setted; }

    // Command3 "调采矿权库": the registration picker, whose right fills the
    // boxes (applyRegistered).
    void Command3_Click();
    // A right of the registration database into the boxes, by the plan
    // column each box stores.
    void applyRegistered(const common::RegisteredRight& right);

protected:
    void setAuthorityCode(const QString& code) override;
    std::vector<frame::DisplayField> listFields() const override;
    // ReadDisk "导入": the import of registered rights.
    void readDisk() override;
    QString nameMissingText() const override;
    MineralRequest mineralRequest() const override;

private:
    SettedMiningRight m_setted;
};

class Frm_PLAN_MININGLogic : public MiningWindowLogic {
public:
    Frm_PLAN_MININGLogic();
    PlanMiningRight& plan() { return m_plan; }

    // The copy dialog of existing rights; true when it copied.
    std::function<bool()> onCopyDialog;
    // The check list of controlled minerals (CommandCL(1), List1).
    bool listShown = false;

protected:
    std::vector<frame::DisplayField> listFields() const override;
    // ReadDisk "读取": the copy dialog.
    void readDisk() override;
    QString nameMissingText() const override;
    MineralRequest mineralRequest() const override;

private:
    PlanMiningRight m_plan;
};

} // namespace records::mining
