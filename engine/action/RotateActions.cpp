/*
 * Turns a node between two angles fixed when the action starts. RotateTo works out at that point
 * which way round is shorter, while RotateBy takes its turn as given and can go through several
 * full turns. Both write the rotation from their own recorded start, so a rotation set by others
 * meanwhile is replaced at the next update.
 */
#include "engine/action/RotateActions.h"

#include "engine/action/Autoreleased.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees)
{
    return autoreleased(new RotateTo(duration, degrees));
}

RotateTo* RotateTo::clone() const
{
    return create(getDuration(), m_endAngle);
}

RotateTo* RotateTo::reverse() const
{
    return nullptr;
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startAngle = target->getRotation();
    // Into [-180, 180): the target's own angle may be any number of turns away.
    float turn = std::fmod(m_endAngle - m_startAngle, 360.0f);
    // From 350 to 10 the remainder is -340, which becomes a turn of 20, and the final angle below
    // is 370, not 10. An exact half turn comes out as -180 in either case.
    if (turn >= 180) {
        turn -= 360;
    } else if (turn < -180) {
        turn += 360;
    }
    // Ends on the requested angle itself, plus whole turns when the start was turns away.
    m_finalAngle = m_endAngle + 360 * std::round((m_startAngle + turn - m_endAngle) / 360);
}

void RotateTo::update(float t)
{
    if (m_target) {
        m_target->setRotation(m_startAngle * (1 - t) + m_finalAngle * t);
    }
}

RotateBy* RotateBy::create(float duration, float degrees)
{
    return autoreleased(new RotateBy(duration, degrees));
}

RotateBy* RotateBy::clone() const
{
    return create(getDuration(), m_turn);
}

RotateBy* RotateBy::reverse() const
{
    return create(getDuration(), -m_turn);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startAngle = target->getRotation();
}

void RotateBy::update(float t)
{
    if (m_target) {
        m_target->setRotation(m_startAngle + m_turn * t);
    }
}

} // namespace engine
