#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Moves a progress timer's percentage from where it stands at the start to a target. Absolute,
// so it has no reverse (null).
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);

    ProgressTo* clone() const override;
    ProgressTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ProgressTo(float duration, float percent) : ActionInterval(duration), m_to(percent) {}
    float m_to;
    float m_from = 0;
};

// Moves a progress timer's percentage from one value to another; its reverse goes back.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);

    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void update(float t) override;

private:
    ProgressFromTo(float duration, float from, float to) : ActionInterval(duration), m_from(from), m_to(to) {}
    float m_from;
    float m_to;
};

} // namespace engine
