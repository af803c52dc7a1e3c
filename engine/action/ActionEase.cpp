/*
 * Forwards start, stop and update to an inner action, passing the progress through the subclass's
 * curve on the way. The subclasses differ in that curve and in the class their reverse creates.
 * Objects come from the create functions, which hand them out autoreleased.
 */
#include "engine/action/ActionEase.h"

#include "engine/action/Autoreleased.h"

#include <cmath>

namespace engine {

namespace {

// The overshoot of the back eases: about 10 % past the end.
constexpr float kBackOvershoot = 1.70158f;

} // namespace

// Reads the duration from inner at once, so inner must not be null; the create functions check
// that first. The retain here is paired with the release in the destructor.
ActionEase::ActionEase(ActionInterval* inner) : ActionInterval(inner->getDuration()), m_inner(inner)
{
    m_inner->retain();
}

ActionEase::~ActionEase()
{
    m_inner->release();
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_inner->setOriginalTarget(getOriginalTarget());
    m_inner->startWithTarget(target);
}

void ActionEase::stop()
{
    m_inner->stop();
    ActionInterval::stop();
}

// The inner action gets progress only, never a step, so the wrapper's clock is the one that
// counts.
void ActionEase::update(float t)
{
    m_inner->update(ease(t));
}

EaseIn* EaseIn::create(ActionInterval* inner, float rate)
{
    return inner ? autoreleased(new EaseIn(inner, rate)) : nullptr;
}

// The inner action is cloned too, so the copy can run without sharing its state.
EaseIn* EaseIn::clone() const
{
    return create(m_inner->clone(), m_rate);
}

// An inner action without a reverse yields null here, which create passes on as null.
ActionEase* EaseIn::reverse() const
{
    return EaseOut::create(m_inner->reverse(), m_rate);
}

float EaseIn::ease(float t) const
{
    return std::pow(t, m_rate);
}

EaseOut* EaseOut::create(ActionInterval* inner, float rate)
{
    return inner ? autoreleased(new EaseOut(inner, rate)) : nullptr;
}

EaseOut* EaseOut::clone() const
{
    return create(m_inner->clone(), m_rate);
}

ActionEase* EaseOut::reverse() const
{
    return EaseIn::create(m_inner->reverse(), m_rate);
}

float EaseOut::ease(float t) const
{
    return 1 - std::pow(1 - t, m_rate);
}

EaseInOut* EaseInOut::create(ActionInterval* inner, float rate)
{
    return inner ? autoreleased(new EaseInOut(inner, rate)) : nullptr;
}

EaseInOut* EaseInOut::clone() const
{
    return create(m_inner->clone(), m_rate);
}

EaseInOut* EaseInOut::reverse() const
{
    return create(m_inner->reverse(), m_rate);
}

// Each half is the curve squeezed to half its width and height. With rate 2, 0.25 gives 0.5 *
// 0.5^2 = 0.125 and 0.75 gives 0.875.
float EaseInOut::ease(float t) const
{
    if (t < 0.5f) {
        return 0.5f * std::pow(2 * t, m_rate);
    }
    return 1 - 0.5f * std::pow(2 * (1 - t), m_rate);
}

EaseBackIn* EaseBackIn::create(ActionInterval* inner)
{
    return inner ? autoreleased(new EaseBackIn(inner)) : nullptr;
}

EaseBackIn* EaseBackIn::clone() const
{
    return create(m_inner->clone());
}

ActionEase* EaseBackIn::reverse() const
{
    return EaseBackOut::create(m_inner->reverse());
}

// At 0.5 this is 0.125 - 0.213, about -0.088.
float EaseBackIn::ease(float t) const
{
    // t^2 ((s + 1) t - s), arranged to give exactly 0 and 1 at the ends.
    return t * t * t + kBackOvershoot * t * t * (t - 1);
}

EaseBackOut* EaseBackOut::create(ActionInterval* inner)
{
    return inner ? autoreleased(new EaseBackOut(inner)) : nullptr;
}

EaseBackOut* EaseBackOut::clone() const
{
    return create(m_inner->clone());
}

ActionEase* EaseBackOut::reverse() const
{
    return EaseBackIn::create(m_inner->reverse());
}

float EaseBackOut::ease(float t) const
{
    // u runs from -1 to 0, which turns the EaseBackIn curve around: 0.5 gives about 1.088.
    const float u = t - 1;
    return u * u * u + kBackOvershoot * u * u * (u + 1) + 1;
}

} // namespace engine
