/*
 * Swings a node's two orbit angles linearly from given start angles by given changes. Nothing is
 * read from the node, so the first update puts it on the action's own angles whatever it had
 * before.
 */
#include "engine/action/OrbitCamera.h"

#include "engine/action/Autoreleased.h"
#include "engine/scene/Node.h"

namespace engine {

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX)
{
    return autoreleased(new OrbitCamera(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX));
}

OrbitCamera* OrbitCamera::clone() const
{
    return create(getDuration(), m_radius, m_deltaRadius, m_angleZ, m_deltaAngleZ, m_angleX, m_deltaAngleX);
}

OrbitCamera* OrbitCamera::reverse() const
{
    // Starts at the old end with the changes negated: angle 0 with change 90 becomes angle 90 with
    // change -90.
    return create(getDuration(), m_radius + m_deltaRadius, -m_deltaRadius, m_angleZ + m_deltaAngleZ, -m_deltaAngleZ,
                  m_angleX + m_deltaAngleX, -m_deltaAngleX);
}

void OrbitCamera::update(float t)
{
    if (m_target) {
        m_target->setOrbitAngles(m_angleZ + m_deltaAngleZ * t, m_angleX + m_deltaAngleX * t);
    }
}

} // namespace engine
