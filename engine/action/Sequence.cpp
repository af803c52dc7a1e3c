/*
 * Plays actions in order along one shared timeline. The constructor turns the durations into
 * running end times, and update() moves m_current forward past each end that progress has reached,
 * starting, finishing and stopping the actions on the way. The children are driven through
 * update() and not step(), so their own elapsed clocks play no part.
 */
#include "engine/action/Sequence.h"

#include "engine/action/Autoreleased.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    std::vector<FiniteTimeAction*> present;
    // Nulls are dropped here so that the rest of the class can use each entry unchecked.
    std::copy_if(actions.begin(), actions.end(), std::back_inserter(present),
                 [](FiniteTimeAction* action) { return action != nullptr; });
    return autoreleased(new Sequence(std::move(present)));
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence::Sequence(std::vector<FiniteTimeAction*> actions) : ActionInterval(0), m_actions(std::move(actions))
{
    double end = 0;
    for (FiniteTimeAction* action : m_actions) {
        // One reference per entry, matched in the destructor, so an action listed twice is
        // retained twice.
        action->retain();
        end += action->getDuration();
        m_ends.push_back(end);
    }
    setDuration(static_cast<float>(end));
}

Sequence::~Sequence()
{
    for (FiniteTimeAction* action : m_actions) {
        action->release();
    }
}

Sequence* Sequence::clone() const
{
    std::vector<FiniteTimeAction*> copies;
    for (const FiniteTimeAction* action : m_actions) {
        copies.push_back(action->clone());
    }
    return create(copies);
}

Sequence* Sequence::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        FiniteTimeAction* action = (*it)->reverse();
        if (!action) {
            return nullptr;
        }
        reversed.push_back(action);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_current = 0;
    // The first action is not started yet. Each one starts in update() when its turn comes, so a
    // MoveTo, for example, reads the position that the actions before it left.
    m_currentStarted = false;
}

void Sequence::stop()
{
    // Finished actions were stopped in update() and later ones have not begun, so at most the
    // current one needs stopping.
    if (m_currentStarted && m_current < m_actions.size()) {
        m_actions[m_current]->stop();
    }
    m_currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t)
{
    const double now = static_cast<double>(t) * getDuration();
    // Finishing one action and starting the next happen in the same call, so the next one
    // gets the remainder of the tick.
    const bool wasRunning = m_target && m_target->isRunning();
    while (m_current < m_actions.size()) {
        FiniteTimeAction* action = m_actions[m_current];
        if (!m_currentStarted) {
            m_currentStarted = true;
            action->setOriginalTarget(getOriginalTarget());
            action->startWithTarget(m_target);
        }
        const double end = m_ends[m_current];
        // Progress 1 ends the action even if the total, rounded to float, falls short of the last
        // end time. An action of no duration shares its end with the one before it, so the test
        // that passed for that one passes for it too.
        if (t >= 1 || now + kActionTimeSlack >= end) {
            action->update(1);
            action->stop();
            ++m_current;
            m_currentStarted = false;
            if (wasRunning && !m_target->isRunning()) {
                return; // the action removed the target: what follows waits for it, or ends with it
            }
            continue;
        }
        // With durations 1 and 2, t 0.5 is 1.5 s: the second action began at 1 and gets 0.5 / 2 =
        // 0.25.
        const double start = end - action->getDuration();
        action->update(static_cast<float>((now - start) / action->getDuration()));
        break;
    }
}

} // namespace engine
