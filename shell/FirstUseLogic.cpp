/*
 * Builds the administrative-division tree that the first-use dialog shows, then stores the chosen
 * managing authority. Init_XZQTree loads the root, provinces and prefectures from 行政区代码, and gives
 * each prefecture a "NULL" placeholder child that expandNode later swaps for its counties.
 * nodeClicked turns a node into comboText and codeLabel, and confirm asks the user, then sets
 * Gov_Code and Gov_Name and writes them through Save_SysParm. Nodes are never erased from m_nodes,
 * so a stored index stays valid, and m_index maps each live key to its index.
 */
#include "shell/FirstUseLogic.h"

#include "common/AppState.h"
#include "common/Runtime.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"

namespace shell {

using platform::db::CursorType;
using platform::db::LockType;
using platform::db::Recordset;

// Returns the new index, or -1 when the key is shorter than two characters, is already indexed, or
// names a parent that is not indexed or is marked removed. A rejected node leaves the tree
// unchanged.
int FirstUseLogic::addNode(const QString& key, const QString& text, const QString& parentKey) {
    if (key.size() < 2 || m_index.contains(key))
        return -1;
    int parent = -1;
    if (!parentKey.isEmpty()) {
        parent = m_index.value(parentKey, -1);
        if (parent < 0 || m_nodes[parent].removed)
            return -1;
    }
    const int idx = int(m_nodes.size());
    m_nodes.push_back(Node{key, text, parent, {}, false});
    m_index.insert(key, idx);
    if (parent >= 0)
        m_nodes[parent].children.push_back(idx);
    return idx;
}

// Only marks the node and drops its key, so the slot stays in m_nodes and every other index still
// points at the same node.
void FirstUseLogic::removeNode(int index) {
    Node& n = m_nodes[index];
    n.removed = true;
    m_index.remove(n.key);
    if (n.parent >= 0)
        std::erase(m_nodes[n.parent].children, index);
}

// Rows come ordered by code, so a root or province row is read before the rows below it. A row
// whose parent never got a node fails in addNode and is left out.
void FirstUseLogic::Init_XZQTree() {
    m_nodes.clear();
    m_index.clear();
    m_placeholders = 0;
    Recordset rs;
    rs.open(QStringLiteral("select * from 行政区代码 WHERE RIGHT(代码,2)='00' ORDER BY 代码;"),
            common::App().Dict_Conn, CursorType::ForwardOnly, LockType::ReadOnly);
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = rs.text(QStringLiteral("代码")).trimmed();
        const QString name = rs.text(QStringLiteral("名称"));
        if (code.size() < 6 || code.startsWith(QLatin1String("20")) ||
            code.startsWith(QLatin1String("30")))
            continue;
        // Example: a code starting with 10 becomes the root, 110000 becomes province r11 under
        // root, and 110100 becomes prefecture B1101 under r11.
        if (code.endsWith(QLatin1String("0000"))) {
            if (code.startsWith(QLatin1String("10")))
                addNode(QStringLiteral("root"), QString::fromLatin1(kRootText), {});
            else
                addNode(QLatin1Char('r') + code.left(2), name, QStringLiteral("root"));
        } else {
            // The running number counts every prefecture row, also one
            // whose node cannot be added.
            const QString key = QLatin1Char('B') + code.left(4);
            // The placeholder key is C plus the running number, for example C0 for the first
            // prefecture row. It is added only when its prefecture was added.
            if (addNode(key, name, QLatin1Char('r') + code.left(2)) >= 0)
                addNode(QLatin1Char('C') + QString::number(m_placeholders), QStringLiteral("NULL"),
                        key);
            ++m_placeholders;
        }
    }
}

// Works only on a node whose first child is the placeholder, so a province, a county or an
// expanded prefecture gives false. The placeholder is removed before the query, so a failed read
// still returns true and is not retried. Example: B1101 reads the counties with LEFT(代码,4) = 1101.
bool FirstUseLogic::expandNode(const QString& key) {
    const int idx = m_index.value(key, -1);
    if (idx < 0 || m_nodes[idx].children.empty())
        return false;
    const int first = m_nodes[idx].children.front();
    if (m_nodes[first].text != QLatin1String("NULL"))
        return false;
    removeNode(first);
    try {
        Recordset rs;
        rs.open(QStringLiteral("select * from 行政区代码 WHERE RIGHT(代码,2)<>'00' AND "
                               "LEFT(代码,4)=? ORDER BY 代码;"),
                common::App().Dict_Conn, CursorType::ForwardOnly, LockType::ReadOnly, {key.mid(1)});
        for (; !rs.eof(); rs.moveNext()) {
            const QString code = rs.text(QStringLiteral("代码")).trimmed();
            if (code.isEmpty())
                continue;
            addNode(QLatin1Char('C') + code, rs.text(QStringLiteral("名称")), key);
        }
    } catch (const platform::db::DbError&) {
        // Counties that cannot be read are left out.
    }
    return true;
}

// Walks up the parent chain, so the texts read from the root down, joined by backslashes.
QString FirstUseLogic::fullPath(int index) const {
    QStringList parts;
    for (int i = index; i >= 0; i = m_nodes[i].parent)
        parts.prepend(m_nodes[i].text);
    return parts.join(QLatin1Char('\\'));
}

// The code is the key without its first letter, padded to six digits: r11 gives 110000, B1101
// gives 110100, C110101 stays as it is, and the root gives 100000. The name is the path with the
// leading root text and every backslash removed.
void FirstUseLogic::nodeClicked(const QString& key) {
    const int idx = m_index.value(key, -1);
    if (idx < 0)
        return;
    const Node& n = m_nodes[idx];
    if (n.key == QLatin1String("root")) {
        comboText = n.text.trimmed();
        codeLabel = QStringLiteral("100000");
        return;
    }
    QString code = n.key.mid(1);
    if (code.size() == 2)
        code += QStringLiteral("0000");
    else if (code.size() == 4)
        code += QStringLiteral("00");
    codeLabel = code;
    QString path = fullPath(idx).trimmed();
    if (path.startsWith(QLatin1String(kRootText)))
        path = path.mid(int(qstrlen(kRootText)));
    path.remove(QLatin1Char('\\'));
    comboText = path;
}

// The edited text is kept even when the call stops early. On a save error the previous Gov_Code
// and Gov_Name are put back.
FirstUseLogic::ConfirmResult FirstUseLogic::confirm(const QString& text) {
    comboText = text;
    if (codeLabel.isEmpty() || !common::IsNumeric(codeLabel)) {
        platform::ui::msgBox(QStringLiteral("无对应的管理机关代码!"),
                             platform::ui::Icon::Information, QStringLiteral("警告"));
        return ConfirmResult::NoCode;
    }
    const QString question = QStringLiteral("您选择的\n\r   管理机关: ") + comboText +
                             QStringLiteral("   \n\r   代    码: ") + codeLabel;
    if (platform::ui::msgBox(question, platform::ui::Icon::Information, QStringLiteral("提示"),
                             platform::ui::Buttons::OkCancel) != platform::ui::Answer::Ok)
        return ConfirmResult::Cancelled;
    auto& app = common::App();
    const QString oldCode = app.Gov_Code;
    const QString oldName = app.Gov_Name;
    app.Gov_Code = codeLabel;
    app.Gov_Name = comboText;
    // A database error leaves the dialog open, with nothing taken over.
    try {
        Save_SysParm();
        return ConfirmResult::Saved;
    } catch (const platform::db::DbError& e) {
        platform::ui::msgBox(e.error().boxText(), platform::ui::Icon::None,
                             QStringLiteral("Error"));
    } catch (const std::exception& e) {
        platform::ui::critical(QString::fromLocal8Bit(e.what()), QStringLiteral("错误"));
    }
    app.Gov_Code = oldCode;
    app.Gov_Name = oldName;
    return ConfirmResult::Failed;
}

// Writes into the first row of DB_SYSTEM, appending a row when the table is empty. Errors pass to
// the caller.
void FirstUseLogic::Save_SysParm() {
    auto& app = common::App();
    Recordset rs;
    rs.open(QStringLiteral("select * from DB_SYSTEM;"), app.Main_Conn, CursorType::Keyset,
            LockType::Optimistic);
    if (rs.eof())
        rs.addNew();
    rs.field(QStringLiteral("NA_GOV_CODE")).setValue(app.Gov_Code);
    rs.field(QStringLiteral("NA_GOV_NAME")).setValue(app.Gov_Name);
    rs.update();
    rs.close();
}

const FirstUseLogic::Node* FirstUseLogic::node(const QString& key) const {
    const int idx = m_index.value(key, -1);
    return idx < 0 ? nullptr : &m_nodes[idx];
}

std::vector<const FirstUseLogic::Node*> FirstUseLogic::childrenOf(const QString& key) const {
    std::vector<const Node*> out;
    const int idx = m_index.value(key, -1);
    if (idx >= 0)
        for (int c : m_nodes[idx].children)
            out.push_back(&m_nodes[c]);
    return out;
}

} // namespace shell
