/*
 * Draws a node's subtree through the renderer, inside a clip of its content rectangle when
 * enabled, with the push matched by one pop.
 */
#include "engine/render/ChildClipping.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

void ChildClipping::visitSubtree(Renderer& renderer, Node& self, const AffineTransform& world)
{
    if (!m_clippingEnabled) {
        renderer.drawSubtree(self, world);
        return;
    }
    renderer.pushClipRect(world, Rect(Vec2::ZERO, self.getContentSize()));
    renderer.drawSubtree(self, world);
    renderer.popClip();
}

} // namespace engine
