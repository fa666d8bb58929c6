// The administrative-division trees of the zoning window: the compiling
// authority's tree (the managing province with its prefectures, or every
// province under the ministry level, counties loaded when a prefecture is
// expanded) and the approving authority's tree (ministry level and
// provinces). Plain node lists read from 行政区代码; the form mirrors them.
#pragma once

#include "platform/db/Database.h"
#include "records/frame/DivisionTree.h"

#include <QString>

#include <vector>

namespace records::areas {

class XzqTree : public frame::DivisionTree {
public:
    enum class Kind { Compiling, Approving };
    explicit XzqTree(Kind kind) : m_kind(kind) {}

    Kind kind() const { return m_kind; }
    // Fills the tree once (Init_TreeView1 / Init_TreeView3); a filled tree
    // is left as it is. Query failures leave the nodes read so far.
    void fill(platform::db::Connection& dict, const QString& govCode);
    // TreeView1_Expand is DivisionTree::expand.

    // The six-digit code a click on the node puts into the code field.
    static QString codeOfNode(Kind kind, const QString& key, const QString& govCode);

private:
    Kind m_kind;
};

} // namespace records::areas
