/*
 * Turns tick deltas into progress: step adds dt to the elapsed time and passes update the fraction
 * of the duration reached, or exactly 1 once isDone holds.
 */
#include "engine/action/ActionInterval.h"

#include "engine/action/Autoreleased.h"

#include <algorithm>

namespace engine {

ActionInterval::ActionInterval(float duration)
{
    setDuration(std::max(duration, 0.0f));
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
}

void ActionInterval::step(float dt)
{
    m_elapsed += dt;
    if (isDone()) {
        update(1);
        return;
    }
    // With no negative dt, a zero duration is already done above and never reaches this division.
    update(static_cast<float>(std::max(m_elapsed / getDuration(), 0.0)));
}

bool ActionInterval::isDone() const
{
    return m_elapsed + kActionTimeSlack >= getDuration();
}

DelayTime* DelayTime::create(float duration)
{
    return autoreleased(new DelayTime(duration));
}

DelayTime* DelayTime::clone() const
{
    return create(getDuration());
}

DelayTime* DelayTime::reverse() const
{
    return create(getDuration());
}

void DelayTime::update(float) {}

} // namespace engine
