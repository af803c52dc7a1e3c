#pragma once

#include <string>
#include <unordered_map>

namespace engine {
class Node;
}

// The named descendants of a node, looked up as UIHelper::getChild finds them (the first in
// depth-first pre-order) without walking the tree each time: for a loader that looks up every
// node of a large layout. A snapshot: it must not outlive a change of the tree's named nodes.
// Unnamed nodes may come and go meanwhile; a lookup of the empty name walks the tree.
class ChildIndex {
public:
    explicit ChildIndex(engine::Node* root);

    engine::Node* find(const std::string& name) const;

private:
    void add(engine::Node* node);

    engine::Node* m_root;
    std::unordered_map<std::string, engine::Node*> m_first;
};
