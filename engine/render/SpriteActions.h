#pragma once

#include "engine/action/ActionInstant.h"

namespace engine {

class SpriteFrame;

// Sets a sprite's horizontal flip; its reverse sets the opposite. No effect on other nodes.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);

    FlipX* clone() const override;
    FlipX* reverse() const override;
    void update(float t) override;

private:
    explicit FlipX(bool flipped) : m_flipped(flipped) {}
    bool m_flipped;
};

// Sets a sprite's vertical flip; its reverse sets the opposite.
class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);

    FlipY* clone() const override;
    FlipY* reverse() const override;
    void update(float t) override;

private:
    explicit FlipY(bool flipped) : m_flipped(flipped) {}
    bool m_flipped;
};

// Shows a sprite frame on the target sprite. Absolute, so it has no reverse (null).
class SetSpriteFrame : public ActionInstant {
public:
    // Retains the frame; null for a null frame.
    static SetSpriteFrame* create(SpriteFrame* frame);
    ~SetSpriteFrame() override;

    SetSpriteFrame* clone() const override;
    SetSpriteFrame* reverse() const override;
    void update(float t) override;

private:
    explicit SetSpriteFrame(SpriteFrame* frame);
    SpriteFrame* m_frame;
};

} // namespace engine
