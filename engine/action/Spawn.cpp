/*
 * Plays actions side by side, all started together, for as long as the longest lasts. update()
 * converts the shared progress to seconds and then to each action's own progress. m_finished marks
 * the actions that have ended, so that they get neither another update nor a second stop until the
 * next start clears the marks.
 */
#include "engine/action/Spawn.h"

#include "engine/action/Autoreleased.h"
#include "engine/action/Sequence.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    std::vector<FiniteTimeAction*> present;
    std::copy_if(actions.begin(), actions.end(), std::back_inserter(present),
                 [](FiniteTimeAction* action) { return action != nullptr; });
    return autoreleased(new Spawn(std::move(present)));
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return create(std::vector<FiniteTimeAction*>(actions));
}

// m_finished takes its size from the member because the parameter has been moved from by then.
// This needs m_actions to be declared before m_finished, as members are initialised in declaration
// order.
Spawn::Spawn(std::vector<FiniteTimeAction*> actions)
    : ActionInterval(0), m_actions(std::move(actions)), m_finished(m_actions.size(), false)
{
    float duration = 0;
    for (FiniteTimeAction* action : m_actions) {
        action->retain();
        duration = std::max(duration, action->getDuration());
    }
    setDuration(duration);
}

Spawn::~Spawn()
{
    for (FiniteTimeAction* action : m_actions) {
        action->release();
    }
}

Spawn* Spawn::clone() const
{
    std::vector<FiniteTimeAction*> copies;
    for (const FiniteTimeAction* action : m_actions) {
        copies.push_back(action->clone());
    }
    return create(copies);
}

Spawn* Spawn::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    for (const FiniteTimeAction* action : m_actions) {
        FiniteTimeAction* back = action->reverse();
        if (!back) {
            return nullptr;
        }
        // Shorter actions ended early going forward, so in reverse they must begin late. With
        // durations 1 and 3, the short one ran from 0 to 1; its reverse waits 2 s and runs from 2
        // to 3, ending along with the long one.
        const float lead = getDuration() - action->getDuration();
        reversed.push_back(lead > 0 ? Sequence::create(DelayTime::create(lead), back) : back);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        m_finished[i] = false;
        m_actions[i]->setOriginalTarget(getOriginalTarget());
        // Every action reads its start values here, before any of them has had an update.
        m_actions[i]->startWithTarget(target);
    }
}

void Spawn::stop()
{
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (!m_finished[i]) {
            m_finished[i] = true;
            m_actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t)
{
    const double now = static_cast<double>(t) * getDuration();
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (m_finished[i]) {
            continue;
        }
        FiniteTimeAction* action = m_actions[i];
        const double duration = action->getDuration();
        if (t >= 1 || now + kActionTimeSlack >= duration) {
            // Marked before the last update, so that if this update leads to stop() on the spawn,
            // the action is not stopped there as well as below. The loop then also skips the
            // others, which stop() has marked.
            m_finished[i] = true;
            action->update(1);
            action->stop();
        } else {
            // With durations 1 and 4, t 0.5 is 2 s: the first action has finished and the second
            // gets 2 / 4 = 0.5.
            action->update(static_cast<float>(now / duration));
        }
    }
}

} // namespace engine
