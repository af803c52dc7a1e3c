#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

// Fades the target's own opacity from its value at the start to the given one.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    // Absolute: no reverse (null).
    FadeTo* reverse() const override;

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), m_endOpacity(opacity) {}

private:
    uint8_t m_endOpacity;
    uint8_t m_startOpacity = 255;
};

// Fades to full opacity from wherever the target's opacity stands.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    // A FadeOut.
    FadeTo* reverse() const override;

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// Fades to opacity 0 from wherever the target's opacity stands.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    // A FadeIn.
    FadeTo* reverse() const override;

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

// Tints the target's own colour from its value at the start to the given one.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);

    TintTo* clone() const override;
    // Absolute: no reverse (null).
    TintTo* reverse() const override;

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintTo(float duration, const Color3B& color) : ActionInterval(duration), m_endColor(color) {}

    Color3B m_endColor;
    Color3B m_startColor;
};

} // namespace engine
