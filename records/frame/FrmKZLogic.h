// The mineral-species dialog's logic: up to ten rows of code and name taken
// from one mineral list of a record window, edited by typing, by the
// suggestion list or by the mineral tree, checked and handed back on OK.
// The list comes in as MineralInput and goes back as MineralResult.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace records::frame {

// What the dialog edits.
struct MineralInput {
    QString codes;        // codes of the list, joined with "、"
    QString names;        // its names, entry for entry
    bool mainList = true; // main minerals, else associated minerals
    QString otherCodes;   // the record's other list: a mineral may not be in both
};

// What OK handed back; changed is false while no OK altered the list.
struct MineralResult {
    bool changed = false;
    QString codes;
    QString names;
};

// One entry of the mineral dictionaries as the dialog reads them.
struct MineralEntry {
    int classCode = 0;
    int code = 0;
    QString name;
};
struct MineralClassEntry {
    int code = 0;
    QString name;
};

class FrmKZLogic {
public:
    static constexpr int kRows = 10;

    explicit FrmKZLogic(MineralInput input);

    const MineralResult& result() const { return m_result; }

    // Dictionaries (Mineral_Dict, Mineral_Class_Dict); filled from the
    // program's dictionaries unless a test sets them.
    std::vector<MineralEntry> minerals;
    std::vector<MineralClassEntry> classes;

    QString caption;
    bool Is_Loading = false;
    bool Is_Picking = false;
    bool okEnabled = false;     // Command1(0): the modified flag
    bool deleteEnabled = false; // Command1(1)
    int activeCodeBox = -1;     // Command2.Tag
    bool dropVisible = false;   // Command2
    int listTag = -1;           // List1.Tag
    QStringList listItems;      // List1
    bool listVisible = false;
    bool treeVisible = false;

    const QString& box(int i) const { return m_boxes[static_cast<size_t>(i)]; }
    // A change of a box's text (typed): raises Kn4Data_Change.
    void setBox(int i, const QString& text);

    void Form_Load();
    void Load_Rows();
    void Trans_code();
    void Trans_name();
    void Kn4Data_Change(int index);
    void Kn4Data_GotFocus(int index);
    void List1_Click(int item);
    void Command2_Click();
    // The tree's nodes: class nodes (parent -1) and mineral nodes (parent
    // = index of their class node), in display order.
    struct TreeNode {
        QString text;
        int parent = -1;
    };
    std::vector<TreeNode> Init_TreeView2() const;
    void TreeView2_NodeClick(const QString& text, bool isMineral);
    void Form_Click();
    // OK (0), Delete (1), Exit (2). Exit returns through Form_Unload.
    void Command1_Click(int index);
    bool Check_Rows();
    void Apply_Rows();
    void Clear_Row();
    // True when the dialog may close (asks when edits are not applied).
    bool Form_Unload();

    std::function<void()> onChanged;
    std::function<void()> onClose;

    static QString displayText(int code, const QString& name);

private:
    void changed() const {
        if (onChanged)
            onChanged();
    }
    void setBoxQuiet(int i, const QString& text) { m_boxes[static_cast<size_t>(i)] = text; }
    static bool filledCode(const QString& code);

    MineralInput m_input;
    MineralResult m_result;
    std::array<QString, 2 * kRows> m_boxes;
    // Entries beyond the tenth have no row; they are kept and handed back.
    QStringList m_extraCodes;
    QStringList m_extraNames;
};

} // namespace records::frame
