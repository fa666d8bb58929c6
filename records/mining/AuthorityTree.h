// The issuing-authority chooser of the existing-mining-right window: the
// administrative divisions of the managing authority's province (or of the
// whole country for the national level) read from 行政区代码, prefectures
// with a "NULL" placeholder until they are first opened, then their
// counties. Node lists only; the form mirrors them.
#pragma once

#include "platform/db/Database.h"

#include <QString>

#include <vector>

namespace records::mining {

class AuthorityTree {
public:
    struct Node {
        QString key;
        QString parent; // "" for the root
        QString text;
    };

    bool filled() const { return !m_nodes.empty(); }
    const std::vector<Node>& nodes() const { return m_nodes; }
    std::vector<Node> children(const QString& key) const;

    // Fill_XZQ_Tree: once for the life of the window. govCode is the
    // managing authority's code; only its first two characters count.
    void fill(platform::db::Connection& dict, const QString& govCode);
    // TreeView1_Expand: the counties of a prefecture on its first opening.
    // True when the node's children changed.
    bool expand(platform::db::Connection& dict, const QString& key);
    // The six-digit code a click on the node writes into the code box.
    static QString codeOfNode(const QString& key);

private:
    const Node* find(const QString& key) const;
    bool add(const QString& key, const QString& parent, const QString& text);

    std::vector<Node> m_nodes;
};

} // namespace records::mining
