/*
 * Scales a node's two axes separately, from the scale read at the start to an end scale. ScaleBy
 * reuses ScaleTo's update() and differs in working out the end scale afresh at each start. Its
 * factors are therefore kept apart from the end scale.
 */
#include "engine/action/ScaleActions.h"

#include "engine/action/Autoreleased.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Exact at both ends.
float lerp(float from, float to, float t)
{
    return from * (1 - t) + to * t;
}

} // namespace

ScaleTo* ScaleTo::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

ScaleTo* ScaleTo::clone() const
{
    return create(getDuration(), m_endScaleX, m_endScaleY);
}

ScaleTo* ScaleTo::reverse() const
{
    return nullptr;
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startScaleX = target->getScaleX();
    m_startScaleY = target->getScaleY();
}

void ScaleTo::update(float t)
{
    if (!m_target) {
        return;
    }
    m_target->setScaleX(lerp(m_startScaleX, m_endScaleX, t));
    m_target->setScaleY(lerp(m_startScaleY, m_endScaleY, t));
}

ScaleBy* ScaleBy::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY)
{
    return autoreleased(new ScaleBy(duration, scaleX, scaleY));
}

ScaleBy* ScaleBy::clone() const
{
    // Copies the factors, since after a start the end scale holds a product that belongs to one
    // run.
    return create(getDuration(), m_byX, m_byY);
}

ScaleBy* ScaleBy::reverse() const
{
    // Factors 2 and 4 become 0.5 and 0.25, which undo the scale when run after it.
    return create(getDuration(), 1 / m_byX, 1 / m_byY);
}

void ScaleBy::startWithTarget(Node* target)
{
    // Has to come first, as it reads the start scale multiplied below. A node at 1.5 with factor 2
    // ends at 3, and a second run takes it to 6.
    ScaleTo::startWithTarget(target);
    m_endScaleX = m_startScaleX * m_byX;
    m_endScaleY = m_startScaleY * m_byY;
}

} // namespace engine
