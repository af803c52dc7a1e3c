/*
 * Moves a node along a path while keeping moves made by others. startWithTarget() records the
 * start, and update() asks pathAt() for the point at t and adds the drift gathered so far. MoveTo
 * supplies its own pathAt() and inherits the drift handling, so the zero delta it hands to MoveBy
 * plays no part.
 */
#include "engine/action/MoveActions.h"

#include "engine/action/Autoreleased.h"
#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    return autoreleased(new MoveBy(duration, delta));
}

MoveBy* MoveBy::clone() const
{
    return create(getDuration(), m_delta);
}

MoveBy* MoveBy::reverse() const
{
    return create(getDuration(), -m_delta);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startPosition = target->getPosition();
    // On a restart the start position already includes the old drift, so keeping it would count
    // those moves twice.
    m_drift = Vec2::ZERO;
    m_previousPosition = m_startPosition;
}

Vec2 MoveBy::pathAt(float t) const
{
    return m_startPosition + m_delta * t;
}

void MoveBy::update(float t)
{
    if (!m_target) {
        return;
    }
    // Any difference from the last position written here is someone else's move. With a delta of
    // 10 from x 0, update(0.5) sets 5; if another move makes it 8, update(1) finds a drift of 3
    // and sets 13.
    m_drift += m_target->getPosition() - m_previousPosition;
    const Vec2 next = pathAt(t) + m_drift;
    m_target->setPosition(next);
    m_previousPosition = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    return autoreleased(new MoveTo(duration, position));
}

MoveTo* MoveTo::clone() const
{
    return create(getDuration(), m_endPosition);
}

MoveTo* MoveTo::reverse() const
{
    return nullptr;
}

Vec2 MoveTo::pathAt(float t) const
{
    return getStartPosition() * (1 - t) + m_endPosition * t;
}

} // namespace engine
