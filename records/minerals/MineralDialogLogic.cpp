/*
 * Holds the mineral dialog's state without any widgets. That state is ten MineralRow entries plus
 * any stored rows beyond ten, the popup list contents and shown flags, the active row and tags,
 * and the enable flags the dialog reads in refresh(). Form_Load reads stored rows. User edits
 * arrive through setText, which sends code changes to the unit lookup and name changes to a
 * search. Save runs Check_MineRows, Save_MineRows and a reload. The m_loading and m_picking flags
 * suppress those side effects while rows are filled by code. Subclasses choose the table, texts,
 * focus rules, duplicate message and what is handed back.
 */
#include "records/minerals/MineralDialogLogic.h"

#include "common/AppState.h"
#include "common/Runtime.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>

namespace records::minerals {

using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

namespace {

QString num(int n) {
    return QString::number(n);
}

QString appTitle() {
    const QString name = QCoreApplication::applicationName();
    // An empty application name falls back to a fixed title.
    return name.isEmpty() ? QStringLiteral("Zenvora") : name;
}

} // namespace

const QStringList& MineralDialogLogic::mineralTypes() {
    // The order matters, because Command4_Click offers a row only the types from the row above's
    // type onward.
    static const QStringList t{QStringLiteral("主要矿产"), QStringLiteral("共生矿产"),
                               QStringLiteral("伴生矿产")};
    return t;
}

bool isControlledMineral(const QString& codes, const QString& controlList) {
    // The control list is comma-separated and the codes are separated by "、", each trimmed. Codes
    // "A、B" against the list "B,C" give true; empty pieces never match.
    const QStringList listed = controlList.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& c : codes.split(QStringLiteral("、"), Qt::SkipEmptyParts)) {
        const QString code = common::Trim(c);
        if (!code.isEmpty() && listed.contains(code))
            return true;
    }
    return false;
}

MineralDialogLogic::MineralDialogLogic(platform::db::Connection& conn, MineralDialogInput in)
    : minerals(common::Mineral_Dict), classes(common::Mineral_Class_Dict),
      metalUnitsOf(&common::metalUnits), oreUnitsOf(&common::oreUnits), m_conn(conn),
      m_in(std::move(in)) {
    // Every quantity box starts enabled until refreshUnits finds a row's code has no units.
    for (auto& q : m_qtyEnabled)
        q = {true, true};
}

QString& MineralDialogLogic::box(int r, Col c) {
    MineralRow& row = m_rows[static_cast<size_t>(r)];
    // Any value that is not an earlier case maps to oreUnit. r is not checked here, so callers
    // keep it in 0..kRows-1.
    switch (c) {
    case Code:
        return row.code;
    case Name:
        return row.name;
    case Type:
        return row.type;
    case Metal:
        return row.metal;
    case MetalUnit:
        return row.metalUnit;
    case Ore:
        return row.ore;
    default:
        return row.oreUnit;
    }
}

const QString& MineralDialogLogic::text(int r, Col c) const {
    // The const_cast only reuses box()'s switch; the reference returned points into m_rows.
    return const_cast<MineralDialogLogic*>(this)->box(r, c);
}

bool MineralDialogLogic::quantityEnabled(int r, Col quantity) const {
    return m_qtyEnabled[static_cast<size_t>(r)][quantity == Metal ? 0 : 1];
}

QString MineralDialogLogic::nameOf(const QString& code) const {
    // An empty code gives an empty name without searching. Otherwise each dictionary code is
    // compared in its decimal string form.
    if (code.isEmpty())
        return {};
    for (const auto& m : minerals)
        if (QString::number(m.Mine_Code) == code)
            return m.Mine_Name;
    return {};
}

void MineralDialogLogic::Form_Load() {
    m_picking = false;
    Load_MineRows();
    // Row 0 has no row above it, so rowFocus(0) always makes it active and shows the buttons.
    rowFocus(0);
}

bool MineralDialogLogic::Load_MineRows() {
    // Both flags stay set while the rows are rebuilt from storage, so setText would only store
    // text and notify.
    m_loading = m_picking = true;
    for (auto& r : m_rows)
        r = MineralRow{};
    // Stored rows past the tenth are kept in m_beyond, and Save_MineRows writes them back
    // unchanged.
    m_beyond.clear();
    std::vector<MineralRow> stored;
    readFailed = false;
    try {
        stored = readMineralRows(m_conn, table(), m_in.itemUid, m_in.faqUid);
    } catch (const platform::db::DbError& e) {
        // Rows that could not be read must never be replaced by empty ones.
        readFailed = true;
        platform::ui::msgBox(QStringLiteral("矿种数据读取失败，不能修改：") + e.description(),
                             Icon::Critical, QStringLiteral("错误"));
    }
    for (size_t i = 0; i < stored.size(); ++i) {
        if (i < kRows) {
            m_rows[i] = stored[i];
            // Names are not taken from storage; they are looked up from the code in the mineral
            // dictionary.
            m_rows[i].name = nameOf(stored[i].code);
        } else {
            m_beyond.push_back(stored[i]);
        }
    }
    m_loading = m_picking = false;
    saveEnabled = false;
    // Clear starts enabled only when at least two rows were stored; one stored row leaves it off.
    clearEnabled = stored.size() >= 2;
    changed();
    // After a failed read this returns false, and readFailed stays set so that Save_MineRows
    // refuses.
    return !readFailed;
}

bool MineralDialogLogic::Check_MineRows() {
    // Each check shows one warning and stops at the first failure, in this order: completeness,
    // units, numbers, duplicates. Only a pass reaches adviseAfterCheck.
    auto refuse = [](const QString& text) {
        platform::ui::msgBox(text, Icon::Warning, QStringLiteral("提示"));
        return false;
    };
    // checksCompleteness() is tested on every pass, so a logic that returns false skips this check
    // entirely.
    for (int i = 0; checksCompleteness() && i < kRows; ++i) {
        const MineralRow& r = m_rows[static_cast<size_t>(i)];
        const bool needsType = table().hasType;
        // A used row needs a code, and also a type when the table has a type column.
        if (r.used() && (r.code.isEmpty() || (needsType && r.type.isEmpty())))
            return refuse(QStringLiteral("请将第") + num(i + 1) +
                          QStringLiteral("组数据填写完整！"));
    }
    if (table().hasReserves) {
        for (int i = 0; i < kRows; ++i) {
            MineralRow& r = m_rows[static_cast<size_t>(i)];
            if (!r.metal.isEmpty() && r.metalUnit.isEmpty()) {
                // A quantity without a unit is cleared when the logic says so or when its box is
                // disabled. The save is refused either way. The clearing counts as an unsaved
                // change, so the user must save again.
                if (emptiesRefusedQuantity() || !quantityEnabled(i, Metal)) {
                    r.metal.clear();
                    saveEnabled = true;
                }
                changed();
                return refuse(QStringLiteral("第") + num(i + 1) +
                              QStringLiteral("组数据金属量不必填写！"));
            }
            if (!r.ore.isEmpty() && r.oreUnit.isEmpty()) {
                if (emptiesRefusedQuantity() || !quantityEnabled(i, Ore)) {
                    r.ore.clear();
                    saveEnabled = true;
                }
                changed();
                return refuse(QStringLiteral("第") + num(i + 1) +
                              QStringLiteral("组数据矿石量不必填写！"));
            }
        }
    }
    if (table().hasReserves) {
        // A quantity that is no number would be stored as 0 without a word.
        for (int i = 0; i < kRows; ++i) {
            const MineralRow& r = m_rows[static_cast<size_t>(i)];
            const std::pair<const QString*, const char*> boxes[] = {{&r.metal, "金属量"},
                                                                    {&r.ore, "矿石量"}};
            for (const auto& [text, caption] : boxes)
                if (!common::Trim(*text).isEmpty() && !common::ToNumber(QStringView(*text)))
                    return refuse(QStringLiteral("第") + num(i + 1) + QStringLiteral("组数据") +
                                  QString::fromUtf8(caption) +
                                  QStringLiteral("非数值型数据！"));
        }
    }
    // All 45 pairs of the ten rows are compared, and empty codes never count. The first duplicate
    // is reported with 1-based numbers, for example rows 2 and 5.
    for (int n = 0; n < kRows - 1; ++n)
        for (int m = n + 1; m < kRows; ++m) {
            const QString& a = m_rows[static_cast<size_t>(n)].code;
            const QString& b = m_rows[static_cast<size_t>(m)].code;
            if (!a.isEmpty() && !b.isEmpty() && a == b)
                return refuse(duplicateText(n + 1, m + 1));
        }
    // adviseAfterCheck can only warn; the check still passes.
    adviseAfterCheck();
    return true;
}

QString MineralDialogLogic::duplicateText(int n, int m) const {
    return QStringLiteral("第") + num(n) + QStringLiteral("组数据和第") + num(m) +
           QStringLiteral("组数据开采主矿种不应相同！");
}

QString MineralDialogLogic::handBackCodes(const QStringList& codes) const {
    // By default all saved codes are handed back, joined with "、".
    return codes.join(QStringLiteral("、"));
}

bool MineralDialogLogic::Save_MineRows() {
    // Stored rows that could not be read must not be overwritten by the rows on screen.
    if (readFailed) {
        platform::ui::msgBox(QStringLiteral("矿种数据未能读出，不能保存！"), Icon::Critical,
                             QStringLiteral("错误"));
        return false;
    }
    std::vector<MineralRow> rows(m_rows.begin(), m_rows.end());
    // The ten shown rows are written first, then the rows beyond ten in their stored order.
    rows.insert(rows.end(), m_beyond.begin(), m_beyond.end());
    try {
        writeMineralRows(m_conn, table(), m_in.itemUid, m_in.faqUid, m_in.seq, rows);
    } catch (const platform::db::DbError& e) {
        // Nothing was written: the rows stay on the screen, still unsaved.
        platform::ui::msgBox(QStringLiteral("错误代码: ") + common::Str(e.number()) +
                                 QStringLiteral("\n\r") + e.description(),
                             Icon::None, appTitle());
        return false;
    }
    QStringList names, codes;
    for (const MineralRow& r : rows)
        if (r.written()) {
            names << r.name;
            codes << r.code;
        }
    m_handBack.saved = true;
    m_handBack.names = names.join(QStringLiteral("、"));
    // handBackCodes is called only with a non-empty list, which FrmKszlCK1Logic's front() needs.
    m_handBack.codes = codes.isEmpty() ? QString() : handBackCodes(codes);
    saveEnabled = false;
    clearEnabled = true;
    changed();
    return true;
}

void MineralDialogLogic::Clear_MineRow() {
    // Without an active row nothing is cleared. Clear then stays disabled until rowFocus sets it
    // again.
    if (activeRow < 0)
        return;
    m_rows[static_cast<size_t>(activeRow)] = MineralRow{};
    saveEnabled = true;
    clearEnabled = false;
    changed();
}

void MineralDialogLogic::Command1_Click(int index) {
    if (index == 0) {
        if (Check_MineRows() && Save_MineRows()) {
            // The rows are reloaded from storage after a save, and the hand-back is carried across
            // the reload.
            const MineralHandBack kept = m_handBack;
            Load_MineRows();
            m_handBack = kept;
            // Clear is enabled after a save regardless of the at-least-two rule in Load_MineRows.
            clearEnabled = true;
            changed();
        }
    } else if (index == 1) {
        Clear_MineRow();
    } else if (index == 2) {
        // Exit calls onClose only when Form_Unload agrees and a callback is set.
        if (Form_Unload() && onClose)
            onClose();
    }
}

bool MineralDialogLogic::Form_Unload() {
    // Without unsaved changes the dialog leaves without asking. Otherwise only an OK answer lets
    // it close.
    if (!saveEnabled)
        return true;
    return platform::ui::msgBox(QStringLiteral("矿石质量信息已经修改，将不保存，确定要退出吗？"),
                                Icon::Information, QStringLiteral("提示"),
                                Buttons::OkCancel) == Answer::Ok;
}

void MineralDialogLogic::prefillFirstRow(const QString& code, const QString& name,
                                         const QString& type, const QString& metalUnit) {
    // A prefill applies only while row 0 has no name, so a stored first row is never overwritten.
    if (!m_rows[0].name.isEmpty())
        return;
    m_picking = true; // the written name starts no search
    // The code is set first so that codeChanged fills the units from the lookup before a given
    // metal unit overrides it.
    setText(0, Code, code);
    setText(0, Name, name);
    m_picking = false;
    if (!type.isEmpty())
        setText(0, Type, type);
    if (!metalUnit.isEmpty())
        setText(0, MetalUnit, metalUnit);
}

void MineralDialogLogic::setText(int r, Col c, const QString& t) {
    // Out-of-range rows and unchanged text are ignored; unchanged text also sends no changed().
    if (r < 0 || r >= kRows)
        return;
    QString& b = box(r, c);
    if (b == t)
        return;
    b = t;
    // While loading, text is stored without unit lookups, searches or marking the rows unsaved.
    if (m_loading) {
        changed();
        return;
    }
    if (c == Code)
        codeChanged(r);
    else if (c == Name)
        nameSearch(r);
    else
        saveEnabled = true;
    changed();
}

void MineralDialogLogic::codeChanged(int r) {
    saveEnabled = true;
    // A new code makes its row the target of the metal and type popups; command5Tag is left as it
    // was.
    activeRow = command3Tag = command4Tag = r;
    // Units are looked up only for a non-empty code in a table with quantities.
    if (m_rows[static_cast<size_t>(r)].code.isEmpty() || !table().hasReserves)
        return;
    refreshUnits(true);
    refreshUnits(false);
}

void MineralDialogLogic::refreshUnits(bool metal) {
    if (activeRow < 0)
        return;
    const QString& code = m_rows[static_cast<size_t>(activeRow)].code;
    QStringList& items = lists[metal ? 1 : 3];
    items = (metal ? metalUnitsOf : oreUnitsOf)(code);
    bool& shown = metal ? metalButtonShown : oreButtonShown;
    QString& unit = box(activeRow, metal ? MetalUnit : OreUnit);
    bool& qty = m_qtyEnabled[static_cast<size_t>(activeRow)][metal ? 0 : 1];
    // With units such as ["t","kg"] the popup shows and the unit is kept. With just ["t"] the unit
    // becomes "t". With no units, or one empty unit, the popup hides, the quantity box is disabled
    // and the unit is cleared.
    if (items.size() > 1) {
        shown = qty = true;
    } else if (items.size() == 1 && !items.front().isEmpty()) {
        shown = qty = true;
        if (unit != items.front()) {
            unit = items.front();
            saveEnabled = true;
        }
    } else {
        shown = qty = false;
        if (!unit.isEmpty()) {
            unit.clear();
            saveEnabled = true;
        }
    }
}

void MineralDialogLogic::nameSearch(int r) {
    // Names written by code (picks, prefills, loads) start no search.
    if (m_picking)
        return;
    const QString t = m_rows[static_cast<size_t>(r)].name;
    // Blank text, or text that Val reads as a non-zero number such as "12", closes the list
    // instead of searching.
    if (common::Trim(t).isEmpty() || common::Val(t) != 0) {
        listShown[0] = false;
        return;
    }
    QStringList hits;
    for (const auto& m : minerals)
        if (m.Mine_Name.contains(t))
            hits << QString::number(m.Mine_Code) + QLatin1Char(' ') + m.Mine_Name;
    lists[0] = hits;
    // The list row is recorded and the list shown only when something matched.
    if (!hits.isEmpty()) {
        nameListRow = r;
        listShown[0] = true;
    }
}

void MineralDialogLogic::fillMineral(int r, const QString& code, const QString& name) {
    m_picking = true;
    // The name is written directly so that no search starts. The code goes through setText so that
    // codeChanged looks up the units.
    box(r, Name) = name;
    setText(r, Code, code);
    m_picking = false;
    saveEnabled = true;
}

void MineralDialogLogic::rowFocus(int r, Col c) {
    if (r < 0 || r >= kRows)
        return;
    const FocusRule rule = focusRule(c);
    // A row whose row above has no code does not become active. For example, focusing row 4 while
    // row 3 is empty leaves activeRow where it was.
    if (r > 0 && m_rows[static_cast<size_t>(r - 1)].code.isEmpty()) {
        // The popups stay with the last row that had a mineral above it.
        if (rule.hidesListsAtGuard) {
            listShown = {};
            changed();
        }
        return;
    }
    // All three popup tags follow the newly active row.
    activeRow = command3Tag = command4Tag = command5Tag = r;
    buttonsShown = true;
    if (rule.setsClear)
        clearEnabled = !m_rows[static_cast<size_t>(r)].code.isEmpty();
    if (rule.hidesLists)
        listShown = {};
    changed();
}

void MineralDialogLogic::hideList(int k) {
    if (k >= 0 && k < 4)
        listShown[static_cast<size_t>(k)] = false;
    changed();
}

void MineralDialogLogic::List1_Click(int k, int item) {
    // Out-of-range list or item indexes are ignored.
    if (k < 0 || k > 3 || item < 0 || item >= lists[static_cast<size_t>(k)].size())
        return;
    const QString chosen = lists[static_cast<size_t>(k)][item];
    if (k == 0) {
        const int r = nameListRow;
        if (r >= 0) {
            // The entry "code name" is split at fixed places. For example, "12345 X" gives code
            // 12345 and name X, filled into the row that searched.
            fillMineral(r, chosen.left(5), chosen.mid(6));
            clearEnabled = true;
        }
    } else if (activeRow >= 0) {
        const Col c = k == 1 ? MetalUnit : k == 2 ? Type : OreUnit;
        // Other picks go through setText on the active row, so the choice counts as an unsaved
        // change.
        setText(activeRow, c, chosen);
    }
    listShown[static_cast<size_t>(k)] = false;
    changed();
}

void MineralDialogLogic::Command2_Click() {
    m_tree = Init_TreeView2();
    treeShown = true;
    // Opening the tree closes the name search list.
    listShown[0] = false;
    changed();
}

std::vector<MineralDialogLogic::TreeNode> MineralDialogLogic::Init_TreeView2() const {
    // The nodes come out as a flat list: each class (parent -1) is followed by its minerals, which
    // point back to it. For example, classes with two and one minerals give 0 class, 1-2 minerals,
    // 3 class, 4 mineral with parent 3. Minerals of no listed class are left out.
    std::vector<TreeNode> nodes;
    for (const auto& c : classes) {
        const int parent = static_cast<int>(nodes.size());
        nodes.push_back({c.Class_Name, -1});
        for (const auto& m : minerals)
            if (m.Class_Code == c.Class_Code)
                nodes.push_back(
                    {QString::number(m.Mine_Code) + QLatin1Char(' ') + m.Mine_Name, parent});
    }
    return nodes;
}

void MineralDialogLogic::TreeView2_NodeClick(int node) {
    // The stored tree is rebuilt when it was never built, so indexes from the widget still match.
    if (m_tree.empty())
        m_tree = Init_TreeView2();
    if (node < 0 || node >= static_cast<int>(m_tree.size()) ||
        m_tree[static_cast<size_t>(node)].parent < 0 || activeRow < 0)
        return;
    const QString& t = m_tree[static_cast<size_t>(node)].text;
    const QString code = t.left(5);
    // A mineral whose code the active row's code already contains is not filled again.
    if (m_rows[static_cast<size_t>(activeRow)].code.contains(code))
        return;
    fillMineral(activeRow, code, t.mid(6));
    changed();
}

void MineralDialogLogic::Command3_Click() {
    // The metal unit list is refreshed only for a tagged row with a code, but it is shown either
    // way.
    if (command3Tag >= 0 && !m_rows[static_cast<size_t>(command3Tag)].code.isEmpty())
        refreshUnits(true);
    listShown[1] = true;
    changed();
}

void MineralDialogLogic::Command5_Click() {
    if (command5Tag >= 0 && !m_rows[static_cast<size_t>(command5Tag)].code.isEmpty())
        refreshUnits(false);
    listShown[3] = true;
    changed();
}

void MineralDialogLogic::Command4_Click() {
    const int r = command4Tag;
    QStringList& items = lists[2];
    // The type list is emptied first, so a refused request leaves nothing to pick.
    items.clear();
    if (r < 0)
        return;
    if (r == 0) {
        // Row 0 may take any type. A later row is offered only the above row's type and those
        // after it. For example, the second type above offers the second and third types.
        items = mineralTypes();
    } else {
        const QString above = m_rows[static_cast<size_t>(r - 1)].type;
        if (above.isEmpty()) {
            platform::ui::msgBox(QStringLiteral("请先指定序号为【 ") + num(r) +
                                     QStringLiteral("】的矿产类型！"),
                                 Icon::None, appTitle());
            changed();
            return;
        }
        const int rank = static_cast<int>(mineralTypes().indexOf(above));
        // If the above row's type is not one of the known types, the list opens empty.
        if (rank >= 0)
            items = mineralTypes().mid(rank);
    }
    listShown[2] = true;
    changed();
}

void MineralDialogLogic::Form_Click() {
    // A click on the form hides the popup buttons and every list.
    buttonsShown = false;
    listShown = {};
    changed();
}

// ---- the two mining dialogs ----

const MineralTable& FrmKszlCK1Logic::table() const {
    // The table is built once and shared by every FrmKszlCK1Logic.
    static const MineralTable t = MineralTable::settedMining();
    return t;
}

MineralDialogTexts FrmKszlCK1Logic::texts() const {
    return {QStringLiteral("开采矿种输入"), QStringLiteral("开采主矿种及资源储量输入"),
            QStringLiteral("请输入已设采矿权开采主矿种及占用资源储量。"),
            QStringLiteral("占用资源储量"), QStringLiteral("开采主矿种")};
}

QString FrmKszlCK1Logic::handBackCodes(const QStringList& codes) const {
    return codes.front(); // the window keeps the main mineral's code only
}

FrmKszlCK2Logic::FrmKszlCK2Logic(platform::db::Connection& conn, MineralDialogInput in,
                                 QString settingTypeText)
    : MineralDialogLogic(conn, std::move(in)), m_settingType(std::move(settingTypeText)) {}

const MineralTable& FrmKszlCK2Logic::table() const {
    static const MineralTable t = MineralTable::planMining();
    return t;
}

MineralDialogTexts FrmKszlCK2Logic::texts() const {
    return {QStringLiteral("开采矿种输入"), QStringLiteral("开采主矿种及资源储量输入"),
            QStringLiteral("请输入拟设采矿权开采主矿种及占用资源储量。"),
            QStringLiteral("查明（占用）资源储量"), QStringLiteral("开采主矿种")};
}

void FrmKszlCK2Logic::adviseAfterCheck() {
    // Controlled minerals are warned about only for these two setting types, once per row.
    if (m_settingType != QStringLiteral("1、空白区新设") &&
        m_settingType != QStringLiteral("2、探矿权转采矿权"))
        return;
    // An empty controlled-code list in the application state falls back to the built-in list.
    const QString controlled = common::App().Control_Mine_Codes.isEmpty()
                                   ? QString::fromLatin1(common::kControlMineCodes)
                                   : common::App().Control_Mine_Codes;
    for (int i = 0; i < kRows; ++i) {
        const QString& code = row(i).code;
        if (!code.isEmpty() && isControlledMineral(code, controlled))
            platform::ui::msgBox(QStringLiteral("第") + num(i + 1) +
                                     QStringLiteral("组开采主矿种数据不应为控制矿种！"),
                                 Icon::Warning, QStringLiteral("警告"));
    }
}

// ---- the two exploration dialogs ----

const MineralTable& FrmKszlLogic::table() const {
    static const MineralTable t = MineralTable::settedExploration();
    return t;
}

MineralDialogTexts FrmKszlLogic::texts() const {
    return {QStringLiteral("勘查矿种输入"), QStringLiteral("勘查主矿种及资源储量输入"),
            QStringLiteral("请输入已设探矿权勘查主矿种及资源储量。"),
            QStringLiteral("预获资源储量"), QStringLiteral("勘查主矿种")};
}

MineralDialogLogic::FocusRule FrmKszlLogic::focusRule(Col c) const {
    // The name box keeps an open search list open; the other boxes close
    // the lists even where the guard keeps the popups in place.
    if (c == Name)
        return {false, false, true};
    return {true, true, true};
}

QString FrmKszlLogic::duplicateText(int n, int m) const {
    // This message differs from the base one only in its wording of the mineral kind.
    return QStringLiteral("第") + num(n) + QStringLiteral("组数据和第") + num(m) +
           QStringLiteral("组数据勘查主矿种不应相同！");
}

const MineralTable& FrmKszl2Logic::table() const {
    static const MineralTable t = MineralTable::planExploration();
    return t;
}

MineralDialogTexts FrmKszl2Logic::texts() const {
    return {QStringLiteral("勘查矿种输入"), QStringLiteral("勘查主矿种输入"),
            QStringLiteral("请输入拟设探矿权勘查主矿种。"), QString(),
            QStringLiteral("勘查主矿种")};
}

MineralDialogLogic::FocusRule FrmKszl2Logic::focusRule(Col c) const {
    // Typing a name leaves the clear button and the search list alone.
    if (c == Name)
        return {false, false, false};
    return {true, true, true};
}

// This message differs from FrmKszlLogic's only in its wording of the mineral kind.
QString FrmKszl2Logic::duplicateText(int n, int m) const {
    return QStringLiteral("第") + num(n) + QStringLiteral("组数据和第") + num(m) +
           QStringLiteral("组数据勘查矿种不应相同！");
}

} // namespace records::minerals
