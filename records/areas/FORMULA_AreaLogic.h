// The zoning-area window's logic (DB_FORMULA_AREA_MESS, key FAQ_UID): the
// screen's values, the check, store and display of a record, the choice of
// the area the zoning belongs to, the authority trees, the controlled-mineral
// list and the hand-over to the mineral-species dialog. Saving a zoning makes
// it the current zoning; deleting one removes its rights with it.
#pragma once

#include "common/AreaTypes.h"
#include "records/areas/AreaRecordLogic.h"
#include "records/areas/XzqTree.h"
#include "records/frame/FrmKZLogic.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace records::areas {

// The five area types of the type box, in list order.
using common::areaTypeEntries;
// The controlled minerals of the check list, in list order.
const QStringList& controlMineEntries();

// Sets the current zoning (empty key: none); the main window shows it.
void setCurrentZoning(const QString& key, const QString& name, const QString& type);

class FORMULA_AreaLogic : public AreaRecordLogic {
public:
    FORMULA_AreaLogic();

    // ---- screen ----
    static constexpr int kBoxes = 18;
    const QString& p1DATA(int i) const { return m_p1[static_cast<size_t>(i)]; }
    // Changes the text of a box as typing or a pick does; fires p1DATA_Change.
    void setP1DATA(int i, const QString& text);
    const QString& ChTXT(int i) const { return m_chTxt[static_cast<size_t>(i)]; }
    void setChTXT(int i, const QString& text);
    int ChCBO() const { return m_chCbo; } // selected area type, -1 none
    QString ChCBOText() const;
    void ChCBO_Click(int index); // the user chooses a type

    // The boxes: column, caption, kind, length and look.
    static frame::FormFields fields();
    // Characters box i may hold (its column's size; 0 for no limit).
    int boxSize(int i) const;

    // ---- published procedures ----
    void Form_Load();
    bool Check01() override;
    void Clear_Text() override;
    // Copies the screen into the current row of rs. False when a value was
    // refused by the row (after its message).
    bool Put_Rec(platform::db::Recordset& rs);
    bool SAVE_Data(QString& key) override;
    // Loads a picked area (name, key, area, boundary text) as the pickers do.
    void loadPickedArea(const QString& name, const QString& key, const QString& area,
                        const QString& coordText);

    // ---- events ----
    void p1DATA_Change(int index);
    void p1DATA_DblClick(int index);
    void Command3_Click();
    void CommandCL_Click(int index);

    // Controlled-mineral check list (List1).
    bool List1Visible = false;
    std::array<bool, 3> List1Ticks{};
    void List1_Click(const std::array<bool, 3>& ticks);
    void List1_DblClick(const std::array<bool, 3>& ticks);

    // Authority trees.
    int XZQ_Index = 0;
    XzqTree TreeView1{XzqTree::Kind::Compiling};
    XzqTree TreeView3{XzqTree::Kind::Approving};
    void CommandXZQ_Click(int index);
    void TreeView1_NodeClick(const QString& key);
    void TreeView3_NodeClick(const QString& key);
    void TreeView_DblClick();

    // ---- hooks to other windows ----
    // Opens an area picker: kind 1 national planning areas, 3 integrated
    // exploration areas, 2/4/5 major areas of that type.
    std::function<void(int kind)> onPickArea;
    // The mineral-species dialog over one mineral list; its result goes into
    // the list's boxes when OK changed it.
    std::function<records::frame::MineralResult(const records::frame::MineralInput&)>
        onMineralDialog;
    // Takes a list handed back by the dialog: 0 main, 1 associated minerals.
    void applyMinerals(int index, const records::frame::MineralResult& r);
    // Shows or hides the controlled-mineral list / an authority tree.
    std::function<void()> onPopupsChanged;

protected:
    QString windowName() const override { return QStringLiteral("区划基本情况"); }
    QString table() const override { return QStringLiteral("DB_FORMULA_AREA_MESS"); }
    QString fieldCaption(const QString& column) const override;
    QString keyField() const override { return QStringLiteral("FAQ_UID"); }
    void Show_Rec() override;
    bool deleteRecord(const QString& key) override;
    QString deleteQuestion(const QString& entryText) const override;

private:
    void setBox(int i, const QString& text); // programmatic write, fires the change

    std::array<QString, kBoxes> m_p1;
    std::array<QString, 2> m_chTxt;
    int m_chCbo = -1;
};

} // namespace records::areas
