#pragma once

#include "engine/scene/Layer.h"

namespace engine {

// A solid rectangle over its content size, in its displayed colour and opacity (its own
// colour and opacity, cascaded). The renderer fills it; the layer itself draws nothing.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    // The visible size.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    virtual bool initWithColor(const Color4B& color, float width, float height);
    bool init() override;
    Rect getDrawnBounds(const AffineTransform& world) const override
    {
        return worldBox(world, Rect(Vec2::ZERO, getContentSize()));
    }

protected:
    LayerColor() = default;
};

} // namespace engine
