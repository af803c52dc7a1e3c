#pragma once

#include "engine/scene/Action.h"

namespace engine {

// Tolerance on time comparisons: frame deltas and durations are floats, so a sum of ticks may
// land a hair short of a boundary it reaches in exact arithmetic.
inline constexpr double kActionTimeSlack = 1e-6;

// An action that runs over a duration. Its first step already counts that tick's dt (the
// action manager holds a new action back until the tick after runAction), so an action of d
// seconds is done on the tick where d seconds have passed since it was run.
// update(t) receives the progress: 0 at start, 1 at the end (eases may go beyond both).
class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;

    // Seconds counted since the start; may pass the duration by part of the last tick.
    double getElapsed() const { return m_elapsed; }

protected:
    explicit ActionInterval(float duration);

private:
    double m_elapsed = 0;
};

// Does nothing for its duration.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float t) override;

private:
    using ActionInterval::ActionInterval;
};

} // namespace engine
