/*
 * Places and sizes nodes whose lengths may be fractions of their parent, first while a layout is
 * built and again when sizes change. Each LayoutRoot retains the nodes whose placements it holds.
 * layoutSubtree first gathers the placements from the roots in a subtree, then walks it downwards,
 * so a parent has its new size before its children are measured against it.
 */
#include "engine/layout/LayoutRoot.h"

#include "engine/action/Autoreleased.h"
#include "engine/layout/NodeKinds.h"

#include <unordered_map>

namespace engine {

namespace {

// In a parent 200 wide, a width of 0.5 percent-flagged gives 100; a width of 30 points gives 30,
// or the current width when relativeOnly is set.
float resolveAxis(const Length& length, float parentLength, float current, bool relativeOnly)
{
    return relativeOnly && !length.percent ? current : length.resolve(parentLength);
}

} // namespace

void PercentPlacement::applyTo(Node* node, const Size& parentSize, bool relativeOnly) const
{
    if (hasSize && !(relativeOnly && !width.percent && !height.percent)) {
        const Size current = layoutSize(node);
        setLayoutSize(node, Size(resolveAxis(width, parentSize.width, current.width, relativeOnly),
                                 resolveAxis(height, parentSize.height, current.height, relativeOnly)));
    }
    if (hasPosition && !(relativeOnly && !x.percent && !y.percent)) {
        // Both axes are worked out before setPosition runs, so each sees the old position.
        const Vec2& current = node->getPosition();
        node->setPosition(resolveAxis(x, parentSize.width, current.x, relativeOnly),
                          resolveAxis(y, parentSize.height, current.y, relativeOnly));
    }
}

LayoutRoot* LayoutRoot::create()
{
    auto* root = new LayoutRoot();
    root->init();
    return autoreleased(root);
}

LayoutRoot::~LayoutRoot()
{
    // Balances the retain in addPlacement, which keeps these pointers valid even after a node has
    // left the tree.
    for (const Entry& entry : m_placements) {
        entry.node->release();
    }
}

void LayoutRoot::addPlacement(Node* node, const PercentPlacement& placement)
{
    node->retain();
    m_placements.push_back({node, placement});
}

namespace {

using PlacementMap = std::unordered_map<const Node*, const PercentPlacement*>;

void walk(Node* node, const PlacementMap& placements)
{
    for (Node* child : node->getChildren()) {
        const auto found = placements.find(child);
        if (found != placements.end()) {
            found->second->applyTo(child, node->getContentSize(), true);
        }
        walk(child, placements);
    }
}

} // namespace

void LayoutRoot::layoutSubtree(Node* node)
{
    if (!node) {
        return;
    }
    // Filled completely before the walk, because a nested root's own placement is held by the
    // outer root. Entries for nodes outside the subtree are never looked up. The map points into
    // m_placements, so no placement may be added until the walk ends.
    PlacementMap placements;
    std::vector<Node*> pending{node};
    while (!pending.empty()) {
        Node* current = pending.back();
        pending.pop_back();
        if (auto* root = dynamic_cast<LayoutRoot*>(current)) {
            for (const Entry& entry : root->m_placements) {
                placements[entry.node] = &entry.placement;
            }
        }
        pending.insert(pending.end(), current->getChildren().begin(), current->getChildren().end());
    }
    walk(node, placements);
}

} // namespace engine
