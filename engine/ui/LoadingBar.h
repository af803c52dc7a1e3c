#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class SpriteFrame;

// A progress bar: the part of its picture that the percent covers, from the left (or from
// the right), uncut and unstretched. Loading a picture sizes the bar to it.
class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& name, TextureResType type = TextureResType::LOCAL, float percent = 0);
    ~LoadingBar() override;

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    SpriteFrame* getPictureFrame() const { return m_frame; }
    void setDirection(Direction direction)
    {
        m_direction = direction;
        markDrawChanged();
    }
    Direction getDirection() const { return m_direction; }
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return m_percent; }

    void draw(Renderer& renderer, const AffineTransform& world) override;
    Rect getDrawnBounds(const AffineTransform& world) const override
    {
        return worldBox(world, Rect(Vec2::ZERO, getContentSize()));
    }

protected:
    LoadingBar() = default;

private:
    SpriteFrame* m_frame = nullptr;
    Direction m_direction = Direction::LEFT;
    float m_percent = 0;
};

} // namespace engine
