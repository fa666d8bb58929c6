// Steps the mining and exploration right windows take alike: the mineral
// button's save-first, the controlled-mineral ticks of a planned right and
// the issuing-authority chooser of an existing right.
#pragma once

#include "records/frame/RecordFrame.h"
#include "records/rights/AuthorityTree.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace records::rights {

// The mineral button's first step: the right needs its name (else
// nameMissing is shown), and a new or edited right is checked and saved
// first so that its mineral rows get its key and number. True when the
// dialog may open for frame.currentKey.
bool readyForMinerals(frame::RecordFrame& frame, const QString& name, const QString& nameMissing);

// A typed box text cut to the box's limit (0: none) into box. False when
// that leaves the box as it was.
bool putBoxText(QString& box, const QString& typed, int maxLength);

// The minerals under total-output control: 钨矿, 锑矿, 稀土矿.
const QStringList& controlledMinerals();
// Which of them the box text names.
std::vector<bool> controlTicks(const QString& boxText);
// The box text with one of them ticked or cleared, in the list's order;
// nullopt for an item outside the list.
std::optional<QString> tickControl(const QString& boxText, int item, bool on);

// The issuing-authority chooser of a window on the record frame: the tree
// under the code box, filled from the dictionary database on first use.
// The window says where a picked code goes.
class AuthorityChooser {
public:
    virtual ~AuthorityChooser() = default;

    AuthorityTree tree;
    bool treeShown = false;
    void CommandXZQ_Click();
    void TreeView1_Expand(const QString& key);
    void TreeView1_NodeClick(const QString& key);
    void TreeView1_DblClick();
    void TreeView1_LostFocus();

protected:
    explicit AuthorityChooser(frame::RecordFrame& frame) : m_frame(frame) {}
    virtual void setAuthorityCode(const QString& code) = 0;

private:
    frame::RecordFrame& m_frame;
};

} // namespace records::rights
