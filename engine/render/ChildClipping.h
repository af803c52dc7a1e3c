#pragma once

#include "engine/render/SubtreeDrawing.h"

namespace engine {

// "Clip my children to my content rect": mixed into a panel node
// (class Panel : public Node, public ChildClipping). While enabled, the node and its whole
// subtree show only inside its content rectangle as it stands on screen, rotation, scale and
// skew included.
class ChildClipping : public SubtreeDrawing {
public:
    void setClippingEnabled(bool enabled)
    {
        m_clippingEnabled = enabled;
        clippingChanged();
    }
    bool isClippingEnabled() const { return m_clippingEnabled; }

    void visitSubtree(Renderer& renderer, Node& self, const AffineTransform& world) override;

protected:
    // The node marks its drawing changed (see Node::markDrawChanged).
    virtual void clippingChanged() = 0;

private:
    bool m_clippingEnabled = false;
};

} // namespace engine
