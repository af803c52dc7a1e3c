/*
 * Draws a subtree through a stencil node that is held apart from the children: it has its own
 * reference, is passed enter, exit and cleanup by hand, and is drawn in a pass before the content.
 */
#include "engine/render/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create()
{
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil)
{
    auto* node = new ClippingNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->setStencil(stencil);
    node->autorelease();
    return node;
}

ClippingNode::~ClippingNode()
{
    if (m_stencil) {
        m_stencil->release();
    }
}

void ClippingNode::setStencil(Node* stencil)
{
    if (stencil == m_stencil) {
        return;
    }
    // Retained before the old stencil is released, so a new stencil kept alive only by the old one
    // survives the swap.
    if (stencil) {
        stencil->retain();
    }
    if (m_stencil) {
        if (isRunning()) {
            m_stencil->onExit();
        }
        m_stencil->release();
    }
    m_stencil = stencil;
    markDrawChanged();
    // A stencil set while the node is running missed onEnter, so it is entered here.
    if (m_stencil && isRunning()) {
        m_stencil->onEnter();
    }
}

void ClippingNode::onEnter()
{
    Node::onEnter();
    if (m_stencil) {
        m_stencil->onEnter();
    }
}

void ClippingNode::onExit()
{
    Node::onExit();
    if (m_stencil) {
        m_stencil->onExit();
    }
}

void ClippingNode::cleanup()
{
    Node::cleanup();
    if (m_stencil) {
        m_stencil->cleanup();
    }
}

void ClippingNode::visitSubtree(Renderer& renderer, Node& self, const AffineTransform& world)
{
    if (!m_stencil) {
        // Nothing to show through; inverted, everything shows.
        if (m_inverted) {
            renderer.drawSubtree(self, world);
        }
        return;
    }
    // The order tells mask from picture: the stencil is drawn before beginStencilContent, the
    // subtree after it.
    renderer.beginStencil();
    renderer.visit(m_stencil, world);
    renderer.beginStencilContent(m_alphaThreshold, m_inverted);
    renderer.drawSubtree(self, world);
    renderer.endStencil();
}

} // namespace engine
