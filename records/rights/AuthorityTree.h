// The issuing-authority tree of the existing mining- and exploration-right
// windows: the administrative divisions of the managing authority's province
// (or of the whole country for the national level) read from 行政区代码,
// prefectures with a "NULL" placeholder until they are first opened, then
// their counties. Node lists only; the form mirrors them.
#pragma once

#include "platform/db/Database.h"
#include "records/frame/DivisionTree.h"

#include <QString>

#include <vector>

namespace records::rights {

class AuthorityTree : public frame::DivisionTree {
public:
    // Fill_XZQ_Tree: once for the life of the window. govCode is the
    // managing authority's code; only its first two characters count.
    void fill(platform::db::Connection& dict, const QString& govCode);
    // TreeView1_Expand is DivisionTree::expand.
    // The six-digit code a click on the node writes into the code box.
    static QString codeOfNode(const QString& key);
};

} // namespace records::rights
