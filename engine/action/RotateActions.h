#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Turns the target to an angle in degrees (clockwise positive), the short way round: from
// its rotation at the start, by at most half a turn either way.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);

    RotateTo* clone() const override;
    // Absolute: no reverse (null).
    RotateTo* reverse() const override;

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo(float duration, float degrees) : ActionInterval(duration), m_endAngle(degrees) {}

    float m_endAngle;
    float m_startAngle = 0;
    float m_finalAngle = 0;
};

// Turns the target by an angle in degrees from its rotation at the start.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);

    RotateBy* clone() const override;
    // A turn by the opposite angle.
    RotateBy* reverse() const override;

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy(float duration, float degrees) : ActionInterval(duration), m_turn(degrees) {}

    float m_turn;
    float m_startAngle = 0;
};

} // namespace engine
