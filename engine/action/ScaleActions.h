#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Scales the target from its scale at the start to the given factors.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    // Absolute: no reverse (null).
    ScaleTo* reverse() const override;

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY)
        : ActionInterval(duration), m_endScaleX(scaleX), m_endScaleY(scaleY)
    {
    }

    float m_endScaleX;
    float m_endScaleY;
    float m_startScaleX = 1;
    float m_startScaleY = 1;
};

// Multiplies the target's scale at the start by the given factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);

    ScaleBy* clone() const override;
    // A scale by the inverse factors.
    ScaleBy* reverse() const override;

    void startWithTarget(Node* target) override;

private:
    ScaleBy(float duration, float scaleX, float scaleY)
        : ScaleTo(duration, scaleX, scaleY), m_byX(scaleX), m_byY(scaleY)
    {
    }

    float m_byX;
    float m_byY;
};

} // namespace engine
