/*
 * Runs per-frame node updates and keyed timers from two lists of shared entries. Scheduling
 * appends to a list, and removal flags the entry before erasing it, so update(), which walks
 * copies of both lists, sees changes made by the callbacks it runs. beginFrame() must set the
 * frame number before update(), because counts() compares it with the frames in which entries were
 * made and nodes entered.
 */
#include "engine/scene/Scheduler.h"

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

namespace {

// Frame deltas are floats summed over many frames; without slack a 1 s timer driven at
// 1/60 s could slip a whole frame on rounding alone.
constexpr double kTimeSlack = 1e-6;

} // namespace

void Scheduler::schedule(Callback callback, Node* target, const std::string& key, float interval, unsigned repeat,
                         float delay)
{
    if (!target || !callback) {
        return;
    }
    // A replaced timer starts again from zero at the back of the firing order.
    unschedule(target, key);
    // Negative times are clamped to 0, and only a positive delay sets waitingForDelay.
    auto timer = std::make_shared<Timer>(Timer{target, key, std::move(callback), std::max(interval, 0.0f), repeat,
                                               std::max(delay, 0.0f), delay > 0, 0, 0, m_frame, false});
    m_timers.push_back(std::move(timer));
}

void Scheduler::removeTimerAt(std::size_t index)
{
    // The flag goes first, while the index still names this entry; a copy held by update() shares
    // the entry and will skip it.
    m_timers[index]->removed = true;
    m_timers.erase(m_timers.begin() + static_cast<std::ptrdiff_t>(index));
}

void Scheduler::unschedule(Node* target, const std::string& key)
{
    for (std::size_t i = 0; i < m_timers.size(); ++i) {
        if (m_timers[i]->target == target && m_timers[i]->key == key) {
            removeTimerAt(i);
            return;
        }
    }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const
{
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const auto& t) { return t->target == target && t->key == key; });
}

void Scheduler::scheduleUpdate(Node* target)
{
    // A second request keeps the entry's place, so a target gets one update per frame.
    if (!target || isUpdateScheduled(target)) {
        return;
    }
    m_updates.push_back(std::make_shared<UpdateEntry>(UpdateEntry{target, m_frame, false}));
}

void Scheduler::unscheduleUpdate(Node* target)
{
    for (auto it = m_updates.begin(); it != m_updates.end(); ++it) {
        if ((*it)->target == target) {
            (*it)->removed = true;
            m_updates.erase(it);
            return;
        }
    }
}

bool Scheduler::isUpdateScheduled(const Node* target) const
{
    return std::any_of(m_updates.begin(), m_updates.end(), [&](const auto& u) { return u->target == target; });
}

void Scheduler::unscheduleAllForTarget(Node* target)
{
    unscheduleUpdate(target);
    // Backwards, because erasing shifts later entries down and a forward walk would skip one.
    for (std::size_t i = m_timers.size(); i-- > 0;) {
        if (m_timers[i]->target == target) {
            removeTimerAt(i);
        }
    }
}

bool Scheduler::counts(const Node* target, uint64_t frameScheduled) const
{
    // An entry made in frame 7 first counts in frame 8.
    return frameScheduled != m_frame && target->isRunning() && target->m_frameEntered != m_frame;
}

void Scheduler::update(float dt)
{
    // Snapshots: callbacks may schedule, unschedule or delete nodes; removed entries are
    // flagged and skipped, new ones wait for the next frame anyway.
    const auto updates = m_updates;
    for (const auto& entry : updates) {
        // The flag is tested before counts(), which dereferences a target that may be gone once
        // its entry is removed.
        if (entry->removed || !counts(entry->target, entry->frameScheduled)) {
            continue;
        }
        RefGuard<Node> guard(entry->target);
        entry->target->update(dt);
    }

    const auto timers = m_timers;
    for (const auto& timer : timers) {
        if (timer->removed || !counts(timer->target, timer->frameScheduled)) {
            continue;
        }
        timer->elapsed += dt;
        // With delay 2 and interval 0.5, the first call comes after 2 s and later ones 0.5 s
        // apart.
        const float due = timer->waitingForDelay ? timer->delay : timer->interval;
        if (timer->elapsed + kTimeSlack < due) {
            continue;
        }
        const float firedElapsed = static_cast<float>(timer->elapsed);
        // Overshoot is dropped, not carried over: interval 0.1 with dt 0.25 fires once, passing
        // 0.25.
        timer->elapsed = 0;
        timer->waitingForDelay = false;
        // With repeat 2, the third firing makes 3 > 2 and ends the timer.
        ++timer->timesFired;
        // A finished timer is gone before its last call, so the call may schedule the key anew.
        if (timer->repeat != REPEAT_FOREVER && timer->timesFired > timer->repeat) {
            // The entry was not flagged above and no callback has run since, so it is still in the
            // list.
            auto it = std::find(m_timers.begin(), m_timers.end(), timer);
            removeTimerAt(static_cast<std::size_t>(it - m_timers.begin()));
        }
        RefGuard<Node> guard(timer->target);
        // The copied list keeps the callback alive while it runs, even when its timer was just
        // erased.
        timer->callback(firedElapsed);
    }
}

} // namespace engine
