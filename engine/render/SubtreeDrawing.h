#pragma once

#include "engine/core/Math.h"

namespace engine {

class Node;
class Renderer;

// A node kind that changes how its whole subtree is drawn (clips, stencils) implements this
// beside Node. The renderer then calls visitSubtree in place of its plain walk; the
// implementation usually brackets Renderer::drawSubtree(self, world).
class SubtreeDrawing {
public:
    virtual ~SubtreeDrawing() = default;
    virtual void visitSubtree(Renderer& renderer, Node& self, const AffineTransform& world) = 0;
    // A node visitSubtree draws beside the children (a stencil), in the node's space.
    virtual Node* getStencilNode() const { return nullptr; }
};

} // namespace engine
