#pragma once

#include "engine/layout/FieldReader.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {

// Where a node of a layout sits and how big it is when one or more of those are fractions of
// its parent's content size.
struct PercentPlacement {
    Length x, y;
    bool hasPosition = false;
    Length width, height;
    bool hasSize = false;

    bool isRelative() const
    {
        return (hasPosition && (x.percent || y.percent)) || (hasSize && (width.percent || height.percent));
    }
    // Sets the node's size, then its position, against parentSize; relativeOnly leaves the
    // axes given in points as they are.
    void applyTo(Node* node, const Size& parentSize, bool relativeOnly = false) const;
};

// The root node of a loaded layout file. It keeps the relative placements of the nodes built
// from the file (retaining those nodes), so that the layout can be laid out again for a new
// size of the root or of any panel in it.
class LayoutRoot : public Node {
public:
    static LayoutRoot* create();
    ~LayoutRoot() override;

    void addPlacement(Node* node, const PercentPlacement& placement);

    // Applies the relative axes of every placement kept by the layout roots in node's subtree
    // to the nodes that are still in it, parents before children, each against its current
    // parent's size. node itself is left as it is, and so are axes given in points.
    static void layoutSubtree(Node* node);

protected:
    LayoutRoot() = default;

private:
    struct Entry {
        Node* node;
        PercentPlacement placement;
    };
    std::vector<Entry> m_placements;
};

} // namespace engine
