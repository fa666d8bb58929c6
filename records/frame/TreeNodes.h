// The node list behind a tree control of a record window: keyed nodes with
// their parent, refused as a tree control refuses them. The windows' trees
// fill it from their own queries; the form mirrors it.
#pragma once

#include <QString>

#include <algorithm>
#include <vector>

namespace records::frame {

class TreeNodes {
public:
    struct Node {
        QString key;
        QString parent; // "" for a top node
        QString text;
    };

    bool filled() const { return !m_nodes.empty(); }
    const std::vector<Node>& nodes() const { return m_nodes; }
    std::vector<Node> children(const QString& parentKey) const {
        std::vector<Node> out;
        for (const auto& n : m_nodes)
            if (n.parent == parentKey)
                out.push_back(n);
        return out;
    }
    const Node* find(const QString& key) const {
        for (const auto& n : m_nodes)
            if (n.key == key)
                return &n;
        return nullptr;
    }

protected:
    // As a tree control does: a used key or a missing parent is refused.
    bool add(const QString& key, const QString& parent, const QString& text) {
        if (find(key) || (!parent.isEmpty() && !find(parent)))
            return false;
        m_nodes.push_back({key, parent, text});
        return true;
    }
    void remove(const QString& key) {
        std::erase_if(m_nodes, [&](const Node& n) { return n.key == key; });
    }

    std::vector<Node> m_nodes;
};

} // namespace records::frame
