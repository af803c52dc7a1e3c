#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Runs an inner action on a reshaped clock: the inner action's progress is ease(t), which
// is 0 at 0 and 1 at 1 but may leave [0, 1] in between. Retains the inner action; its
// create returns null for a null inner action. Each ease's reverse plays the reversed inner
// action on the mirrored curve (1 - ease(1 - t)), so the motion runs exactly backwards;
// null when the inner action has no reverse.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;

    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    ActionInterval* getInnerAction() const { return m_inner; }
    virtual float ease(float t) const = 0;

protected:
    explicit ActionEase(ActionInterval* inner);

    ActionInterval* m_inner;
};

// Starts slowly: t^rate.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* inner, float rate);

    EaseIn* clone() const override;
    // An EaseOut of the same rate.
    ActionEase* reverse() const override;
    float ease(float t) const override;
    float getRate() const { return m_rate; }

private:
    EaseIn(ActionInterval* inner, float rate) : ActionEase(inner), m_rate(rate) {}
    float m_rate;
};

// Ends slowly: 1 - (1 - t)^rate, the mirror of EaseIn.
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* inner, float rate);

    EaseOut* clone() const override;
    // An EaseIn of the same rate.
    ActionEase* reverse() const override;
    float ease(float t) const override;
    float getRate() const { return m_rate; }

private:
    EaseOut(ActionInterval* inner, float rate) : ActionEase(inner), m_rate(rate) {}
    float m_rate;
};

// EaseIn over the first half, EaseOut over the second, meeting at (0.5, 0.5).
class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* inner, float rate);

    EaseInOut* clone() const override;
    // An EaseInOut: the curve is its own mirror.
    EaseInOut* reverse() const override;
    float ease(float t) const override;
    float getRate() const { return m_rate; }

private:
    EaseInOut(ActionInterval* inner, float rate) : ActionEase(inner), m_rate(rate) {}
    float m_rate;
};

// Backs off first, then goes: dips below 0 (to about -0.1) before rising to 1.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* inner);

    EaseBackIn* clone() const override;
    // An EaseBackOut.
    ActionEase* reverse() const override;
    float ease(float t) const override;

private:
    using ActionEase::ActionEase;
};

// Overshoots 1 (to about 1.1) and settles back.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* inner);

    EaseBackOut* clone() const override;
    // An EaseBackIn.
    ActionEase* reverse() const override;
    float ease(float t) const override;

private:
    using ActionEase::ActionEase;
};

} // namespace engine
