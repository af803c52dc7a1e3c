#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Sprite;

// Shows part of a sprite by a percentage. Bar type: the shown part grows from the midpoint
// (normalised, y up) towards the edges; the bar change rate says how much each axis takes
// part: (1, 0) grows only horizontally, (1, 1), the default, both ways. At p % an axis with
// rate r shows the fraction f = 1 − r + r·p/100 of the picture, spread from the midpoint m
// as [m·(1 − f), m + (1 − m)·f].
class ProgressTimer : public Node {
public:
    enum class Type { BAR };

    // Retains the sprite; null without one.
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return m_sprite; }
    void setType(Type type)
    {
        m_type = type;
        markDrawChanged();
    }
    Type getType() const { return m_type; }
    void setMidpoint(const Vec2& midpoint)
    {
        m_midpoint = midpoint;
        markDrawChanged();
    }
    const Vec2& getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(const Vec2& rate)
    {
        m_barChangeRate = rate;
        markDrawChanged();
    }
    const Vec2& getBarChangeRate() const { return m_barChangeRate; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }

    // The part shown, in this node's space.
    Rect getShownRect() const;

    void draw(Renderer& renderer, const AffineTransform& world) override;
    Rect getDrawnBounds(const AffineTransform& world) const override;
    // The picture follows its sprite's look.
    uint64_t getDrawVersion() const override;

protected:
    ProgressTimer() = default;

private:
    Sprite* m_sprite = nullptr;
    Type m_type = Type::BAR;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1, 1};
    float m_percentage = 0;
};

} // namespace engine
