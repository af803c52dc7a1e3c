/*
 * Animates a node's opacity and colour. Each start records the target's current value, and
 * update() writes a mix of that value and the stored end value, channel by channel for a tint. A
 * change made by others during the run is therefore overwritten at the next update. FadeIn and
 * FadeOut are FadeTo with a fixed end, differing in how they are created, cloned and reversed.
 */
#include "engine/action/ColorActions.h"

#include "engine/action/Autoreleased.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Nearest byte on the way from one to the other; an overshooting ease is held at the ends
// of the byte range.
uint8_t mix(uint8_t from, uint8_t to, float t)
{
    // Computed in float because the difference can be negative: 255 to 0 at t 0.5 gives 127.5,
    // rounded to 128. 0 to 255 at t 1.1 gives 280.5, which must be clamped before the cast to a
    // byte.
    const float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

} // namespace

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    return autoreleased(new FadeTo(duration, opacity));
}

FadeTo* FadeTo::clone() const
{
    return create(getDuration(), m_endOpacity);
}

FadeTo* FadeTo::reverse() const
{
    return nullptr;
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startOpacity = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (m_target) {
        m_target->setOpacity(mix(m_startOpacity, m_endOpacity, t));
    }
}

FadeIn* FadeIn::create(float duration)
{
    return autoreleased(new FadeIn(duration));
}

FadeIn* FadeIn::clone() const
{
    // A plain FadeTo copy would lose the reverse, since FadeTo::reverse() gives null.
    return create(getDuration());
}

FadeTo* FadeIn::reverse() const
{
    // Ends at 0, not where the fade-in began: a fade-in run from 100 and then reversed leaves the
    // node at 0.
    return FadeOut::create(getDuration());
}

FadeOut* FadeOut::create(float duration)
{
    return autoreleased(new FadeOut(duration));
}

FadeOut* FadeOut::clone() const
{
    return create(getDuration());
}

FadeTo* FadeOut::reverse() const
{
    return FadeIn::create(getDuration());
}

TintTo* TintTo::create(float duration, const Color3B& color)
{
    return autoreleased(new TintTo(duration, color));
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::clone() const
{
    return create(getDuration(), m_endColor);
}

TintTo* TintTo::reverse() const
{
    return nullptr;
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startColor = target->getColor();
}

void TintTo::update(float t)
{
    if (m_target) {
        m_target->setColor(Color3B(mix(m_startColor.r, m_endColor.r, t), mix(m_startColor.g, m_endColor.g, t),
                                   mix(m_startColor.b, m_endColor.b, t)));
    }
}

} // namespace engine
