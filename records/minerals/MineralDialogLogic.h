// The mineral dialog of a right: ten screen rows of mineral code, name, type
// and two reserve quantities with their units (as far as its table has them), loaded from the
// right's mineral rows, checked, rewritten as one transaction and handed back to the record window
// as a typed result. The four dialogs (existing and planned mining and exploration rights) share
// this logic; each states its table, texts, hand-back and any extra check by overriding the few
// members below. Plain logic without widgets: the form mirrors the state (onChanged).
#pragma once

#include "common/Dict.h"
#include "records/minerals/MineralRows.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace records::minerals {

// Who the dialog edits: handed in by the record window instead of globals.
struct MineralDialogInput {
    QString itemUid; // the right (its main row must exist)
    QString faqUid;  // its zoning; new rows take it
    int seq = 0;     // the right's QT_SEQUENCE; new rows take it
};

// What the record window receives after a save: the names and the code
// text, or nothing when the dialog was left without saving.
struct MineralHandBack {
    bool saved = false;
    QString names; // names joined with "、"
    QString codes; // first code, or all codes joined with "、"
};

struct MineralDialogTexts {
    QString caption;
    QString banner;
    QString prompt;
    QString reserveHeader; // over both quantity groups; "" when none
    QString codeHeader;
};

class MineralDialogLogic {
public:
    static constexpr int kRows = 10;
    enum Col { Code, Name, Type, Metal, MetalUnit, Ore, OreUnit, kCols };
    static const QStringList& mineralTypes(); // 主要矿产, 共生矿产, 伴生矿产

    explicit MineralDialogLogic(platform::db::Connection& conn, MineralDialogInput in);
    virtual ~MineralDialogLogic() = default;
    MineralDialogLogic(const MineralDialogLogic&) = delete;
    MineralDialogLogic& operator=(const MineralDialogLogic&) = delete;

    virtual const MineralTable& table() const = 0;
    virtual MineralDialogTexts texts() const = 0;

    // Dictionaries; taken from the program's unless a test sets them.
    std::vector<common::Mineral_Rec> minerals;
    std::vector<common::Mineral_Class_Rec> classes;
    std::function<QStringList(const QString&)> metalUnitsOf;
    std::function<QStringList(const QString&)> oreUnitsOf;

    // ---- rows ----
    const QString& text(int row, Col c) const;
    const MineralRow& row(int r) const { return m_rows[static_cast<size_t>(r)]; }
    // A typed change of a box (runs the box's edit handling).
    void setText(int row, Col c, const QString& text);
    bool quantityEnabled(int row, Col quantity) const;

    // ---- state the form mirrors ----
    bool saveEnabled = false;  // Command1(0): pending changes
    bool clearEnabled = false; // Command1(1)
    bool readFailed = false;   // stored rows unreadable: nothing may be written
    int activeRow = -1;        // Command2's tag
    int command3Tag = -1, command4Tag = -1, command5Tag = -1;
    bool buttonsShown = false;        // the four popup buttons
    bool metalButtonShown = true;     // Command3 (unit rule)
    bool oreButtonShown = true;       // Command5 (unit rule)
    std::array<QStringList, 4> lists; // List1(0..3): names, metal units, types, ore units
    std::array<bool, 4> listShown{};
    int nameListRow = -1; // List1(0)'s tag
    bool treeShown = false;

    // ---- dialog life ----
    void Form_Load();
    // False (after a message) when the stored rows cannot be read.
    bool Load_MineRows();
    bool Check_MineRows();
    bool Save_MineRows();
    void Clear_MineRow();
    // 0 save, 1 clear, 2 exit (through Form_Unload and onClose).
    void Command1_Click(int index);
    // True when the dialog may close; asks first about unsaved rows.
    bool Form_Unload();
    const MineralHandBack& handBack() const { return m_handBack; }

    // The record window's pre-fill of row 1, run after loading when row 1's
    // name is empty; empty texts leave their box alone.
    void prefillFirstRow(const QString& code, const QString& name, const QString& type = {},
                         const QString& metalUnit = {});

    // ---- row editing ----
    // A box of the row got the focus; c is its column.
    void rowFocus(int row, Col c = Code);
    void List1_Click(int list, int item);
    void hideList(int list);
    void Command2_Click(); // the mineral tree
    void Command3_Click(); // metal units
    void Command4_Click(); // mineral types
    void Command5_Click(); // ore units
    struct TreeNode {
        QString text;
        int parent = -1; // index of the class node; -1 for a class
    };
    std::vector<TreeNode> Init_TreeView2() const;
    void TreeView2_NodeClick(int node);
    void Form_Click();

    std::function<void()> onChanged;
    std::function<void()> onClose;

protected:
    // How a focused box of a column moves the popups; the dialogs differ.
    struct FocusRule {
        bool hidesListsAtGuard = false; // lists hidden even when the guard stops
        bool hidesLists = true;         // lists hidden past the guard
        bool setsClear = true;          // "删 除" follows the row's code
    };
    virtual FocusRule focusRule(Col) const { return {}; }
    // Runs after the blocking rules passed; may warn, never blocks.
    virtual void adviseAfterCheck() {}
    // Where the dialogs of the family differ in their row check. A refused
    // quantity whose box is locked (its mineral has no such unit) is always
    // emptied: it could neither be stored nor be corrected.
    virtual bool checksCompleteness() const { return true; }
    virtual bool emptiesRefusedQuantity() const { return true; }
    virtual QString duplicateText(int n, int m) const;
    // The code text handed back from the codes of the written rows (at
    // least one): here all of them joined with "、".
    virtual QString handBackCodes(const QStringList& codes) const;

    platform::db::Connection& m_conn;
    MineralDialogInput m_in;

private:
    void changed() const {
        if (onChanged)
            onChanged();
    }
    QString& box(int row, Col c);
    QString nameOf(const QString& code) const;
    void codeChanged(int row);
    void nameSearch(int row);
    void refreshUnits(bool metal);
    void fillMineral(int row, const QString& code, const QString& name);

    std::array<MineralRow, kRows> m_rows;
    std::array<std::array<bool, 2>, kRows> m_qtyEnabled{};
    std::vector<MineralRow> m_beyond; // stored rows past the tenth, kept as they are
    std::vector<TreeNode> m_tree;
    bool m_loading = false; // Load_Flag
    bool m_picking = false; // Pick_Flag
    MineralHandBack m_handBack;
};

// Minerals of an existing mining right: hands back the main mineral's code.
class FrmKszlCK1Logic : public MineralDialogLogic {
public:
    using MineralDialogLogic::MineralDialogLogic;
    const MineralTable& table() const override;
    MineralDialogTexts texts() const override;

protected:
    QString handBackCodes(const QStringList& codes) const override;
};

// Minerals of a planned mining right: hands back every code, and warns about
// controlled minerals in a right newly set ("1、空白区新设", "2、探矿权转采矿权").
class FrmKszlCK2Logic : public MineralDialogLogic {
public:
    FrmKszlCK2Logic(platform::db::Connection& conn, MineralDialogInput in, QString settingTypeText);
    const MineralTable& table() const override;
    MineralDialogTexts texts() const override;

protected:
    void adviseAfterCheck() override;

private:
    QString m_settingType;
};

// Minerals of an existing exploration right: no type; a quantity refused for
// its missing unit stays in its box for the user to give the unit.
class FrmKszlLogic : public MineralDialogLogic {
public:
    using MineralDialogLogic::MineralDialogLogic;
    const MineralTable& table() const override;
    MineralDialogTexts texts() const override;

protected:
    FocusRule focusRule(Col c) const override;
    bool emptiesRefusedQuantity() const override { return false; }
    QString duplicateText(int n, int m) const override;
};

// Minerals of a planned exploration right: codes only, checked for doubles.
class FrmKszl2Logic : public MineralDialogLogic {
public:
    using MineralDialogLogic::MineralDialogLogic;
    const MineralTable& table() const override;
    MineralDialogTexts texts() const override;

protected:
    FocusRule focusRule(Col c) const override;
    bool checksCompleteness() const override { return false; }
    QString duplicateText(int n, int m) const override;
};

// True when the code is one of the controlled codes (an exact match, never
// part of a longer code); a text of several codes joined with "、" counts
// when any of them is controlled.
bool isControlledMineral(const QString& codes, const QString& controlList);

} // namespace records::minerals
