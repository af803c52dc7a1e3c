/*
 * Drives a ProgressTimer's percentage from an action's time fraction t, by linear interpolation
 * between m_from and m_to; on a target that is not a ProgressTimer the updates change nothing.
 */
#include "engine/render/ProgressActions.h"

#include "engine/render/ProgressTimer.h"

namespace engine {

namespace {

void setPercentage(Node* target, float percent)
{
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) {
        timer->setPercentage(percent);
    }
}

} // namespace

ProgressTo* ProgressTo::create(float duration, float percent)
{
    auto* action = new ProgressTo(duration, percent);
    action->autorelease();
    return action;
}

ProgressTo* ProgressTo::clone() const
{
    return create(getDuration(), m_to);
}

ProgressTo* ProgressTo::reverse() const
{
    return nullptr;
}

void ProgressTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    // The starting value is read here rather than on creation, so a clone or a rerun sets out from
    // wherever the timer stands then.
    m_from = timer ? timer->getPercentage() : 0;
}

void ProgressTo::update(float t)
{
    // Going from 20 to 80, t = 0.5 gives 50.
    setPercentage(getTarget(), m_from + (m_to - m_from) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent)
{
    auto* action = new ProgressFromTo(duration, fromPercent, toPercent);
    action->autorelease();
    return action;
}

ProgressFromTo* ProgressFromTo::clone() const
{
    return create(getDuration(), m_from, m_to);
}

ProgressFromTo* ProgressFromTo::reverse() const
{
    return create(getDuration(), m_to, m_from);
}

void ProgressFromTo::update(float t)
{
    setPercentage(getTarget(), m_from + (m_to - m_from) * t);
}

} // namespace engine
