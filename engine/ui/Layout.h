#pragma once

#include "engine/render/ChildClipping.h"
#include "engine/ui/Widget.h"

namespace engine {

// A panel: children placed by their own positions, an optional solid background over the
// content size, and optional clipping of the whole subtree to the content rectangle as it
// stands on screen (rotation and scale included). Anchored at its bottom-left corner; takes
// no touches unless asked to.
class Layout : public Widget, public ChildClipping {
public:
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type)
    {
        m_backGroundColorType = type;
        markDrawChanged();
    }
    BackGroundColorType getBackGroundColorType() const { return m_backGroundColorType; }
    void setBackGroundColor(const Color3B& color)
    {
        m_backGroundColor = color;
        markDrawChanged();
    }
    const Color3B& getBackGroundColor() const { return m_backGroundColor; }
    // Multiplied with the panel's displayed opacity.
    void setBackGroundColorOpacity(uint8_t opacity)
    {
        m_backGroundColorOpacity = opacity;
        markDrawChanged();
    }
    uint8_t getBackGroundColorOpacity() const { return m_backGroundColorOpacity; }

    void draw(Renderer& renderer, const AffineTransform& world) override;

protected:
    void clippingChanged() override { markDrawChanged(); }

public:
    Rect getDrawnBounds(const AffineTransform& world) const override
    {
        return worldBox(world, Rect(Vec2::ZERO, getContentSize()));
    }

protected:
    Layout() = default;

private:
    BackGroundColorType m_backGroundColorType = BackGroundColorType::NONE;
    Color3B m_backGroundColor = Color3B::WHITE;
    uint8_t m_backGroundColorOpacity = 255;
};

} // namespace engine
