#pragma once

#include "engine/render/SubtreeDrawing.h"
#include "engine/scene/Node.h"

namespace engine {

// Shows its children only where its stencil node draws (or only where it does not, when
// inverted). With an alpha threshold below 1 a stencil pixel counts when its alpha is above
// the threshold; at 1 (the default) every pixel the stencil touches counts. The stencil is
// drawn in this node's space, and is not itself visible.
class ClippingNode : public Node, public SubtreeDrawing {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    // Retained.
    void setStencil(Node* stencil);
    Node* getStencil() const { return m_stencil; }
    void setAlphaThreshold(float threshold)
    {
        m_alphaThreshold = threshold;
        markDrawChanged();
    }
    float getAlphaThreshold() const { return m_alphaThreshold; }
    void setInverted(bool inverted)
    {
        m_inverted = inverted;
        markDrawChanged();
    }
    bool isInverted() const { return m_inverted; }

    // The stencil enters and exits with the clipping node, so its actions run.
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    void visitSubtree(Renderer& renderer, Node& self, const AffineTransform& world) override;
    Node* getStencilNode() const override { return m_stencil; }

protected:
    ClippingNode() = default;

private:
    Node* m_stencil = nullptr;
    float m_alphaThreshold = 1;
    bool m_inverted = false;
};

} // namespace engine
