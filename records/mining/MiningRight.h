// The data side of the two mining-right windows: the boxes of the basic page
// (p1DATA, ChTXT, the choice list ChCBO(0)), the boundary, and the window's
// own Check01, Clear_Text, Show_Record, Put_Rec and SAVE_Data. The record
// cycle (list, question, toolbar) drives these; the form mirrors the boxes.
// No widgets here.
#pragma once

#include "common/RightWriter.h"
#include "records/frame/FormFields.h"
#include "records/minerals/MineralDialogLogic.h"
#include "records/mining/MiningCoords.h"
#include "records/rights/RightStore.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace records::mining {

class MiningRight {
public:
    virtual ~MiningRight() = default;
    MiningRight(const MiningRight&) = delete;
    MiningRight& operator=(const MiningRight&) = delete;

    const rights::RightTable& table() const { return m_table; }

    // ---- boxes ----
    const QString& p1DATA(int i) const { return m_p1[static_cast<size_t>(i)]; }
    int p1Count() const { return static_cast<int>(m_p1.size()); }
    // A typed change of a box (p1DATA_Change): marks the right edited.
    void setP1DATA(int i, const QString& text);
    const QString& ChTXT(int i) const { return m_ch[static_cast<size_t>(i)]; }
    int chCount() const { return static_cast<int>(m_ch.size()); }
    virtual void setChTXT(int i, const QString& text);
    // ChCBO(0): its entries and the chosen one (-1: none).
    const QStringList& ChCBOItems() const { return m_cboItems; }
    int ChCBOIndex() const { return m_cboIndex; }
    QString ChCBOText() const;
    // A choice in ChCBO(0). It counts as an edit, so that leaving the right
    // asks about it instead of dropping it.
    void chooseChCBO(int index);
    // The boxes: column, caption, kind, length and look.
    virtual frame::FormFields fields() const = 0;
    // Maximum characters of a box (0: no limit of ours).
    int maxLength(int box) const;

    MiningCoords& coords() { return m_coords; }
    // QT_SEQUENCE of the right shown (0 for a new one): what the mineral
    // rows this window adds take, whatever another window shows.
    int shownSequence() const { return m_seq; }

    // Box that the last failed check named (the form focuses it).
    int focusBox = -1;

    // ---- procedures of the window ----
    virtual bool Check01() = 0;
    virtual void Clear_Text();
    // Fills the boxes from the right's main row; Cur_Range follows.
    void Show_Record(platform::db::Recordset& rs);
    // Writes the boxes into the row; the boundary goes with the write.
    // False, after its message, when the row refused a value.
    bool Put_Rec(platform::db::Recordset& rs);
    // Adds (empty key: key receives the new right's, shownSequence() its
    // number) or rewrites the right. False when nothing was stored.
    virtual bool SAVE_Data(QString& key) = 0;
    // Writes the screen into the right's main row (the boundary goes with
    // the write). False (after its message) on a refused value.
    bool fillRow(platform::db::Recordset& rs, bool adding);
    // How a save reaches the one right writer. The record window hands in
    // its store, which keeps the list in step; without it the right is
    // stored on its own (rights::storeRight).
    std::function<std::optional<common::StoredRight>(QString& key, const common::RightRows& rows)>
        storeHook;
    // The mineral boxes after a right was shown (list click).
    virtual void fillMineralBoxes(const QString& key) = 0;
    // The mineral dialog's result.
    virtual void takeMinerals(const minerals::MineralHandBack& back) = 0;

    // A box change that marks the right edited (Rec_Changed, SAVE active).
    std::function<void()> onEdited;
    // The stored boundary of the right shown could not be read.
    std::function<void()> onUnreadableBoundary;

protected:
    MiningRight(const rights::RightTable& table, int boxes, int chBoxes);
    virtual void boxChanged(int i);
    virtual void showFields(platform::db::Recordset& rs) = 0;
    // Throws DbError for a refused value.
    virtual void putFields(platform::db::Recordset& rs) = 0;
    // The text and date boxes of fields() out of and into the row.
    void showTableFields(platform::db::Recordset& rs);
    void putTableFields(platform::db::Recordset& rs) const;
    void setBoxQuiet(int i, const QString& text) { m_p1[static_cast<size_t>(i)] = text; }
    void setChQuiet(int i, const QString& text) { m_ch[static_cast<size_t>(i)] = text; }
    void edited() {
        if (onEdited)
            onEdited();
    }
    // The main mineral column as this window writes it on a save.
    virtual void putMainMineral(platform::db::Recordset& rs, bool adding) = 0;
    bool store(QString& key);
    bool refuse(int box, const QString& text, const QString& title, bool critical);

    const rights::RightTable& m_table;
    std::vector<QString> m_p1;
    std::vector<QString> m_ch;
    QStringList m_cboItems;
    int m_cboIndex = -1;
    MiningCoords m_coords;
    bool m_showing = false;
    int m_seq = 0;
};

// Existing mining rights (DB_SETTED_MINING).
class SettedMiningRight : public MiningRight {
public:
    enum Box {
        MineName = 0,
        Area = 1,
        EastFrom = 2,
        EastTo = 3,
        NorthFrom = 4,
        NorthTo = 5,
        Licence = 6,
        ZoningName = 7,
        ValidFrom = 8,
        ValidTo = 9,
        Holder = 10,
        GovCode = 11,
        GovName = 12,
        MapNo = 13,
        Remarks = 14,
        DesignScope = 15,
        FactScope = 16,
        ServiceYear = 17,
        kBoxes = 18
    };
    SettedMiningRight();

    frame::FormFields fields() const override;
    bool Check01() override;
    bool SAVE_Data(QString& key) override;
    void fillMineralBoxes(const QString& key) override;
    void takeMinerals(const minerals::MineralHandBack& back) override;
    void setChTXT(int i, const QString& text) override;
    void putMainMineral(platform::db::Recordset& rs, bool adding) override;

    // Double click on the authority code: the code from the licence number.
    void p1DATA_DblClick(int i);
    // Label1(12) beside the actual capacity.
    QString unitCaption() const {
        return m_cboIndex >= 0 ? ChCBOText() : QStringLiteral("万吨/年");
    }

    // Authority code of a licence number: its first six characters for 13,
    // characters 2 to 7 for 23, "" otherwise.
    static QString licenceAuthority(const QString& licence);
    // Scale units of a mineral code; tests may replace it.
    std::function<QStringList(const QString&)> scaleUnitsOf;
    // Full name of an authority code; tests may replace it.
    std::function<QString(const QString&)> authorityName;

protected:
    void boxChanged(int i) override;
    void showFields(platform::db::Recordset& rs) override;
    void putFields(platform::db::Recordset& rs) override;
};

// Planned mining rights (DB_PLAN_MINING).
class PlanMiningRight : public MiningRight {
public:
    enum Box {
        MineName = 0,
        Area = 1,
        EastFrom = 2,
        EastTo = 3,
        NorthFrom = 4,
        NorthTo = 5,
        ControlMine = 6,
        ZoningName = 7,
        MapNo = 8,
        Remarks = 9,
        kBoxes = 10
    };
    static const QStringList& settingTypes();
    static const QStringList& controlledMinerals(); // 钨矿, 锑矿, 稀土矿
    PlanMiningRight();

    frame::FormFields fields() const override;
    bool Check01() override;
    bool SAVE_Data(QString& key) override;
    void fillMineralBoxes(const QString& key) override;
    void takeMinerals(const minerals::MineralHandBack& back) override;
    void putMainMineral(platform::db::Recordset& rs, bool adding) override;

    // The check list of controlled minerals: ticks as p1DATA(6) shows them,
    // and a tick rewrites p1DATA(6) in list order.
    std::vector<bool> controlTicks() const;
    void tickControl(int item, bool on);
    // A code text (several joined with "、") that names a controlled mineral.
    static bool isControlledMineral(const QString& codes);

protected:
    void showFields(platform::db::Recordset& rs) override;
    void putFields(platform::db::Recordset& rs) override;
};

} // namespace records::mining
