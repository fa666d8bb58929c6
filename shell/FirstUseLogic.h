// First use of a plan database: the managing authority is chosen from the
// administrative-division tree of dict.sys and stored in DB_SYSTEM.
#pragma once

#include <QHash>
#include <QString>

#include <vector>

namespace shell {

class FirstUseLogic {
public:
    struct Node {
        QString key; // "root", "r"+2 digits, "B"+4 digits, "C"+6 digits, "C"+n placeholder
        QString text;
        int parent = -1;
        std::vector<int> children;
        bool removed = false;
    };

    enum class ConfirmResult { NoCode, Cancelled, Saved, Failed };

    // Builds the root, provinces and prefectures (each with a placeholder).
    void Init_XZQTree();
    // Loads the counties of a prefecture on its first expansion; true when
    // its children changed.
    bool expandNode(const QString& key);
    // A click on a node: fills the code label and the name box.
    void nodeClicked(const QString& key);
    // 确认 with the (possibly edited) name text.
    ConfirmResult confirm(const QString& comboText);
    // Writes Gov_Code and Gov_Name into DB_SYSTEM.
    static void Save_SysParm();

    const Node* node(const QString& key) const;
    int indexOf(const QString& key) const { return m_index.value(key, -1); }
    const std::vector<Node>& nodes() const { return m_nodes; }
    // Children of a node, placeholders included, in the order added.
    std::vector<const Node*> childrenOf(const QString& key) const;

    QString comboText; // Combo1
    QString codeLabel; // Label1(1)

    static constexpr const char* kRootText = "Varnholt";

private:
    int addNode(const QString& key, const QString& text, const QString& parentKey);
    void removeNode(int index);
    QString fullPath(int index) const;

    std::vector<Node> m_nodes;
    QHash<QString, int> m_index;
    int m_placeholders = 0;
};

} // namespace shell
