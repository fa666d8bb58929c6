// The logic of the two mining-right windows on the record-window frame:
// the zoning's rights listed by their main rows, the right's data side
// (MiningRight) behind Check01, Clear_Text, Show_Rec and SAVE_Data, the
// seven toolbar commands, the mineral button and the read-in command.
// Dialogs are reached through hooks the form sets, so the logic runs
// without widgets.
#pragma once

#include "records/frame/RecordFrame.h"
#include "records/minerals/MineralDialogLogic.h"
#include "records/mining/MiningRight.h"
#include "records/rights/RightWindowLogic.h"

#include <functional>

namespace records::mining {

// What the mineral button hands to the dialog: who, and row 1 as the
// window fills it when its stored rows leave it empty.
struct MineralRequest {
    minerals::MineralDialogInput input;
    bool prefill = false;
    QString code, name, type, metalUnit;
};

class MiningWindowLogic : public frame::RecordFrame {
public:
    // The frame's state under the names of these windows.
    QString& Rec_UID = currentKey;
    bool& Rec_Changed = m_modified;
    int& List_Pos = currentIndex;

    MiningRight& right() { return m_right; }

    std::vector<frame::ToolDef> toolbar() const override;
    bool Check01() override { return m_right.Check01(); }
    void Clear_Text() override;
    bool SAVE_Data(QString& key) override { return m_right.SAVE_Data(key); }

    void Form_Load();
    // CommandCL(0): saves pending edits, then opens the mineral dialog.
    void CommandCL_Click(int index);

    // ---- hooks the form sets ----
    // The modal mineral dialog; returns what it saved.
    std::function<minerals::MineralHandBack(const MineralRequest&)> onMineralDialog;
    // The map window for a right ("" for none).
    std::function<void(const QString& key)> onMap;

protected:
    // right: the derived window's member, bound by bindRight() once it exists.
    MiningWindowLogic(MiningRight& right, QString readCaption, QString readTip);
    void bindRight();

    QString windowName() const override { return m_right.table().kindText; }
    QString table() const override { return m_right.table().table; }
    QString keyField() const override { return QStringLiteral("ITEM_UID"); }
    QString listFilter(QVariantList& params) const override;
    QString mainRowCondition() const override { return QStringLiteral("ID_MINE_NO<2"); }
    void Show_Rec() override;
    void recordShown() override;
    bool deleteRecord(const QString& key) override;
    void onTool(const QString& key) override;
    virtual void readDisk() = 0;
    // Opens a window of another library, or says that it is not built yet.
    static void windowMissing(const QString& caption, const std::function<void()>& open);
    virtual QString nameMissingText() const = 0;
    virtual MineralRequest mineralRequest() const = 0;

private:
    MiningRight& m_right;
    QString m_readCaption, m_readTip;
};

class Frm_SETTED_MININGLogic : public MiningWindowLogic, public rights::AuthorityChooser {
public:
    Frm_SETTED_MININGLogic();
    SettedMiningRight& setted() { return m_setted; }

    // Command3 "调采矿权库" and ReadDisk "导入": the registration database.
    void Command3_Click();
    // The registration picker and import; the form hands them in when the
    // pickers are there.
    std::function<void()> onPickRegistered;
    std::function<void()> onImportRegistered;

protected:
    void setAuthorityCode(const QString& code) override;
    std::vector<frame::DisplayField> listFields() const override;
    void readDisk() override;
    QString nameMissingText() const override;
    MineralRequest mineralRequest() const override;

private:
    bool registrationLinked() const;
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
    void readDisk() override;
    QString nameMissingText() const override;
    MineralRequest mineralRequest() const override;

private:
    PlanMiningRight m_plan;
};

} // namespace records::mining
