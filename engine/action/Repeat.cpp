/*
 * Runs one inner action over and over, a counted number of times or without end. Repeat is itself
 * an interval: its update() maps overall progress onto the current pass, and restarts and stops
 * the inner action as pass ends go by. RepeatForever has no duration to measure progress against,
 * so it hands dt to the inner action's step() and relies on that action's own clock. Both pass on
 * the original target before they first start the inner action.
 */
#include "engine/action/Repeat.h"

#include "engine/action/Autoreleased.h"
#include "engine/scene/Node.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    // Null is tested here because the constructor reads the action's duration in its initialiser
    // list.
    return action ? autoreleased(new Repeat(action, times)) : nullptr;
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)), m_inner(action), m_times(times)
{
    m_inner->retain();
}

Repeat::~Repeat()
{
    m_inner->release();
}

Repeat* Repeat::clone() const
{
    return create(m_inner->clone(), m_times);
}

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* back = m_inner->reverse();
    return back ? create(back, m_times) : nullptr;
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    if (m_times > 0) {
        m_inner->setOriginalTarget(getOriginalTarget());
        m_inner->startWithTarget(target);
    }
}

void Repeat::stop()
{
    // update() stops the inner action after each finished pass, so it is stopped here only while
    // passes remain. Counting them all as done first leaves a later update() nothing to run.
    if (m_completed < m_times) {
        m_completed = m_times;
        m_inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t)
{
    const double pass = m_inner->getDuration();
    const double now = static_cast<double>(t) * getDuration();
    // Compared again after each pass, so a target that was not running to begin with does not cut
    // the loop short.
    const bool wasRunning = m_target && m_target->isRunning();
    while (m_completed < m_times) {
        const double end = (m_completed + 1) * pass;
        // With 3 passes of 2 s, t 0.75 is 4.5 s: the second pass ends at 4, and the third starts
        // and gets (4.5 - 4) / 2 = 0.25. At t 1 the time test is skipped, so rounding cannot leave
        // the last pass open.
        if (t < 1 && now + kActionTimeSlack < end) {
            m_inner->update(static_cast<float>((now - m_completed * pass) / pass));
            return;
        }
        m_inner->update(1);
        m_inner->stop();
        ++m_completed;
        if (m_completed < m_times) {
            m_inner->startWithTarget(m_target);
        }
        if (wasRunning && !m_target->isRunning()) {
            return; // a pass removed the target: the next ones wait for it, or end with it
        }
    }
}

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    return action ? autoreleased(new RepeatForever(action)) : nullptr;
}

RepeatForever::RepeatForever(ActionInterval* action) : m_inner(action)
{
    m_inner->retain();
}

RepeatForever::~RepeatForever()
{
    m_inner->release();
}

RepeatForever* RepeatForever::clone() const
{
    return create(m_inner->clone());
}

RepeatForever* RepeatForever::reverse() const
{
    ActionInterval* back = m_inner->reverse();
    return back ? create(back) : nullptr;
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_inner->setOriginalTarget(getOriginalTarget());
    m_inner->startWithTarget(target);
}

void RepeatForever::stop()
{
    m_inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt)
{
    const bool wasRunning = m_target && m_target->isRunning();
    m_inner->step(dt);
    while (m_inner->isDone()) {
        // Must be read before the restart, which sets the elapsed time to zero. A 1 s pass at 0.9
        // s that gets a tick of 0.3 s leaves a rest of 0.2 s for the next pass.
        const double rest = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        // A pass too short to end within a tick's rest waits for the next tick, so a pass of
        // no duration cannot spin here; after a pass that removed the target, the next ones
        // wait for it, or end with it.
        if (m_inner->getDuration() <= kActionTimeSlack || rest <= kActionTimeSlack ||
            (wasRunning && !m_target->isRunning())) {
            return;
        }
        m_inner->step(static_cast<float>(rest));
    }
}

void RepeatForever::update(float t)
{
    m_inner->update(t);
}

} // namespace engine
