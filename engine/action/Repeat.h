#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Runs an action a number of times in a row, restarting it with the time left over from the
// pass before. A relative action (MoveBy) thus adds up over the passes. Retains the action.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    // Null when the action has no reverse.
    Repeat* reverse() const override;
    Repeat* clone() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return m_inner; }
    unsigned getTimes() const { return m_times; }

private:
    Repeat(FiniteTimeAction* action, unsigned times);

    FiniteTimeAction* m_inner;
    unsigned m_times;
    unsigned m_completed = 0;
};

// Runs an action again and again until it is stopped; never done. A pass that ends inside a
// tick hands the rest of the tick to the next pass; a pass of no duration runs once a tick.
// Retains the action.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    // Null when the action has no reverse.
    RepeatForever* reverse() const override;
    RepeatForever* clone() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // Progress of the current pass.
    void update(float t) override;
    bool isDone() const override { return false; }

    ActionInterval* getInnerAction() const { return m_inner; }

private:
    explicit RepeatForever(ActionInterval* action);

    ActionInterval* m_inner;
};

} // namespace engine
