#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/core/Math.h"

namespace engine {

// Moves the target by a delta. Relative to where the action last put the target: any move
// made meanwhile by someone else (another MoveBy, a MoveTo, setPosition) is kept, so moves
// running together add up.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    // A move by the opposite delta.
    MoveBy* reverse() const override;

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), m_delta(delta) {}

    // Where the action alone would have put the target at progress t.
    virtual Vec2 pathAt(float t) const;
    const Vec2& getStartPosition() const { return m_startPosition; }

private:
    Vec2 m_delta;
    Vec2 m_startPosition;
    // Moves made by others since the start, carried along.
    Vec2 m_drift;
    Vec2 m_previousPosition;
};

// Moves the target to a position: the delta from where the target stands when the action
// starts, applied as a MoveBy is.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);

    MoveTo* clone() const override;
    // Absolute: no reverse (null).
    MoveTo* reverse() const override;

protected:
    // Ends exactly on the position.
    Vec2 pathAt(float t) const override;

private:
    MoveTo(float duration, const Vec2& position) : MoveBy(duration, Vec2::ZERO), m_endPosition(position) {}

    Vec2 m_endPosition;
};

} // namespace engine
