/*
 * Holds the state behind the mineral dialog: ten rows, each a code box at an even index and its
 * name box after it, loaded from "、"-separated code and name lists, and the flags the form
 * mirrors. Typing a text that is not a number searches mineral names for suggestions; list and
 * tree picks fill a row directly. OK checks for repeated codes within the rows and against the
 * other mineral list, writes rows and entries past the tenth into the result, and reloads;
 * okEnabled marks unsaved edits for Form_Unload.
 */
#include "records/frame/FrmKZLogic.h"

#include "common/Dict.h"
#include "common/Runtime.h"
#include "platform/ui/MessageBox.h"

namespace records::frame {

using platform::ui::Icon;

namespace {

const QString kSep = QStringLiteral("、");

// Entries of a "、" list; a separator at the very end adds no entry.
QStringList splitList(const QString& list) {
    // Blank gives no entries; "a、b、" gives two, "a、、b" three with an empty one.
    if (list.trimmed().isEmpty())
        return {};
    QStringList parts = list.split(kSep);
    if (!parts.isEmpty() && parts.back().isEmpty())
        parts.removeLast();
    return parts;
}

} // namespace

FrmKZLogic::FrmKZLogic(MineralInput input) : m_input(std::move(input)) {
    m_result.codes = m_input.codes;
    m_result.names = m_input.names;
    minerals.reserve(common::Mineral_Dict.size());
    for (const auto& m : common::Mineral_Dict)
        minerals.push_back({m.Class_Code, m.Mine_Code, m.Mine_Name});
    classes.reserve(common::Mineral_Class_Dict.size());
    for (const auto& c : common::Mineral_Class_Dict)
        classes.push_back({c.Class_Code, c.Class_Name});
}

QString FrmKZLogic::displayText(int code, const QString& name) {
    return QString::number(code) + QLatin1Char(' ') + name;
}

bool FrmKZLogic::filledCode(const QString& code) {
    return !code.trimmed().isEmpty();
}

void FrmKZLogic::setBox(int i, const QString& text) {
    if (i < 0 || i >= 2 * kRows || box(i) == text)
        return;
    setBoxQuiet(i, text);
    Kn4Data_Change(i);
    changed();
}

void FrmKZLogic::Form_Load() {
    caption = m_input.mainList ? QStringLiteral("主要矿种输入") : QStringLiteral("共伴生矿种输入");
    dropVisible = listVisible = treeVisible = false;
    activeCodeBox = -1;
    Is_Picking = false;
    Load_Rows();
}

void FrmKZLogic::Load_Rows() {
    Is_Loading = true;
    // All boxes are cleared first, so rows past the loaded lists lose their old text.
    m_boxes = {};
    m_extraCodes.clear();
    m_extraNames.clear();
    Trans_code();
    Trans_name();
    Is_Loading = false;
    // Loading is not an edit: without changes Exit asks nothing.
    okEnabled = false;
    changed();
}

void FrmKZLogic::Trans_code() {
    const QStringList parts = splitList(m_result.codes);
    for (int k = 0; k < parts.size(); ++k) {
        if (k < kRows)
            setBoxQuiet(2 * k, parts[k]);
        else
            m_extraCodes << parts[k];
    }
}

void FrmKZLogic::Trans_name() {
    const QStringList parts = splitList(m_result.names);
    for (int k = 0; k < parts.size(); ++k) {
        if (k < kRows)
            setBoxQuiet(2 * k + 1, parts[k]);
        else
            m_extraNames << parts[k];
    }
}

void FrmKZLogic::Kn4Data_Change(int index) {
    if (Is_Loading || Is_Picking)
        return;
    const QString t = box(index);
    // A nonblank text that Val reads as 0 is searched for in mineral names, each match listed as
    // "code name"; a text read as a number hides the list.
    if (!t.trimmed().isEmpty() && common::Val(t) == 0) {
        listItems.clear();
        for (const auto& m : minerals)
            if (m.name.contains(t))
                listItems << displayText(m.code, m.name);
        if (!listItems.isEmpty()) {
            listTag = index;
            listVisible = true;
        }
    } else {
        listVisible = false;
    }
    okEnabled = true;
}

void FrmKZLogic::Kn4Data_GotFocus(int index) {
    if (index < 0 || index >= 2 * kRows)
        return;
    // The row's code box: 7 and 6 both give 6.
    const int codeBox = index - index % 2;
    // The drop button comes for the first row, a filled box, or a box whose counterpart in the row
    // above is filled, so rows open one after another.
    if (index < 2 || !box(index).isEmpty() || !box(index - 2).isEmpty()) {
        dropVisible = true;
        activeCodeBox = codeBox;
    }
    deleteEnabled = !box(index).isEmpty();
    treeVisible = false;
    changed();
}

void FrmKZLogic::List1_Click(int item) {
    if (item < 0 || item >= listItems.size() || listTag < 0)
        return;
    Is_Picking = true;
    const int codeBox = listTag - listTag % 2;
    // A suggestion "12345 X" gives code "12345" and name "X": five characters, then the text after
    // the space.
    setBoxQuiet(codeBox, listItems[item].left(5));
    setBoxQuiet(codeBox + 1, listItems[item].mid(6));
    okEnabled = true;
    deleteEnabled = true;
    listVisible = false;
    Is_Picking = false;
    changed();
}

void FrmKZLogic::Command2_Click() {
    treeVisible = true;
    listVisible = false;
    changed();
}

std::vector<FrmKZLogic::TreeNode> FrmKZLogic::Init_TreeView2() const {
    std::vector<TreeNode> nodes;
    for (const auto& c : classes) {
        // The class node's index, which its minerals name as parent.
        const int parent = static_cast<int>(nodes.size());
        nodes.push_back({c.name, -1});
        bool seen = false;
        for (const auto& m : minerals) {
            if (m.classCode == c.code) {
                nodes.push_back({displayText(m.code, m.name), parent});
                seen = true;
            } else if (seen) {
                break;
            }
        }
    }
    return nodes;
}

void FrmKZLogic::TreeView2_NodeClick(const QString& text, bool isMineral) {
    if (!isMineral || activeCodeBox < 0)
        return;
    const QString code = text.left(5);
    Is_Picking = true;
    // A box already holding the code keeps its row unchanged and does not set okEnabled.
    if (!box(activeCodeBox).contains(code)) {
        setBoxQuiet(activeCodeBox, code);
        setBoxQuiet(activeCodeBox + 1, text.mid(6));
        okEnabled = true;
    }
    Is_Picking = false;
    changed();
}

void FrmKZLogic::Form_Click() {
    dropVisible = listVisible = treeVisible = false;
    changed();
}

void FrmKZLogic::Command1_Click(int index) {
    switch (index) {
    case 0:
        if (!Check_Rows())
            return;
        Apply_Rows();
        // Reloading redistributes the saved lists, so empty rows drop out, and clears okEnabled.
        Load_Rows();
        break;
    case 1:
        Clear_Row();
        break;
    case 2:
        if (Form_Unload() && onClose)
            onClose();
        break;
    default:
        break;
    }
}

bool FrmKZLogic::Check_Rows() {
    auto refuse = [](const QString& text) {
        platform::ui::msgBox(text, Icon::Warning, QStringLiteral("提示"));
        return false;
    };
    // Each pair of rows a<b is compared on trimmed codes; messages count rows from 1.
    for (int a = 1; a <= kRows - 1; ++a) {
        for (int b = a + 1; b <= kRows; ++b) {
            const QString ca = box(2 * (a - 1)), cb = box(2 * (b - 1));
            if (filledCode(ca) && filledCode(cb) && ca.trimmed() == cb.trimmed())
                return refuse(QStringLiteral("第") + QString::number(a) +
                              QStringLiteral("组数据和第") + QString::number(b) +
                              QStringLiteral("组数据矿种不应相同！"));
        }
    }
    const bool main = m_input.mainList;
    const QString& other = m_input.otherCodes;
    for (int r = 1; r <= kRows; ++r) {
        const QString c = box(2 * (r - 1));
        // otherCodes is searched as one string, so a code matches when it appears anywhere in it.
        if (!filledCode(c) || !other.contains(c.trimmed()))
            continue;
        return refuse(QStringLiteral("第") + QString::number(r) +
                      (main ? QStringLiteral("组主要矿种数据和共伴生矿种数据矿种不应相同！")
                            : QStringLiteral("组共伴生矿种数据和主要矿种数据矿种不应相同！")));
    }
    return true;
}

void FrmKZLogic::Apply_Rows() {
    QStringList codes, names;
    for (int r = 0; r < kRows; ++r) {
        if (!filledCode(box(2 * r)))
            continue;
        codes << box(2 * r);
        // The zoning stores the codes of the names, so a code typed without
        // its name would be lost: a known code brings its dictionary name.
        QString name = box(2 * r + 1);
        if (name.trimmed().isEmpty()) {
            const int code = static_cast<int>(common::Val(box(2 * r)));
            // Only a dictionary code whose number text equals the trimmed box counts, so a code
            // with a leading zero finds no name.
            for (const auto& m : minerals)
                if (m.code == code && QString::number(m.code) == box(2 * r).trimmed()) {
                    name = m.name;
                    break;
                }
        }
        names << name;
    }
    // Entries past the tenth, never shown, follow the rows; a missing name becomes an empty entry
    // so both lists stay aligned.
    codes << m_extraCodes;
    for (int i = 0; i < m_extraCodes.size(); ++i)
        names << (i < m_extraNames.size() ? m_extraNames[i] : QString());
    okEnabled = false;
    deleteEnabled = true;
    const QString codeList = codes.join(kSep);
    // An unchanged code list leaves the result, names included, as it was and changed unset.
    if (codeList == m_result.codes)
        return;
    m_result.codes = codeList;
    m_result.names = names.join(kSep);
    m_result.changed = true;
}

void FrmKZLogic::Clear_Row() {
    if (activeCodeBox < 0)
        return;
    // setBox runs the change handling as typing would, which hides the suggestion list for the
    // empty code.
    setBox(activeCodeBox, QString());
    setBox(activeCodeBox + 1, QString());
    okEnabled = true;
    deleteEnabled = false;
    changed();
}

bool FrmKZLogic::Form_Unload() {
    // Nothing unsaved: close without asking; otherwise only the user's OK closes.
    if (!okEnabled)
        return true;
    return platform::ui::msgBox(QStringLiteral("矿石质量信息已经修改，将不保存，确定要退出吗？"),
                                Icon::Information, QStringLiteral("提示"),
                                platform::ui::Buttons::OkCancel) == platform::ui::Answer::Ok;
}

} // namespace records::frame
