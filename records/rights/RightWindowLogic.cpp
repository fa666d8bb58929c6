/*
 * Shared steps of the right windows. One limits a typed text to a box's length. One makes the
 * mineral button save a new or edited right first. Others keep the controlled-mineral names in a
 * fixed order. The rest are the authority chooser's tree events, each of which ends by telling the
 * frame it changed.
 */
#include "records/rights/RightWindowLogic.h"

#include "common/AppState.h"
#include "platform/ui/MessageBox.h"

namespace records::rights {

bool putBoxText(QString& box, const QString& typed, int maxLength) {
    // A limit of zero or below means no cut. Example: "ABCDE" with limit 3 stores "ABC", and the
    // call gives false if the box already held "ABC".
    const QString t = maxLength > 0 ? typed.left(maxLength) : typed;
    if (box == t)
        return false;
    box = t;
    return true;
}

bool readyForMinerals(frame::RecordFrame& frame, const QString& name, const QString& nameMissing) {
    if (name.isEmpty()) {
        platform::ui::msgBox(nameMissing, platform::ui::Icon::Information, QStringLiteral("提示"));
        return false;
    }
    // Only an active save, meaning a new or edited record, is checked and stored. A failed check
    // or save stops here. After a save the combo lists are filled again, and a record that still
    // has no key is refused.
    if (frame.saveActive()) {
        if (!frame.Check01() || !frame.SAVE_Data(frame.currentKey))
            return false;
        frame.INI_Combo();
    }
    return !frame.currentKey.isEmpty();
}

const QStringList& controlledMinerals() {
    static const QStringList t{QStringLiteral("钨矿"), QStringLiteral("锑矿"),
                               QStringLiteral("稀土矿")};
    return t;
}

std::vector<bool> controlTicks(const QString& boxText) {
    std::vector<bool> ticks;
    for (const QString& m : controlledMinerals())
        ticks.push_back(boxText.contains(m));
    return ticks;
}

std::optional<QString> tickControl(const QString& boxText, int item, bool on) {
    // The text is rebuilt from the ticks, so anything else in the box is dropped and the names
    // always come out in list order. Example: box "稀土矿" with item 0 turned on gives "钨矿、稀土矿".
    std::vector<bool> ticks = controlTicks(boxText);
    if (item < 0 || item >= static_cast<int>(ticks.size()))
        return std::nullopt;
    ticks[static_cast<size_t>(item)] = on;
    QStringList names;
    for (size_t i = 0; i < ticks.size(); ++i)
        if (ticks[i])
            names << controlledMinerals()[static_cast<qsizetype>(i)];
    return names.join(QStringLiteral("、"));
}

void AuthorityChooser::CommandXZQ_Click() {
    treeShown = true;
    // Without the dictionary database the tree stays empty.
    if (common::App().Dict_Conn)
        tree.fill(*common::App().Dict_Conn, common::App().Gov_Code);
    m_frame.changed();
}

void AuthorityChooser::TreeView1_Expand(const QString& key) {
    if (common::App().Dict_Conn && tree.expand(*common::App().Dict_Conn, key))
        m_frame.changed();
}

void AuthorityChooser::TreeView1_NodeClick(const QString& key) {
    setAuthorityCode(AuthorityTree::codeOfNode(key));
    m_frame.changed();
}

void AuthorityChooser::TreeView1_DblClick() {
    // The double-click takes the code that the preceding node click already set, marks the record
    // edited and closes the tree.
    m_frame.markEdited();
    treeShown = false;
    m_frame.changed();
}

void AuthorityChooser::TreeView1_LostFocus() {
    treeShown = false;
    m_frame.changed();
}

} // namespace records::rights
