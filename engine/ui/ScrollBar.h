#pragma once

#include "engine/scene/Node.h"

namespace engine {

class ScrollView;

// The thin bars along the right and bottom edges of a scroll view that show which part of
// the inner container is in view; an axis whose container fits the view shows none. A child
// of its scroll view, drawn over the content.
class ScrollBar : public Node {
public:
    static constexpr float WIDTH = 4;
    static constexpr float MARGIN = 2;

    static ScrollBar* create(ScrollView* owner);

    void draw(Renderer& renderer, const AffineTransform& world) override;
    Rect getDrawnBounds(const AffineTransform& world) const override
    {
        return worldBox(world, Rect(Vec2::ZERO, getContentSize()));
    }
    // The bars follow the inner container.
    uint64_t getDrawVersion() const override;

private:
    explicit ScrollBar(ScrollView* owner) : m_owner(owner) {}

    ScrollView* m_owner; // the parent
};

} // namespace engine
