/*
 * Walks the tree once, on construction, into a map from name to node, which later lookups read.
 */
#include "game/ui/ChildIndex.h"

#include "engine/scene/Node.h"
#include "game/ui/UIHelper.h"

ChildIndex::ChildIndex(engine::Node* root) : m_root(root)
{
    if (root)
        add(root);
}

void ChildIndex::add(engine::Node* node)
{
    for (engine::Node* child : node->getChildren()) {
        // Kept alive until the frame ends, as a lookup through UIHelper::getChild keeps them.
        child->retain();
        child->autorelease();
        // emplace leaves an existing entry alone, so for a duplicate name the node met first
        // stays, as the pre-order lookup requires.
        if (!child->getName().empty())
            m_first.emplace(child->getName(), child);
        add(child);
    }
}

engine::Node* ChildIndex::find(const std::string& name) const
{
    if (name.empty())
        return UIHelper::getChild(m_root, name);
    const auto it = m_first.find(name);
    return it == m_first.end() ? nullptr : it->second;
}
